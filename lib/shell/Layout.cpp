#include "lib/shell/Layout.h"

#include "lib/core/Rounding.h"
#include "lib/shell/SettingsStore.h"

#include <array>
#include <utility>
#include <vector>

namespace mosak {
namespace {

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
constexpr double kMainHeight = 8970;

// Centred on the default main-window rectangle, whose top is mainTop.
void Centre(int& left, int& top, TwipSize size, int mainTop)
{
    left = RoundToInt32((kMainWidth - size.Width) / 2);
    top = RoundToInt32((kMainHeight - size.Height) / 2 + mainTop);
}

SettingsStore Store()
{
    return SettingsStore::FromEnvironment();
}

} // namespace

LayoutValues DefaultLayout(const LayoutScreen& screen)
{
    LayoutValues v;
    v.MainFormTop = RoundToInt32(screen.ScreenHeight - kMainHeight);
    Centre(v.FavoritesToolLeft, v.FavoritesToolTop, screen.FavoritesTool, v.MainFormTop);
    Centre(v.ColorSetLeft, v.ColorSetTop, screen.ColorSet, v.MainFormTop);
    Centre(v.PatternLeft, v.PatternTop, screen.Pattern, v.MainFormTop);
    Centre(v.OptionsLeft, v.OptionsTop, screen.Options, v.MainFormTop);
    Centre(v.FileInfoLeft, v.FileInfoTop, screen.FileInfo, v.MainFormTop);
    Centre(v.ColorDialogLeft, v.ColorDialogTop, screen.ColorDialog, v.MainFormTop);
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
    stored = LoadStoredLayout();
    if (stored.Stored)
        return { stored.Values, LayoutSource::DefaultsStored };
    return { defaults, LayoutSource::DefaultsUnstored };
}

LayoutToApply ResetLayout(const LayoutScreen& screen)
{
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
    for (int place = 1; place <= kRecentFileCount; ++place)
        places.emplace_back(RecentFileValueName(place), "-");
    return Store().WriteMany(kSettingsRoot, kSettingsKey, places);
}

} // namespace mosak
