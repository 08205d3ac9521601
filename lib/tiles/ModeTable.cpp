#include "lib/tiles/ModeTable.h"

#include "lib/core/Workspace.h"

#include <algorithm>

namespace mosak {

void BuildModeTable(Workspace& ws)
{
    ws.ModeTable = { {
        { "Gameboy", 16, 2 },
        { "Nes", 16, 2 },
        { "Neo Geo Pocket", 16, 2 },
        { "Snes 4bpp", 32, 4 },
        { "1 bit per pixel", 8, 1 },
        { "Virtual Boy", 16, 2 },
        { "Sega Mega Drive", 32, 4 },
        { "GG, MS, WSC", 32, 4 },
        { "Snes 3bpp", 24, 3 },
        { "GBA 4bpp", 32, 4 },
        { "GBA 8bpp", 64, 8 },
        { "Snes 8bpp", 64, 8 },
        { "Bitmap Mode", 8, 1 },
        { "PC Engine 8x8 char", 32, 4 },
        { "PC Engine 16x16 sprite", 32, 4 },
    } };
}

int ModeListPosition(uint8_t modeIndex)
{
    const auto* found = std::find(ModeListOrder.begin(), ModeListOrder.end(), modeIndex);
    return found == ModeListOrder.end() ? -1 : static_cast<int>(found - ModeListOrder.begin());
}

int16_t BitmapBytesPerCell(int width, int height, int bitsPerPixel)
{
    const int rowBytes = (width * bitsPerPixel + 7) / 8;
    return static_cast<int16_t>(height * rowBytes);
}

namespace {

int DepthBits(int depthPosition)
{
    return 1 << std::clamp(depthPosition, 0, 3);
}

void SetBitmapEntry(Workspace& ws, int depthPosition)
{
    ModeRecord& bitmap = ws.ModeTable[kModeBitmap];
    bitmap.BitsPerPixel = static_cast<uint8_t>(DepthBits(depthPosition));
    bitmap.BytesPerTile = BitmapBytesPerCell(ws.BitmapWidth, ws.BitmapHeight, bitmap.BitsPerPixel);
}

} // namespace

BrowserSizeLimits FormatBitmapMode(Workspace& ws, int widthBar, int heightBar, int depthPosition)
{
    ws.BitmapWidth = static_cast<int16_t>(std::clamp(widthBar, 1, 32));
    ws.BitmapHeight = static_cast<int16_t>(std::clamp(heightBar, 1, 32));
    ws.BitmapDepthPosition = static_cast<uint8_t>(std::clamp(depthPosition, 0, 3));
    SetBitmapEntry(ws, ws.BitmapDepthPosition);
    return { kBrowserSurfaceSide / ws.BitmapWidth, kBrowserSurfaceSide / ws.BitmapHeight };
}

void CalculateBitmapMode(Workspace& ws, int depthPosition)
{
    ws.BitmapDepthPosition = static_cast<uint8_t>(std::clamp(depthPosition, 0, 3));
    SetBitmapEntry(ws, ws.BitmapDepthPosition);
}

std::string ShiftCountCaption(int bitsPerPixel)
{
    return bitsPerPixel <= 4 ? std::to_string(1 << bitsPerPixel) : "16";
}

ModeSelection SelectMode(
    Workspace& ws, int listPosition, int bitmapWidthBar, int bitmapHeightBar, int depthPosition)
{
    ws.ModeIndex = ModeListOrder[static_cast<size_t>(std::clamp(listPosition, 0, kModeCount - 1))];
    ws.ShiftAmount = 0;
    ModeSelection result;
    if (ws.ModeIndex == kModeBitmap) {
        result.Limits = FormatBitmapMode(ws, bitmapWidthBar, bitmapHeightBar, depthPosition);
    } else {
        ws.BitmapHeight = 8;
        ws.BitmapWidth = 8;
        CalculateBitmapMode(ws, depthPosition);
        result.Limits = { 32, 32 };
    }
    // The size bars clamp their values to the new maxima; the browser must
    // never be larger than its surface at any redraw.
    ws.MainRows = static_cast<int16_t>(std::min<int>(ws.MainRows, result.Limits.RowsMax));
    ws.MainLines = static_cast<int16_t>(std::min<int>(ws.MainLines, result.Limits.LinesMax));
    result.PalShiftCaption = ShiftCountCaption(ws.CurrentMode().BitsPerPixel);
    result.ShiftMax = ws.CurrentMode().BytesPerTile;
    ws.BrowserFac = static_cast<int32_t>(ws.CurrentMode().BytesPerTile) * ws.MainRows;
    return result;
}

} // namespace mosak
