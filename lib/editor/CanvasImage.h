#pragma once

#include "lib/core/Color.h"
#include "lib/core/Redraws.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;

// The editor canvas as one picture: 16 x 16 slots of 8 x 8 pixels.
constexpr int kCanvasSide = 128;
constexpr int kCanvasPixels = kCanvasSide * kCanvasSide;

// The canvas and the working palette as an image file holds them: pixel
// (X, Y), X left to right and Y top to bottom, is Pixels[Y * 128 + X].
struct CanvasImage {
    std::array<uint8_t, kCanvasPixels> Pixels {};
    std::array<Color, 256> Palette {};
    bool operator==(const CanvasImage&) const = default;
};

// Where image pixel (x, y) lives on the canvas.
struct SlotPixel {
    int Slot = 0;
    int Pixel = 0; // row-major within the slot
};
constexpr SlotPixel SlotPixelAt(int x, int y)
{
    return { x / 8 + 16 * (y / 8), (y % 8) * 8 + x % 8 };
}

// Every slot's pixels as they are (non-copied and unbound slots included) and
// the whole palette.
CanvasImage CanvasFromEditor(const Workspace& ws);

// Replaces every slot's pixels and the whole palette. The slots belong to no
// file address afterwards: -2 where all 64 pixels are 0, -1 otherwise. Every
// slot is rendered; the window then redraws the palette panel and the editor
// and reloads the browser, which shows the new palette.
void ApplyCanvasImage(Workspace& ws, const CanvasImage& image);

// The picture's pixels as entries of palette, each found by the colour the
// picture gives it (PaletteIndexer): an exported canvas keeps every index, a
// picture whose colour table a paint program reordered or shortened gets the
// indices its colours have in palette. Nothing when a pixel's colour is not
// in palette; colours of the picture's table that no pixel uses do not count.
std::optional<std::array<uint8_t, kCanvasPixels>> PixelsInPalette(
    const CanvasImage& image, const std::array<Color, 256>& palette);

// What importing a picture into the editor did.
struct CanvasImportSummary {
    int Tiles = 0; // slots that hold a tile afterwards (all but the non-copied ones)
    bool ColorsMatched = false; // the pixels became entries of the working palette, kept as it was
    bool AddressesKept = false;
    Redraws Redraw; // for the windows: the editor, and everything that shows a new palette
};

// The editor's import of a picture. When every colour its pixels use is in
// the working palette, the pixels take those entries (PixelsInPalette) and the
// palette stays; otherwise the picture's pixels and colour table replace them
// (ApplyCanvasImage). With keepAddresses a slot bound to a file address keeps
// it, so that saving all tiles writes the picture back in place; every other
// slot is -2 or -1 by its pixels, as ApplyCanvasImage leaves it.
CanvasImportSummary ImportCanvasImage(Workspace& ws, const CanvasImage& image, bool keepAddresses);

// Whether some slot is bound to a file address.
bool AnySlotHasAddress(const Workspace& ws);

// The status line after an import.
std::string CanvasImportText(const CanvasImportSummary& summary);

} // namespace mosak
