#pragma once

// A workspace with a ROM file of the test's own open through its handle, as
// opening a file leaves it.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace mosak::testing {

class NavigationFixture : public ::testing::Test {
protected:
    void TearDown() override { CloseRom(); }

    // Writes bytes under name and opens it read-write, or read-only.
    void OpenRom(const std::string& name, const std::vector<uint8_t>& bytes, bool readOnly = false)
    {
        CloseRom();
        const std::string path = Folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (readOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        Ws->RomHandle = OpenForAccess(path, readOnly ? AccessMode::Read : AccessMode::ReadWrite);
        ASSERT_GE(Ws->RomHandle, 0);
        Ws->RomFileName = path;
        Ws->RomSize = static_cast<int32_t>(bytes.size());
        Ws->RomOpen = VbTrue;
    }

    void CloseRom()
    {
        if (Ws->RomOpen != VbFalse)
            CloseFile(Ws->RomHandle);
        Ws->RomOpen = VbFalse;
    }

    std::vector<uint8_t> RomBytes() const
    {
        std::ifstream in(Ws->RomFileName, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    TempFolder Folder;
    std::unique_ptr<Workspace> Ws = std::make_unique<Workspace>();
};

// The checksum example file: 32,768 zero bytes but for a stored checksum byte
// of 0x12 at 335 and 0x05 at 1,000, whose global checksum is 0x0005.
inline std::vector<uint8_t> ExampleRom()
{
    std::vector<uint8_t> bytes(32768, 0);
    bytes[335] = 0x12;
    bytes[1000] = 0x05;
    return bytes;
}

} // namespace mosak::testing
