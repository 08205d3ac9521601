/*
 * Checks how the window layout is worked out from the screen, stored, loaded and reset. The
 * LayoutDefaults tests are arithmetic on a LayoutScreen, in twips, compared with fixed numbers.
 * The LayoutTest cases go through the settings store: LoadStoredLayout reports what is there,
 * while LoadLayout falls back to the defaults and writes them when no layout is found, so a second
 * load names another source than the first. Some tests also read or write single settings, to pin
 * the stored text.
 */
#include "lib/shell/Layout.h"

#include "lib/shell/SettingsStore.h"
#include "tests/lib/shell/TempConfigDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mosak {
namespace {

using testing::ScopedEnvironment;
using testing::TempConfigDir;

std::string Read(std::string_view name)
{
    return ReadSetting(kSettingsRoot, kSettingsKey, name);
}

// A 1024 x 768-pixel screen at 15 twips per pixel; tool window sizes chosen so
// the centring lands on halves.
LayoutScreen SmallScreen()
{
    LayoutScreen screen;
    screen.WorkArea = { 0, 0, 1024 * 15, 768 * 15 };
    screen.FavoritesTool = { 4000, 5000 };
    // On a main window 12,200 twips wide, a width of 2,311 is centred at 4,944.5 and 2,313 at
    // 4,943.5. Both round to the even 4,944, whereas rounding halves up or down would give two
    // different results.
    screen.ColorSet = { 2311, 4681 };
    screen.Pattern = { 2313, 4683 };
    screen.Options = { 2310, 4680 };
    screen.FileInfo = { 12201, 9001 };
    screen.ColorDialog = { 0, 0 };
    return screen;
}

// Every field differs from its default and from its neighbours.
LayoutValues Unusual()
{
    LayoutValues v;
    v.ShowBrowser = false;
    v.ShowEditor = true;
    v.ShowTileTool = false;
    v.Grid = false;
    v.EditorGrid = true;
    v.ShowNonCopied = false;
    v.SaveWarning = false;
    v.Benchmark = true;
    // The 34 numbers run from -1000 to 1541 in steps of 77. All are distinct, so two fields
    // swapped in the store would show; none is 0, which a missing value gives; and all fit sixteen
    // bits, so clamping does not touch them.
    int next = -1000;
    for (int* field : { &v.MainFormLeft, &v.MainFormTop, &v.MainFormWidth, &v.MainFormHeight,
             &v.BrowserControlLeft, &v.BrowserControlTop, &v.BrowserLeft, &v.BrowserTop,
             &v.MainRows, &v.MainLines, &v.MainZoom, &v.EditorControlLeft, &v.EditorControlTop,
             &v.EditorLeft, &v.EditorTop, &v.EditorWidth, &v.EditorHeight, &v.MainEdZoom,
             &v.PaletteControlLeft, &v.PaletteControlTop, &v.TileControlLeft, &v.TileControlTop,
             &v.FavoritesToolLeft, &v.FavoritesToolTop, &v.ColorSetLeft, &v.ColorSetTop,
             &v.PatternLeft, &v.PatternTop, &v.OptionsLeft, &v.OptionsTop, &v.FileInfoLeft,
             &v.FileInfoTop, &v.ColorDialogLeft, &v.ColorDialogTop }) {
        *field = next;
        next += 77;
    }
    return v;
}

class LayoutTest : public ::testing::Test {
protected:
    // Gives each test a settings store of its own; EmptyStoreGetsTheDefaultsWrittenAndApplied
    // relies on finding nothing in it.
    TempConfigDir m_config;
};

TEST(LayoutDefaults, FollowTheScreenAndTheToolWindows)
{
    const LayoutValues v = DefaultLayout(SmallScreen());
    EXPECT_TRUE(v.ShowBrowser && v.ShowEditor && v.ShowTileTool);
    EXPECT_TRUE(v.Grid && v.EditorGrid && v.ShowNonCopied && v.SaveWarning);
    EXPECT_FALSE(v.Benchmark);
    EXPECT_EQ(v.MainFormLeft, 0);
    // The window stands on the bottom edge of the work area, which is 768 * 15 = 11,520 twips
    // high.
    EXPECT_EQ(v.MainFormTop, 11520 - 9570);
    EXPECT_EQ(v.MainFormWidth, 12200);
    EXPECT_EQ(v.MainFormHeight, 9570);
    EXPECT_EQ(v.BrowserControlLeft, 30);
    EXPECT_EQ(v.BrowserControlTop, 30);
    EXPECT_EQ(v.BrowserLeft, 2700);
    EXPECT_EQ(v.BrowserTop, 30);
    EXPECT_EQ(v.EditorControlLeft, 5955);
    EXPECT_EQ(v.EditorControlTop, 3640);
    EXPECT_EQ(v.EditorLeft, 5955);
    EXPECT_EQ(v.EditorTop, 30);
    EXPECT_EQ(v.EditorWidth, 3995);
    EXPECT_EQ(v.EditorHeight, 3585);
    EXPECT_EQ(v.PaletteControlLeft, 8010);
    EXPECT_EQ(v.PaletteControlTop, 3640);
    EXPECT_EQ(v.TileControlLeft, 9975);
    EXPECT_EQ(v.TileControlTop, 30);
    EXPECT_EQ(v.MainRows, 8);
    EXPECT_EQ(v.MainLines, 16);
    EXPECT_EQ(v.MainZoom, 3);
    EXPECT_EQ(v.MainEdZoom, 3);
    // (12,200 - width) / 2 and (9,570 - height) / 2 + 1,950, halves to even.
    EXPECT_EQ(v.FavoritesToolLeft, 4100);
    EXPECT_EQ(v.FavoritesToolTop, 4235);
    EXPECT_EQ(v.ColorSetLeft, 4944);
    EXPECT_EQ(v.ColorSetTop, 4394);
    EXPECT_EQ(v.PatternLeft, 4944);
    EXPECT_EQ(v.PatternTop, 4394);
    EXPECT_EQ(v.OptionsLeft, 4945);
    EXPECT_EQ(v.OptionsTop, 4395);
    // This tool window is one twip wider than the main window: (12,200 - 12,201) / 2 = -0.5, which
    // rounds to 0.
    EXPECT_EQ(v.FileInfoLeft, 0);
    EXPECT_EQ(v.FileInfoTop, 2234);
    EXPECT_EQ(v.ColorDialogLeft, 6100);
    EXPECT_EQ(v.ColorDialogTop, 6735);
}

TEST(LayoutDefaults, ScreenHeightIsRoundedHalvesToEven)
{
    LayoutScreen screen;
    // 11,520.5 - 9,570 = 1,950.5 goes down to 1,950, and 11,521.5 - 9,570 = 1,951.5 goes up to
    // 1,952; neither cutting nor rounding halves up fits both.
    screen.WorkArea = { 0, 0, 20000, 11520.5 };
    EXPECT_EQ(DefaultLayout(screen).MainFormTop, 1950);
    screen.WorkArea.Height = 11521.5;
    EXPECT_EQ(DefaultLayout(screen).MainFormTop, 1952);
}

// The main window keeps 12,200 x 9,570 twips where they fit, shrinks to the work area where they
// don't, and stands at its left and bottom edges. With the dock, left is 960, top is 16,200 -
// 9,570 = 6,630, and the tool window's left is 960 + (12,200 - 2,310) / 2 = 5,905.
struct WorkAreaCase {
    const char* What;
    TwipArea Area;
    int Left, Top, Width, Height; // the main window
    int OptionsLeft, OptionsTop; // a 2,310 x 4,680 tool window centred on it
};

const WorkAreaCase kWorkAreaCases[] = {
    { "a large screen", { 0, 0, 1920 * 15, 1080 * 15 }, 0, 6630, 12200, 9570, 4945, 9075 },
    { "a panel along the bottom", { 0, 0, 1920 * 15, 1040 * 15 }, 0, 6030, 12200, 9570, 4945,
        8475 },
    { "a dock along the left", { 960, 0, 1920 * 15, 1080 * 15 }, 960, 6630, 12200, 9570, 5905,
        9075 },
    { "a screen narrower than the window", { 0, 0, 800 * 15, 600 * 15 }, 0, 0, 12000, 9000, 4845,
        2160 },
    { "a low screen under a top panel", { 0, 480, 1280 * 15, 8000 }, 0, 480, 12200, 8000, 4945,
        2140 },
};

TEST(LayoutDefaults, MainWindowStandsWhollyInTheWorkArea)
{
    for (const WorkAreaCase& c : kWorkAreaCases) {
        LayoutScreen screen;
        screen.WorkArea = c.Area;
        screen.Options = { 2310, 4680 };
        const LayoutValues v = DefaultLayout(screen);
        EXPECT_EQ(v.MainFormLeft, c.Left) << c.What;
        EXPECT_EQ(v.MainFormTop, c.Top) << c.What;
        EXPECT_EQ(v.MainFormWidth, c.Width) << c.What;
        EXPECT_EQ(v.MainFormHeight, c.Height) << c.What;
        EXPECT_EQ(v.OptionsLeft, c.OptionsLeft) << c.What;
        EXPECT_EQ(v.OptionsTop, c.OptionsTop) << c.What;
    }
}

TEST_F(LayoutTest, StoredLayoutReadsBackUnchanged)
{
    ASSERT_TRUE(StoreLayout(Unusual()));
    const StoredLayout loaded = LoadStoredLayout();
    EXPECT_TRUE(loaded.Stored);
    EXPECT_EQ(loaded.Values, Unusual());
    EXPECT_EQ(Read("ShowBrowser"), "No");
    EXPECT_EQ(Read("Benchmark"), "Yes");
    EXPECT_EQ(Read("MainFormLeft"), "-1000");

    const LayoutToApply applied = LoadLayout(SmallScreen());
    EXPECT_EQ(applied.Source, LayoutSource::Stored);
    EXPECT_EQ(applied.Values, Unusual());
}

TEST_F(LayoutTest, EmptyStoreGetsTheDefaultsWrittenAndApplied)
{
    // This has to come before LoadLayout, which fills the store. Without stored values, numbers
    // come back as 0 and flags as false.
    const StoredLayout nothing = LoadStoredLayout();
    EXPECT_FALSE(nothing.Stored);
    EXPECT_EQ(nothing.Values.MainFormWidth, 0);
    EXPECT_FALSE(nothing.Values.SaveWarning);

    const LayoutToApply applied = LoadLayout(SmallScreen());
    EXPECT_EQ(applied.Source, LayoutSource::DefaultsStored);
    EXPECT_EQ(applied.Values, DefaultLayout(SmallScreen()));
    EXPECT_EQ(Read("ShowBrowser"), "Yes");
    EXPECT_EQ(Read("Benchmark"), "No");
    EXPECT_EQ(Read("MainFormWidth"), "12200");
    EXPECT_EQ(Read("MainFormTop"), "1950");
    EXPECT_EQ(Read("OptionsTop"), "4395");
    EXPECT_EQ(LoadLayout(SmallScreen()).Source, LayoutSource::Stored);
}

TEST_F(LayoutTest, MissingShowBrowserAloneMeansNoLayout)
{
    StoreLayout(Unusual());
    // Raw data of this form makes the value count as missing. The other settings still hold the
    // unusual layout, but they are not mixed in: the defaults replace the layout as a whole.
    WriteSettingRawData(kSettingsRoot, kSettingsKey, "ShowBrowser", "hex:00");
    EXPECT_FALSE(LoadStoredLayout().Stored);
    const LayoutToApply applied = LoadLayout(SmallScreen());
    EXPECT_EQ(applied.Source, LayoutSource::DefaultsStored);
    EXPECT_EQ(applied.Values, DefaultLayout(SmallScreen()));
}

TEST_F(LayoutTest, OnlyAnExactYesCountsAsYes)
{
    StoreLayout(DefaultLayout(SmallScreen()));
    for (const char* text : { "yes", "YES", "Yes ", " Yes", "1", "True", " " }) {
        WriteSetting(kSettingsRoot, kSettingsKey, "Benchmark", text);
        WriteSetting(kSettingsRoot, kSettingsKey, "ShowBrowser", text);
        const StoredLayout loaded = LoadStoredLayout();
        EXPECT_FALSE(loaded.Values.Benchmark) << '"' << text << '"';
        EXPECT_FALSE(loaded.Values.ShowBrowser) << '"' << text << '"';
        EXPECT_TRUE(loaded.Stored) << "any stored ShowBrowser marks a layout";
    }
}

TEST_F(LayoutTest, StoredNumbersAreTakenAsTheyAre)
{
    StoreLayout(DefaultLayout(SmallScreen()));
    // Zero and negative numbers pass through unchanged, text that is no number gives 0, and 2.5
    // gives 2. Code that uses a loaded layout therefore can't count on a positive zoom or row
    // count.
    WriteSetting(kSettingsRoot, kSettingsKey, "MainZoom", "0");
    WriteSetting(kSettingsRoot, kSettingsKey, "MainRows", "-5");
    WriteSetting(kSettingsRoot, kSettingsKey, "EditorWidth", "abc");
    WriteSetting(kSettingsRoot, kSettingsKey, "MainLines", "2.5");
    const LayoutValues v = LoadLayout(SmallScreen()).Values;
    EXPECT_EQ(v.MainZoom, 0);
    EXPECT_EQ(v.MainRows, -5);
    EXPECT_EQ(v.EditorWidth, 0);
    EXPECT_EQ(v.MainLines, 2);
}

TEST_F(LayoutTest, PositionsBeyondSixteenBitsAreClampedToTheEdge)
{
    LayoutValues v = DefaultLayout(SmallScreen());
    // Both values lie outside -32768..32767. They come back as the nearest limit instead of
    // wrapping, which would turn 40000 into -25536.
    v.MainFormLeft = 40000;
    v.OptionsTop = -40000;
    StoreLayout(v);
    EXPECT_EQ(LoadStoredLayout().Values.MainFormLeft, 32767);
    EXPECT_EQ(LoadStoredLayout().Values.OptionsTop, -32768);
}

TEST_F(LayoutTest, ResetOverwritesAStoredLayout)
{
    StoreLayout(Unusual());
    const LayoutToApply applied = ResetLayout(SmallScreen());
    // A reset that could be written reports Stored, not DefaultsStored, which LoadLayout gives
    // when it has to fill in the defaults itself.
    EXPECT_EQ(applied.Source, LayoutSource::Stored);
    EXPECT_EQ(applied.Values, DefaultLayout(SmallScreen()));
    EXPECT_EQ(LoadStoredLayout().Values, DefaultLayout(SmallScreen()));
}

TEST_F(LayoutTest, UnwritableStoreAppliesTheDefaultsWithoutLooping)
{
    const auto blocker = m_config.Folder() / "not-a-folder";
    // A plain file now stands where the settings folder should be, so nothing can be created
    // beneath it and every write fails. The variable below has to stay in scope for all the calls
    // that follow.
    std::ofstream(blocker) << "x";
    const ScopedEnvironment variable(kConfigDirVariable, blocker.string());

    EXPECT_FALSE(StoreLayout(DefaultLayout(SmallScreen())));
    const LayoutToApply loaded = LoadLayout(SmallScreen());
    // Loading again after a failed write would find nothing and start over, so the defaults are
    // handed out directly, with a source that tells they were not saved.
    EXPECT_EQ(loaded.Source, LayoutSource::DefaultsUnstored);
    EXPECT_EQ(loaded.Values, DefaultLayout(SmallScreen()));
    const LayoutToApply reset = ResetLayout(SmallScreen());
    EXPECT_EQ(reset.Source, LayoutSource::DefaultsUnstored);
    EXPECT_EQ(reset.Values, DefaultLayout(SmallScreen()));
    EXPECT_FALSE(ClearRecentFiles());
}

TEST_F(LayoutTest, ClearingRecentFilesEmptiesAllNinePlacesOnly)
{
    for (int place = 1; place <= kRecentFileCount; ++place)
        WriteSetting(kSettingsRoot, kSettingsKey, RecentFileValueName(place),
            "/rom" + std::to_string(place));
    // This name continues the numbering just past the ninth place, so clearing by prefix instead
    // of by place would show.
    WriteSetting(kSettingsRoot, kSettingsKey, "LastOpen10", "/kept");
    WriteSetting(kSettingsRoot, kSettingsKey, "RomPath", "/roms");

    EXPECT_TRUE(ClearRecentFiles());
    for (int place = 1; place <= kRecentFileCount; ++place)
        EXPECT_EQ(Read(RecentFileValueName(place)), "-") << place;
    EXPECT_EQ(Read("LastOpen10"), "/kept");
    EXPECT_EQ(Read("RomPath"), "/roms");
}

} // namespace
} // namespace mosak
