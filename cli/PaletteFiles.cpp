/*
 * Turns palette files into colour sets for the command line and writes sets back out. The reading
 * functions build on one another: ColorSheetFrom asks ReadFirstSet for the workspace's palette,
 * and that takes the front of what ReadPaletteSource returns, with refusals passed up as text.
 */
#include "cli/PaletteFiles.h"

#include "cli/PaletteKinds.h"

#include "cli/SafeFiles.h"
#include "lib/core/Workspace.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/cPng.h"

namespace mosak::cli {

ReadResult<std::vector<ColorSetRecord>> ReadPaletteSource(
    const PaletteSource& source, const std::array<Color, 64>& nesPalette)
{
    cPng reader;
    if (!source.Kind)
        return ReadPalFile(source.Path, reader, nesPalette);
    return ReadColorSetFile(source.Path, *source.Kind, reader, nesPalette);
}

std::optional<std::string> ReadFirstSet(
    const PaletteSource& source, const std::array<Color, 64>& nesPalette, SetColors& colors)
{
    const auto read = ReadPaletteSource(source, nesPalette);
    if (!read)
        return RefusalText(read.Refusal());
    if (read->empty())
        return source.Path + " holds no colour set";
    // Reached after every refusal has returned, so a failed read leaves the caller's palette as it
    // was.
    colors = read->front().Colors;
    return std::nullopt;
}

bool ColorSheetFrom(const std::optional<PaletteSource>& source, Workspace& ws, std::ostream& err)
{
    if (!source)
        return true;
    if (const auto failure = ReadFirstSet(*source, ws.NesPalette, ws.Palette)) {
        err << "mosak-cli: " << *failure << '\n';
        return false;
    }
    return true;
}

std::string RefusalText(const UserMessage& refusal)
{
    std::string text;
    const std::string& prompt = refusal.Prompt;
    for (size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] != '\r') {
            text += prompt[i];
            continue;
        }
        text += '\n';
        // The LF of a CR LF pair is skipped here, so the pair gives one line break, as a lone CR
        // does; an LF without a CR is copied unchanged.
        if (i + 1 < prompt.size() && prompt[i + 1] == '\n')
            ++i;
    }
    return text;
}

std::optional<std::string> WriteColorSetFile(
    const std::string& path, std::span<const ColorSetRecord> sets)
{
    return WriteOutputFile(path, ColorSetTextBytes(sets));
}

} // namespace mosak::cli
