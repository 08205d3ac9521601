#pragma once

#include "app/navigation/FoundListWindow.h"
#include "app/shell/Shell.h"
#include "lib/navigation/RomSearch.h"

namespace mosak {

// The find-tile window: every place of the open file that holds the editor's
// selected tile, as drawn or mirrored, flipped or both, in the current mode.
// Choosing a place shows it in the browser with its cell selected; fbnSearch
// searches again for the slot selected then.
class FindTile : public FoundListWindow {
    Q_OBJECT
public:
    explicit FindTile(Shell& shell, QWidget* parent = nullptr);

    // "Find tile in ROM": searches for the editor's selected slot and shows
    // the places found; a refusal is told and leaves the window as it was.
    void Search() override;
    // The browser at place row of the list, that place's cell selected.
    void ShowPlace(int row);

    const TileSearch& Places() const { return m_search; }

private:
    void ShowRow(int row) override { ShowPlace(row); }

    TileSearch m_search;
    // The name of the tile source searched: its places mean nothing in another.
    std::string m_sourceName;
};

} // namespace mosak
