#pragma once

// Points XDG_STATE_HOME at a folder of the test's own, so that the backups a
// test makes land there and can be looked at, and puts it back afterwards.

#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mosak::testing {

class TempBackupFolder {
public:
    // Where the backups go: made by the first backup.
    std::filesystem::path Folder() const { return m_state.Path() / "mosak" / "backups"; }
    const std::filesystem::path& StateHome() const { return m_state.Path(); }

    // The names in the backup folder, sorted; none when it does not exist.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(Folder(), error), end;
             !error && entry != end; entry.increment(error))
            names.push_back(entry->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<uint8_t> Contents(const std::string& name) const
    {
        std::ifstream in(Folder() / name, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

private:
    TempFolder m_state { "mosak-state" };
    ScopedEnvironment m_variable { "XDG_STATE_HOME", m_state.Path().string() };
};

} // namespace mosak::testing
