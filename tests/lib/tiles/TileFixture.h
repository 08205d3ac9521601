#pragma once

// A fresh workspace with its mode table, and files in a private temporary
// folder that is removed afterwards.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mosak::testing {

// A mode to decode in, with the cell shape and depth Bitmap Mode takes.
struct DecodeSetup {
    uint8_t Mode;
    int Width = 8;
    int Height = 8;
    int DepthPosition = 0;
};

// Every mode of fixed geometry, then the Bitmap Mode shapes given.
inline std::vector<DecodeSetup> EveryModeAnd(std::initializer_list<DecodeSetup> bitmaps)
{
    std::vector<DecodeSetup> setups;
    for (uint8_t mode = 0; mode < kModeCount; ++mode)
        if (mode != kModeBitmap)
            setups.push_back({ mode });
    setups.insert(setups.end(), bitmaps.begin(), bitmaps.end());
    return setups;
}

using Bytes = std::vector<uint8_t>;

class TileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("mosak-tiles-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        Ws = std::make_unique<Workspace>();
        BuildModeTable(*Ws);
    }

    void TearDown() override
    {
        for (const int16_t handle : m_handles)
            CloseFile(handle);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string MakeFile(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }

    Bytes FileBytes(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    int16_t Open(const std::string& name, AccessMode mode = AccessMode::Read)
    {
        const int16_t handle = OpenForAccess(PathOf(name), mode);
        EXPECT_GE(handle, 0) << name;
        if (handle >= 0)
            m_handles.push_back(handle);
        return handle;
    }

    // Selects a mode the way the mode list does, so that entry 12 and the cell
    // size match; the bitmap values matter only for Bitmap Mode.
    void UseMode(uint8_t mode, int bitmapWidth = 8, int bitmapHeight = 8, int depthPosition = 0)
    {
        SelectMode(*Ws, ModeListPosition(mode), bitmapWidth, bitmapHeight, depthPosition);
    }

    int BytesPerTile() const { return Ws->CurrentMode().BytesPerTile; }

    std::unique_ptr<Workspace> Ws;

private:
    std::filesystem::path m_dir;
    std::vector<int16_t> m_handles;
};

} // namespace mosak::testing
