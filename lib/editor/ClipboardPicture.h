#pragma once

#include "lib/core/Color.h"
#include "lib/core/ReadResult.h"
#include "lib/core/Redraws.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mosak {

struct Workspace;

// What Edit > Copy puts on the system clipboard: the editor's selected slot,
// or the whole canvas when the selected slot holds nothing (a non-copied
// slot), as palette indices with the working palette. Pixel (x, y) is
// Pixels[y * Width + x].
struct CopiedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    std::array<Color, 256> Palette {};
};

CopiedPicture PictureToCopy(const Workspace& ws);

// The status line after a copy of slot (the selected one) or of the canvas.
std::string CopyText(const CopiedPicture& picture, int slot);

// A picture taken from the clipboard: every pixel's colour, and for a picture
// with a colour table each pixel's own index in it (empty for a true-colour
// picture). Pixel (x, y) is at y * Width + x.
struct PastedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<Color> Colors;
    std::vector<int> OwnIndices;
};

// What a paste did: the slots it filled and what to redraw.
struct PasteOutcome {
    int FirstSlot = 0;
    int Slots = 0; // tiles of the picture that found a slot
    int LeftOut = 0; // tiles past the last slot
    Redraws Redraw;
};

// Edit > Paste: the picture's 8 x 8 tiles, in reading order, go into the
// selected slot and the slots after it; tiles past the last slot are left
// out. Each pixel takes the palette entry that holds its colour, as the image
// import finds it (PaletteIndexer): a colour the working palette lacks
// refuses the whole paste, naming the colour and a pixel that has it; so does
// a picture whose sides are not multiples of 8. A slot keeps its file address
// and the slots bound to the same address take its new pixels, as painting
// does; a non-copied slot becomes one without address. Nothing changes when
// the paste is refused.
ReadResult<PasteOutcome> PasteIntoSlots(Workspace& ws, const PastedPicture& picture);

constexpr const char* kPasteTitle = "Paste";

// What a paste says when the clipboard holds no picture.
UserMessage NoPictureMessage();

// The status line after a paste.
std::string PasteText(const PasteOutcome& outcome);

} // namespace mosak
