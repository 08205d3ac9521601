/*
 * Works out where the k-th tile of a stored sequence lands on the tile grid, and turns layout
 * rules into typed words and back. PlaceOfTile does the arithmetic for one k; LayoutSlotAddresses
 * runs it from k = 0 upwards and turns the places into slot addresses. ParseLayoutRule finds the
 * word in kRuleWords, reads its sizes and has LayoutRuleRefusal judge them. Rules built elsewhere
 * need that same check before they are placed, since the placement divides by N, Width and Height
 * without testing them. Nothing is kept between calls.
 */
#include "lib/editor/SlotLayouts.h"

#include "lib/editor/EditorSlot.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace mosak {
namespace {

// Also bounds the loop of LayoutSlotAddresses, which walks a whole band before it can stop: at
// most 16 * 4096 = 65536 tiles.
constexpr int kMaxColumnHeight = 4096;

// True for the kinds placed by Width and Height; Rows and Columns are placed by N instead.
bool IsObjectKind(LayoutKind kind)
{
    return kind == LayoutKind::Pairs8x16 || kind == LayoutKind::Snes16 || kind == LayoutKind::Gba1d
        || kind == LayoutKind::Gba2d || kind == LayoutKind::MegaDrive;
}

// The fixed shapes of the fixed-size kinds; the others keep their own.
LayoutRule WithShape(LayoutRule rule)
{
    // Overwrites whatever sizes the caller left, so a rule with only its Kind set still gets the
    // right box.
    if (rule.Kind == LayoutKind::Pairs8x16)
        rule.Width = 1, rule.Height = 2;
    if (rule.Kind == LayoutKind::Snes16)
        rule.Width = 2, rule.Height = 2;
    return rule;
}

// The row distance of the object matrix, in tiles: the SNES keeps 16 tiles a
// row; the GBA's two-dimensional mapping 32 of 4 bpp, which is 16 of 8 bpp.
int64_t MatrixRowTiles(const LayoutRule& rule, int bitsPerPixel)
{
    if (rule.Kind == LayoutKind::Snes16)
        return 16;
    // Both rows span the same bytes: 32 tiles of 32 bytes, or 16 tiles of 64.
    return bitsPerPixel >= 8 ? 16 : 32;
}

// Splits k into an object number and an index i inside it, then places both. Snes16 with k = 6 on
// a grid of 16: object 1, i = 2, so x = 0 and y = 1; the place is column 2, row 1, and the tile 2
// + 16 = 18.
LayoutPlace PlaceInObject(const LayoutRule& rule, int64_t k, int bitsPerPixel, int gridWidth)
{
    const int64_t w = rule.Width;
    const int64_t h = rule.Height;
    const int64_t object = k / (w * h);
    const int64_t i = k % (w * h);
    // Inside the object: row by row, but the Mega Drive's column by column.
    const bool byColumns = rule.Kind == LayoutKind::MegaDrive;
    // With 2 x 3 tiles, i = 4 is x = 1, y = 1 by columns, but x = 0, y = 2 by rows.
    const int64_t x = byColumns ? i / h : i % w;
    const int64_t y = byColumns ? i % h : i / w;

    // At least 1, or a grid narrower than the object would make the divisions below divide by
    // zero.
    const int64_t perRow = std::max<int64_t>(1, gridWidth / w);
    LayoutPlace place;
    place.BoxTop = object / perRow * h;
    place.Column = object % perRow * w + x;
    place.Row = place.BoxTop + y;
    if (rule.Kind == LayoutKind::Snes16 || rule.Kind == LayoutKind::Gba2d) {
        // Objects side by side in the matrix, a band of H matrix rows full
        // goes on below.
        const int64_t rowTiles = MatrixRowTiles(rule, bitsPerPixel);
        const int64_t perBand = rowTiles / w;
        // Snes16 has 8 objects a band, so object 8 starts at tile 32, not 16: tiles 16 to 31 are
        // the lower halves of objects 0 to 7.
        const int64_t base = object / perBand * h * rowTiles + object % perBand * w;
        place.Tile = base + y * rowTiles + x;
    } else {
        place.Tile = k;
    }
    return place;
}

std::optional<int> ReadSize(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, fault] = std::from_chars(text.data(), end, value);
    // The whole text must be a number that fits an int. A minus sign is read, so negative sizes
    // are left for LayoutRuleRefusal to turn down.
    if (fault != std::errc() || last != end || text.empty())
        return std::nullopt;
    return value;
}

