#include "lib/navigation/RomSearch.h"

#include "lib/browser/BrowserScroll.h"
#include "lib/core/RecentFiles.h"
#include "lib/editor/TileTool.h"
#include "lib/navigation/FormatTileSearch.h"
#include "lib/palette/Palette.h"
#include "lib/palette/RomPalette.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileLayout.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cassert>
#include <cstring>
#include <memory>

namespace mosak {
namespace {

constexpr uint8_t kNesFormat = 2;

// A test that every byte allowed at a position of a pattern passes:
// (byte & Mask) == Value, the bits they all share. It lets through one byte
// (Mask FF), a 15-bit colour's high byte with bit 15 free (7F), the bytes of
// an NES colour held once in the master palette (3F), a few more for black.
struct MaskedByte {
    size_t Position = 0;
    uint8_t Mask = 0;
    uint8_t Value = 0;
    bool Padding() const { return Value == 0 || Value == Mask; } // 00 or FF passes
};

// What one search looks for: per position of a run of bytes, the bytes
// allowed there, Exact when every position allows one byte only. The
// Anchors, two positions whose tests let few bytes through, find the
// candidates: memchr where the first is one byte that padding does not hold;
// else, for exact bytes, the library's substring search; else the quick
// tests of both over a run of starts at once, a loop without branches that
// the compiler turns into vector instructions. Each candidate is then tested
// at every position.
struct BytePattern {
    std::vector<std::bitset<256>> Allowed;
    Bytes Exact; // the bytes, when every position allows one
    std::vector<MaskedByte> Anchors;

    static BytePattern OfBytes(ByteView bytes)
    {
        BytePattern pattern;
        pattern.Exact.assign(bytes.begin(), bytes.end());
        for (uint8_t byte : bytes) {
            pattern.Allowed.emplace_back();
            pattern.Allowed.back().set(byte);
        }
        pattern.ChooseAnchors();
        return pattern;
    }
    bool IsExact() const { return !Exact.empty(); }
    size_t Length() const { return Allowed.size(); }
    bool operator==(const BytePattern& other) const { return Allowed == other.Allowed; }

