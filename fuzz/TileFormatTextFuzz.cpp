// Tile-format definitions are text the user types or copies from elsewhere:
// any text must load or be refused without undefined behaviour, a refusal
// must name a line of the text, and a definition that loads must print as
// text that loads back as the same definition.
#include "fuzz/FuzzSupport.h"
#include "lib/tiles/TileFormat.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using mosak::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mosak::ReadResult<mosak::TileFormat> format = mosak::ParseTileFormat(text);
    const std::optional<mosak::TileFormatProblem> problem = mosak::ParseTileFormatProblem(text);
    Require(format.Ok() == !problem.has_value(), "both readers agree on the text");
    if (problem) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        Require(problem->Line >= 1 && problem->Line <= lines, "a refusal names a line of the text");
        Require(!problem->Reason.empty(), "a refusal gives a reason");
        Require(format.Refusal().Prompt.starts_with("Line " + std::to_string(problem->Line) + ": "),
            "the message names the line");
        return 0;
    }
    const std::string written = mosak::TileFormatText(format->Definition());
    const mosak::ReadResult<mosak::TileFormat> again = mosak::ParseTileFormat(written);
    Require(again.Ok(), "a written definition loads");
    Require(
        again->Definition() == format->Definition(), "a written definition reads back the same");
    Require(mosak::TileFormatText(again->Definition()) == written, "the text is written alike");
    return 0;
}
