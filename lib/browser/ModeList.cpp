/*
 * Treats the built-in modes and the user's tile formats as one numbered list: positions below
 * kModeCount are built-in modes, and position kModeCount + i is entry i of the formats vector.
 * ListedTileFormats filters a catalog down to that vector, and UnlistedReason decides both what it
 * drops and what RefusedTileFormatsText reports. The names, the current position and the selection
 * agree only if they are given the same vector.
 */
#include "lib/browser/ModeList.h"

#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/FormatTiles.h"

#include <algorithm>

namespace mosak {

std::string UnlistedReason(const TileFormat& format)
{
    // One reason is given per format, the step size before the cell size.
    if (!TileFormatFitsModeRecord(format))
        return format.Name() + " steps more than 32767 bytes from cell to cell.";
    // The smallest browser, 2 x 6 cells, still fits its 256 x 256 surface.
    if (format.CellWidth() > kBrowserSurfaceSide / kMinBrowserRows
        || format.CellHeight() > kBrowserSurfaceSide / kMinBrowserLines)
        return format.Name() + " has cells larger than "
            + std::to_string(kBrowserSurfaceSide / kMinBrowserRows) + " x "
            + std::to_string(kBrowserSurfaceSide / kMinBrowserLines)
            + " pixels: show them as subcells.";
    return {};
}

std::vector<TileFormatFile> ListedTileFormats(const TileFormatCatalog& catalog)
{
    std::vector<TileFormatFile> listed;
    std::copy_if(catalog.Formats.begin(), catalog.Formats.end(), std::back_inserter(listed),
        [](const TileFormatFile& file) { return UnlistedReason(file.Format).empty(); });
    return listed;
}

std::string RefusedTileFormatsText(const TileFormatCatalog& catalog)
{
    // A refusal names the file, its line and the reason.
    std::vector<std::string> problems;
    for (const RefusedTileFormatFile& refused : catalog.Refused)
        problems.push_back(refused.Refusal.Prompt);
    for (const TileFormatFile& file : catalog.Formats)
        if (std::string reason = UnlistedReason(file.Format); !reason.empty())
            problems.push_back(file.Path + ": " + reason);
    if (problems.empty())
        return {};
    std::string text = "Tile format not loaded: " + problems.front();
    // Three problems give the first one's text and "(2 more files not loaded)". The early return
    // above keeps size() - 1 from wrapping round at zero.
    if (const size_t more = problems.size() - 1; more > 0)
        text += " (" + std::to_string(more) + (more == 1 ? " more file" : " more files")
            + " not loaded)";
    return text;
}

std::vector<std::string> ModeListNames(
    const Workspace& ws, const std::vector<TileFormatFile>& formats)
{
    std::vector<std::string> names;
    for (const uint8_t index : ModeListOrder)
        names.push_back(ws.ModeTable[index].Name);
    for (const TileFormatFile& file : formats)
        names.push_back(file.Format.Name());
    return names;
}

int CurrentModeListPosition(const Workspace& ws, const std::vector<TileFormatFile>& formats)
{
    if (!ws.ActiveFormat)
        return ModeListPosition(ws.ModeIndex);
    // Matching is by name, so the active format is found even if the vector holds another copy of
    // it. With 15 built-in modes, a match at index 2 gives position 17.
    const auto found = std::find_if(formats.begin(), formats.end(),
        [&](const TileFormatFile& file) { return file.Format.Name() == ws.ActiveFormat->Name(); });
    return found == formats.end() ? -1 : kModeCount + static_cast<int>(found - formats.begin());
}

ModeSelection SelectModeListEntry(Workspace& ws, const std::vector<TileFormatFile>& formats,
    int position, int bitmapWidthBar, int bitmapHeightBar, int depthPosition)
{
    const int last = kModeCount + static_cast<int>(formats.size()) - 1;
    // A negative position chooses entry 0, so the -1 of an unlisted format would select the first
    // built-in mode if passed in here.
    const int chosen = std::clamp(position, 0, last);
    if (chosen < kModeCount)
        return SelectMode(ws, chosen, bitmapWidthBar, bitmapHeightBar, depthPosition);
    return SelectTileFormat(ws, formats[static_cast<size_t>(chosen - kModeCount)].Format);
}

} // namespace mosak
