#pragma once

#include <string>

namespace mosak {

struct Workspace;
struct COutPutState;
class Prompter;

// The palette half of the C converter (its tile half is editor/CConverter.h):
// it lives here because it stores colours in the palette's own formats.

// One array named after txtPalette: the first 16 or 256 palette colours (as
// cboColorCount says), eight to a line, as 15-bit values, "15 bpc BGR" with
// red in the low bits (the Game Boy Advance's order), "15 bpc RGB" with blue
// there.
std::string PaletteCText(const Workspace& ws, const COutPutState& state);

// fbnCCodePalette: the save dialog (cancel ends it), then the text written to
// the file, an existing one replaced without a question. True when written;
// a failed write has been reported. lblInfo is not changed.
bool ConvertPaletteToC(const Workspace& ws, Prompter& prompter, const COutPutState& state);

} // namespace mosak
