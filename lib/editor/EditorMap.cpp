/*
 * Moves a tile map between the file and the editor's grid of slots, with ws.EditorSlots as the
 * state both directions share. ReadMapForm turns typed text into a checked TileMap.
 * LoadMapIntoEditor uses it to fill the slots, and WriteMapEntries compares those slots with the
 * file's entries and writes back flips and palette rows, not pixels. Writing pairs slots with
 * entries by position alone, so it needs the TileMap that the slots were loaded with.
 * SettleSharedAddresses works without a map: it makes slots bound to one address agree on their
 * pixels before these are saved.
 */
#include "lib/editor/EditorMap.h"

#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"
#include "lib/editor/TileTool.h"
#include "lib/editor/TileWrite.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WriteGate.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace mosak {
namespace {

constexpr const char* kLoadTitle = "Load a map";

UserMessage FormMessage(const std::string& prompt)
{
    return { prompt, kMbExclamation, kLoadTitle };
}

// Rounds before the range test, so the test sees the value that is returned. The upper limit is
// the int32_t maximum because slots keep their addresses in that type.
std::optional<int64_t> Address(const std::string& text)
{
    const double value = RoundHalfEven(ReadTypedNumber(text));
    if (value < 0 || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int64_t>(value);
}

// The limits apply to the rounded number: 16.5 rounds to the even 16 and passes, while 0.5 rounds
// to 0 and is refused.
std::optional<int> Side(const std::string& text)
{
    const double value = RoundHalfEven(ReadTypedNumber(text));
    if (value < 1 || value > kEditorMapSide)
        return std::nullopt;
    return static_cast<int>(value);
}

bool IsGameboyColor(MapFormat format)
{
    return format == MapFormat::GameboyColor || format == MapFormat::GameboyColor8800;
}

uint8_t FlipOf(const MapEntry& entry)
{
    return static_cast<uint8_t>((entry.FlipX ? kFlipX : 0) | (entry.FlipY ? kFlipY : 0));
}

// An entry's index and the offsets can lead to a tile address that an int32_t cannot hold. Such an
// address becomes SlotNonCopied instead of being cut to a wrong but plausible one.
int32_t SlotAddress(int64_t address)
{
    return address < 0 || address > std::numeric_limits<int32_t>::max()
        ? SlotNonCopied
        : static_cast<int32_t>(address);
}

// The byte starts at 0, so that is the result if the read stores nothing.
uint8_t ReadByte(const TileSource& source, int64_t address)
{
    uint8_t byte = 0;
    source.ReadAt(address, &byte, 1);
    return byte;
}

// The bytes to write where the slot's entry keeps its flips and palette row,
// and where; nothing when they hold what the slot shows already.
struct EntryWrite {
    int64_t Address = 0;
    std::vector<uint8_t> Bytes;
};

// Builds the entry's new value from the stored one and compares the two, so an unchanged entry
// costs no write and is not counted. Where the bits lie depends on the format: a separate
// attribute byte, two bits of a shared byte, or the two-byte entry itself.
std::optional<EntryWrite> EntryWriteFor(
    const TileMap& tileMap, const TileSource& source, int x, int y, const EditorSlot& slot)
{
    MapEntry wanted;
    wanted.FlipX = (slot.Flip & kFlipX) != 0;
    wanted.FlipY = (slot.Flip & kFlipY) != 0;
    wanted.PaletteRow = slot.PaletteRow;
    if (IsGameboyColor(tileMap.Format)) {
        const int64_t at = MapAttributeAddress(tileMap, x, y);
        const uint8_t old = ReadByte(source, at);
        const uint8_t now = EncodeGbcAttribute(old, wanted);
        return now == old ? std::nullopt : std::optional<EntryWrite>({ at, { now } });
    }
    if (tileMap.Format == MapFormat::Nes) {
        const int64_t at = MapAttributeAddress(tileMap, x, y);
        const int shift = NesAttributeShift(x, y);
        const uint8_t old = ReadByte(source, at);
        // Clears just this entry's two bits and puts the palette row there; the flips have no
        // place in this byte. With shift 2, old E4h and row 3, the mask leaves E0h and the result
        // is ECh.
        const auto now
            = static_cast<uint8_t>((old & ~(3 << shift)) | (wanted.PaletteRow & 3) << shift);
        return now == old ? std::nullopt : std::optional<EntryWrite>({ at, { now } });
    }
    // An entry of another size has no room for flips or a palette row here, so there is nothing to
    // write.
    if (MapFormatRowOf(tileMap.Format).EntryBytes != 2)
        return std::nullopt;
    const int64_t at = MapEntryAddress(tileMap, x, y);
    uint8_t stored[2] = {};
    source.ReadAt(at, stored, 2);
    // The same byte order must serve reading and writing. The value 1234h is stored as 12h 34h for
    // MegaDrive and as 34h 12h for the other two-byte formats.
    const bool bigEndian = tileMap.Format == MapFormat::MegaDrive;
    const auto old = static_cast<uint16_t>(
        bigEndian ? stored[0] << 8 | stored[1] : stored[1] << 8 | stored[0]);
    const uint16_t now = EncodeMapEntry(tileMap.Format, old, wanted);
    if (now == old)
        return std::nullopt;
    const auto high = static_cast<uint8_t>(now >> 8);
    const auto low = static_cast<uint8_t>(now);
    return EntryWrite { at,
        bigEndian ? std::vector<uint8_t> { high, low } : std::vector<uint8_t> { low, high } };
}

} // namespace

// The checks run in order and the first that fails supplies the message, so a caller gets either a
// complete TileMap or one reason.
ReadResult<TileMap> ReadMapForm(const Workspace& ws, const MapForm& form)
{
    const auto formats = MapFormatRows();
    if (form.FormatIndex < 0 || form.FormatIndex >= static_cast<int>(formats.size()))
        return FormMessage("Choose the map's entry format.");
    TileMap tileMap;
    tileMap.Format = formats[static_cast<size_t>(form.FormatIndex)].Format;
    const auto map = Address(form.MapAddress);
    const auto tiles = Address(form.TilesBase);
    if (!map || !tiles)
        return FormMessage("The map's address and the tiles' address must be 0 or more.");
    const auto width = Side(form.Width);
    const auto height = Side(form.Height);
    if (!width || !height)
        return FormMessage("A map in the editor is 1 to 16 entries wide and high.");
    tileMap.MapAddress = *map;
    tileMap.TilesBase = *tiles;
    tileMap.Width = *width;
    tileMap.Height = *height;
    tileMap.IndexOffset = static_cast<int64_t>(RoundHalfEven(ReadTypedNumber(form.IndexOffset)));
    // A box holding only spaces counts as empty, and SecondAddress then keeps its default.
    if (form.SecondAddress.find_first_not_of(' ') != std::string::npos) {
        const auto second = Address(form.SecondAddress);
        if (!second)
            return FormMessage("The second address must be 0 or more.");
        tileMap.SecondAddress = *second;
    } else if (IsGameboyColor(tileMap.Format)) {
        return FormMessage("A Game Boy Color map needs the address of its attribute bytes.");
    }
    // The tile size comes from the mode current at this moment, so a TileMap should be read again
    // after a mode change.
    tileMap.BytesPerTile = ws.CurrentMode().BytesPerTile;
    return tileMap;
}

void LoadMapIntoEditor(Workspace& ws, const TileMap& tileMap)
{
    const std::vector<MapCell> cells = ReadMap(tileMap, *WorkspaceSource(ws));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int x = slot % kSlotsPerRow;
        const int y = slot / kSlotsPerRow;
        if (x >= tileMap.Width || y >= tileMap.Height) {
            ClearSlot(ws, slot);
            continue;
        }
        // Cells are packed by the map's own width, slots by the canvas's. In a map 4 wide, slot 18
        // is x 2, y 1 and takes cell 6.
        const MapCell& cell = cells[static_cast<size_t>(y * tileMap.Width + x)];
        EditorSlot& target = ws.EditorSlots[slot];
        target.Address = SlotAddress(cell.TileAddress);
        // Flips and palette row are set before the slot is filled or rendered below, so that
        // drawing can use them.
        target.Flip = FlipOf(cell.Entry);
        target.PaletteRow = cell.Entry.PaletteRow;
        if (target.Address >= 0) {
            ReadSlotFromFile(ws, target.Address, slot);
        } else {
            // Without a usable address there is no tile to read; zeroed pixels keep the slot's
            // earlier tile from showing under the new entry.
            target.Pixels.fill(0);
            RenderSlot(ws, slot);
        }
    }
}

