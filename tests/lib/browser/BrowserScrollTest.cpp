#include "lib/browser/BrowserScroll.h"

#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/FileAccess.h"
#include "lib/tiles/TileCodec.h"
#include "tests/lib/browser/BrowserTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace mosak {
namespace {

using testing::NewWorkspace;
using testing::UseMode;

constexpr int32_t kMiB = 1024 * 1024;

struct ScrollRangeCase {
    const char* Name;
    uint8_t Mode;
    int32_t RomSize;
    int32_t Fac;
    int16_t Steps;
    int32_t Maximum;
};

class ScrollRange : public ::testing::TestWithParam<ScrollRangeCase> { };

TEST_P(ScrollRange, DividesTheFileIntoLines)
{
    const ScrollRangeCase& c = GetParam();
    auto ws = NewWorkspace();
    UseMode(*ws, c.Mode);
    ws->RomSize = c.RomSize;
    const int32_t maximum = UpdateScrollRange(*ws);
    EXPECT_EQ(ws->BrowserFac, c.Fac);
    EXPECT_EQ(ws->ScrollSteps, c.Steps);
    EXPECT_EQ(maximum, c.Maximum);
}

INSTANTIATE_TEST_SUITE_P(Browser, ScrollRange,
    ::testing::Values(
        // 1,000 / 128 = 7.8 -> 8 steps; fewer steps than lines on show: the
        // bar keeps one position instead of a negative maximum.
        ScrollRangeCase { "Gameboy1000Bytes", kModeGameboy, 1000, 128, 8, 0 },
        ScrollRangeCase { "Snes4bpp4MiB", kModeSnes4bpp, 4 * kMiB, 256, 16384, 16368 },
        // 262,144 lines in 32,767 positions of 2,048 bytes: the last position,
        // 32,766, starts the last full page (64 MiB - 4,096).
        ScrollRangeCase { "Snes4bpp64MiB", kModeSnes4bpp, 64 * kMiB, 256, 32767, 32766 },
        // 2.5 lines -> 2: halves go to the even neighbour.
        ScrollRangeCase { "HalfLineToEven", kModeSnes4bpp, 640, 256, 2, 0 },
        ScrollRangeCase { "EmptyFileOneStep", kModeGameboy, 0, 128, 1, 0 },
        ScrollRangeCase { "ExactPageNoScrolling", kModeGameboy, 2048, 128, 16, 0 },
        ScrollRangeCase { "OneLineMoreThanAPage", kModeGameboy, 2176, 128, 17, 1 }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BrowserScroll, OnePositionIsOneLineInSmallFiles)
{
    auto ws = NewWorkspace();
    ws->RomSize = 4 * kMiB;
    UpdateScrollRange(*ws);
    EXPECT_EQ(ScrollAddress(*ws, 0), 0);
    EXPECT_EQ(ScrollAddress(*ws, 1), 256);
    EXPECT_EQ(ScrollAddress(*ws, 16368), 16368 * 256);
}

TEST(BrowserScroll, LargeFilesMoveInCoarserStepsOnLineStarts)
{
    auto ws = NewWorkspace();
    ws->RomSize = 64 * kMiB;
    UpdateScrollRange(*ws);
    // 67,108,864 / 32,767 = 2,048 bytes per position, already on a line start.
    EXPECT_EQ(ScrollAddress(*ws, 1), 2048);
    EXPECT_EQ(ScrollAddress(*ws, 32751), 32751 * 2048);

    EXPECT_EQ(ScrollAddress(*ws, 32766), 64 * kMiB - 4096);

    UseMode(*ws, kModeSnes3bpp); // 192-byte lines: 2,048 falls back to 1,920
    UpdateScrollRange(*ws);
    EXPECT_EQ(ws->ScrollSteps, 32767);
    EXPECT_EQ(ScrollAddress(*ws, 1), 1920);
}

TEST(BrowserScroll, LastPositionOfALargeFileShowsItsLastFullPage)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGba8bpp);
    ws->MainRows = 32;
    ws->MainLines = 32;
    UpdateBrowserFac(*ws);
    ws->RomSize = 48 * kMiB + 1000; // 24,576 lines of 2,048 bytes: within one per line
    EXPECT_EQ(ScrollAddress(*ws, UpdateScrollRange(*ws)), 48 * kMiB - 64 * 1024 + 0);
    UseMode(*ws, kModeGameboy);
    ws->MainRows = 2;
    UpdateBrowserFac(*ws); // 32-byte lines: 1,572,895 lines, far more than positions
    const int32_t last = UpdateScrollRange(*ws);
    const int32_t lastPage = (ws->RomSize - 32 * 32) / 32 * 32;
    EXPECT_EQ(ScrollAddress(*ws, last), lastPage);
    EXPECT_LT(ScrollAddress(*ws, last - 1), lastPage);
    // Positions past the end never go beyond the last page.
    EXPECT_EQ(ScrollAddress(*ws, 32767), lastPage);
}

