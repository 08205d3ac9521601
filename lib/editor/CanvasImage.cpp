/*
 * Copies pixels and palette between the workspace's editor slots and one flat 128 x 128 picture.
 * Both directions place pixels through SlotPixelAt, so a picture taken from the editor and applied
 * again puts each pixel back where it was, though the slots' addresses are not carried along.
 */
#include "lib/editor/CanvasImage.h"

#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"

#include <algorithm>

namespace mosak {

CanvasImage CanvasFromEditor(const Workspace& ws)
{
    CanvasImage image;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            const SlotPixel at = SlotPixelAt(x, y);
            image.Pixels[y * kCanvasSide + x] = ws.EditorSlots[at.Slot].Pixels[at.Pixel];
        }
    image.Palette = ws.Palette;
    return image;
}

void ApplyCanvasImage(Workspace& ws, const CanvasImage& image)
{
    ws.Palette = image.Palette;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            // Pixel (10, 9) lands in slot 1 + 16 * 1 = 17, at pixel 1 * 8 + 2 = 10.
            const SlotPixel at = SlotPixelAt(x, y);
            ws.EditorSlots[at.Slot].Pixels[at.Pixel] = image.Pixels[y * kCanvasSide + x];
        }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EditorSlot& target = ws.EditorSlots[slot];
        const bool blank = std::all_of(
            target.Pixels.begin(), target.Pixels.end(), [](uint8_t p) { return p == 0; });
        target.Address = blank ? SlotNonCopied : SlotUnbound;
        RenderSlot(ws, slot);
    }
}

} // namespace mosak
