#pragma once

namespace mosak {

// A rectangle in whole pixels: its top-left corner and its size.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelRect&) const = default;
};

// Where a window stands once it is kept within area (the part of the screen
// windows may cover): a window larger than the area first shrinks to it, then
// moves by the least distance that puts all of it inside. A window already
// inside stays as it is; an empty area leaves the window as it is.
PixelRect KeepWithin(const PixelRect& window, const PixelRect& area);

// window placed with its centre on the centre of over, then kept within area.
// Halves of a pixel go to the left and up.
PixelRect CentreWithin(const PixelRect& window, const PixelRect& over, const PixelRect& area);

} // namespace mosak