TEST(BrowserScroll, ShiftIsAddedAfterTheLineStart)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    ws->RomSize = 100000;
    UpdateScrollRange(*ws);
    SetShiftReturnLabel(*ws, 5);
    EXPECT_EQ(ScrollAddress(*ws, 0), 5);
    for (int32_t value : { 1, 7, 300, 765 }) {
        const int32_t address = ScrollAddress(*ws, value);
        EXPECT_EQ((address - 5) % 128, 0) << value;
    }
    ws->BrowserAddress = ScrollAddress(*ws, 7);
    ws->BrowserSelection = { 2, 1 };
    EXPECT_EQ(SelectedTileAddress(*ws), 896 + 5 + 10 * 16);
}

TEST(BrowserScroll, SelectedTileAddressOfTheLastCellOfTheLargestView)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGba8bpp);
    SetBrowserWidthReturnScrollMax(*ws, 32);
    SetBrowserHeightReturnScrollMax(*ws, 32);
    ws->BrowserAddress = 4096;
    ws->BrowserSelection = { 31, 31 };
    EXPECT_EQ(SelectedTileAddress(*ws), 4096 + 65472);
}

TEST(BrowserScroll, SelectedTileAddressIsNotLimitedToSixteenBits)
{
    auto ws = NewWorkspace();
    ws->BrowserAddress = 64 * kMiB - 4096;
    ws->BrowserSelection = { 7, 15 };
    EXPECT_EQ(SelectedTileAddress(*ws), 64 * kMiB - 4096 + 127 * 32);
}

TEST(BrowserScroll, BenchmarkMessageCutsToWholeMilliseconds)
{
    const std::pair<double, const char*> cases[] = {
        { 0.125, "0.125" },
        { 0.1259, "0.125" },
        { 0.0009, "0" },
        { 0.1, "0.1" },
        { 0.02, "0.02" },
        { 1.5, "1.5" },
        { 2.0, "2" },
        { 0.0, "0" },
    };
    for (const auto& [seconds, shown] : cases) {
        EXPECT_EQ(BenchmarkMessage(seconds),
            std::string("The last redraw took about ") + shown + " seconds.")
            << seconds;
    }
}

class ScrollBrowserFile : public ::testing::Test {
protected:
    void SetUp() override { }
    void TearDown() override
    {
        if (m_handle > 0)
            CloseFile(m_handle);
    }
    void Open(Workspace& ws, const std::string& bytes)
    {
        const auto path = m_dir / "rom.gb";
        std::ofstream(path, std::ios::binary) << bytes;
        m_handle = OpenForAccess(path.string(), AccessMode::Read);
        ASSERT_GT(m_handle, 0);
        ws.RomHandle = m_handle;
        ws.RomOpen = VbTrue;
        ws.RomFileName = path.string();
        ws.RomSize = static_cast<int32_t>(bytes.size());
    }
    testing::TempFolder m_folder;
    const std::filesystem::path& m_dir = m_folder.Path();
    int16_t m_handle = -1;
};

