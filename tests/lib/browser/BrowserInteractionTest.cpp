/*
 * Exercises the path from a pointer position or key press to a cell, then from that cell to a file
 * address, a status text or a command. The tests call the functions directly on a workspace and
 * check both the returned value and what changed in the workspace. That workspace starts as 8 x 16
 * cells of 8 x 8 pixels at zoom 3, and a test sets mode, zoom or selection before the call because
 * the results are computed from them. Cell numbers run in reading order, so an address is the
 * browser address plus (row * columns + column) * bytes per cell.
 */
#include "lib/browser/BrowserInteraction.h"

#include "lib/browser/BrowserControlLogic.h"
#include "tests/lib/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::NewWorkspace;
using testing::UseBitmapMode;
using testing::UseMode;

TEST(BrowserPointer, CellUnderPointDividesByZoomAndCellSize)
{
    // A start-up cell is 8 * 3 = 24 window pixels square. The division drops the remainder, so 23
    // is still in cell 0 and 24 begins cell 1. The result is not limited to the cells on show: 200
    // / 24 gives column 8 although the last column is 7.
    auto ws = NewWorkspace();
    const std::tuple<int, int, CellPosition> cases[] = {
        { 50, 30, { 2, 1 } },
        { 0, 0, { 0, 0 } },
        { 23, 23, { 0, 0 } },
        { 24, 24, { 1, 1 } },
        { 191, 383, { 7, 15 } },
        { 200, 400, { 8, 16 } },
    };
    for (const auto& [x, y, cell] : cases)
        EXPECT_EQ(CellUnderPoint(*ws, x, y), cell) << x << "," << y;

    UseBitmapMode(*ws, 16, 8, 2);
    // Width and height count separately: a cell is now 16 * 2 = 32 by 8 * 2 = 16 window pixels, so
    // (40, 20) falls in cell (1, 1) and (31, 15) is the last pixel of cell (0, 0).
    ws->MainZoom = 2;
    EXPECT_EQ(CellUnderPoint(*ws, 40, 20), (CellPosition { 1, 1 }));
    EXPECT_EQ(CellUnderPoint(*ws, 31, 15), (CellPosition { 0, 0 }));
}

TEST(BrowserPointer, ClickSelectsTheCellAndShowsItsAddress)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    // 50 / 24 = 2 and 30 / 24 = 1, so this is cell 1 * 8 + 2 = 10; at 16 bytes a tile it starts at
    // 160.
    EXPECT_EQ(SelectCellReturnAddress(*ws, 50, 30), "160");
    EXPECT_EQ(ws->BrowserSelection, (CellPosition { 2, 1 }));
}

TEST(BrowserPointer, StatusLineForBitmapCells)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 16, 8, 2); // 64 bytes a cell at 4 bpp
    ws->MainZoom = 2;
    ws->BrowserAddress = 1000;
    // The point is in column 40 / 32 = 1 and row 20 / 16 = 1. The position text counts from 1 and
    // so shows 2 and 2, while the address uses the zero-based cell 8 + 1 = 9.
    const PointerStatus status = PointerStatusAt(*ws, 40, 20, 273, 256);
    EXPECT_EQ(status.AddressText, "Address: " + std::to_string(1000 + 64 * (8 + 1)));
    EXPECT_EQ(status.PositionText, "X: 2   Y: 2");
    EXPECT_EQ(status.ColorText, "4 bits per pixel");
}

TEST(BrowserPointer, StatusLineClampsThePointToTheDrawingArea)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    // Negative coordinates are raised to 0, which gives cell (0, 0), shown as 1 and 1.
    EXPECT_EQ(PointerStatusAt(*ws, -5, -7, 209, 384).PositionText, "X: 1   Y: 1");
    EXPECT_EQ(PointerStatusAt(*ws, -5, -7, 209, 384).AddressText, "Address: 0");
    // Clamped to the width itself: 209 / 3 / 8 = column 8, right of the cells.
    EXPECT_EQ(PointerStatusAt(*ws, 5000, 5000, 209, 384).PositionText, "X: 9   Y: 17");
    // The height clamps to 384, and 384 / 3 / 8 = row 16, one below the last row. The address
    // follows that cell, 16 * 8 + 8 = 136, and is not pulled back into the view.
    EXPECT_EQ(PointerStatusAt(*ws, 5000, 5000, 209, 384).AddressText,
        "Address: " + std::to_string(16 * (8 * 16 + 8)));
}

