#pragma once

#include "lib/core/Colour.h"

#include <array>
#include <cstdint>

namespace mosak {

struct Workspace;

// The editor canvas as one picture: 16 x 16 slots of 8 x 8 pixels.
constexpr int kCanvasSide = 128;
constexpr int kCanvasPixels = kCanvasSide * kCanvasSide;

// The canvas and the working palette as an image file holds them: pixel
// (X, Y), X left to right and Y top to bottom, is Pixels[Y * 128 + X].
struct CanvasImage {
    std::array<uint8_t, kCanvasPixels> Pixels {};
    std::array<Colour, 256> Palette {};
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

} // namespace mosak
