/*
 * Exercises the options window by clicking its controls, found by object name, and counting the
 * signals it sends. Layout commands and the recent menu are only requested by signal, so the spies
 * stand in for the main program, while a scripted prompter answers the questions and colour
 * choices. Settings go to a temporary configuration. Chosen colours are held back until the window
 * closes through OK, close(), loading or resetting, whereas the backup setting and the clearing of
 * recent files reach the store at once.
 */
#include "app/shell/Options.h"

#include "lib/shell/Layout.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/SettingsStore.h"
#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>
#include <QtTest>
#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::ScriptedPrompter;
using testing::TempConfigDir;

// The order of the members matters, as they are built from top to bottom. The temporary
// configuration comes first, so the window never reads the user's own settings; the prompter
// exists before the window that is given it; and the spies attach last, but still before the
// constructor's body shows the window.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest()
        : m_options(m_prompter)
    {
        // Nine different numbers, so a swapped colour or channel cannot go unnoticed.
        m_options.SetColors(MakeColor(1, 2, 3), MakeColor(4, 5, 6), MakeColor(7, 8, 9));
        m_options.show();
    }

    // Finds a child by both type and name. A miss is recorded as a failure, but the null pointer
    // is still returned, because a function with a result cannot use ASSERT.
    template <typename T> T* Child(const char* name)
    {
        T* child = m_options.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Click(const char* name)
    {
        // The button lookup bypasses Child, since finding none is normal here: many captions are
        // labels that act like their buttons. Only when the label is missing too does the test
        // fail.
        if (auto* button = m_options.findChild<QToolButton*>(name))
            QTest::mouseClick(button, Qt::LeftButton);
        else if (auto* label = Child<QLabel>(name))
            QTest::mouseClick(label, Qt::LeftButton);
    }
    QColor Swatch(const char* name)
    {
        // A swatch shows its colour as the label's background, held in the Window role of the
        // palette.
        return Child<QLabel>(name)->palette().color(QPalette::Window);
    }

    TempConfigDir m_config;
    ScriptedPrompter m_prompter;
    Options m_options;
    QSignalSpy m_save { &m_options, &Options::SaveLayoutRequested };
    QSignalSpy m_load { &m_options, &Options::LoadLayoutRequested };
    QSignalSpy m_reset { &m_options, &Options::ResetLayoutRequested };
    QSignalSpy m_recent { &m_options, &Options::FillRecentMenuRequested };
    QSignalSpy m_colors { &m_options, &Options::ColorsApplied };
};

TEST_F(OptionsTest, ControlsCarryTheirCaptionsAndTooltips)
{
    EXPECT_EQ(m_options.windowTitle(), "Options");
    // The window is drawn at 154 x 312; the save warning's text and the
    // backup check box push the controls below them down (see below).
    const int below = Child<QLabel>("lblAppearance")->y() - 152;
    // lblAppearance is designed at y 152 and the warning at a height of 41. If the warning needs
    // 60 pixels in this font, everything below must move by at least 19.
    EXPECT_GE(below, Child<QLabel>("lblWarning")->height() - 41);
    // The window grows by exactly the shift: 30 pixels down would make it 342 high.
    EXPECT_EQ(m_options.size(), QSize(154, 312 + below));
    EXPECT_FALSE(m_options.windowFlags() & Qt::WindowCloseButtonHint);
    const std::pair<const char*, const char*> captions[] = {
        { "lblColors", "Colors" },
        { "lblBenchmark", "Benchmark Measure redraw time" },
        { "lblMeasure", "Measure redraw time" },
        { "lblWarning1", "Show save warning" },
        { "lblWarning",
            "Be careful - if you deactivate the save warning, you could damage a file "
            "by accident." },
        { "lblAppearance", "Appearance" },
        { "lblSaveNow", "Save layout" },
        { "lblLoadNow", "Load layout" },
        { "lblDefaultSettings", "Reset to defaults" },
        { "lblClearRecent", "Clear recent files" },
        { "lblBackup", "Back up a file before its first change" },
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Child<QLabel>(name)->text().toStdString(), caption) << name;
    const std::pair<const char*, const char*> tooltips[] = {
        { "lblGridColor", "The grids will be displayed using this color" },
        { "lblSelectionColor", "The selection boxes use this color" },
        { "lblEmptyColor", "A tile w/o address will be displayed in this color" },
        { "fbnBenchmark", "toggle Benchmarking" },
        { "fbnSaveWarning", "toggle save warning" },
        { "fbnSaveNow", "Save current layout" },
        { "fbnLoadNow", "Load saved layout" },
        { "fbnDefaultSettings", "Reset layout to defaults" },
        { "fbnClearRecent", "Clear recent files" },
        { "fbnOk", "" },
        { "chkBackup", "toggle backups" },
    };
    for (const auto& [name, tooltip] : tooltips)
        EXPECT_EQ(Child<QWidget>(name)->toolTip().toStdString(), tooltip) << name;
    // OK moves by the same shift as the rest, from its designed y of 272, and keeps its size.
    EXPECT_EQ(Child<QWidget>("fbnOk")->geometry(), QRect(40, 272 + below, 80, 32));
    EXPECT_EQ(Child<QWidget>("lblBenchmark")->size(), QSize(73, 17));
}