TEST(BrowserPointer, StatusLineOverTheLastCellOfTheLargestView)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGba8bpp);
    SetBrowserWidthReturnScrollMax(*ws, 32);
    SetBrowserHeightReturnScrollMax(*ws, 32);
    ws->BrowserAddress = 8192;
    // 767 / 24 = 31 in both directions, so this is cell 31 * 32 + 31 = 1023. At 64 bytes a cell
    // its offset is 65,472, and the sum with the start address, 73,664, no longer fits in 16 bits.
    const PointerStatus status = PointerStatusAt(*ws, 3 * 256 - 1, 3 * 256 - 1, 785, 768);
    EXPECT_EQ(status.AddressText, "Address: " + std::to_string(8192 + 65472));
    EXPECT_EQ(status.PositionText, "X: 32   Y: 32");
    EXPECT_EQ(status.ColorText, "8 bits per pixel");
}

TEST(BrowserPointer, ColorDepthText)
{
    EXPECT_EQ(ColorDepthText(1), "1 bit per pixel");
    EXPECT_EQ(ColorDepthText(2), "2 bits per pixel");
    EXPECT_EQ(ColorDepthText(3), "3 bits per pixel");
    EXPECT_EQ(ColorDepthText(8), "8 bits per pixel");
}

struct KeypadCase {
    int Key;
    CellPosition From;
    CellPosition To;
};

// 8 x 16 cells: columns 0 to 7, rows 0 to 15.
TEST(BrowserKeys, KeypadMovesStayWithinTheCellsOnShow)
{
    // Left and right wrap to the neighbouring row, up and down stop at the edge, and the very
    // first and last cells hold. Keys 99 and 101 still return a position, the unchanged one, which
    // is a different answer from the empty result checked below.
    const KeypadCase cases[] = {
        { kKeyNumpad1, { 3, 4 }, { 7, 15 } },
        { kKeyNumpad2, { 3, 4 }, { 3, 5 } },
        { kKeyNumpad2, { 3, 15 }, { 3, 15 } },
        { kKeyNumpad4, { 3, 4 }, { 2, 4 } },
        { kKeyNumpad4, { 0, 4 }, { 7, 3 } },
        { kKeyNumpad4, { 0, 0 }, { 0, 0 } },
        { kKeyNumpad6, { 3, 4 }, { 4, 4 } },
        { kKeyNumpad6, { 7, 4 }, { 0, 5 } },
        { kKeyNumpad6, { 7, 15 }, { 7, 15 } },
        { kKeyNumpad7, { 3, 4 }, { 0, 0 } },
        { kKeyNumpad8, { 3, 4 }, { 3, 3 } },
        { kKeyNumpad8, { 3, 0 }, { 3, 0 } },
        { 99, { 3, 4 }, { 3, 4 } },
        { 101, { 3, 4 }, { 3, 4 } },
    };
    for (const KeypadCase& c : cases) {
        const auto next = KeypadSelection(c.From, 8, 16, c.Key);
        // The assertion must come before the dereference below, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(next.has_value()) << c.Key;
        EXPECT_EQ(*next, c.To) << "key " << c.Key << " from " << c.From.Column << "," << c.From.Row;
    }
    // An empty result means the key is not a selection key at all, so a caller can go on to look
    // for another command.
    for (int key : { 96, 105, kKeyEnter, kKeyAdd, kKeyO })
        EXPECT_FALSE(KeypadSelection({ 3, 4 }, 8, 16, key).has_value()) << key;
}

