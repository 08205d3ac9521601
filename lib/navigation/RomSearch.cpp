#include "lib/navigation/RomSearch.h"

#include "lib/browser/BrowserScroll.h"
#include "lib/core/FileAccess.h"
#include "lib/core/RecentFiles.h"
#include "lib/editor/TileTool.h"
#include "lib/palette/Palette.h"
#include "lib/palette/RomPalette.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileLayout.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstring>

namespace mosak {
namespace {

constexpr uint8_t kNesFormat = 2;

// What one search looks for: per position of a run of bytes, the bytes
// allowed there. Exact when every position allows one byte only: then the
// library's substring search does the work; otherwise a tight loop tests
// the positions in turn. Where the bytes allowed are whole classes of bytes
// that mean the same (NES bytes of one colour), Canon maps each byte to the
// first of its class: the block mapped so holds the exact bytes sought.
struct BytePattern {
    std::vector<std::bitset<256>> Allowed;
    Bytes Exact; // the bytes, when every position allows one
    std::optional<std::array<uint8_t, 256>> Canon;

    static BytePattern OfBytes(ByteView bytes)
    {
        BytePattern pattern;
        pattern.Exact.assign(bytes.begin(), bytes.end());
        for (uint8_t byte : bytes) {
            pattern.Allowed.emplace_back();
            pattern.Allowed.back().set(byte);
        }
        return pattern;
    }
    bool IsExact() const { return !Exact.empty(); }
    size_t Length() const { return Allowed.size(); }
    bool operator==(const BytePattern& other) const { return Allowed == other.Allowed; }
};

// Calls found(position) for every start within block where the whole pattern
// matches, ascending; stops when found returns false. False when stopped.
// scratch holds the mapped block of a pattern with Canon.
template <typename Found>
bool MatchesIn(ByteView block, const BytePattern& pattern, Bytes& scratch, Found&& found)
{
    if (pattern.Canon) {
        scratch.resize(block.size());
        const std::array<uint8_t, 256>& canon = *pattern.Canon;
        for (size_t i = 0; i < block.size(); ++i)
            scratch[i] = canon[block[i]];
        block = ByteView(scratch);
    }
    const size_t length = pattern.Length();
    if (block.size() < length)
        return true;
    const uint8_t* const begin = block.data();
    const uint8_t* const last = begin + (block.size() - length);
    if (pattern.IsExact()) {
        const uint8_t* at = begin;
        while (at <= last) {
            const void* hit
                = memmem(at, static_cast<size_t>(last - at) + length, pattern.Exact.data(), length);
            if (hit == nullptr)
                return true;
            at = static_cast<const uint8_t*>(hit);
            if (!found(static_cast<size_t>(at - begin)))
                return false;
            ++at;
        }
        return true;
    }
    const std::bitset<256>& first = pattern.Allowed[0];
    // A first position that allows one byte only lets memchr skip ahead.
    const bool oneFirstByte = first.count() == 1;
    uint8_t firstByte = 0;
    while (oneFirstByte && !first[firstByte])
        ++firstByte;
    for (const uint8_t* at = begin; at <= last; ++at) {
        if (oneFirstByte) {
            at = static_cast<const uint8_t*>(
                std::memchr(at, firstByte, static_cast<size_t>(last - at) + 1));
            if (at == nullptr)
                return true;
        } else if (!first[*at]) {
            continue;
        }
        size_t i = 1;
        while (i < length && pattern.Allowed[i][at[i]])
            ++i;
        if (i == length && !found(static_cast<size_t>(at - begin)))
            return false;
    }
    return true;
}

// One pattern of a search and what a match of it at a file offset means.
template <typename Place> struct Sought {
    BytePattern Pattern;
    std::function<void(int64_t offset, std::vector<Place>& found)> Report;
};

// Searches the file for all patterns at once, block by block, so that the
// places come in ascending blocks: once more than the limit lie below every
// place a later block can give, the later blocks cannot hold any of the
// lowest places. A match at file offset b reports no place below b - reach.
// The patterns are of one length, so that each match is found once.
template <typename Place, typename OffsetOf>
ReadResult<SearchResult<Place>> Search(const Workspace& ws, const std::vector<Sought<Place>>& all,
    int64_t reach, size_t blockSize, const char* title, OffsetOf offsetOf)
{
    assert(!all.empty());
    const size_t length = all[0].Pattern.Length();
    assert(std::all_of(all.begin(), all.end(),
        [&](const Sought<Place>& sought) { return sought.Pattern.Length() == length; }));
    SearchResult<Place> result;
    Bytes scratch;
    const bool read = ForEachBlock(
        ws.RomHandle, ws.RomSize, length - 1, blockSize, [&](ByteView block, int64_t at) {
            for (const Sought<Place>& sought : all)
                MatchesIn(block, sought.Pattern, scratch, [&](size_t position) {
                    sought.Report(at + static_cast<int64_t>(position), result.Found);
                    return true;
                });
            const int64_t nextMatch
                = at + static_cast<int64_t>(block.size()) + 1 - static_cast<int64_t>(length);
            const auto settled = std::count_if(result.Found.begin(), result.Found.end(),
                [&](const Place& place) { return offsetOf(place) < nextMatch - reach; });
            return static_cast<size_t>(settled) <= kFoundLimit;
        });
    if (!read)
        return UserMessage { kSearchReadFailed, kMbExclamation, title };
    std::sort(result.Found.begin(), result.Found.end(),
        [&](const Place& a, const Place& b) { return offsetOf(a) < offsetOf(b); });
    if (result.Found.size() > kFoundLimit) {
        result.Found.resize(kFoundLimit);
        result.Cut = true;
    }
    return result;
}

std::optional<UserMessage> NoFileRefusal(const Workspace& ws)
{
    if (ws.RomOpen != VbFalse)
        return std::nullopt;
    return UserMessage { kToolNotAvailableText, kToolNotAvailableFlags, kToolNotAvailableTitle };
}

// The bytes of a tile relative to its first byte, gaps allowing any byte.
BytePattern TilePattern(const EncodedTile& tile)
{
    const int64_t first = tile.Offsets[0];
    const size_t length = static_cast<size_t>(tile.Offsets[tile.Count - 1] - first + 1);
    if (length == static_cast<size_t>(tile.Count))
        return BytePattern::OfBytes(ByteView(tile.Bytes.data(), static_cast<size_t>(tile.Count)));
    BytePattern pattern;
    pattern.Allowed.assign(length, std::bitset<256>().set());
    for (int i = 0; i < tile.Count; ++i) {
        std::bitset<256>& allowed = pattern.Allowed[static_cast<size_t>(tile.Offsets[i] - first)];
        allowed.reset();
        allowed.set(tile.Bytes[static_cast<size_t>(i)]);
    }
    return pattern;
}

// Where a tile's first byte lies from its address, for each of the four
// places a PC Engine sprite cell can have in its sprite (the cell at address
// a shows quadrant (a div 32) mod 4); the same for every address otherwise.
std::array<int64_t, 4> TileLeads(const Workspace& ws, const std::array<uint8_t, 64>& pixels)
{
    std::array<int64_t, 4> leads {};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int32_t address = 32 * quadrant;
        leads[static_cast<size_t>(quadrant)] = EncodeTile(ws, pixels, address).Offsets[0] - address;
    }
    return leads;
}

} // namespace

