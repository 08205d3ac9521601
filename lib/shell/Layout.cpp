/*
 * Saves the window layout as pairs of name and text in the settings store, reads it back, and
 * works out a default layout from the screen. Two tables tie each stored name to a field of
 * LayoutValues, and saving and loading both loop over them, so a row added there is written and
 * read alike. LoadLayout falls back on the defaults when nothing is stored; ResetLayout writes the
 * defaults first and then takes the same path. Clearing the recent files uses the same settings
 * key.
 */
#include "lib/shell/Layout.h"

#include "lib/core/Rounding.h"
#include "lib/shell/SettingsStore.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace mosak {
namespace {

// Pairs a stored name with a pointer to member, so that one loop can reach the field in any
// LayoutValues.
struct Toggle {
    const char* Name;
    bool LayoutValues::*Field;
};

struct Number {
    const char* Name;
    int LayoutValues::*Field;
};

using L = LayoutValues;

// In the order the layout is saved.
constexpr std::array<Toggle, 8> kToggles { {
    { "ShowBrowser", &L::ShowBrowser },
    { "ShowEditor", &L::ShowEditor },
    { "ShowTileTool", &L::ShowTileTool },
    { "Grid", &L::Grid },
    { "EditorGrid", &L::EditorGrid },
    { "ShowNonCopied", &L::ShowNonCopied },
    { "SaveWarning", &L::SaveWarning },
    { "Benchmark", &L::Benchmark },
} };

// The size must equal the number of rows: with fewer rows the remaining entries would have null
// names, which the loops would still use.
constexpr std::array<Number, 34> kNumbers { {
    { "MainFormLeft", &L::MainFormLeft },
    { "MainFormTop", &L::MainFormTop },
    { "MainFormWidth", &L::MainFormWidth },
    { "MainFormHeight", &L::MainFormHeight },
    { "BrowserControlLeft", &L::BrowserControlLeft },
    { "BrowserControlTop", &L::BrowserControlTop },
    { "BrowserLeft", &L::BrowserLeft },
    { "BrowserTop", &L::BrowserTop },
    { "MainRows", &L::MainRows },
    { "MainLines", &L::MainLines },
    { "MainZoom", &L::MainZoom },
    { "EditorControlLeft", &L::EditorControlLeft },
    { "EditorControlTop", &L::EditorControlTop },
    { "EditorLeft", &L::EditorLeft },
    { "EditorTop", &L::EditorTop },
    { "EditorWidth", &L::EditorWidth },
    { "EditorHeight", &L::EditorHeight },
    { "MainEdZoom", &L::MainEdZoom },
    { "PaletteControlLeft", &L::PaletteControlLeft },
    { "PaletteControlTop", &L::PaletteControlTop },
    { "TileControlLeft", &L::TileControlLeft },
    { "TileControlTop", &L::TileControlTop },
    { "FavoritesToolLeft", &L::FavoritesToolLeft },
    { "FavoritesToolTop", &L::FavoritesToolTop },
    { "ColorSetLeft", &L::ColorSetLeft },
    { "ColorSetTop", &L::ColorSetTop },
    { "PatternLeft", &L::PatternLeft },
    { "PatternTop", &L::PatternTop },
    { "OptionsLeft", &L::OptionsLeft },
    { "OptionsTop", &L::OptionsTop },
    { "FileInfoLeft", &L::FileInfoLeft },
    { "FileInfoTop", &L::FileInfoTop },
    { "ColorDialogLeft", &L::ColorDialogLeft },
    { "ColorDialogTop", &L::ColorDialogTop },
} };

constexpr double kMainWidth = 12200;
// 8,970 twips held Browser Control whole until it gained the row of the
// compressed stream shown: the window is taller by that row.
constexpr double kMainHeight = 8970 + 600;

// Centred on the default main-window rectangle.
void Centre(int& left, int& top, TwipSize size, const LayoutValues& main)
{
    // The sizes are doubles, so a half survives until the rounding. A tool 4,000 wide on a main
    // window 12,200 wide at left 0 lands at 4,100; one 13,000 wide lands at -400.
    left = RoundToInt32((main.MainFormWidth - size.Width) / 2 + main.MainFormLeft);
    top = RoundToInt32((main.MainFormHeight - size.Height) / 2 + main.MainFormTop);
}

SettingsStore Store()
{
    return SettingsStore::FromEnvironment();
}

} // namespace

