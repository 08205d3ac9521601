#pragma once

#include "lib/core/Redraws.h"
#include "lib/editor/TileWrite.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mosak {

struct Workspace;
struct EditorCanvas;
struct EditorOptions;
class Prompter;

// 8 upper-case hexadecimal digits and "h"; a negative value shows as 0.
std::string FormatHexAddress(int32_t value);

struct TileCommandResult {
    WriteOutcome Write = WriteOutcome::NotWritten;
    Redraws Redraw; // after a write: the browser's scroll range and a reload
};

// The TileControl window's logic: one editor slot at a time, the one last
// selected in the editor. The window shows AddressText in txtAddress (enabled
// as AddressEnabled says) and HexText in lblHex; when the user edits the box
// it passes the text to AddressTextChanged and shows the corrected text.
// While the box shows "n/a" the tool is idle and every command does nothing.
class TileTool {
public:
    // slot 0 to 255, or any negative value for none.
    void LoadTile(const Workspace& ws, int slot);
    // The tool always acts on its slot's current address: when the slot was
    // bound to another address since LoadTile (a copy or drop into it, a slot
    // exchange), the slot is loaded again. True when it was; the window then
    // shows the new address. Every command does this first, so a stale tool
    // never reloads or writes the tile of another address.
    bool FollowSlot(const Workspace& ws);
    // The txtAddress Change handling: "n/a" without a bound slot, a number
    // past the last tile start of the file corrected to it, lblHex updated.
    // Running it again on its own result changes nothing.
    void AddressTextChanged(const Workspace& ws, std::string_view text);

    const std::string& AddressText() const { return m_addressText; }
    const std::string& HexText() const { return m_hexText; }
    bool AddressEnabled() const { return m_addressEnabled; }
    bool Idle() const { return m_addressText == kNotAvailable; }
    int16_t ToolSlot() const { return m_toolSlot; }
    int32_t ToolAddress() const { return m_toolAddress; }

    // fbnSaveTile: the slot to its own address, within the strict bound of
    // saving and after ConfirmWrite; the browser reloads unless idle.
    TileCommandResult SaveTile(Workspace& ws, Prompter& prompter, bool saveWarningOn);
    // fbnReloadTile: decodes the tile at ToolAddress again into this slot
    // alone and redraws the editor. True when reloaded.
    bool ReloadTile(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);
    // fbnDeleteSprite: clears the slot, goes idle and redraws the editor. The
    // window refreshes its controls when this returns true.
    bool DeleteTile(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);
    // fbnCopySelTile: writes the slot over the tile selected in the browser,
    // after ConfirmWrite. The slot keeps its address.
    TileCommandResult CopySelTile(
        Workspace& ws, Prompter& prompter, bool saveWarningOn, int32_t selectedTileAddress);
    // fbnCopyToAddress: writes the slot at the address in the box, after
    // ConfirmWrite, when it is 0 or more; the browser reloads even when idle.
    TileCommandResult CopyToAddress(Workspace& ws, Prompter& prompter, bool saveWarningOn);
    // fbnFlipX, fbnFlipY, fbnRotate (a quarter turn anticlockwise): the change
    // goes into every slot bound to the same address. True unless idle.
    bool FlipX(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);
    bool FlipY(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);
    bool Rotate(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

    // fbnFlipSlot: while down, the two flips turn how the slot shows its tile
    // over, as a map entry's flips do, and leave the tile's pixels and the
    // other slots bound to it as they are. Up at start.
    void ChooseFlipSlot(bool down) { m_flipSlot = down; }
    bool FlipSlotDown() const { return m_flipSlot; }

    static constexpr std::string_view kNotAvailable = "n/a";

private:
    template <typename Transform>
    bool Reshape(Workspace& ws, EditorCanvas& canvas, Transform transform);
    int32_t TypedAddress() const;
    bool TurnSlotFlip(
        Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, uint8_t flip);

    int16_t m_toolSlot = 0;
    int32_t m_toolAddress = 0;
    std::string m_addressText = "0";
    std::string m_hexText = "0";
    bool m_addressEnabled = true;
    bool m_flipSlot = false;
};

} // namespace mosak
