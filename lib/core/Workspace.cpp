/*
 * Gives the one Workspace its starting values, fills its table of single-bit values and turns the
 * selected editor cell into an index into EditorSlots.
 */
#include "lib/core/Workspace.h"

#include "lib/editor/EditorSlots.h"
#include "lib/palette/Palette.h"
#include "lib/tiles/ModeTable.h"

namespace mosak {

void InitDefaults(Workspace& ws)
{
    ws.MainRows = 8;
    ws.MainLines = 16;
    ws.BitmapWidth = 8;
    ws.BitmapHeight = 8;
    ws.MainZoom = 3;
    ws.MainEdZoom = 3;
    ws.PaletteView = 4;
    ws.ModeIndex = 0;
    ws.GridColor = kBlack;
    ws.SelectionColor = kWhite;
    ws.EmptyColor = MakeColor(128, 0, 128);
    ws.GridOn = VbTrue;
    BuildModeTable(ws);
    ClearAllSlots(ws);
    InitDefaultPalettes(ws);
}

void FillPowersOfTwo(Workspace& ws)
{
    for (size_t i = 0; i < ws.PowersOfTwo.size(); ++i)
        ws.PowersOfTwo[i] = 1u << i;
}

// Slots are numbered row by row: column 3 of row 2 is 3 + 16 * 2 = 35.
int SelectedSlot(const Workspace& ws)
{
    return ws.EditorSelection.Column + kSlotsPerRow * ws.EditorSelection.Row;
}

} // namespace mosak