MapWriteResult WriteMapEntries(
    Workspace& ws, Prompter& prompter, const TileMap& tileMap, bool saveWarningOn)
{
    MapWriteResult result;
    // With no ROM open the condition stops early and the user is not asked.
    result.Confirmed = ws.RomOpen && ConfirmWrite(ws, prompter, saveWarningOn);
    if (!result.Confirmed)
        return result;
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    // A compressed stream takes every entry, then is written back once.
    source->Hold();
    for (int y = 0; y < std::min(tileMap.Height, kEditorMapSide); ++y)
        for (int x = 0; x < std::min(tileMap.Width, kEditorMapSide); ++x) {
            const EditorSlot& slot = ws.EditorSlots[x + kSlotsPerRow * y];
            // A slot without an address shows no tile of the map, so its entry in the file stays
            // as it is.
            if (slot.Address < 0)
                continue;
            // Read again for every entry: NES entries share attribute bytes.
            const auto write = EntryWriteFor(tileMap, *source, x, y, slot);
            if (!write)
                continue;
            if (source->Write(write->Address, write->Bytes))
                ++result.Written;
            else
                ++result.Failed;
        }
    // A refused commit has its own message. Both counts go back to 0, so the result claims no
    // written entries and the report below gets no failures, while Confirmed stays true.
    if (const std::optional<UserMessage> refusal = source->Commit()) {
        prompter.Show(*refusal);
        result.Written = 0;
        result.Failed = 0;
    }
    ReportWriteFailures(prompter, result.Failed);
    return result;
}

