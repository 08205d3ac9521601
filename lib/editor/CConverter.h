#pragma once

#include "lib/editor/EditorSlot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace mosak {

struct Workspace;
class Prompter;

// The COutPut window ("Tile and Palette C/C++ Converter"): editor tiles as
// Game Boy Advance objects, and the palette, as C source text.

// The items of its lists, in order.
constexpr std::array<const char*, 4> kObjSizeItems = { "8", "16", "32", "64" }; // cboSize
constexpr std::array<const char*, 3> kObjShapeItems = { "Square", "Wide", "High" }; // cboShape
constexpr std::array<const char*, 2> kTileModeItems = { "GBA 16 bpp", "GBA 256 bpp" };
constexpr std::array<const char*, 2> kPaletteTypeItems = { "15 bpc BGR", "15 bpc RGB" };
constexpr std::array<const char*, 2> kColorCountItems = { "16", "256" };

constexpr int kTileModeGba16 = 0;
constexpr int kTileModeGba256 = 1;

// The twelve object sizes of the hardware in pixels, by cboSize and cboShape.
struct ObjectSize {
    uint8_t Width = 8;
    uint8_t Height = 8;
};
constexpr std::array<std::array<ObjectSize, 3>, 4> kObjectSizes = { {
    { { { 8, 8 }, { 16, 8 }, { 8, 16 } } },
    { { { 16, 16 }, { 32, 8 }, { 8, 32 } } },
    { { { 32, 32 }, { 32, 16 }, { 16, 32 } } },
    { { { 64, 64 }, { 64, 32 }, { 32, 64 } } },
} };

// The window's controls as values. The window sets the first group from its
// controls and shows the second, which FormatObjSize computes.
struct COutPutState {
    int SizeIndex = 0; // cboSize
    int ShapeIndex = 0; // cboShape
    int Rows = 1; // hsbRows: objects across
    int Lines = 1; // hsbLines: objects down
    int TileModeIndex = kTileModeGba16; // cboTilemode
    std::string SpriteName = "sprite"; // txtSprite
    std::string PaletteName = "palette"; // txtPalette
    int PaletteTypeIndex = 0; // cboPaletteType
    int ColorCountIndex = 0; // cboColorCount

    uint8_t ObjWidth = 8; // the object size in pixels
    uint8_t ObjHeight = 8;
    int RowsMax = 16; // hsbRows and hsbLines maxima; both minima are 1
    int LinesMax = 16;
    std::string RowsText = "1"; // lblRows
    std::string LinesText = "1"; // lblLines
    std::string InfoText = "Label1"; // lblInfo
};

// The window's load: the first entry of every list, then FormatObjSize.
COutPutState LoadCOutPut();

// cboSize and cboShape Click, hsbRows and hsbLines Change and Scroll: the
// object size and the bar maxima from the table (so that the objects always
// lie on the 128 x 128 canvas), each bar value within its new maximum, the
// labels, and lblInfo "Convert 2x1 of 32x8 = 8 tiles".
void FormatObjSize(COutPutState& state);

// The tiles the converter takes: objects across times down times the tiles
// of one object.
int TilesToConvert(const COutPutState& state);

// Shows a progress text in lblInfo at once.
using InfoShown = std::function<void(const std::string& text)>;

// The tile converter's text: one array per object, named after txtSprite and
// numbered by its place in a grid as wide as the bar maximum; the objects are
// laid on the canvas from its top-left corner, each one's tiles row by row.
// A tile is 16 values, four to a line, in 16-colour mode (the lowest four
// bits hold the leftmost of four pixels) and 32 values, eight to a line, in
// 256-colour mode (the low byte holds the left pixel of two); every tile
// starts on a new line. Before each tile, "Converting... 3 of 8 tiles done."
// goes to showInfo when one is given.
std::string TilesCText(const std::array<EditorSlot, kSlotCount>& slots, const COutPutState& state,
    const InfoShown& showInfo = {});

// fbnCCodeSprite: the save dialog (cancel ends it), lblInfo shown at once,
// the text written to the file (an existing one replaced without a
// question). "Converted 8 tiles" in lblInfo only when the whole file was
// written; after a failure, which has been reported, lblInfo reads as before
// the conversion. True when written.
bool ConvertTilesToC(
    const Workspace& ws, Prompter& prompter, COutPutState& state, const InfoShown& showInfo);

// Both converters' file dialog.
constexpr const char* kCHeaderFilter = "C header files (*.h)|*.h";

// The dialog of a converter; an empty path when cancelled.
std::string ChooseCHeaderFile(Prompter& prompter);

} // namespace mosak
