// The recent-files list comes from the settings store, where any text may
// stand in a "LastOpen" value, and the paths opened may hold any bytes. The
// menu must follow the values, an opened path must come first without losing
// the other entries in use, and the list stored must fill the same menu at the
// next start.
#include "fuzz/FuzzSupport.h"
#include "lib/core/RecentFiles.h"
#include "lib/tiles/ModeRecord.h"
#include "lib/tiles/ModeTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using mosak::kRecentCount;
using mosak::fuzz::Require;

bool InUse(const mosak::RecentFiles& files, const std::string& path)
{
    for (int i = 0; i < kRecentCount; ++i)
        if (files.Enabled[i] && files.Paths[i] == path)
            return true;
    return false;
}

void CheckAdd(const std::array<std::string, kRecentCount>& values, const std::string& path)
{
    const mosak::RecentFiles files = mosak::RecentFilesFromValues(values);
    for (int i = 0; i < kRecentCount; ++i)
        Require(files.Enabled[i] == mosak::IsRecentEntryInUse(values[i]),
            "an entry is enabled exactly when its value is in use");

    const mosak::RecentFilesUpdate update = mosak::AddRecentFile(files, path);
    const mosak::RecentFiles& list = update.Files;
    Require(list.Paths[0] == path && list.Enabled[0] && update.Written[0],
        "the path opened is entry 1");
    Require(update.RomPath == mosak::RomPathOf(path), "RomPath is the folder of the path");
    for (int i = 0; i < kRecentCount; ++i) {
        if (update.Written[i])
            Require(list.Enabled[i], "an entry written is enabled");
        else
            Require(list.Paths[i] == files.Paths[i] && list.Enabled[i] == files.Enabled[i],
                "an entry not written stays as it was");
    }
    // Only the ninth entry may drop out, when the path was not among the first eight.
    for (int i = 0; i < kRecentCount - 1; ++i)
        if (files.Enabled[i])
            Require(InUse(list, files.Paths[i]), "no entry of the first eight is lost");

    const mosak::RecentFilesUpdate again = mosak::AddRecentFile(list, path);
    Require(again.Files.Paths == list.Paths && again.Files.Enabled == list.Enabled,
        "opening the first entry again changes nothing");

    // What the store holds afterwards fills the menu at the next start.
    if (!mosak::IsRecentEntryInUse(path))
        return;
    std::array<std::string, kRecentCount> stored = values;
    for (int i = 0; i < kRecentCount; ++i)
        if (update.Written[i])
            stored[i] = list.Paths[i];
    const mosak::RecentFiles next = mosak::RecentFilesFromValues(stored);
    Require(next.Paths == list.Paths && next.Enabled == list.Enabled,
        "the stored list fills the same menu again");

    for (int which = -1; which <= kRecentCount + 1; ++which) {
        const auto chosen = mosak::RecentPathFor(list, which);
        const bool enabled = which >= 1 && which <= kRecentCount && list.Enabled[which - 1];
        Require(chosen.has_value() == enabled && (!chosen || *chosen == list.Paths[which - 1]),
            "an enabled entry opens its own path, any other shows the dialog");
    }
}

void CheckPath(const std::string& path)
{
    const std::string folder = mosak::RomPathOf(path);
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) {
        Require(folder.empty(), "a path without a separator has no folder");
    } else {
        Require(path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/'
                && path.find('/', folder.size() + 1) == std::string::npos,
            "the folder is the path before its last separator");
    }

    const auto position = mosak::ModeListPositionForPath(path);
    Require(!position || (*position >= 0 && *position < mosak::kModeCount),
        "a guessed mode is a position of the mode list");
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    Require(mosak::ModeListPositionForPath("/roms/game." + extension) == position,
        "the mode depends on the extension alone");
}

} // namespace

// Input: zero-separated texts, the nine stored values first, then the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = mosak::fuzz::ZeroSeparatedWords(
        std::string_view(reinterpret_cast<const char*>(data), size));
    std::array<std::string, kRecentCount> values;
    for (size_t i = 0; i < values.size() && i < words.size(); ++i)
        values[i] = words[i];
    const std::string path = words.size() > values.size() ? words[values.size()] : std::string();
    CheckAdd(values, path);
    CheckPath(path);
    for (const std::string& value : values)
        CheckPath(value);
    return 0;
}