struct RuleWord {
    const char* Prefix;
    LayoutKind Kind;
    enum { None, Count, Box } Sizes;
};

// Serves both directions, parsing and writing. Each LayoutKind has one row here, and a new kind
// needs its own: WordOf dereferences its search result without testing for the end.
const RuleWord kRuleWords[] = {
    { "rows", LayoutKind::Rows, RuleWord::Count },
    { "pairs8x16", LayoutKind::Pairs8x16, RuleWord::None },
    { "snes16", LayoutKind::Snes16, RuleWord::None },
    { "gba1d", LayoutKind::Gba1d, RuleWord::Box },
    { "gba2d", LayoutKind::Gba2d, RuleWord::Box },
    { "md", LayoutKind::MegaDrive, RuleWord::Box },
    { "columns", LayoutKind::Columns, RuleWord::Count },
};

const RuleWord& WordOf(LayoutKind kind)
{
    return *std::find_if(std::begin(kRuleWords), std::end(kRuleWords),
        [kind](const RuleWord& word) { return word.Kind == kind; });
}

bool IsGbaShape(int w, int h)
{
    // The twelve object shapes: square, wide and tall in four sizes each.
    const std::pair<int, int> shapes[] = { { 1, 1 }, { 2, 2 }, { 4, 4 }, { 8, 8 }, { 2, 1 },
        { 4, 1 }, { 4, 2 }, { 8, 4 }, { 1, 2 }, { 1, 4 }, { 2, 4 }, { 4, 8 } };
    return std::find(std::begin(shapes), std::end(shapes), std::pair { w, h }) != std::end(shapes);
}

} // namespace

LayoutPlace PlaceOfTile(const LayoutRule& given, int64_t k, int bitsPerPixel, int gridWidth)
{
    const LayoutRule rule = WithShape(given);
    if (IsObjectKind(rule.Kind))
        return PlaceInObject(rule, k, bitsPerPixel, gridWidth);
    const int64_t n = rule.N;
    // Each row is its own box, so BoxTop equals Row, and gridWidth plays no part. With N = 4, k =
    // 6 goes to column 2, row 1.
    if (rule.Kind == LayoutKind::Rows)
        return { k, k % n, k / n, k / n };
    // A band is gridWidth columns of N tiles. With N = 4 on a grid of 16 it holds 64, so k = 70 is
    // index 6 of band 1: column 1, row 4 + 2 = 6, BoxTop 4.
    const int64_t bandTiles = std::max(gridWidth, 1) * n;
    const int64_t band = k / bandTiles;
    const int64_t inBand = k % bandTiles;
    return { k, inBand / n, band * n + inBand % n, band * n };
}

int LayoutBoxWidth(const LayoutRule& given)
{
    const LayoutRule rule = WithShape(given);
    if (IsObjectKind(rule.Kind))
        return rule.Width;
    return rule.Kind == LayoutKind::Rows ? rule.N : 1;
}

std::array<int32_t, 256> LayoutSlotAddresses(
    const LayoutRule& rule, int32_t start, int step, int bitsPerPixel)
{
    std::array<int32_t, 256> addresses;
    addresses.fill(SlotNonCopied);
    constexpr int64_t kLargestOffset = std::numeric_limits<int32_t>::max();
    // The loop has no limit on k; it ends because BoxTop never decreases and at last passes the
    // bottom of the canvas.
    for (int64_t k = 0;; ++k) {
        const LayoutPlace place = PlaceOfTile(rule, k, bitsPerPixel);
        if (place.BoxTop >= kSlotsPerRow)
            break;
        // Skips rather than stops, as a later tile may still be visible: with columns of 32, tiles
        // 16 to 31 fall below the canvas, but tile 32 is at the top of column 1.
        if (place.Row >= kSlotsPerRow || place.Column >= kSlotsPerRow)
            continue;
        // Computed in 64 bits and compared before narrowing. A tile past the limit does not end
        // the loop, since in an object matrix a later k can have a lower tile number.
        const int64_t address = start + place.Tile * step;
        if (address <= kLargestOffset)
            addresses[static_cast<size_t>(place.Column + kSlotsPerRow * place.Row)]
                = static_cast<int32_t>(address);
    }
    return addresses;
}