// 1,000 bytes, 128-byte lines of eight Game Boy tiles: line 1 is all 0xFF
// (colour 3), the rest 0 (colour 0).
TEST_F(ScrollBrowserFile, DecodesPaintsAndReselectsAtTheScrollPosition)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    std::string bytes(1000, '\0');
    std::fill(bytes.begin() + 128, bytes.begin() + 256, '\xFF');
    Open(*ws, bytes);
    UpdateScrollRange(*ws);
    ws->Palette[0] = MakeColor(10, 20, 30);
    ws->Palette[3] = MakeColor(200, 100, 50);
    ws->BrowserSelection = { 2, 1 };
    Surface window(3 * 64 + 17, 3 * 128);

    // 1,000 / 8 steps = 125 bytes a position: position 2 is 250, line start 128.
    const ScrollOutcome outcome = ScrollBrowser(*ws, window, 2);

    EXPECT_EQ(ws->BrowserAddress, 128);
    EXPECT_TRUE(outcome.Redraw.Visible);
    EXPECT_EQ(outcome.Redraw.AddressText, "128");
    EXPECT_EQ(outcome.Redraw.Title, "Browser - '" + ws->RomFileName + "' in Gameboy mode");
    EXPECT_EQ(outcome.SelectedAddressText, std::to_string(128 + 10 * 16));
    EXPECT_GE(outcome.Seconds, 0.0);
    EXPECT_EQ(window.GetPixel(4, 4), ws->Palette[3]);
    EXPECT_EQ(window.GetPixel(3 * 64 - 2, 20), ws->Palette[3]);
    EXPECT_EQ(window.GetPixel(4, 28), ws->Palette[0]);
    EXPECT_EQ(window.GetPixel(48, 24), kWhite); // the selection box at cell (2, 1)
}

TEST_F(ScrollBrowserFile, ShiftMovesTheDecodedBytes)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    std::string bytes(4096, '\0');
    bytes[128 + 3] = '\xFF'; // first row, low plane, of the tile at 128 + 3
    Open(*ws, bytes);
    UpdateScrollRange(*ws);
    SetShiftReturnLabel(*ws, 3);
    Surface window(3 * 64 + 17, 3 * 128);
    ScrollBrowser(*ws, window, 1);
    EXPECT_EQ(ws->BrowserAddress, 131);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(ws->PixelBuffer[x], 1) << x;
    EXPECT_EQ(ws->PixelBuffer[8], 0);
}

// A Bitmap Mode browser of 1 x 1 cells holds 65,536 cells, twice what one
// decode call takes: every cell must still show its own byte.
TEST_F(ScrollBrowserFile, AllCellsOfOnePixelCellsAreDecoded)
{
    auto ws = NewWorkspace();
    testing::UseBitmapMode(*ws, 1, 1, 3); // 8 bpp: one byte per cell
    SetBrowserWidthReturnScrollMax(*ws, 256);
    SetBrowserHeightReturnScrollMax(*ws, 256);
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    Open(*ws, bytes);
    ws->BrowserAddress = 1000;
    DecodeBrowserCells(*ws);
    const std::array<uint8_t, kPixelBufferSize> decoded = ws->PixelBuffer;
    for (int32_t cell : { 0, 1, 32766, 32767, 32768, 50000, 65533, 65534, 65535 }) {
        ReadTiles(*ws, ws->RomHandle, 1000 + cell, 1);
        EXPECT_EQ(decoded[cell], ws->PixelBuffer[0]) << cell;
    }
}

// With no file open the old handle is never read: by now it may belong to
// another file, here one of 0xFF bytes that would decode as colour 15.
TEST_F(ScrollBrowserFile, NothingIsReadWithoutAnOpenFile)
{
    auto ws = NewWorkspace();
    Open(*ws, std::string(8192, '\xFF'));
    ws->RomOpen = VbFalse;
    UpdateScrollRange(*ws);
    Surface window(100, 100);

    const ScrollOutcome outcome = ScrollBrowser(*ws, window, 1);

    EXPECT_FALSE(outcome.Redraw.Visible);
    EXPECT_EQ(ws->BrowserAddress, 256);
    EXPECT_TRUE(std::all_of(
        ws->PixelBuffer.begin(), ws->PixelBuffer.end(), [](uint8_t index) { return index == 0; }));
}

} // namespace
} // namespace mosak
