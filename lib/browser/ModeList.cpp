#include "lib/browser/ModeList.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/FormatTiles.h"

#include <algorithm>

namespace mosak {

std::vector<TileFormatFile> ListedTileFormats(const TileFormatCatalog& catalog)
{
    std::vector<TileFormatFile> listed;
    std::copy_if(catalog.Formats.begin(), catalog.Formats.end(), std::back_inserter(listed),
        [](const TileFormatFile& file) { return TileFormatFitsModeRecord(file.Format); });
    return listed;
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
    const auto found = std::find_if(formats.begin(), formats.end(),
        [&](const TileFormatFile& file) { return file.Format.Name() == ws.ActiveFormat->Name(); });
    return found == formats.end() ? -1 : kModeCount + static_cast<int>(found - formats.begin());
}

ModeSelection SelectModeListEntry(Workspace& ws, const std::vector<TileFormatFile>& formats,
    int position, int bitmapWidthBar, int bitmapHeightBar, int depthPosition)
{
    const int last = kModeCount + static_cast<int>(formats.size()) - 1;
    const int chosen = std::clamp(position, 0, last);
    if (chosen < kModeCount)
        return SelectMode(ws, chosen, bitmapWidthBar, bitmapHeightBar, depthPosition);
    return SelectTileFormat(ws, formats[static_cast<size_t>(chosen - kModeCount)].Format);
}

} // namespace mosak
