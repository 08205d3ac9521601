/*
 * Writes the flips and palette rows of address patterns as text, one line per slot holding
 * address, flip and row, and reads them back. Lines carry no slot number: a line's place in the
 * text decides its pattern and slot, so both directions must walk the patterns in the same order.
 * The address read back is only compared with the slot's own, and a mismatch resets that slot.
 */
#include "lib/editor/ArrangementFile.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace mosak {
namespace {

// Indexed by the flip value; the order is part of the text format.
const char* const kFlipWords[] = { "-", "h", "v", "hv" };

constexpr int kLargestRow = 15;

struct ArrangedSlot {
    int32_t Address = 0;
    uint8_t Flip = kFlipNone;
    uint8_t Row = 0;
};

// "4096 hv 3" has its spaces at 4 and 7, giving address 4096, flip 3 and row 3. Nothing for a
// malformed line.
std::optional<ArrangedSlot> ReadLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    ArrangedSlot slot;
    const std::string_view address = line.substr(0, first);
    const auto [addressEnd, addressFault]
        = std::from_chars(address.data(), address.data() + address.size(), slot.Address);
    // from_chars stops at the first character it can't use, so the end is checked too: "12x" is
    // refused.
    if (addressFault != std::errc() || addressEnd != address.data() + address.size())
        return std::nullopt;
    const std::string_view flip = line.substr(first + 1, second - first - 1);
    bool known = false;
    for (uint8_t f = 0; f < 4; ++f)
        if (flip == kFlipWords[f]) {
            slot.Flip = f;
            known = true;
        }
    const std::string_view row = line.substr(second + 1);
    int value = -1;
    const auto [rowEnd, rowFault] = std::from_chars(row.data(), row.data() + row.size(), value);
    if (!known || rowFault != std::errc() || rowEnd != row.data() + row.size() || value < 0
        || value > kLargestRow)
        return std::nullopt;
    slot.Row = static_cast<uint8_t>(value);
    return slot;
}

} // namespace

std::string ArrangementPath(const std::string& patternPath)
{
    const size_t dot = patternPath.rfind('.');
    const size_t slash = patternPath.rfind('/');
    // A dot in a folder name is no extension: "a.b/tiles" becomes "a.b/tiles.arrangement".
    const bool hasExtension
        = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? patternPath.substr(0, dot) : patternPath) + ".arrangement";
}

Bytes ArrangementBytes(std::span<const AddressPattern> patterns)
{
    std::string text;
    for (const AddressPattern& pattern : patterns)
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const auto i = static_cast<size_t>(slot);
            // The masks keep the table index and the row within what ReadLine accepts; row 17 is
            // written as 1.
            text += std::to_string(pattern.Addresses[i]) + ' ' + kFlipWords[pattern.Flips[i] & 3]
                + ' ' + std::to_string(pattern.PaletteRows[i] & kLargestRow) + '\n';
        }
    return Bytes(text.begin(), text.end());
}

bool HasArrangement(std::span<const AddressPattern> patterns)
{
    for (const AddressPattern& pattern : patterns)
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (pattern.Flips[static_cast<size_t>(slot)] != kFlipNone
                || pattern.PaletteRows[static_cast<size_t>(slot)] != 0)
                return true;
    return false;
}

void ReadArrangement(ByteView bytes, std::span<AddressPattern> patterns)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t start = 0;
    // A malformed line still counts, so later lines stay aligned. Slots past the end of the text
    // keep their values.
    for (size_t line = 0; start < text.size() && line < patterns.size() * kSlotCount; ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        AddressPattern& pattern = patterns[line / kSlotCount];
        const size_t slot = line % kSlotCount;
        const auto arranged = ReadLine(text.substr(start, end - start));
        const bool matches = arranged && arranged->Address == pattern.Addresses[slot];
        pattern.Flips[slot] = matches ? arranged->Flip : kFlipNone;
        pattern.PaletteRows[slot] = matches ? arranged->Row : 0;
        start = end + 1;
    }
}

} // namespace mosak
