#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/editor/EditorSlot.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mosak {

// A named set of file addresses, one per editor slot: which file tiles sit
// where on the canvas. An address is 0 or more, or -2 for none.
struct AddressPattern {
    std::string Description;
    std::array<int32_t, kSlotCount> Addresses {};
    // How each slot shows its tile: kept beside the pattern file, in its
    // arrangement file (ArrangementFile.h), never in it.
    std::array<uint8_t, kSlotCount> Flips {};
    std::array<uint8_t, kSlotCount> PaletteRows {};
    bool operator==(const AddressPattern&) const = default;
};

// A pattern file holds at most this many.
constexpr int kPatternCapacity = 64;

// The ".eap" file: "MOA", then records to the end of the file, each the
// description in Windows-1252, a zero byte and 256 addresses as 32-bit
// little-endian values, FF FF FF FF for none. There is no count: a record cut
// short by the end of the file, a description without its zero byte
// included, is dropped; reading stops after 64 records, whatever follows.
// Any negative address reads as -2. Refused only when the magic is missing.
ReadResult<std::vector<AddressPattern>> ReadPatternFile(ByteView bytes);

// The records in order. A description's zero bytes, which would end it early
// on reading, are written as "?", like every character Windows-1252 lacks.
Bytes PatternFileBytes(std::span<const AddressPattern> patterns);

UserMessage PatternMagicRefusal();

} // namespace mosak
