/*
 * Turns the command line's words for a mode and for Bitmap Mode cells into the numbers the
 * workspace works with, and lists the modes as text. A mode has two numbers here: its index in the
 * mode table, which the callers hold, and its position in the mode list, which SelectMode takes.
 * Text that does not fit gives no value, and the wording of the error is left to the caller.
 */
#include "cli/CliModes.h"

#include "cli/CliNumber.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <algorithm>
#include <cctype>

namespace mosak::cli {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // Both ends are given, so texts of different lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<int> NumberIn(std::string_view text, int low, int high)
{
    // Plain decimal only: "0x10x8@4" must not read as hexadecimal parts.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return std::nullopt;
    const auto value = ParseCliNumber(text);
    // The range is tested on the 64-bit value, before it is narrowed to int.
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

std::optional<uint8_t> FindMode(const ModeTableArray& modes, std::string_view name)
{
    for (size_t i = 0; i < modes.size(); ++i) {
        // Row i of kModeRows and record i of the table describe the same mode.
        if (SameIgnoringCase(name, kModeRows[i].Alias) || SameIgnoringCase(name, modes[i].Name))
            return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

std::optional<BitmapGeometry> ParseBitmapGeometry(std::string_view text)
{
    const size_t cross = text.find_first_of("xX");
    const size_t at = text.find('@');
    // For "16x16@4" cross is 2 and at is 5. An @ before the x is refused, as the height's length
    // below would wrap round.
    if (cross == std::string_view::npos || at == std::string_view::npos || at < cross)
        return std::nullopt;
    const auto width = NumberIn(text.substr(0, cross), 1, 32);
    const auto height = NumberIn(text.substr(cross + 1, at - cross - 1), 1, 32);
    // A power of two up to the last depth of the Bitmap Mode list.
    const auto bits = NumberIn(text.substr(at + 1), 1, 1 << (BitmapDepthNames.size() - 1));
    // A power of two shares no bit with the number below it: 4 & 3 is 0, but 6 & 5 is 4.
    if (!width || !height || !bits || (*bits & (*bits - 1)) != 0)
        return std::nullopt;
    int position = 0;
    while ((1 << position) < *bits)
        ++position;
    return BitmapGeometry { *width, *height, position };
}

void SelectCliMode(Workspace& ws, uint8_t modeIndex, const BitmapGeometry& bitmap)
{
    SelectMode(ws, ModeListPosition(modeIndex), bitmap.Width, bitmap.Height, bitmap.DepthPosition);
}

std::vector<std::string> ModeListing(const ModeTableArray& modes)
{
    std::vector<std::string> lines;
    for (size_t position = 0; position < ModeListOrder.size(); ++position) {
        const uint8_t index = ModeListOrder[position];
        const ModeRecord& mode = modes[index];
        lines.push_back(std::to_string(position) + "\t" + mode.Name + "\t"
            + std::to_string(mode.BytesPerTile) + "\t" + std::to_string(mode.BitsPerPixel) + "\t"
            + kModeRows[index].Alias);
    }
    return lines;
}

} // namespace mosak::cli