std::optional<std::string> LayoutRuleRefusal(const LayoutRule& rule)
{
    switch (rule.Kind) {
    case LayoutKind::Rows:
        if (rule.N < 1 || rule.N > kLayoutGridWidth)
            return "rows of 1 to 16 tiles";
        break;
    case LayoutKind::Columns:
        if (rule.N < 1 || rule.N > kMaxColumnHeight)
            return "columns of 1 to " + std::to_string(kMaxColumnHeight) + " tiles";
        break;
    case LayoutKind::Gba1d:
    case LayoutKind::Gba2d:
        if (!IsGbaShape(rule.Width, rule.Height))
            return std::string("GBA objects are 1x1, 2x2, 4x4, 8x8, 2x1, 4x1, 4x2, 8x4, 1x2, "
                               "1x4, 2x4 or 4x8 tiles");
        break;
    case LayoutKind::MegaDrive:
        if (rule.Width < 1 || rule.Width > 4 || rule.Height < 1 || rule.Height > 4)
            return std::string("Mega Drive sprites are 1 to 4 tiles wide and high");
        break;
    // No sizes to judge: WithShape replaces them.
    case LayoutKind::Pairs8x16:
    case LayoutKind::Snes16:
        break;
    }
    return std::nullopt;
}

std::optional<LayoutRule> ParseLayoutRule(std::string_view word, std::string& error)
{
    const size_t colon = word.find(':');
    const std::string_view name = word.substr(0, colon);
    const std::string_view sizes
        = colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
    const auto found = std::find_if(std::begin(kRuleWords), std::end(kRuleWords),
        [name](const RuleWord& row) { return name == row.Prefix; });
    const std::string known = "rows:N, pairs8x16, snes16, gba1d:WxH, gba2d:WxH, md:WxH or "
                              "columns:N";
    if (found == std::end(kRuleWords)) {
        error = "unknown layout " + std::string(word) + " (" + known + ")";
        return std::nullopt;
    }
    LayoutRule rule { found->Kind };
    const bool hasSizes = colon != std::string_view::npos;
    // Sizes must be there exactly when the kind takes them, so "rows" and "snes16:2x2" both fail
    // here.
    bool read = hasSizes == (found->Sizes != RuleWord::None);
    if (read && found->Sizes == RuleWord::Count) {
        const auto n = ReadSize(sizes);
        read = n.has_value();
        rule.N = n.value_or(0);
    } else if (read && found->Sizes == RuleWord::Box) {
        // Without an x the height has no value and the word is refused; in "2x4x1" the height text
        // is "4x1", which ReadSize refuses.
        const size_t x = sizes.find('x');
        const auto w = ReadSize(sizes.substr(0, x));
        const auto h = x == std::string_view::npos ? std::nullopt : ReadSize(sizes.substr(x + 1));
        read = w && h;
        rule.Width = w.value_or(0);
        rule.Height = h.value_or(0);
    }
    if (!read) {
        error = "bad layout " + std::string(word) + " (" + known + ", W and H in tiles)";
        return std::nullopt;
    }
    if (auto refusal = LayoutRuleRefusal(rule)) {
        error = "bad layout " + std::string(word) + ": " + *refusal;
        return std::nullopt;
    }
    // Fills in the fixed shape, so "pairs8x16" comes back with Width 1 and Height 2.
    return WithShape(rule);
}

std::string LayoutWordOf(LayoutKind kind, std::string_view sizes)
{
    const RuleWord& word = WordOf(kind);
    if (word.Sizes == RuleWord::None)
        return word.Prefix;
    // The sizes go in as typed, unchecked: an empty text for Rows gives "rows:", which
    // ParseLayoutRule refuses.
    return std::string(word.Prefix) + ":" + std::string(sizes);
}

std::string LayoutRuleWord(const LayoutRule& rule)
{
    const RuleWord& word = WordOf(rule.Kind);
    std::string text = word.Prefix;
    if (word.Sizes == RuleWord::Count)
        text += ":" + std::to_string(rule.N);
    else if (word.Sizes == RuleWord::Box)
        text += ":" + std::to_string(rule.Width) + "x" + std::to_string(rule.Height);
    return text;
}

} // namespace mosak