// The warning is the one text of the window that wraps over several lines: in
// the window's font it must show whole, and nothing below may cover it.
TEST_F(OptionsTest, TheSaveWarningShowsWholeAboveTheControlsBelow)
{
    const QLabel* warning = Child<QLabel>("lblWarning");
    const QRect room = warning->contentsRect();
    // Measured as the label wraps it, within the label's own width, so the height is that of all
    // the lines in the current font.
    const QRect text = warning->fontMetrics().boundingRect(
        room, int(warning->alignment()) | Qt::TextWordWrap, warning->text());
    EXPECT_LE(text.height(), room.height());
    EXPECT_LE(text.width(), room.width());
    EXPECT_GE(warning->height(), 41);
    EXPECT_LE(warning->geometry().bottom(), Child<QLabel>("lblBackup")->y());
    EXPECT_LE(Child<QWidget>("fbnOk")->geometry().bottom(), m_options.height());
}

TEST_F(OptionsTest, TogglesStartAsDesignedAndFollowClicks)
{
    EXPECT_TRUE(m_options.SaveWarning());
    EXPECT_FALSE(m_options.Benchmark());
    Click("fbnSaveWarning");
    Click("fbnBenchmark");
    EXPECT_FALSE(m_options.SaveWarning());
    EXPECT_TRUE(m_options.Benchmark());
    m_options.SetSaveWarning(true);
    m_options.SetBenchmark(false);
    // The setters have to move the buttons as well as the values, or the window would show a state
    // it does not have.
    EXPECT_TRUE(Child<QToolButton>("fbnSaveWarning")->isChecked());
    EXPECT_FALSE(Child<QToolButton>("fbnBenchmark")->isChecked());
    // Toggling sends no request and applies no colours.
    EXPECT_EQ(m_save.count() + m_load.count() + m_reset.count() + m_colors.count(), 0);
}

TEST_F(OptionsTest, TheBackupCaptionShowsWholeBesideItsCheckBox)
{
    const QLabel* caption = Child<QLabel>("lblBackup");
    const QCheckBox* box = Child<QCheckBox>("chkBackup");
    const QRect room = caption->contentsRect();
    const QRect text = caption->fontMetrics().boundingRect(
        room, int(caption->alignment()) | Qt::TextWordWrap, caption->text());
    EXPECT_LE(text.height(), room.height());
    EXPECT_LE(text.width(), room.width());
    EXPECT_LE(caption->geometry().right(), m_options.width() - 1);
    EXPECT_LT(box->geometry().right(), caption->x());
    // The whole mark shows.
    EXPECT_LE(box->style()->pixelMetric(QStyle::PM_IndicatorWidth), box->width());
    EXPECT_LE(box->style()->pixelMetric(QStyle::PM_IndicatorHeight), box->height());
    // The box stands by the caption's first line, and the commands below.
    EXPECT_LT(std::abs(box->geometry().center().y()
                  - (caption->y() + text.y() + caption->fontMetrics().height() / 2)),
        4);
    EXPECT_LE(caption->geometry().bottom(), Child<QLabel>("lblAppearance")->y());
}

TEST_F(OptionsTest, TheBackupCheckBoxIsTheSetting)
{
    QCheckBox* box = Child<QCheckBox>("chkBackup");
    EXPECT_TRUE(box->isChecked());
    // Nothing has been stored yet in the fresh configuration, so backups are on by default.
    EXPECT_TRUE(BackupsOn());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    // The store changes with the click itself, without waiting for OK.
    EXPECT_EQ(ReadSetting(kSettingsRoot, kSettingsKey, "Backups"), "No");
    // The caption toggles the box as well, so a second click, now on the label, brings the setting
    // back.
    Click("lblBackup");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(ReadSetting(kSettingsRoot, kSettingsKey, "Backups"), "Yes");
    // Shown again, the window shows what the store holds.
    SetBackupsOn(false);
    // SetBackupsOn changes the store behind the window's back. Hiding and showing makes the window
    // read it again.
    m_options.hide();
    m_options.show();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(m_save.count() + m_load.count() + m_reset.count() + m_colors.count(), 0);
}

TEST_F(OptionsTest, SaveLayoutKeepsTheWindowOpen)
{
    Click("fbnSaveNow");
    Click("lblSaveNow");
    // Button and caption each send one request, and neither closes the window or applies colours.
    EXPECT_EQ(m_save.count(), 2);
    EXPECT_TRUE(m_options.isVisible());
    EXPECT_EQ(m_colors.count(), 0);
}