LayoutValues DefaultLayout(const LayoutScreen& screen)
{
    const TwipArea& area = screen.WorkArea;
    const double width = std::min(kMainWidth, area.Width);
    const double height = std::min(kMainHeight, area.Height);
    LayoutValues v;
    v.MainFormLeft = RoundToInt32(area.Left);
    // Measured up from the bottom edge: a work area with top 0 and height 12,000 puts a window
    // 9,570 high at 2,430.
    v.MainFormTop = RoundToInt32(area.Top + area.Height - height);
    v.MainFormWidth = RoundToInt32(width);
    v.MainFormHeight = RoundToInt32(height);
    // Centre reads the main window's rectangle from v, so the four MainForm values must be set
    // before these calls.
    Centre(v.FavoritesToolLeft, v.FavoritesToolTop, screen.FavoritesTool, v);
    Centre(v.ColorSetLeft, v.ColorSetTop, screen.ColorSet, v);
    Centre(v.PatternLeft, v.PatternTop, screen.Pattern, v);
    Centre(v.OptionsLeft, v.OptionsTop, screen.Options, v);
    Centre(v.FileInfoLeft, v.FileInfoTop, screen.FileInfo, v);
    Centre(v.ColorDialogLeft, v.ColorDialogTop, screen.ColorDialog, v);
    return v;
}

bool StoreLayout(const LayoutValues& values)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Toggle& toggle : kToggles)
        texts.emplace_back(toggle.Name, values.*toggle.Field ? "Yes" : "No");
    for (const Number& number : kNumbers)
        texts.emplace_back(number.Name, IntToSettingText(values.*number.Field));
    return Store().WriteMany(kSettingsRoot, kSettingsKey, texts);
}

StoredLayout LoadStoredLayout()
{
    const SettingsStore store = Store();
    auto read
        = [&store](const char* name) { return store.Read(kSettingsRoot, kSettingsKey, name); };
    StoredLayout layout;
    for (const Number& number : kNumbers)
        layout.Values.*number.Field = SettingTextToInt(read(number.Name));
    for (const Toggle& toggle : kToggles)
        layout.Values.*toggle.Field = read(toggle.Name) == "Yes";
    // One name can stand for the whole layout because StoreLayout writes all values together and
    // gives this one either "Yes" or "No", never an empty text.
    layout.Stored = !read("ShowBrowser").empty();
    return layout;
}

LayoutToApply LoadLayout(const LayoutScreen& screen)
{
    StoredLayout stored = LoadStoredLayout();
    if (stored.Stored)
        return { stored.Values, LayoutSource::Stored };
    const LayoutValues defaults = DefaultLayout(screen);
    StoreLayout(defaults);
    // The result of StoreLayout is not looked at; reading back decides whether the defaults count
    // as stored.
    stored = LoadStoredLayout();
    if (stored.Stored)
        return { stored.Values, LayoutSource::DefaultsStored };
    return { defaults, LayoutSource::DefaultsUnstored };
}

LayoutToApply ResetLayout(const LayoutScreen& screen)
{
    // Once this write succeeds, LoadLayout finds a layout and reports Stored, not DefaultsStored.
    StoreLayout(DefaultLayout(screen));
    return LoadLayout(screen);
}

std::string RecentFileValueName(int place)
{
    return "LastOpen" + std::to_string(place);
}

bool ClearRecentFiles()
{
    std::vector<std::pair<std::string, std::string>> places;
    // Places count from 1, as the value names do. A "-" marks an empty place, and all of them go
    // to the store in one WriteMany call.
    for (int place = 1; place <= kRecentFileCount; ++place)
        places.emplace_back(RecentFileValueName(place), "-");
    return Store().WriteMany(kSettingsRoot, kSettingsKey, places);
}

} // namespace mosak