bool ForEachBlock(
    int16_t handle, int64_t size, size_t overlap, size_t blockSize, const BlockVisitor& visit)
{
    assert(blockSize > 0);
    if (size <= 0)
        return true;
    Bytes buffer(std::min<int64_t>(size, static_cast<int64_t>(overlap + blockSize)));
    size_t kept = 0; // bytes at the front carried over from the block before
    for (int64_t offset = 0; offset < size;) {
        const size_t wanted = static_cast<size_t>(
            std::min<int64_t>(size - offset, static_cast<int64_t>(buffer.size() - kept)));
        const int32_t got
            = ReadAt(handle, offset, buffer.data() + kept, static_cast<int32_t>(wanted));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        const size_t filled = kept + static_cast<size_t>(got);
        if (!visit(ByteView(buffer.data(), filled), offset - static_cast<int64_t>(kept)))
            return true;
        offset += got;
        if (static_cast<size_t>(got) < wanted)
            return true;
        kept = std::min(overlap, filled);
        std::memmove(buffer.data(), buffer.data() + (filled - kept), kept);
    }
    return true;
}

std::array<uint8_t, 64> VariantPixels(const std::array<uint8_t, 64>& pixels, TileVariant variant)
{
    const bool mirror = variant == TileVariant::Mirrored || variant == TileVariant::MirroredFlipped;
    const bool flip = variant == TileVariant::Flipped || variant == TileVariant::MirroredFlipped;
    std::array<uint8_t, 64> shown {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            shown[static_cast<size_t>(y * 8 + x)]
                = pixels[static_cast<size_t>((flip ? 7 - y : y) * 8 + (mirror ? 7 - x : x))];
    return shown;
}

ReadResult<TileSearch> FindTileInRom(
    const Workspace& ws, const std::array<uint8_t, 64>& pixels, bool allVariants, size_t blockSize)
{
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (ws.ModeIndex == kModeBitmap)
        return UserMessage { kTileSearchInBitmapMode, kMbInformation, kToolNotAvailableTitle };
    const bool quadrants = ResolveCellFormat(ws).Layout->SpriteQuadrants;
    const std::array<int64_t, 4> leads = TileLeads(ws, pixels);
    const int32_t lastAddress = ws.RomSize - 1;
    std::vector<Sought<TileFind>> all;
    for (int v = 0; v < (allVariants ? 4 : 1); ++v) {
        const auto variant = static_cast<TileVariant>(v);
        BytePattern pattern = TilePattern(EncodeTile(ws, VariantPixels(pixels, variant), 0));
        if (std::any_of(all.begin(), all.end(),
                [&](const Sought<TileFind>& earlier) { return earlier.Pattern == pattern; }))
            continue;
        all.push_back({ std::move(pattern), [=](int64_t first, std::vector<TileFind>& found) {
                           for (int quadrant = 0; quadrant < (quadrants ? 4 : 1); ++quadrant) {
                               const int64_t address = first - leads[static_cast<size_t>(quadrant)];
                               // The same bytes can be one sprite's cell and another's.
                               if (quadrants && ((address >> 5) & 3) != quadrant)
                                   continue;
                               if (address >= 0 && address <= lastAddress)
                                   found.push_back({ static_cast<int32_t>(address), variant });
                           }
                       } });
    }
    const int64_t reach = *std::max_element(leads.begin(), leads.end());
    return Search(ws, all, reach, blockSize, kFindTileTitle,
        [](const TileFind& place) { return place.Offset; });
}

ReadResult<PaletteSearch> FindPaletteInRom(
    const Workspace& ws, std::span<const Colour> colours, uint8_t format, size_t blockSize)
{
    assert(format < PaletteFormats().size());
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (colours.size() < 2)
        return UserMessage { kPaletteTooShort, kMbExclamation, kFindPaletteTitle };
    BytePattern pattern;
    if (format == kNesFormat) {
        // A read takes the low six bits of a byte, and the master palette
        // holds some colours more than once: each byte stands for the first
        // byte of its colour.
        std::array<uint8_t, 256> canon {};
        for (int byte = 0; byte < 256; ++byte) {
            int first = 0;
            while (ws.NesPalette[static_cast<size_t>(first)] != ws.NesPalette[byte & 63])
                ++first;
            canon[static_cast<size_t>(byte)] = static_cast<uint8_t>(first);
        }
        Bytes stored;
        for (const Colour colour : colours)
            stored.push_back(canon[NearestNesIndex(ws.NesPalette, colour)]);
        pattern = BytePattern::OfBytes(stored);
        pattern.Canon = canon;
    }
    for (const Colour colour : format == kNesFormat ? std::span<const Colour>() : colours) {
        // Little-endian words: the low byte as it stands, bit 15 free.
        const int32_t stored = RGBToCol(ws.NesPalette, colour, format).value_or(0);
        pattern.Allowed.emplace_back().set(static_cast<size_t>(stored & 0xFF));
        std::bitset<256>& high = pattern.Allowed.emplace_back();
        high.set(static_cast<size_t>(stored >> 8));
        high.set(static_cast<size_t>((stored >> 8) | 0x80));
    }
    const std::vector<Sought<int32_t>> all
        = { { std::move(pattern), [](int64_t offset, std::vector<int32_t>& found) {
                 found.push_back(static_cast<int32_t>(offset));
             } } };
    return Search(ws, all, 0, blockSize, kFindPaletteTitle, [](int32_t offset) { return offset; });
}

BrowserJump JumpToOffset(const Workspace& ws, int32_t offset, int32_t scrollMaximum)
{
    const int32_t bytesPerTile = std::max<int32_t>(ws.CurrentMode().BytesPerTile, 1);
    const int32_t fac = std::max<int32_t>(ws.BrowserFac, 1);
    BrowserJump jump;
    jump.Shift = static_cast<uint8_t>(offset % bytesPerTile);
    // The line start of a scroll position does not depend on the shift.
    const auto lineStart = [&](int32_t value) { return ScrollAddress(ws, value) - ws.ShiftAmount; };
    // The last position whose page starts at or before the offset: the
    // addresses grow with the position.
    int32_t low = 0;
    int32_t high = std::max(scrollMaximum, 0);
    while (low < high) {
        const int32_t middle = low + (high - low + 1) / 2;
        if (int64_t { lineStart(middle) } + jump.Shift <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    jump.ScrollValue = low;
    jump.Address = lineStart(low) + jump.Shift;
    int32_t cell = (offset - jump.Address) / bytesPerTile;
    if (cell / ws.MainRows >= ws.MainLines) {
        jump.Address = jump.Shift + (offset - jump.Shift) / fac * fac;
        cell = (offset - jump.Address) / bytesPerTile;
    }
    jump.Selection
        = { static_cast<int16_t>(cell % ws.MainRows), static_cast<int16_t>(cell / ws.MainRows) };
    return jump;
}

ReadResult<TileSearch> FindSelectedTile(const Workspace& ws)
{
    const int slot = ws.EditorSelection.Column + kSlotsPerRow * ws.EditorSelection.Row;
    assert(slot >= 0 && slot < kSlotCount);
    const EditorSlot& selected = ws.EditorSlots[static_cast<size_t>(slot)];
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (selected.Address == SlotNonCopied)
        return UserMessage { kEmptySlotPrompt, kMbInformation, kFindTileTitle };
    return FindTileInRom(ws, selected.Pixels);
}

FoundList TileFoundList(const TileSearch& search)
{
    FoundList list;
    for (const TileFind& find : search.Found)
        list.Lines.push_back(FormatHexAddress(find.Offset) + "  " + std::to_string(find.Offset)
            + "  " + kTileVariantNames[static_cast<size_t>(find.Variant)]);
    const size_t count = search.Found.size();
    if (search.Cut)
        list.Caption = "More than " + std::to_string(kFoundLimit) + " places found. The first "
            + std::to_string(kFoundLimit) + " are listed.";
    else if (count == 0)
        list.Caption = "The tile is nowhere in the file.";
    else
        list.Caption = std::to_string(count) + (count == 1 ? " place found." : " places found.");
    return list;
}

PaletteFoundList SearchRomPalette(const Workspace& ws, const PaletteTransferControls& controls,
    const std::array<Colour, 256>& colours)
{
    const size_t count = static_cast<size_t>(ColorCountAt(controls.CountPosition));
    const ReadResult<PaletteSearch> search
        = FindPaletteInRom(ws, std::span(colours).first(count), controls.FormatPosition);
    PaletteFoundList list;
    if (!search) {
        list.Message = search.Refusal();
        return list;
    }
    list.Searched = true;
    for (const int32_t offset : search->Found)
        list.Entries.push_back(std::to_string(offset));
    if (search->Found.empty())
        list.Message = UserMessage { "The palette is nowhere in the file.", kMbInformation,
            kFindPaletteTitle };
    else if (search->Cut)
        list.Message = UserMessage { "More than " + std::to_string(kFoundLimit)
                + " places hold the palette. The list shows the first "
                + std::to_string(kFoundLimit) + ".",
            kMbInformation, kFindPaletteTitle };
    return list;
}

} // namespace mosak