    // Picks the anchors, once the positions are set: the two positions whose
    // tests let the fewest bytes through, among equals those whose tests
    // 00 and FF fail, the bytes ROMs are padded with (a palette's black
    // would stop the search at every byte of the padding).
    void ChooseAnchors()
    {
        // With twice the bits the mask holds, less one for a test padding passes.
        std::vector<std::pair<int, MaskedByte>> tests;
        for (size_t position = 0; position < Allowed.size(); ++position) {
            const std::bitset<256>& allowed = Allowed[position];
            int first = -1;
            int agree = 0xFF;
            for (int byte = 0; byte < 256; ++byte) {
                if (!allowed[static_cast<size_t>(byte)])
                    continue;
                if (first < 0)
                    first = byte;
                agree &= ~(byte ^ first);
            }
            if (first < 0 || agree == 0)
                continue;
            const MaskedByte test
                = { position, static_cast<uint8_t>(agree), static_cast<uint8_t>(first & agree) };
            tests.push_back(
                { 2 * std::popcount(static_cast<unsigned>(agree)) - test.Padding(), test });
        }
        std::stable_sort(tests.begin(), tests.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
        Anchors.clear();
        for (size_t i = 0; i < std::min<size_t>(tests.size(), 2); ++i)
            Anchors.push_back(tests[i].second);
    }
};

// Starts tested at once by the anchors.
constexpr size_t kAnchorRun = 32;

// Calls found(position) for every start within block where the whole pattern
// matches, ascending; stops when found returns false. False when stopped.
template <typename Found> bool MatchesIn(ByteView block, const BytePattern& pattern, Found&& found)
{
    const size_t length = pattern.Length();
    if (block.size() < length)
        return true;
    const uint8_t* const begin = block.data();
    const size_t starts = block.size() - length + 1;
    const auto matchesAt = [&](size_t start) {
        const uint8_t* at = begin + start;
        for (size_t i = 0; i < length; ++i)
            if (!pattern.Allowed[i][at[i]])
                return false;
        return true;
    };
    // An anchor of one byte that padding does not hold: memchr finds its
    // next place fastest, also across the padding.
    if (!pattern.Anchors.empty() && pattern.Anchors.front().Mask == 0xFF
        && !pattern.Anchors.front().Padding()) {
        const MaskedByte anchor = pattern.Anchors.front();
        const uint8_t* const first = begin + anchor.Position;
        for (const uint8_t* at = first; at < first + starts; ++at) {
            at = static_cast<const uint8_t*>(
                std::memchr(at, anchor.Value, static_cast<size_t>(first + starts - at)));
            if (at == nullptr)
                return true;
            const size_t start = static_cast<size_t>(at - first);
            if (matchesAt(start) && !found(start))
                return false;
        }
        return true;
    }
    // Bytes of padding alone, a blank tile: the substring search.
    if (pattern.IsExact()) {
        const uint8_t* at = begin;
        const uint8_t* const last = begin + (starts - 1);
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
    size_t start = 0;
    if (!pattern.Anchors.empty()) {
        const MaskedByte a = pattern.Anchors.front();
        const MaskedByte b = pattern.Anchors.back();
        for (; start + kAnchorRun <= starts; start += kAnchorRun) {
            const uint8_t* atA = begin + start + a.Position;
            const uint8_t* atB = begin + start + b.Position;
            unsigned any = 0;
            for (size_t i = 0; i < kAnchorRun; ++i)
                any |= static_cast<unsigned>((atA[i] & a.Mask) == a.Value)
                    & static_cast<unsigned>((atB[i] & b.Mask) == b.Value);
            if (any == 0)
                continue;
            for (size_t i = start; i < start + kAnchorRun; ++i)
                if (matchesAt(i) && !found(i))
                    return false;
        }
    }
    for (; start < starts; ++start)
        if (matchesAt(start) && !found(start))
            return false;
    return true;
}

// One pattern of a search and what a match of it at a file offset means.
template <typename Place> struct Sought {
    BytePattern Pattern;
    std::function<void(int64_t offset, std::vector<Place>& found)> Report;
};

// Searches the source for all patterns at once, block by block, so that the
// places come in ascending blocks: once more than the limit lie below every
// place a later block can give, the later blocks cannot hold any of the
// lowest places. A match at file offset b reports no place below b - reach.
// The patterns are of one length, so that each match is found once.
template <typename Place, typename OffsetOf>
ReadResult<SearchResult<Place>> Search(const TileSource& source,
    const std::vector<Sought<Place>>& all, int64_t reach, size_t blockSize, const char* title,
    OffsetOf offsetOf, Progress& progress)
{
    assert(!all.empty());
    const size_t length = all[0].Pattern.Length();
    assert(std::all_of(all.begin(), all.end(),
        [&](const Sought<Place>& sought) { return sought.Pattern.Length() == length; }));
    SearchResult<Place> result;
    const bool read = ForEachBlock(
        source, source.Length(), length - 1, blockSize, [&](ByteView block, int64_t at) {
            for (const Sought<Place>& sought : all)
                MatchesIn(block, sought.Pattern, [&](size_t position) {
                    sought.Report(at + static_cast<int64_t>(position), result.Found);
                    return true;
                });
            const int64_t nextMatch
                = at + static_cast<int64_t>(block.size()) + 1 - static_cast<int64_t>(length);
            const auto settled = std::count_if(result.Found.begin(), result.Found.end(),
                [&](const Place& place) { return offsetOf(place) < nextMatch - reach; });
            if (!progress.Report(at + static_cast<int64_t>(block.size()), source.Length())) {
                result.Cancelled = true;
                return false;
            }
            return static_cast<size_t>(settled) <= kFoundLimit;
        });
    if (result.Cancelled) {
        result.Found.clear();
        return result;
    }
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
    pattern.ChooseAnchors();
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

bool ForEachBlock(const TileSource& source, int64_t size, size_t overlap, size_t blockSize,
    const BlockVisitor& visit)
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
            = source.ReadAt(offset, buffer.data() + kept, static_cast<int32_t>(wanted));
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

bool ForEachBlock(
    int16_t handle, int64_t size, size_t overlap, size_t blockSize, const BlockVisitor& visit)
{
    return ForEachBlock(OpenFileSource(handle), size, overlap, blockSize, visit);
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

ReadResult<TileSearch> FindTileInRom(const Workspace& ws, const std::array<uint8_t, 64>& pixels,
    bool allVariants, size_t blockSize, Progress& progress)
{
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (ws.BitmapModeCurrent())
        return UserMessage { kTileSearchInBitmapMode, kMbInformation, kToolNotAvailableTitle };
    if (ws.ActiveFormat)
        return FindTileWithFormat(
            *WorkspaceSource(ws), *ws.ActiveFormat, pixels, allVariants, blockSize, progress);
    const bool quadrants = ResolveCellFormat(ws).Layout->SpriteQuadrants;
    const std::array<int64_t, 4> leads = TileLeads(ws, pixels);
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    const int64_t lastAddress = source->Length() - 1;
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
    return Search(
        *source, all, reach, blockSize, kFindTileTitle,
        [](const TileFind& place) { return place.Offset; }, progress);
}

ReadResult<PaletteSearch> FindPaletteInRom(const Workspace& ws, std::span<const Color> colors,
    uint8_t format, size_t blockSize, Progress& progress)
{
    assert(format < PaletteFormats().size());
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (colors.size() < 2)
        return UserMessage { kPaletteTooShort, kMbExclamation, kFindPaletteTitle };
    BytePattern pattern;
    for (const Color color : colors) {
        if (format == kNesFormat) {
            // A read takes the low six bits of a byte, and the master palette
            // holds some colours more than once: every byte whose colour is
            // the one a write would store.
            const Color shown = ws.NesPalette[NearestNesIndex(ws.NesPalette, color)];
            std::bitset<256>& allowed = pattern.Allowed.emplace_back();
            for (int byte = 0; byte < 256; ++byte)
                if (ws.NesPalette[static_cast<size_t>(byte & 63)] == shown)
                    allowed.set(static_cast<size_t>(byte));
            continue;
        }
        // Little-endian words: the low byte as it stands, bit 15 free.
        const int32_t stored = RGBToCol(ws.NesPalette, color, format).value_or(0);
        pattern.Allowed.emplace_back().set(static_cast<size_t>(stored & 0xFF));
        std::bitset<256>& high = pattern.Allowed.emplace_back();
        high.set(static_cast<size_t>(stored >> 8));
        high.set(static_cast<size_t>((stored >> 8) | 0x80));
    }
    pattern.ChooseAnchors();
    const std::vector<Sought<int32_t>> all
        = { { std::move(pattern), [](int64_t offset, std::vector<int32_t>& found) {
                 found.push_back(static_cast<int32_t>(offset));
             } } };
    // Palettes are read and written in the open file itself, whatever source
    // the tiles come from.
    const OpenFileSource file(ws.RomHandle, ws.RomFileName, ws.RomSize);
    return Search(
        file, all, 0, blockSize, kFindPaletteTitle, [](int32_t offset) { return offset; },
        progress);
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

Redraws TakeJump(Workspace& ws, const BrowserJump& jump)
{
    ws.BrowserAddress = jump.Address;
    ws.BrowserSelection = jump.Selection;
    return Redraws::BrowserReload;
}

ReadResult<TileSearch> FindSelectedTile(const Workspace& ws, Progress& progress)
{
    const int slot = SelectedSlot(ws);
    assert(slot >= 0 && slot < kSlotCount);
    const EditorSlot& selected = ws.EditorSlots[static_cast<size_t>(slot)];
    if (auto refusal = NoFileRefusal(ws))
        return *refusal;
    if (selected.Address == SlotNonCopied)
        return UserMessage { kEmptySlotPrompt, kMbInformation, kFindTileTitle };
    return FindTileInRom(ws, selected.Pixels, true, kSearchBlockSize, progress);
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
    const std::array<Color, 256>& colors, Progress& progress)
{
    const size_t count = static_cast<size_t>(ColorCountAt(controls.CountPosition));
    const ReadResult<PaletteSearch> search = FindPaletteInRom(
        ws, std::span(colors).first(count), controls.FormatPosition, kSearchBlockSize, progress);
    PaletteFoundList list;
    if (!search) {
        list.Message = search.Refusal();
        return list;
    }
    if (search->Cancelled)
        return list;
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
