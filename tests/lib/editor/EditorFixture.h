#pragma once

// A workspace at its start-up values with a small ROM in a temporary folder,
// the Editor's canvas and a scripted prompter, for the editor tests.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SurfaceChecks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace mosak::testing {

// The grey the editor shows right of and below its canvas.
constexpr Color kCanvasGrey = MakeColor(172, 172, 172);

// Byte i of a generated ROM: every tile of it differs from its neighbours.
inline uint8_t RomByte(int i)
{
    return static_cast<uint8_t>((i * 7 + i / 64) & 0xFF);
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDefaults(m_ws);
        ClearAllSlots(m_ws);
        // One byte per pixel: a tile's pixels are its bytes.
        m_ws.ModeIndex = kModeGba8bpp;
        m_canvas.Window.Resize(401, 401);
    }

    void TearDown() override
    {
        if (m_ws.RomOpen)
            CloseFile(m_ws.RomHandle);
    }

    std::string MakeRom(int size, const std::string& name = "rom.bin")
    {
        std::string bytes(static_cast<size_t>(size), '\0');
        for (int i = 0; i < size; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<char>(RomByte(i));
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Opens like the open command: the handle stays open, RomOpen is set.
    void OpenRom(const std::string& path, AccessMode mode = AccessMode::ReadWrite)
    {
        m_ws.RomHandle = OpenForAccess(path, mode);
        ASSERT_GE(m_ws.RomHandle, 0);
        m_ws.RomFileName = path;
        m_ws.RomSize = FileLength(path);
        m_ws.RomOpen = VbTrue;
    }

    void OpenNewRom(int size, AccessMode mode = AccessMode::ReadWrite)
    {
        OpenRom(MakeRom(size), mode);
    }

    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // A slot bound to address holding the given pixel everywhere.
    void BindSlot(int slot, int32_t address, uint8_t pixel)
    {
        m_ws.EditorSlots[slot].Address = address;
        m_ws.EditorSlots[slot].Pixels.fill(pixel);
        RenderSlot(m_ws, slot);
    }

    // The workspace holds the 64 KiB pixel buffer: too big for the stack.
    std::unique_ptr<Workspace> m_owner = std::make_unique<Workspace>();
    Workspace& m_ws = *m_owner;
    EditorCanvas m_canvas;
    EditorOptions m_options;
    ScriptedPrompter m_prompter;
    testing::TempFolder m_folder;
    const std::filesystem::path& m_dir = m_folder.Path();
};

} // namespace mosak::testing
