// The window layout is read at every start from a store that other programs
// or a hand edit may have left in any state. Whatever it holds, the layout
// applied is the one stored or exactly the defaults, and a layout written
// into it afterwards reads back unchanged while the values around it stay as
// they were.
#include "fuzz/FuzzSupport.h"
#include "lib/shell/Layout.h"
#include "lib/shell/SettingsStore.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using mosak::LayoutValues;
using mosak::fuzz::Require;

// Pointers to members let one loop reach all fields of a kind. A field missing from these two
// lists keeps its loaded value in Changed, so a write that loses it could pass unnoticed.
constexpr std::array<bool LayoutValues::*, 8> kToggles
    = { &LayoutValues::ShowBrowser, &LayoutValues::ShowEditor, &LayoutValues::ShowTileTool,
          &LayoutValues::Grid, &LayoutValues::EditorGrid, &LayoutValues::ShowNonCopied,
          &LayoutValues::SaveWarning, &LayoutValues::Benchmark };

constexpr std::array<int LayoutValues::*, 34> kNumbers = { &LayoutValues::MainFormLeft,
    &LayoutValues::MainFormTop, &LayoutValues::MainFormWidth, &LayoutValues::MainFormHeight,
    &LayoutValues::BrowserControlLeft, &LayoutValues::BrowserControlTop, &LayoutValues::BrowserLeft,
    &LayoutValues::BrowserTop, &LayoutValues::MainRows, &LayoutValues::MainLines,
    &LayoutValues::MainZoom, &LayoutValues::EditorControlLeft, &LayoutValues::EditorControlTop,
    &LayoutValues::EditorLeft, &LayoutValues::EditorTop, &LayoutValues::EditorWidth,
    &LayoutValues::EditorHeight, &LayoutValues::MainEdZoom, &LayoutValues::PaletteControlLeft,
    &LayoutValues::PaletteControlTop, &LayoutValues::TileControlLeft, &LayoutValues::TileControlTop,
    &LayoutValues::FavoritesToolLeft, &LayoutValues::FavoritesToolTop, &LayoutValues::ColorSetLeft,
    &LayoutValues::ColorSetTop, &LayoutValues::PatternLeft, &LayoutValues::PatternTop,
    &LayoutValues::OptionsLeft, &LayoutValues::OptionsTop, &LayoutValues::FileInfoLeft,
    &LayoutValues::FileInfoTop, &LayoutValues::ColorDialogLeft, &LayoutValues::ColorDialogTop };

// Values the layout does not own; a layout write must leave them alone.
constexpr std::array<const char*, 4> kOtherNames = { "LastOpen1", "RomPath", "LastOpen9", "" };

// The store of the environment, in a folder of this process.
fs::path StoreFile()
{
    static const fs::path file = [] {
        // The variable has to be set before anything reads or writes settings, which is why each
        // run calls StoreFile first.
        const fs::path& folder = mosak::fuzz::ProcessFolder();
        ::setenv(mosak::kConfigDirVariable, folder.c_str(), 1);
        return mosak::SettingsStore(folder).KeyFile(mosak::kSettingsKey);
    }();
    return file;
}

// A fixed screen, so that the defaults LoadLayout applies and those DefaultLayout gives for
// comparison start from the same measurements.
mosak::LayoutScreen Screen()
{
    mosak::LayoutScreen screen;
    screen.WorkArea = { 0, 0, 1024 * 15, 768 * 15 };
    screen.FavoritesTool = { 4000, 5000 };
    screen.ColorSet = { 2311, 4681 };
    screen.Pattern = { 2313, 4683 };
    screen.Options = { 2310, 4680 };
    screen.FileInfo = { 12201, 9001 };
    return screen;
}

// An empty result is taken by CheckLoad to mean that the value is not stored.
std::string Read(const char* name)
{
    return mosak::ReadSetting(mosak::kSettingsRoot, mosak::kSettingsKey, name);
}

// The layout applied.
LayoutValues CheckLoad()
{
    // This must be read before LoadLayout, which may itself write the defaults into the store;
    // afterwards ShowBrowser would be found even where the input held no layout.
    const bool stored = !Read("ShowBrowser").empty();
    const mosak::LayoutToApply applied = mosak::LoadLayout(Screen());
    for (const auto number : kNumbers)
        Require(applied.Values.*number >= INT16_MIN && applied.Values.*number <= INT16_MAX,
            "a stored number is read within 16 bits");
    if (stored) {
        Require(applied.Source == mosak::LayoutSource::Stored, "a stored layout is applied");
        return applied.Values;
    }
    // Defaults may be applied with or without having been stored. Both cases must give the same
    // values, but only DefaultsStored promises that a later read finds them.
    Require(applied.Source != mosak::LayoutSource::Stored
            && applied.Values == mosak::DefaultLayout(Screen()),
        "without a stored layout exactly the defaults are applied");
    if (applied.Source == mosak::LayoutSource::DefaultsStored)
        Require(!Read("ShowBrowser").empty(), "the defaults stored are found again");
    return applied.Values;
}

// Every value changed from what was read, the numbers spread over 16 bits by
// the input.
LayoutValues Changed(const LayoutValues& read, uint16_t spread)
{
    LayoutValues values = read;
    for (const auto toggle : kToggles)
        values.*toggle = !(values.*toggle);
    // The product is formed before the XOR, and the cast keeps its low 16 bits, the range in which
    // numbers are read back. With a spread of 2, the second number is XORed with 3 * 2 = 6, so 100
    // becomes 98. Adding 1 to the spread still changes the numbers when the input gives 0.
    for (size_t i = 0; i < kNumbers.size(); ++i)
        values.*kNumbers[i] = static_cast<int16_t>(values.*kNumbers[i] ^ (spread + 1) * (i + 1));
    return values;
}

void CheckStore(const LayoutValues& applied, uint16_t spread)
{
    // Taken before the write, as the store keeps no earlier state to compare with.
    std::array<std::string, kOtherNames.size()> others;
    for (size_t i = 0; i < kOtherNames.size(); ++i)
        others[i] = Read(kOtherNames[i]);

    const LayoutValues values = Changed(applied, spread);
    // A store that refuses the write is no broken property; there is just nothing to read back.
    if (!mosak::StoreLayout(values))
        return;
    const mosak::StoredLayout back = mosak::LoadStoredLayout();
    Require(back.Stored && back.Values == values, "a layout written reads back unchanged");
    for (size_t i = 0; i < kOtherNames.size(); ++i)
        Require(Read(kOtherNames[i]) == others[i], "writing the layout keeps the other values");

    // Comes after the comparison of the other values, since it rewrites the recent-file entries on
    // purpose.
    if (!mosak::ClearRecentFiles())
        return;
    // Places count from 1, and a free one holds "-" rather than an empty text.
    for (int place = 1; place <= mosak::kRecentFileCount; ++place)
        Require(Read(mosak::RecentFileValueName(place).c_str()) == "-",
            "cleared recent files read as free");
    Require(
        mosak::LoadStoredLayout().Values == values, "clearing the recent files keeps the layout");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path file = StoreFile();
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before CheckLoad reads it. Truncating removes whatever the previous run stored.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // Loading comes first because CheckStore overwrites the input's layout. The spread is taken
    // from the first two bytes of the same input that fills the store, or is 0 when the input is
    // empty.
    const LayoutValues applied = CheckLoad();
    mosak::fuzz::FuzzInput input(data, size);
    CheckStore(applied, input.Take<uint16_t>());
    return 0;
}
