/*
 * Checks how a ProgressWindow behaves while work calls Report again and again: when the bar
 * appears, what it shows, how Cancel ends the work and that other windows keep painting. The
 * dialog is looked up as a child of the fixture's owner window, so a null from Bar() means that
 * nothing is on show.
 */
#include "app/core/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace mosak {
namespace {

// A window that counts how often it was painted.
class PaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shown and painted once before each test, so that paints counted later come from the
        // test's own update.
        m_owner.resize(200, 100);
        m_owner.show();
        QApplication::processEvents();
    }

    QProgressDialog* Bar() { return m_owner.findChild<QProgressDialog*>("progressWindow"); }

    PaintCounter m_owner;
};

TEST_F(ProgressWindowTest, ShortWorkShowsNothing)
{
    // No third argument here, unlike the 0 in the other tests that makes the first Report show the
    // bar.
    ProgressWindow progress(&m_owner, "Working...");
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(progress.Report(i, 10));
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_FALSE(progress.Cancelled());
}

TEST_F(ProgressWindowTest, LongWorkShowsABarOfHowFarItGot)
{
    {
        ProgressWindow progress(&m_owner, "Looking for the tile in the file...", 0);
        EXPECT_TRUE(progress.Report(250, 1000));
        QProgressDialog* bar = Bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->labelText(), "Looking for the tile in the file...");
        // 250 of 1000 is a quarter; comparing the ratio leaves the bar free to use a scale of its
        // own.
        EXPECT_EQ(bar->value() * 4, bar->maximum());
        EXPECT_TRUE(progress.Report(2000, 1000)); // more than the total: a full bar
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(progress.Report(5, 0)); // a total not known: a busy bar
        EXPECT_EQ(bar->maximum(), 0);
    }
    // The bar goes with the work.
    EXPECT_EQ(Bar(), nullptr);
}

TEST_F(ProgressWindowTest, CancelStopsTheWork)
{
    ProgressWindow progress(&m_owner, "Backing up...", 0);
    // This first report creates the dialog, so Bar() below must not be called before it.
    ASSERT_TRUE(progress.Report(1, 100));
    QPushButton* cancel = Bar()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress.Report(2, 100));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Report(3, 100)); // and stays stopped
}

// While the work runs the windows are painted again when they need it.
TEST_F(ProgressWindowTest, TheWindowsRepaintMeanwhile)
{
    ProgressWindow progress(&m_owner, "Working...", 0);
    ASSERT_TRUE(progress.Report(0, 100));
    const int before = m_owner.Paints;
    m_owner.update();
    // update() only asks for a paint, which arrives when Report lets events run. Up to three
    // reports, each after a 40 ms pause, leave room for one that skips event handling; the loop
    // ends at the first paint.
    for (int i = 1; i <= 3 && m_owner.Paints == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ASSERT_TRUE(progress.Report(i, 100));
    }
    EXPECT_GT(m_owner.Paints, before);
}

} // namespace
} // namespace mosak
