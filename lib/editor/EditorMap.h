#pragma once

#include "lib/core/ReadResult.h"
#include "lib/editor/MapEntries.h"

#include <string>

namespace mosak {

struct Workspace;
class Prompter;

// A map the editor holds at most: the canvas's 16 x 16 slots.
constexpr int kEditorMapSide = 16;

// What the "Load a map" dialog's boxes hold, as typed.
struct MapForm {
    std::string MapAddress;
    int FormatIndex = 0; // in MapFormatRows()
    std::string Width = "16";
    std::string Height = "16";
    std::string TilesBase;
    std::string IndexOffset = "0";
    std::string SecondAddress; // empty: none (the NES's table then lies 3C0h after the map)
};

// The map the boxes describe in the current mode, or why not (an address
// below 0, a size outside 1 to 16, a GBC map without its attribute address).
ReadResult<MapSpec> ReadMapForm(const Workspace& ws, const MapForm& form);

// Entry (x, y) of the map binds slot x + 16 y to its tile's address and gives
// the slot the entry's flips and palette row; the tile is read from the file.
// Slots outside the map are emptied. A map uses a tile as often as it likes,
// so slots may share an address: they show one tile, each its own way.
void LoadMapIntoEditor(Workspace& ws, const MapSpec& spec);

// "Write map entries": with ConfirmWrite's consent, every entry of the map
// whose slot now shows other flips or another palette row than the entry in
// the file holds gets them written into it, through the workspace's tile
// source; the other bits of each entry stay. Gives the entries written; a
// failed write has been reported.
struct MapWriteResult {
    bool Confirmed = false;
    int Written = 0;
    int Failed = 0;
};
MapWriteResult WriteMapEntries(
    Workspace& ws, Prompter& prompter, const MapSpec& spec, bool saveWarningOn);

// Slots bound to one address that hold different pixels (after an import),
// one of them flipped or in a palette row: before Save all writes, the user
// says whose tile the address takes, and every slot bound to it takes that
// tile. Slots that all keep the defaults are left to Save all's own order, in
// which the last slot's tile stays. False when nothing needed asking.
bool SettleSharedAddresses(Workspace& ws, Prompter& prompter);

} // namespace mosak
