/*
 * Writes the first palette colours as a C array and saves that text to a file the user picks.
 * PaletteCText only builds the text from the workspace and the dialog's state; ConvertPaletteToC
 * adds the file dialog and the writing around it.
 */
#include "lib/palette/PaletteConverter.h"

#include "lib/core/Workspace.h"
#include "lib/editor/CArrayText.h"
#include "lib/editor/CConverter.h"
#include "lib/editor/ChosenFiles.h"
#include "lib/palette/Palette.h"

#include <cassert>
#include <span>
#include <string>
#include <vector>

namespace mosak {
namespace {

// RGBToCol's format numbers for the entries of cboPaletteType.
constexpr uint8_t kFormatForType[] = { 1, 0 };

} // namespace

std::string PaletteCText(const Workspace& ws, const COutPutState& state)
{
    // Both indices go straight into two-entry tables, so the caller must have a valid choice in
    // each list.
    assert(state.PaletteTypeIndex == 0 || state.PaletteTypeIndex == 1);
    assert(state.ColorCountIndex == 0 || state.ColorCountIndex == 1);
    const uint8_t format = kFormatForType[state.PaletteTypeIndex];
    // The number the list shows.
    const int count = std::stoi(kColorCountItems[static_cast<size_t>(state.ColorCountIndex)]);
    std::vector<uint16_t> values;
    // Both possible formats are known to RGBToCol, so the fallback 0 is not reached, and its
    // largest value, 32767, fits the 16-bit element.
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<uint16_t>(
            RGBToCol(ws.NesPalette, ws.Palette[static_cast<size_t>(i)], format).value_or(0)));
    std::string out;
    BeginCArray(out, state.PaletteName);
    AppendCValues(out, values, 8);
    EndCArray(out);
    return out;
}

bool ConvertPaletteToC(const Workspace& ws, Prompter& prompter, const COutPutState& state)
{
    const std::string path = ChooseCHeaderFile(prompter);
    if (path.empty())
        return false;
    const std::string text = PaletteCText(ws, state);
    // The span only borrows the characters, so the text must stay alive until the save returns.
    // The string's terminating zero is not part of it.
    return SaveChosenFile(
        prompter, path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace mosak
