/*
 * Carries out the commands of a tool bound to one editor slot: writing its tile to the file,
 * reading it again, clearing it, and flipping or rotating it. The commands share m_toolSlot,
 * m_toolAddress and m_addressText. Each goes through FollowSlot first, so that it works on the
 * slot's present address, and then changes nothing if Idle. Idle is read from the text itself,
 * which is why AddressTextChanged has the last word on it. File writes pass ConfirmWrite before
 * WriteSlotTile; pixel changes are rendered before they are drawn.
 */
#include "lib/editor/TileTool.h"

#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/shell/WriteGate.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace mosak {
namespace {

using TilePixels = std::array<uint8_t, 64>;

// The nearest integer of a typed number, limited to the 32-bit range.
int32_t NearestInt32(double value)
{
    const double rounded = RoundHalfEven(value);
    // Limits come before the cast, because converting a double outside the int32_t range is
    // undefined.
    if (rounded <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

int32_t LastTileStart(const Workspace& ws)
{
    // A length of 100 with 16 bytes a tile gives 84. A length shorter than one tile gives a
    // negative start, which CopyToAddress will not write to.
    return ShownLength(ws) - ws.CurrentMode().BytesPerTile;
}

// Pixel (x, y) moves to (7 - x, y).
TilePixels FlippedX(const TilePixels& pixels)
{
    TilePixels result;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            result[y * 8 + x] = pixels[y * 8 + 7 - x];
    return result;
}

// Pixel (x, y) moves to (x, 7 - y).
TilePixels FlippedY(const TilePixels& pixels)
{
    TilePixels result;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            result[y * 8 + x] = pixels[(7 - y) * 8 + x];
    return result;
}

// A quarter turn anticlockwise: pixel (x, y) moves to (y, 7 - x).
TilePixels Rotated(const TilePixels& pixels)
{
    TilePixels result;
    // The top left pixel (0, 0) ends at the bottom left, (0, 7): for x = 0, y = 7 the source index
    // is 0 * 8 + 7 - 7 = 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            result[y * 8 + x] = pixels[x * 8 + 7 - y];
    return result;
}

} // namespace

std::string FormatHexAddress(int32_t value)
{
    char digits[16];
    // Raised to 0 before the cast, or a negative value would print as a huge unsigned one. 255
    // gives "000000FFh".
    std::snprintf(digits, sizeof digits, "%08Xh", static_cast<unsigned>(std::max(value, 0)));
    return digits;
}

void TileTool::LoadTile(const Workspace& ws, int slot)
{
    const bool none = slot < 0 || slot >= kSlotCount;
    m_toolSlot = none ? int16_t { -1 } : static_cast<int16_t>(slot);
    // Must be set before AddressTextChanged runs, which looks at the address to choose between the
    // text and "n/a".
    m_toolAddress = none ? SlotNonCopied : ws.EditorSlots[slot].Address;
    if (m_toolAddress < SlotUnbound) {
        m_addressEnabled = false;
        AddressTextChanged(ws, kNotAvailable);
        return;
    }
    AddressTextChanged(ws, std::to_string(m_toolAddress));
    m_addressEnabled = true;
}

bool TileTool::FollowSlot(const Workspace& ws)
{
    // The sign test comes first as it guards the index: without a slot there is nothing to follow.
    if (m_toolSlot < 0 || ws.EditorSlots[m_toolSlot].Address == m_toolAddress)
        return false;
    LoadTile(ws, m_toolSlot);
    return true;
}

void TileTool::AddressTextChanged(const Workspace& ws, std::string_view text)
{
    // The address decides, not the text, so typing a number cannot wake a tool whose slot has no
    // address.
    m_addressText = m_toolAddress < 0 ? std::string(kNotAvailable) : std::string(text);
    if (m_addressText == kNotAvailable) {
        m_hexText = kNotAvailable;
        return;
    }
    // With a last start of 84, a typed 90 becomes "84"; the hex text is then made from the
    // corrected number.
    if (ReadTypedNumber(m_addressText) > LastTileStart(ws))
        m_addressText = std::to_string(LastTileStart(ws));
    m_hexText = FormatHexAddress(TypedAddress());
}

int32_t TileTool::TypedAddress() const
{
    return NearestInt32(ReadTypedNumber(m_addressText));
}

TileCommandResult TileTool::SaveTile(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    FollowSlot(ws);
    if (Idle())
        return {};
    // Set before the checks, so the browser reloads even when the write is turned down; only the
    // idle return above asks for no redraw.
    TileCommandResult result { WriteOutcome::NotWritten, kAfterTileWrite };
    const int32_t address = ws.EditorSlots[m_toolSlot].Address;
    // The bounds are tested first, so the user is not asked to confirm a save that cannot take
    // place.
    if (TileInsideFile(ws, address) && ConfirmWrite(ws, prompter, saveWarningOn))
        result.Write = WriteSlotTile(ws, prompter, address, m_toolSlot);
    return result;
}

bool TileTool::ReloadTile(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    FollowSlot(ws);
    if (Idle() || !ws.RomOpen || m_toolAddress < 0)
        return false;
    ReadSlotFromFile(ws, m_toolAddress, m_toolSlot);
    RedrawEditor(ws, canvas, options);
    return true;
}

bool TileTool::DeleteTile(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    FollowSlot(ws);
    if (Idle())
        return false;
    ClearSlot(ws, m_toolSlot);
    // Lets go of the slot: m_toolSlot becomes -1, and the tool stays idle until LoadTile names
    // another.
    LoadTile(ws, -1);
    RedrawEditor(ws, canvas, options);
    return true;
}

TileCommandResult TileTool::CopySelTile(
    Workspace& ws, Prompter& prompter, bool saveWarningOn, int32_t selectedTileAddress)
{
    FollowSlot(ws);
    if (Idle() || !ConfirmWrite(ws, prompter, saveWarningOn))
        return {};
    // There is no TileInsideFile test as in SaveTile, so an address near the end of the file can
    // lead to the question about extending it.
    return { WriteSlotTile(ws, prompter, selectedTileAddress, m_toolSlot), kAfterTileWrite };
}

TileCommandResult TileTool::CopyToAddress(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    FollowSlot(ws);
    TileCommandResult result { WriteOutcome::NotWritten, kAfterTileWrite };
    // Takes the address from the box, not from the slot, which stays bound where it was.
    if (!Idle() && ConfirmWrite(ws, prompter, saveWarningOn) && TypedAddress() >= 0)
        result.Write = WriteSlotTile(ws, prompter, TypedAddress(), m_toolSlot);
    return result;
}

// Changes the slot's pixels in memory only; the file keeps the old tile until a write command. The
// order matters: RenderSlot works from the new pixels, DrawSlot shows the result, and then the
// slots with the same address are brought into line.
template <typename Transform>
bool TileTool::Reshape(Workspace& ws, EditorCanvas& canvas, Transform transform)
{
    FollowSlot(ws);
    if (Idle())
        return false;
    EditorSlot& slot = ws.EditorSlots[m_toolSlot];
    slot.Pixels = transform(slot.Pixels);
    RenderSlot(ws, m_toolSlot);
    // Slot 37 is drawn at column 5, row 2.
    DrawSlot(ws, canvas, m_toolSlot, m_toolSlot % kSlotsPerRow, m_toolSlot / kSlotsPerRow);
    SyncSameAddressSlots(ws, canvas, m_toolSlot);
    return true;
}

bool TileTool::TurnSlotFlip(
    Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, uint8_t flip)
{
    FollowSlot(ws);
    if (Idle())
        return false;
    // Exclusive or, so giving the same flip twice restores the first view.
    ws.EditorSlots[m_toolSlot].Flip ^= flip;
    RenderSlot(ws, m_toolSlot);
    RedrawEditor(ws, canvas, options);
    return true;
}

bool TileTool::FlipX(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    if (m_flipSlot)
        return TurnSlotFlip(ws, canvas, options, kFlipX);
    if (!Reshape(ws, canvas, FlippedX))
        return false;
    RedrawEditor(ws, canvas, options);
    DrawEditorGridAndSelection(ws, canvas, options);
    return true;
}

bool TileTool::FlipY(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    if (m_flipSlot)
        return TurnSlotFlip(ws, canvas, options, kFlipY);
    if (!Reshape(ws, canvas, FlippedY))
        return false;
    RedrawEditor(ws, canvas, options);
    DrawEditorGridAndSelection(ws, canvas, options);
    return true;
}

bool TileTool::Rotate(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    // m_flipSlot is not consulted: a rotation changes the pixels even while the flips only turn
    // the slot's view.
    if (!Reshape(ws, canvas, Rotated))
        return false;
    DrawEditorGridAndSelection(ws, canvas, options);
    return true;
}

} // namespace mosak
