/*
 * Converts address patterns to and from the bytes of a pattern file, without touching the disk.
 * Reading checks the magic, then one ByteReader advances from record to record until one is
 * incomplete or the capacity is reached; writing emits the same layout. As no count is stored, the
 * zero byte after a description and the fixed number of addresses are what keep the records
 * aligned.
 */
#include "lib/editor/PatternFile.h"

#include "lib/core/ByteReader.h"
#include "lib/core/TextCodePage.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace mosak {
namespace {

constexpr std::string_view kMagic = "MOA";

std::optional<AddressPattern> ReadRecord(ByteReader& reader)
{
    const auto description = reader.UntilZero();
    if (!description)
        return std::nullopt;
    AddressPattern pattern;
    pattern.Description = TextFromCodePage(
        std::string_view(reinterpret_cast<const char*>(description->data()), description->size()));
    for (int32_t& address : pattern.Addresses) {
        const auto value = reader.U32Le();
        if (!value)
            return std::nullopt;
        // Only the top bit of the fourth byte decides: every negative value
        // means no address.
        address = (*value & 0x80000000u) ? SlotNonCopied : static_cast<int32_t>(*value);
    }
    return pattern;
}

void AppendLe32(Bytes& out, uint32_t value)
{
    // Lowest byte first, whatever the machine's own order: 0x1234 becomes 34 12 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

ReadResult<std::vector<AddressPattern>> ReadPatternFile(ByteView bytes)
{
    ByteReader reader(bytes);
    const auto magic = reader.Take(kMagic.size());
    if (!magic || !std::equal(kMagic.begin(), kMagic.end(), magic->begin()))
        return PatternMagicRefusal();
    std::vector<AddressPattern> patterns;
    while (patterns.size() < static_cast<size_t>(kPatternCapacity)) {
        auto record = ReadRecord(reader);
        // An incomplete record ends the list without a refusal, so a file holding just the magic
        // gives an empty list.
        if (!record)
            break;
        patterns.push_back(std::move(*record));
    }
    return patterns;
}

Bytes PatternFileBytes(std::span<const AddressPattern> patterns)
{
    Bytes out(kMagic.begin(), kMagic.end());
    for (const AddressPattern& pattern : patterns) {
        std::string description = TextToCodePage(pattern.Description);
        // Runs after the conversion, on the bytes that are written: a zero left inside would make
        // the reader take the remaining text for addresses.
        std::replace(description.begin(), description.end(), '\0', '?');
        out.insert(out.end(), description.begin(), description.end());
        out.push_back(0);
        for (const int32_t address : pattern.Addresses)
            AppendLe32(out, address < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(address));
    }
    return out;
}

UserMessage PatternMagicRefusal()
{
    return { "Wrong header bytes", kMbStop, "Not an editor address pattern file" };
}

} // namespace mosak