TEST_F(OptionsTest, LoadLayoutThenActsAsOk)
{
    for (const char* control : { "fbnLoadNow", "lblLoadNow" }) {
        // Each control closes the window, so it has to be shown again before the next click.
        m_options.show();
        Click(control);
        EXPECT_FALSE(m_options.isVisible()) << control;
    }
    EXPECT_EQ(m_load.count(), 2);
    // Closing after a load applies the colours once per click, as OK does.
    EXPECT_EQ(m_colors.count(), 2);
}

TEST_F(OptionsTest, ResetAsksFirstAndClosesEitherWay)
{
    // Queued before the click, because the question is asked while the click is being handled.
    m_prompter.Answer(kAnswerNo);
    Click("fbnDefaultSettings");
    // No stops only the reset. The window still closes and applies its colours.
    EXPECT_EQ(m_reset.count(), 0);
    EXPECT_EQ(m_colors.count(), 1);
    EXPECT_FALSE(m_options.isVisible());

    m_options.show();
    m_prompter.Answer(kAnswerYes);
    Click("lblDefaultSettings");
    EXPECT_EQ(m_reset.count(), 1);
    EXPECT_EQ(m_colors.count(), 2);
    EXPECT_FALSE(m_options.isVisible());

    // Stops the test here if a question is missing, before Messages is indexed.
    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt, "Really reset the current layout to defaults?");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Please confirm");
}

TEST_F(OptionsTest, ClearRecentFilesAsksAndRefreshesTheMenuEitherWay)
{
    WriteSetting(kSettingsRoot, kSettingsKey, "LastOpen1", "/roms/a.gb");
    m_prompter.Answer(kAnswerNo);
    Click("fbnClearRecent");
    // No leaves the stored name alone, yet the menu is still asked to refresh.
    EXPECT_EQ(ReadSetting(kSettingsRoot, kSettingsKey, "LastOpen1"), "/roms/a.gb");
    EXPECT_EQ(m_recent.count(), 1);

    m_prompter.Answer(kAnswerYes);
    Click("lblClearRecent");
    // Yes writes "-" to every place in the list, including those that were never set; only place 1
    // was filled above.
    for (int place = 1; place <= kRecentFileCount; ++place)
        EXPECT_EQ(ReadSetting(kSettingsRoot, kSettingsKey, RecentFileValueName(place)), "-");
    EXPECT_EQ(m_recent.count(), 2);
    EXPECT_TRUE(m_options.isVisible());
    EXPECT_EQ(m_colors.count(), 0);
    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    EXPECT_EQ(m_prompter.Messages[1].Prompt, "Are you sure to clear the recent files?");
    EXPECT_EQ(m_prompter.Messages[1].Flags, kMbQuestion | kMbYesNo);
}

TEST_F(OptionsTest, ChosenColorsWaitForOk)
{
    EXPECT_EQ(Swatch("lblGridColor"), QColor(1, 2, 3));
    m_prompter.PickColor(MakeColor(200, 100, 50));
    Click("lblSelectionColor");
    EXPECT_EQ(Swatch("lblSelectionColor"), QColor(200, 100, 50));
    ASSERT_EQ(m_prompter.ColorRequests.size(), 1u);
    // The chooser is handed the colour currently in the swatch as its starting point.
    EXPECT_EQ(m_prompter.ColorRequests[0], MakeColor(4, 5, 6));
    // No value stands for a cancelled choice, and the swatch must keep its colour.
    m_prompter.PickColor(std::nullopt);
    Click("lblEmptyColor");
    EXPECT_EQ(Swatch("lblEmptyColor"), QColor(7, 8, 9));
    // Until OK, the new colour lives only in the swatch.
    EXPECT_EQ(m_colors.count(), 0);

    Click("fbnOk");
    EXPECT_FALSE(m_options.isVisible());
    ASSERT_EQ(m_colors.count(), 1);
    // The signal carries the grid, selection and empty colours in that order. Only the second was
    // changed; the other two return as the constructor set them.
    const QList<QVariant> applied = m_colors.takeFirst();
    EXPECT_EQ(applied[0].value<Color>(), MakeColor(1, 2, 3));
    EXPECT_EQ(applied[1].value<Color>(), MakeColor(200, 100, 50));
    EXPECT_EQ(applied[2].value<Color>(), MakeColor(7, 8, 9));
}

TEST_F(OptionsTest, ClosingTheWindowActsAsOk)
{
    m_options.close();
    EXPECT_FALSE(m_options.isVisible());
    // Exactly one signal: closing must apply the colours, but not a second time as the window
    // hides.
    EXPECT_EQ(m_colors.count(), 1);
}

} // namespace
} // namespace mosak
