#pragma once

#include "lib/core/Bytes.h"
#include "lib/editor/PatternFile.h"

#include <span>
#include <string>

namespace mosak {

// The arrangement file beside a pattern file ("name.eap" has
// "name.arrangement"): how each slot of each pattern shows its tile, which
// the pattern file has no room for. Text, one line a slot, 256 lines a
// pattern in the pattern file's order: the slot's address as the pattern
// holds it (-2 for none), its flip ("-", "h", "v" or "hv": horizontal,
// vertical) and its palette row (0 to 15), apart by one blank.
std::string ArrangementPath(const std::string& patternPath);

Bytes ArrangementBytes(std::span<const AddressPattern> patterns);

// Whether any slot of the patterns is flipped or in a palette row: only then
// is an arrangement file written.
bool HasArrangement(std::span<const AddressPattern> patterns);

// Gives each pattern the flips and palette rows of its lines. A line that
// cannot be read, or whose address is not the one its pattern holds for the
// slot (the pattern file changed since), leaves the slot unflipped in row 0;
// lines past the patterns count nowhere.
void ReadArrangement(ByteView bytes, std::span<AddressPattern> patterns);

} // namespace mosak
