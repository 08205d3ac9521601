/*
 * Reads and writes a whole list of colour sets in one binary file. After the magic letters, one
 * reader moves through the sets in sequence, and the first incomplete set ends the list without
 * refusing the file. The writer emits the same sequence, name, zero byte, colours, with no count.
 */
#include "lib/palette/OldColorSetFile.h"

#include "lib/core/ByteReader.h"
#include "lib/core/TextCodePage.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace mosak {
namespace {

constexpr std::string_view kMagic = "MOP";
constexpr size_t kColorBytes = 256 * 3;

// No value when the name has no closing zero or fewer than 768 colour bytes follow. The reader may
// have moved by then, so the caller stops instead of trying again.
std::optional<ColorSetRecord> ReadSet(ByteReader& reader)
{
    const auto name = reader.UntilZero();
    if (!name)
        return std::nullopt;
    const auto colors = reader.Take(kColorBytes);
    if (!colors)
        return std::nullopt;
    ColorSetRecord set;
    set.Name = TextFromCodePage(
        std::string_view(reinterpret_cast<const char*>(name->data()), name->size()));
    for (size_t k = 0; k < set.Colors.size(); ++k) {
        const uint8_t* entry = colors->data() + 3 * k;
        set.Colors[k] = MakeColor(entry[0], entry[1], entry[2]);
    }
    return set;
}

} // namespace

UserMessage NotAnOldColorSetFileMessage()
{
    return { "Wrong header bytes", kMbStop, "Not a palette file" };
}

ReadResult<std::vector<ColorSetRecord>> ReadOldColorSetFile(ByteView bytes)
{
    ByteReader reader(bytes);
    const auto magic = reader.Take(kMagic.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), kMagic.begin()))
        return NotAnOldColorSetFileMessage();
    std::vector<ColorSetRecord> sets;
    // A file holding just the magic letters gives an empty list, not a refusal.
    while (static_cast<int>(sets.size()) < kMaxSetCount) {
        auto set = ReadSet(reader);
        if (!set)
            break;
        sets.push_back(std::move(*set));
    }
    return sets;
}

Bytes OldColorSetFileBytes(std::span<const ColorSetRecord> sets)
{
    Bytes out(kMagic.begin(), kMagic.end());
    // The 32 bytes per name are an estimate; a longer name just makes the vector grow.
    out.reserve(kMagic.size() + sets.size() * (kColorBytes + 32));
    for (const ColorSetRecord& set : sets) {
        std::string name = TextToCodePage(set.Name);
        // The replacement works on the converted bytes, since those are what the reader searches
        // for the closing zero.
        std::replace(name.begin(), name.end(), '\0', '?');
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        for (const Color color : set.Colors) {
            out.push_back(static_cast<uint8_t>(RedOf(color)));
            out.push_back(static_cast<uint8_t>(GreenOf(color)));
            out.push_back(static_cast<uint8_t>(BlueOf(color)));
        }
    }
    return out;
}

} // namespace mosak
