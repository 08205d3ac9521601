#pragma once

#include "lib/browser/Surface.h"
#include "lib/core/Color.h"
#include "lib/core/RomWrite.h"
#include "lib/core/VbBool.h"
#include "lib/editor/EditorSlot.h"
#include "lib/tiles/ModeRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace mosak {

class TileFormat;

struct CellPosition {
    int16_t Column = 0;
    int16_t Row = 0;
    bool operator==(const CellPosition&) const = default;
};

// Entries 0 to 65,536: one more than the 256 x 256 pixels a browser can show.
constexpr int kPixelBufferSize = 65537;
constexpr int kBrowserSurfaceSide = 256;

// The editor's tools, as EditorTool holds them.
enum EditorToolValue : uint8_t {
    kSelectTool = 0,
    kPaintTool = 1,
    kFillTool = 2,
};

// The one record of program state. One instance lives from start-up to
// shut-down; every window reads and writes its fields directly and calls the
// redraw of the views concerned itself. Field names and widths are those the
// rest of the program relies on: booleans are 16-bit (-1 / 0), file offsets
// 32-bit signed.
struct Workspace {
    int16_t RomHandle = 0;
    std::string RomFileName;
    int32_t RomSize = 0;
    VbBool RomOpen = VbFalse;
    // Real paths of the files backed up in this run (BackUpOpenFile): each
    // is backed up before its first write only.
    std::set<std::string> BackedUpFiles;
    // For tests: the writes to the open file made for this workspace fail as
    // a full disk would (every writer passes it to WriteRomBytes).
    RomWriteFault WriteFault;
    // The offset in the open file of the compressed stream shown and edited
    // instead of the file's own bytes; -1 shows the file's bytes. Opening or
    // closing a file goes back to them.
    int32_t CompressedAt = -1;

    int32_t BrowserAddress = 0;
    // Browser size in cells. 16 bits as stored, but products of these with
    // cell sizes are computed in 32 bits: Bitmap Mode allows 256 x 256 cells.
    int16_t MainRows = 8;
    int16_t MainLines = 16;
    int16_t BitmapWidth = 8;
    int16_t BitmapHeight = 8;
    // Position of the Bitmap Mode depth list: 2^position bits per pixel.
    uint8_t BitmapDepthPosition = 0;
    int32_t MainZoom = 3;
    int16_t MainEdZoom = 3;
    uint8_t PaletteView = 4;

    VbBool GridOn = VbTrue;
    Color GridColor = kBlack;
    Color SelectionColor = kWhite;
    Color EmptyColor = MakeColor(128, 0, 128);

    uint8_t CurrentColor = 0;
    uint8_t ShiftAmount = 0;
    uint8_t ModeIndex = 0;
    uint8_t EditorTool = kSelectTool;

    CellPosition BrowserSelection;
    CellPosition EditorSelection;
    int16_t ScrollSteps = 32767;
    // The Browser window's own value: file bytes of one browser line of cells.
    int32_t BrowserFac = 256;

    std::array<uint8_t, kPixelBufferSize> PixelBuffer {};
    // A tile format of the user's own in place of the built-in mode
    // ModeIndex names; none while a built-in mode is current. Its record
    // (name, bytes between browser cells, depth) is what CurrentMode gives.
    std::shared_ptr<const TileFormat> ActiveFormat;
    ModeRecord ActiveFormatMode;
    // For the cells the last decoding with ActiveFormat filled: whether all
    // of the cell's bytes were in the file. The others are shown in the
    // non-copied colour.
    std::array<bool, kPixelBufferSize> CellComplete {};
    std::array<Color, 256> Palette {};
    std::array<Color, 64> NesPalette {};
    ModeTableArray ModeTable {};
    std::array<uint32_t, 32> PowersOfTwo {};
    std::array<EditorSlot, kSlotCount> EditorSlots {};
    Surface BrowserSurface { kBrowserSurfaceSide, kBrowserSurfaceSide };

    const ModeRecord& CurrentMode() const
    {
        return ActiveFormat ? ActiveFormatMode : ModeTable[ModeIndex];
    }
    bool BitmapModeCurrent() const { return !ActiveFormat && ModeIndex == kModeBitmap; }
};

// Start-up values of the fields that have them, in the documented order.
void InitDefaults(Workspace& ws);

// 2^0 .. 2^31, for the bit arithmetic of the image readers.
void FillPowersOfTwo(Workspace& ws);

// The selected editor slot, column + 16 * row.
int SelectedSlot(const Workspace& ws);

} // namespace mosak
