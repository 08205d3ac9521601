#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/core/Redraws.h"
#include "lib/core/RomWrite.h"
#include "lib/palette/PaletteImport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mosak {

struct Workspace;
class Prompter;

// cboColorCount's entries and the one it shows when the window is loaded.
constexpr std::array<std::string_view, 6> kColorCountEntries = { "1", "2", "4", "8", "16", "256" };
constexpr int kColorCountStartPosition = 4;

// The "Palette Import/Export" group of the colour-set window as its controls
// hold it: the text of cboPaletteAddress, the position of cboPaletteType
// (the palette format number) and the position of cboColorCount.
struct PaletteTransferControls {
    std::string AddressText = "0";
    uint8_t FormatPosition = 0;
    int CountPosition = kColorCountStartPosition;
};

// The number of colours an entry of cboColorCount stands for.
int ColorCountAt(int position);

// An address box text read as a file offset: the number it starts with (as
// the browser's address box reads it: leading blanks skipped, decimal or &H
// hexadecimal, no number gives 0), the box's new text (that number in plain
// decimal), and the offset, the number rounded half to even; nothing when
// that lies outside 0 to 2^31 - 1, where no file offset lies.
struct PaletteAddress {
    std::string Text;
    std::optional<int32_t> Offset;
};
PaletteAddress ReadPaletteAddress(std::string_view text);

// fbnPalIn: nothing when the list is full (255 sets). Otherwise the address
// text is normalised, and the palette at that offset of the open ROM, count
// colours in the chosen format, becomes a set named "<format> at <address>";
// its other entries are black. A colour the file does not hold (no file open,
// past its end, an offset outside the file's range) repeats the one before,
// black for the first, as a read that fails keeps its buffer. The window adds
// the set with AddColorSet.
std::optional<NamedPalette> ReadRomPalette(
    const Workspace& ws, PaletteTransferControls& controls, int setCount);

// The nearest NesPalette entry to a colour by the least squared RGB distance.
// Among equals $0F, when it is one of them: the master palette holds black
// ten times, and NES developers use $0F for it ($0D upsets some television
// sets). Otherwise the lowest index among equals.
uint8_t NearestNesIndex(const std::array<Color, 64>& nesPalette, Color color);

// The bytes that replace count stored colours; old holds the bytes they
// replace. For the 15-bit formats each word takes the colour's value and keeps
// bit 15 of the word it replaces (low byte first). For the NES format one byte
// each: the byte already there when it gives the colour (a read takes its low
// six bits, so bits 6 and 7 stay as they were, and so does which of the
// blacks it is), else the nearest entry's index.
Bytes StoredPaletteBytes(const std::array<Color, 64>& nesPalette, uint8_t format,
    std::span<const Color> colors, ByteView old);

enum class PaletteWriteResult {
    NotWritten, // refused: by ConfirmWrite, or the palette does not fit into the file
    Written,
    Failed, // the file was not changed as asked; the user has been told
};

struct PaletteWriteOutcome {
    PaletteWriteResult Result = PaletteWriteResult::NotWritten;
    std::optional<RomWrite> Record; // the write as it happened, when Written
    // The browser shows the bytes now in the file; a palette that does not
    // fit is not written, so the file's length stays.
    Redraws Redraw() const
    {
        return Result == PaletteWriteResult::Written ? Redraws::BrowserReload : Redraws();
    }
};

// Messages of the palette write, shown with the exclamation icon.
constexpr const char* kPaletteWriteTitle = "Could not write to file";
constexpr const char* kPaletteDoesNotFit
    = "The palette does not fit into the file at this address. Nothing was written.";
constexpr const char* kPaletteWriteFailed
    = "The palette could not be written to the file. The file may be read-only or the disk full.";

// fbnPalOut: after ConfirmWrite the address text is normalised and the first
// count colours are written over the ROM at that offset in the chosen format,
// in one checked write. A palette that would reach past the end of the file
// is not written at all. The browser is not reloaded.
PaletteWriteOutcome WriteRomPalette(Workspace& ws, Prompter& prompter, bool saveWarningOn,
    PaletteTransferControls& controls, const std::array<Color, 256>& colors);

} // namespace mosak
