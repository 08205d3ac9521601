/*
 * Keeps each editor slot's stored pixels and its painted surface in step. Pixels stay in the
 * tile's own orientation, and RenderSlot derives the picture from them, so the functions here that
 * change a slot's pixels or view end by calling it. A load runs from LoadSlotFromFile, which
 * guards against a second slot with the same address, to ReadSlotFromFile, which takes the tile
 * through the workspace's shared PixelBuffer.
 */
#include "lib/editor/EditorSlots.h"

#include "lib/core/Workspace.h"
#include "lib/editor/MapEntries.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>

namespace mosak {

void RenderSlot(Workspace& ws, int slot)
{
    EditorSlot& target = ws.EditorSlots[slot];
    const int rowSize = PaletteRowSize(ws.CurrentMode().BitsPerPixel);
    const auto shown = ShownPixels(
        target.Pixels, target.Flip & kFlipX, target.Flip & kFlipY, target.PaletteRow, rowSize);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            target.SlotSurface.SetPixel(x, y, ws.Palette[shown[y * 8 + x]]);
}

int TilePixelAt(const EditorSlot& slot, int shownPixel)
{
    const int x = shownPixel % 8;
    const int y = shownPixel / 8;
    // A flip undoes itself, so the formula ShownPixels uses to find its source pixel also serves
    // here. With both flips set, shown pixel 1 (x 1, y 0) gives 7 * 8 + 6 = 62.
    return ((slot.Flip & kFlipY) ? 7 - y : y) * 8 + ((slot.Flip & kFlipX) ? 7 - x : x);
}

void ClearSlot(Workspace& ws, int slot)
{
    EditorSlot& target = ws.EditorSlots[slot];
    target.Address = SlotNonCopied;
    target.Pixels.fill(0);
    target.Flip = kFlipNone;
    target.PaletteRow = 0;
    RenderSlot(ws, slot);
}

void ClearAllSlots(Workspace& ws)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        ClearSlot(ws, slot);
}

bool AddressInEditor(const Workspace& ws, int32_t address)
{
    return std::any_of(ws.EditorSlots.begin(), ws.EditorSlots.end(),
        [address](const EditorSlot& slot) { return slot.Address == address; });
}

void ReadSlotFromFile(Workspace& ws, int32_t address, int slot)
{
    if (ws.RomOpen)
        ReadTiles(ws, *WorkspaceSource(ws), address, 1);
    std::copy_n(ws.PixelBuffer.begin(), 64, ws.EditorSlots[slot].Pixels.begin());
    RenderSlot(ws, slot);
}

bool LoadSlotFromFile(Workspace& ws, Prompter& prompter, int32_t address, int slot)
{
    if (AddressInEditor(ws, address)) {
        prompter.ShowMessage("There is already a tile with the same address in the editor.",
            kMbExclamation, "Editor error");
        return false;
    }
    ws.EditorSlots[slot].Address = address;
    ReadSlotFromFile(ws, address, slot);
    return true;
}

int16_t TileToolSlotFor(const Workspace& ws, int slot)
{
    // An unbound slot (-1) keeps its own number, since it holds pixels even without a file
    // address.
    return ws.EditorSlots[slot].Address == SlotNonCopied ? int16_t { -1 }
                                                         : static_cast<int16_t>(slot);
}

} // namespace mosak
