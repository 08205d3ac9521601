#pragma once

#include "lib/core/Redraws.h"

#include <string>

namespace mosak {

// The stored window layout: the eight yes/no values and the 34 integers of the
// settings key, named as the values are. Positions and sizes are in twips;
// child windows are placed relative to the main window's client area, the
// main window and the tool windows on the screen.
struct LayoutValues {
    // The main toolbar's window-group toggles, down = true.
    bool ShowBrowser = true;
    bool ShowEditor = true;
    bool ShowTileTool = true;
    bool Grid = true; // the browser grid toggle
    bool EditorGrid = true; // the editor grid toggle
    // The inverse of the editor's non-copied toggle: true when that toggle is up.
    bool ShowNonCopied = true;
    bool SaveWarning = true;
    bool Benchmark = false;

    int MainFormLeft = 0;
    int MainFormTop = 0;
    int MainFormWidth = 12200;
    int MainFormHeight = 8970;
    int BrowserControlLeft = 30;
    int BrowserControlTop = 30;
    int BrowserLeft = 2700;
    int BrowserTop = 30;
    int MainRows = 8;
    int MainLines = 16;
    int MainZoom = 3;
    int EditorControlLeft = 5955;
    int EditorControlTop = 3640;
    int EditorLeft = 5955;
    int EditorTop = 30;
    int EditorWidth = 3995;
    int EditorHeight = 3585;
    int MainEdZoom = 3;
    int PaletteControlLeft = 8010;
    int PaletteControlTop = 3640;
    int TileControlLeft = 9975;
    int TileControlTop = 30;
    int FavoritesToolLeft = 0;
    int FavoritesToolTop = 0;
    int ColorSetLeft = 0;
    int ColorSetTop = 0;
    int PatternLeft = 0;
    int PatternTop = 0;
    int OptionsLeft = 0;
    int OptionsTop = 0;
    int FileInfoLeft = 0;
    int FileInfoTop = 0;
    int ColorDialogLeft = 0;
    int ColorDialogTop = 0;

    bool operator==(const LayoutValues&) const = default;
};

// A layout applied shows at once, in two steps: the browser, when its group is
// shown, read again at the restored size and zoom; then, once the toggles are
// set, the editor drawn at its restored zoom and toggles.
constexpr Redraws BrowserRedrawsAfterLayout(const LayoutValues& values)
{
    return values.ShowBrowser ? Redraws(Redraws::BrowserReload) : Redraws();
}
inline constexpr Redraws kEditorAfterLayout = Redraws::Editor;

struct TwipSize {
    double Width = 0;
    double Height = 0;
};

struct TwipArea {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// What the default layout depends on, all in twips: the part of the screen
// windows may cover (the screen less its panels and docks) and the current
// sizes of the tool windows.
struct LayoutScreen {
    TwipArea WorkArea;
    TwipSize FavoritesTool;
    TwipSize ColorSet;
    TwipSize Pattern;
    TwipSize Options;
    TwipSize FileInfo;
    TwipSize ColorDialog;
};

// The built-in layout: the main window 12,200 x 8,970 twips at the bottom-left
// corner of the work area, the child windows at their fixed places, each tool
// window centred on the main window's rectangle, every group and grid shown,
// the save warning on and the benchmark off. A work area smaller than the main
// window gets a main window as large as the work area, so that the whole
// window, its bottom edge included, is on the screen at first start. Results
// are rounded halves to even.
LayoutValues DefaultLayout(const LayoutScreen& screen);

// Writes every layout value in one replacement of the store: afterwards either
// the whole layout is stored or the store is as it was. False when the store
// could not be written.
bool StoreLayout(const LayoutValues& values);

struct StoredLayout {
    // False when no layout is stored: "ShowBrowser" reads as "".
    bool Stored = false;
    // The values as read: missing integers are 0, and a yes/no value is true
    // only for exactly "Yes".
    LayoutValues Values;
};

StoredLayout LoadStoredLayout();

enum class LayoutSource {
    Stored, // the stored layout
    DefaultsStored, // nothing was stored: the defaults were written and read back
    DefaultsUnstored, // nothing was stored and the store cannot be written
};

struct LayoutToApply {
    LayoutValues Values;
    LayoutSource Source = LayoutSource::Stored;
};

// What loading the layout applies. With no layout stored the defaults are
// stored and read back, once: when the store cannot take them, the defaults
// are applied without being stored instead of resetting again and again.
LayoutToApply LoadLayout(const LayoutScreen& screen);

// "Reset to defaults": stores the default layout, then loads as above.
LayoutToApply ResetLayout(const LayoutScreen& screen);

// Empties all nine places of the recent-files list ("-" in LastOpen1 ... 9).
bool ClearRecentFiles();

// "LastOpen1" ... "LastOpen9"; place is 1-based.
std::string RecentFileValueName(int place);
constexpr int kRecentFileCount = 9;

} // namespace mosak