// Each group of slots with one address is handled once, from its lowest slot. Only pixels are made
// equal; every slot keeps its own flips and palette row.
bool SettleSharedAddresses(Workspace& ws, Prompter& prompter)
{
    bool asked = false;
    for (int first = 0; first < kSlotCount; ++first) {
        const EditorSlot& lead = ws.EditorSlots[first];
        if (lead.Address < 0)
            continue;
        std::vector<int> partners;
        for (int i = 0; i < kSlotCount; ++i)
            if (ws.EditorSlots[i].Address == lead.Address)
                partners.push_back(i);
        if (partners.front() != first)
            continue; // the group was settled from its first slot
        // The slots with a tile of their own, one for each different tile.
        std::vector<int> candidates;
        for (const int i : partners) {
            const bool seen = std::any_of(candidates.begin(), candidates.end(),
                [&](int c) { return ws.EditorSlots[c].Pixels == ws.EditorSlots[i].Pixels; });
            if (!seen)
                candidates.push_back(i);
        }
        // Slots of the defaults (unflipped, palette row 0) keep the old rule:
        // each is written in turn and the last one stays.
        const bool arranged = std::any_of(partners.begin(), partners.end(), [&](int i) {
            return ws.EditorSlots[i].Flip != kFlipNone || ws.EditorSlots[i].PaletteRow != 0;
        });
        if (candidates.size() < 2 || !arranged)
            continue;
        asked = true;
        // The last candidate wins unless an earlier one is accepted. With candidates 3, 7 and 9,
        // the first question offers 3 and the second offers 7; two refusals leave 9 without a
        // third question.
        int winner = candidates.back();
        for (size_t k = 0; k + 1 < candidates.size(); ++k) {
            const std::string prompt = "Slots " + std::to_string(candidates[k]) + " and "
                + std::to_string(candidates[k + 1]) + " hold different tiles for the same address, "
                + FormatHexAddress(lead.Address) + ". Write the tile of slot "
                + std::to_string(candidates[k]) + "?";
            if (prompter.ShowMessage(prompt, kMbQuestion | kMbYesNo, "Save all") == kAnswerYes) {
                winner = candidates[k];
                break;
            }
        }
        const auto pixels = ws.EditorSlots[winner].Pixels;
        for (const int i : partners) {
            ws.EditorSlots[i].Pixels = pixels;
            RenderSlot(ws, i);
        }
    }
    return asked;
}

} // namespace mosak
