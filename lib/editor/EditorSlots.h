#pragma once

#include <cstdint>

namespace mosak {

struct Workspace;
class Prompter;

// Paints the slot's 64 pixels through Palette onto its 8 x 8 surface, flipped
// as the slot's Flip says and in its palette row. Whoever changes a slot's
// pixels or the palette calls this before drawing the slot.
void RenderSlot(Workspace& ws, int slot);

struct EditorSlot;
// The index in Pixels of the tile pixel a flipped slot shows at shownPixel
// (y * 8 + x of its picture).
int TilePixelAt(const EditorSlot& slot, int shownPixel);

// Makes the slot non-copied (Address -2) with all pixels 0, unflipped in
// palette row 0, and renders it.
void ClearSlot(Workspace& ws, int slot);

// ClearSlot for slots 0 to 255 in ascending order.
void ClearAllSlots(Workspace& ws);

// True when some slot carries this address.
bool AddressInEditor(const Workspace& ws, int32_t address);

// Decodes one tile of the current mode at address of the workspace's tile source
// into the slot's pixels and renders it; the slot's Address is left as it is. In
// Bitmap Mode the slot takes the first 64 decoded pixels of the cell. With no
// file open nothing is read (the handle may since belong to another file) and
// the slot takes what PixelBuffer holds.
void ReadSlotFromFile(Workspace& ws, int32_t address, int slot);

// Binds the slot to the tile at address and loads it, replacing what the slot
// held. Refused, with a message and nothing changed, when some slot (the
// target itself included) already carries the address: two loads of one tile
// would be written back in an order the user cannot see, and reloading a
// slot's own tile would drop its unsaved pixels. True when loaded. The window
// is not redrawn.
bool LoadSlotFromFile(Workspace& ws, Prompter& prompter, int32_t address, int slot);

// The argument the tile tool's LoadTile takes for a slot: the slot itself, or
// -1 when it is non-copied.
int16_t TileToolSlotFor(const Workspace& ws, int slot);

} // namespace mosak