TEST(BrowserKeys, CommandsByKeyAndModifiers)
{
    // The modifiers have to match exactly: Ctrl+O opens a file, but O alone and Ctrl+Shift+O do
    // nothing. The selection keys likewise lose their effect under Shift or Ctrl.
    const std::tuple<int, int, BrowserKeyCommand> cases[] = {
        { kKeyEnter, 0, BrowserKeyCommand::CopyToEditor },
        { kKeySpace, 0, BrowserKeyCommand::FocusControlPanel },
        { kKeyAdd, 0, BrowserKeyCommand::ZoomIn },
        { kKeySubtract, 0, BrowserKeyCommand::ZoomOut },
        { kKeyO, kCtrlMask, BrowserKeyCommand::OpenFile },
        { kKeyC, kCtrlMask, BrowserKeyCommand::CloseFile },
        { kKeyG, kCtrlMask, BrowserKeyCommand::ToggleGrid },
        { kKeyE, kCtrlMask, BrowserKeyCommand::FocusEditor },
        { kKeyO, 0, BrowserKeyCommand::None },
        { kKeyO, kCtrlMask | kShiftMask, BrowserKeyCommand::None },
        { kKeyEnter, kCtrlMask, BrowserKeyCommand::None },
        { kKeyAdd, kAltMask, BrowserKeyCommand::None },
        { kKeyNumpad6, kShiftMask, BrowserKeyCommand::None },
        { kKeyNumpad6, kCtrlMask, BrowserKeyCommand::None },
    };
    for (const auto& [key, shift, command] : cases) {
        // A fresh workspace for every case keeps a selection moved by one key from hiding or
        // causing a failure in the next.
        auto ws = NewWorkspace();
        ws->BrowserSelection = { 3, 4 };
        EXPECT_EQ(HandleBrowserKey(*ws, key, shift), command) << key << " " << shift;
        EXPECT_EQ(ws->BrowserSelection, (CellPosition { 3, 4 })) << key << " " << shift;
    }
}

TEST(BrowserKeys, SelectionKeySetsTheSelection)
{
    auto ws = NewWorkspace();
    ws->BrowserSelection = { 7, 4 };
    // Here the handler applies the move itself and reports Select: from the last column of row 4
    // it wraps to the start of row 5.
    EXPECT_EQ(HandleBrowserKey(*ws, kKeyNumpad6, 0), BrowserKeyCommand::Select);
    EXPECT_EQ(ws->BrowserSelection, (CellPosition { 0, 5 }));
    EXPECT_EQ(HandleBrowserKey(*ws, kKeyNumpad1, 0), BrowserKeyCommand::Select);
    EXPECT_EQ(ws->BrowserSelection, (CellPosition { 7, 15 }));
}

TEST(BrowserDrag, ReleaseOutsideTheDrawingArea)
{
    // Both limits are inclusive: x 209 in an area 209 wide still counts as inside, and 210 is the
    // first value outside. The status line clamps to the same limits.
    const std::tuple<int, int, bool> cases[] = {
        { -1, 10, true },
        { 10, -1, true },
        { 210, 10, true },
        { 10, 385, true },
        { 209, 384, false },
        { 0, 0, false },
        { 100, 100, false },
    };
    for (const auto& [x, y, outside] : cases)
        EXPECT_EQ(IsOutsideDrawingArea(x, y, 209, 384), outside) << x << "," << y;
}

TEST(BrowserCopyToEditor, FillsAnEditorRowLeftToRight)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    ws->BrowserAddress = 256;
    ws->BrowserSelection = { 2, 1 };
    ws->EditorSelection = { 4, 2 };
    // Editor slots run 16 to a row, so (4, 2) is slot 2 * 16 + 4 = 36. The source is browser cell
    // 1 * 8 + 2 = 10, 160 bytes after the browser address. Taking the target also moves the editor
    // selection one column on, so the call is not repeatable with the same result.
    const EditorCopyTarget first = TakeEditorCopyTarget(*ws);
    EXPECT_EQ(first.Slot, 36);
    EXPECT_EQ(first.Address, 256 + 160);
    EXPECT_EQ(ws->EditorSelection, (CellPosition { 5, 2 }));
}

TEST(BrowserCopyToEditor, LastColumnStays)
{
    auto ws = NewWorkspace();
    ws->EditorSelection = { 15, 3 };
    // Slot 3 * 16 + 15 = 63 is the end of its row. The selection does not wrap to row 4, so
    // another copy would aim at the same slot again.
    EXPECT_EQ(TakeEditorCopyTarget(*ws).Slot, 63);
    EXPECT_EQ(ws->EditorSelection, (CellPosition { 15, 3 }));
    ws->EditorSelection = { 15, 15 };
    EXPECT_EQ(TakeEditorCopyTarget(*ws).Slot, 255);
}

} // namespace
} // namespace mosak
