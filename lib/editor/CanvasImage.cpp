/*
 * Moves the editor's 256 slots to and from a single 128 x 128 picture, and imports pictures into
 * the workspace. ImportCanvasImage first tries PixelsInPalette, which translates the picture's
 * indices to the working palette without changing the workspace. Either that result or the
 * untouched picture then goes through ApplyCanvasImage, which resets every slot's address, so
 * addresses to be kept are saved before and put back after.
 */
#include "lib/editor/CanvasImage.h"

#include "lib/core/PaletteIndexer.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"

#include <algorithm>

namespace mosak {

CanvasImage CanvasFromEditor(const Workspace& ws)
{
    CanvasImage image;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            // Picture pixel (10, 3) is slot 1, pixel 3 * 8 + 2 = 26.
            const SlotPixel at = SlotPixelAt(x, y);
            image.Pixels[y * kCanvasSide + x] = ws.EditorSlots[at.Slot].Pixels[at.Pixel];
        }
    image.Palette = ws.Palette;
    return image;
}

void ApplyCanvasImage(Workspace& ws, const CanvasImage& image)
{
    // Set before the loop below, so that every RenderSlot call finds the new palette in the
    // workspace.
    ws.Palette = image.Palette;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            const SlotPixel at = SlotPixelAt(x, y);
            ws.EditorSlots[at.Slot].Pixels[at.Pixel] = image.Pixels[y * kCanvasSide + x];
        }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EditorSlot& target = ws.EditorSlots[slot];
        // Blank goes by index, not colour: a slot filled with another index counts as a tile even
        // if that entry has the colour of entry 0.
        const bool blank = std::all_of(
            target.Pixels.begin(), target.Pixels.end(), [](uint8_t p) { return p == 0; });
        target.Address = blank ? SlotNonCopied : SlotUnbound;
        RenderSlot(ws, slot);
    }
}

std::optional<std::array<uint8_t, kCanvasPixels>> PixelsInPalette(
    const CanvasImage& image, const std::array<Color, 256>& palette)
{
    // One look-up per entry of the picture's table, not per pixel.
    const PaletteIndexer indexer(palette);
    std::array<std::optional<uint8_t>, 256> entryIndex;
    // The entry number goes along with the colour because a palette can hold one colour twice, and
    // the colour alone would not tell which index was meant.
    for (size_t entry = 0; entry < entryIndex.size(); ++entry)
        entryIndex[entry] = indexer.IndexOf(image.Palette[entry], static_cast<int>(entry));
    std::array<uint8_t, kCanvasPixels> pixels {};
    for (size_t i = 0; i < pixels.size(); ++i) {
        const std::optional<uint8_t> index = entryIndex[image.Pixels[i]];
        if (!index)
            return std::nullopt;
        pixels[i] = *index;
    }
    return pixels;
}

CanvasImportSummary ImportCanvasImage(Workspace& ws, const CanvasImage& image, bool keepAddresses)
{
    // Taken now, since ApplyCanvasImage overwrites every address.
    std::array<int32_t, kSlotCount> addresses {};
    for (int slot = 0; slot < kSlotCount; ++slot)
        addresses[static_cast<size_t>(slot)] = ws.EditorSlots[slot].Address;
    CanvasImportSummary summary;
    if (auto pixels = PixelsInPalette(image, ws.Palette)) {
        CanvasImage inPalette;
        inPalette.Pixels = *pixels;
        // The palette is handed back unchanged, so ApplyCanvasImage replaces only the pixels in
        // effect.
        inPalette.Palette = ws.Palette;
        ApplyCanvasImage(ws, inPalette);
        summary.ColorsMatched = true;
        summary.Redraw = Redraws::Editor;
    } else {
        ApplyCanvasImage(ws, image);
        summary.Redraw = kPaletteChanged | Redraws::BrowserReload; // the browser shows it too
    }
    if (keepAddresses)
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (addresses[static_cast<size_t>(slot)] >= 0)
                ws.EditorSlots[slot].Address = addresses[static_cast<size_t>(slot)];
    summary.AddressesKept = keepAddresses;
    // Counted after the addresses are back: an all-zero slot that kept its address counts as a
    // tile, while one without an address does not.
    summary.Tiles = static_cast<int>(std::count_if(ws.EditorSlots.begin(), ws.EditorSlots.end(),
        [](const EditorSlot& slot) { return slot.Address != SlotNonCopied; }));
    return summary;
}

bool AnySlotHasAddress(const Workspace& ws)
{
    // The marks for unbound and non-copied slots are -1 and -2, so 0 is already a real address.
    return std::any_of(ws.EditorSlots.begin(), ws.EditorSlots.end(),
        [](const EditorSlot& slot) { return slot.Address >= 0; });
}

std::string CanvasImportText(const CanvasImportSummary& summary)
{
    // One tile with matched colours and no kept addresses gives "Imported 1 tile, colours matched
    // to the palette; apply a pattern to save".
    std::string text = "Imported " + std::to_string(summary.Tiles)
        + (summary.Tiles == 1 ? " tile, " : " tiles, ");
    text
        += summary.ColorsMatched ? "colours matched to the palette" : "palette taken from the file";
    text += summary.AddressesKept ? ", addresses kept" : "; apply a pattern to save";
    return text;
}

} // namespace mosak
