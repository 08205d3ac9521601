#include "app/browser/AddressScrollBar.h"
#include "app/browser/Browser.h"
#include "lib/browser/BrowserScroll.h"
#include "tests/support/app/AppFixture.h"

#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <map>
#include <string>

namespace mosak {
namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

// What the window of widget shows where widget lies, taken from the screen,
// and what painting widget afresh gives.
QImage OnScreen(QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage FreshlyPainted(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A bar as large files give it: far more positions than pixels.
class AddressScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bar.setRange(0, 32751);
        Bar.setPageStep(128);
        Bar.resize(17, 384);
        Bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
        QApplication::processEvents();
    }

    int PaintsFor(int value)
    {
        const int before = Counter.Paints;
        Bar.setValue(value);
        QApplication::processEvents();
        return Counter.Paints - before;
    }

    AddressScrollBar Bar;
    PaintCounter Counter { &Bar };
};

TEST_F(AddressScrollBarTest, RepaintsOnlyWhenTheSliderMoves)
{
    EXPECT_EQ(PaintsFor(1), 0);
    EXPECT_EQ(PaintsFor(2), 0);
    EXPECT_EQ(PaintsFor(5000), 1);
    EXPECT_EQ(PaintsFor(5001), 0);
    EXPECT_EQ(PaintsFor(0), 1);
}

TEST_F(AddressScrollBarTest, OtherChangesRepaintAsUsual)
{
    int before = Counter.Paints;
    Bar.setRange(0, 100);
    QApplication::processEvents();
    EXPECT_GT(Counter.Paints, before);
    before = Counter.Paints;
    Bar.setPageStep(10);
    QApplication::processEvents();
    EXPECT_GT(Counter.Paints, before);
}

// One position at a time across the points where the slider moves by a
// pixel, to the end and back: the screen always shows what painting the bar
// afresh at its value gives.
TEST_F(AddressScrollBarTest, ScreenShowsTheBarAtItsValue)
{
    struct Walk {
        const char* Name;
        int From;
        int To;
    };
    const Walk walks[] = {
        { "down from the top", 0, 400 },
        { "down to the end", 32400, 32751 },
        { "up from the end", 32751, 32300 },
        { "jump to the top", 0, 0 },
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.Name);
        const int step = walk.To >= walk.From ? 1 : -1;
        for (int value = walk.From;; value += step) {
            Bar.setValue(value);
            QApplication::processEvents();
            if (value % 50 == 0 || value == walk.To) {
                ASSERT_EQ(OnScreen(&Bar), FreshlyPainted(&Bar)) << "value " << value;
            }
            if (value == walk.To)
                break;
        }
    }
}

// The program with a 4 MiB file open: its 16,384 scroll positions share the
// bar's few hundred pixels. Counts the paint events of every widget.
class BrowserStepTest : public testing::AppFixture {
protected:
    void OpenLargeFile()
    {
        const std::string rom = MakeRom("big.smc", 4 << 20);
        Start();
        Form->OpenPath(rom);
        ASSERT_TRUE(Ws->RomOpen);
        QApplication::processEvents();
        ASSERT_EQ(Browser()->AddressBar()->maximum(), 16384 - 16);
        qApp->installEventFilter(&m_recorder);
    }

    void TearDown() override
    {
        qApp->removeEventFilter(&m_recorder);
        AppFixture::TearDown();
    }

    void WheelDown(int notches)
    {
        for (int i = 0; i < notches; ++i) {
            QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Browser(), &down);
            QApplication::processEvents();
        }
    }

    int Paints(const char* name) { return Paints(Find<QWidget>(name)); }
    int Paints(QWidget* widget) { return m_recorder.Paints[widget]; }

    mosak::Browser* Browser() { return Form->Context().Browser; }
    QLineEdit* AddressEdit()
    {
        return Find<QWidget>("BrowserControl")->findChild<QLineEdit*>("txtAddress");
    }

private:
    class PaintRecorder : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++Paints[watched];
            return false;
        }
        std::map<QObject*, int> Paints;
    };
    PaintRecorder m_recorder;
};

// Each step is painted once, when the events are done: the picture and the
// address box, which shows the new address; neither window frame around them.
// On the steps that move the bar's slider the drawing area is painted once
// more, under the bar.
TEST_F(BrowserStepTest, EachWheelStepPaintsThePictureAndTheAddressBoxOnce)
{
    OpenLargeFile();
    WheelDown(40);
    EXPECT_EQ(Paints("picBrowser"), 40 + Paints("vsbAddress"));
    EXPECT_EQ(Paints(AddressEdit()), 40);
    EXPECT_EQ(Paints("BrowserWindow"), 0);
    EXPECT_EQ(Paints("BrowserControlWindow"), 0);
    EXPECT_EQ(AddressEdit()->text().toStdString(), std::to_string(SelectedTileAddress(*Ws)));
    EXPECT_EQ(OnScreen(AddressEdit()), FreshlyPainted(AddressEdit()));
}

TEST_F(BrowserStepTest, WheelStepsRepaintTheBarOnlyWhenItsSliderMoves)
{
    OpenLargeFile();
    QScrollBar* bar = Browser()->AddressBar();
    WheelDown(300);
    EXPECT_EQ(bar->value(), 300);
    EXPECT_EQ(OnScreen(bar), FreshlyPainted(bar));
    EXPECT_GT(Paints("vsbAddress"), 0);
    EXPECT_LT(Paints("vsbAddress"), 100);
}

} // namespace
} // namespace mosak
