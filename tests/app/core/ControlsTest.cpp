/*
 * Checks that a table of rows turns into real Qt controls under one parent, each found again by
 * its name. The shared table holds at least one row of every kind the tests look at, and the
 * fixture builds it anew for each test, so a test may type, drag or add rows freely. From there
 * the tests go from what all rows have in common, such as name, place, tip and stacking order, to
 * what each kind adds. Tests that need other rows build their own table, and the last one covers
 * the conversion from twips to pixels.
 */
#include "app/core/Controls.h"

#include "app/core/FlatButton.h"
#include "app/core/Theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace mosak {
namespace {

using K = ControlKind;

// After name, kind and place come caption and tip, then for bars the lowest, highest and starting
// value: hsbAmount runs from 2 to 32 and starts at 8. A width and height of 0 leave the size to
// the control. Names must differ, since they are the key for finding a control.
const ControlRow kRows[] = {
    { "lblPlain", K::Label, { 5, 6, 0, 0 }, "Plain <b>text</b>", "a tip" },
    { "lblGroup", K::Caption, { 7, 8, 0, 0 }, "Group" },
    { "lblBox", K::BoxLabel, { 9, 10, 50, 20 }, "Boxed" },
    { "lblWrap", K::Text, { 11, 12, 60, 40 }, "Words that wrap" },
    { "imgPicture", K::Image, { 13, 14, 32, 32 } },
    { "lblSwatch", K::Swatch, { 15, 16, 41, 25 }, "", "a colour" },
    { "fbnPress", K::FlatButton, { 17, 18, 34, 34 }, "", "press me" },
    { "fbnUp", K::Toggle, { 19, 20, 22, 22 } },
    { .Name = "fbnDown", .Kind = K::Toggle, .Place = { 21, 22, 22, 22 }, .Value = 1 },
    { "fbnAnswer", K::FaceButton, { 23, 24, 80, 32 }, "Retry" },
    { "hsbAmount", K::ScrollBar, { 25, 26, 100, 17 }, "", "", 2, 32, 8 },
    { "txtValue", K::TextBox, { 27, 28, 90, 21 }, "0" },
    { "cboChoice", K::ComboBox, { 29, 30, 120, 22 }, "", "choose" },
    { "fbnSeparator1", K::Separator, { 31, 32, 150, 3 } },
    { "cboTyped", K::EditableComboBox, { 33, 34, 100, 22 }, "", "type or choose" },
    { "lstLines", K::ListBox, { 35, 36, 120, 80 }, "", "lines" },
    { "picBorder", K::Sunken, { 37, 38, 132, 132 } },
    { "fbnCount", K::TextButton, { 39, 40, 31, 24 }, "16", "count" },
    { "vsbUpright", K::VScrollBar, { 41, 42, 17, 100 }, "", "", 0, 255, 4 },
    { "fbnSeparator2", K::VSeparator, { 43, 44, 10, 34 } },
};

// The parent is declared before the controls because members are built in that order and the
// controls need a living parent.
class ControlsTest : public ::testing::Test {
protected:
    // The cast also accepts derived classes: a QLabel passes as a QFrame, and a FlatButton as a
    // QToolButton. Telling such kinds apart takes a second check that must fail.
    template <typename T> bool Is(const char* name) const
    {
        return qobject_cast<T*>(m_controls.Get(name)) != nullptr;
    }

    QWidget m_parent;
    Controls m_controls { &m_parent, kRows };
};

TEST_F(ControlsTest, EveryRowBecomesAChildByItsNameWithItsPlaceAndTip)
{
    for (const ControlRow& row : kRows) {
        QWidget* control = m_controls.Get(row.Name);
        // Stops here on a missing control, since the next lines use the pointer.
        ASSERT_NE(control, nullptr) << row.Name;
        EXPECT_EQ(control->parentWidget(), &m_parent) << row.Name;
        EXPECT_EQ(control->objectName().toStdString(), row.Name);
        EXPECT_EQ(control->toolTip().toStdString(), row.Tip) << row.Name;
        EXPECT_EQ(control->pos(), row.Place.topLeft()) << row.Name;
        // Rows with no size of their own are left out, as their controls measure themselves.
        if (!row.Place.isEmpty()) {
            EXPECT_EQ(control->size(), row.Place.size()) << row.Name;
        }
    }
}

TEST_F(ControlsTest, ControlsStackInTheOrderOfTheRows)
{
    std::vector<std::string> stacked;
    // Qt lists children in the order they were added, which is also bottom to top on the screen.
    // The comparison covers the whole list, so an extra helper child under the parent would fail
    // it too.
    for (QObject* child : m_parent.children())
        stacked.push_back(child->objectName().toStdString());
    std::vector<std::string> rows;
    for (const ControlRow& row : kRows)
        rows.push_back(row.Name);
    EXPECT_EQ(stacked, rows);
}

TEST_F(ControlsTest, EachKindMakesItsControl)
{
    for (const char* label :
        { "lblPlain", "lblGroup", "lblBox", "lblWrap", "imgPicture", "lblSwatch" })
        EXPECT_TRUE(Is<QLabel>(label)) << label;
    // The text button is a flat button as well; only its look differs.
    for (const char* flat : { "fbnPress", "fbnUp", "fbnDown", "fbnCount" })
        EXPECT_TRUE(Is<FlatButton>(flat)) << flat;
    EXPECT_TRUE(Is<QToolButton>("fbnAnswer"));
    // The face button is a plain tool button, so the cast to the derived class has to fail.
    EXPECT_FALSE(Is<FlatButton>("fbnAnswer"));
    EXPECT_TRUE(Is<QScrollBar>("hsbAmount"));
    EXPECT_TRUE(Is<QScrollBar>("vsbUpright"));
    EXPECT_TRUE(Is<QLineEdit>("txtValue"));
    EXPECT_TRUE(Is<QComboBox>("cboChoice"));
    EXPECT_TRUE(Is<QComboBox>("cboTyped"));
    EXPECT_TRUE(Is<QListWidget>("lstLines"));
    EXPECT_TRUE(Is<QFrame>("fbnSeparator1"));
    // A label is a frame too, so the check above alone would not tell a separator from a label.
    EXPECT_FALSE(Is<QLabel>("fbnSeparator1"));
    EXPECT_TRUE(Is<QFrame>("picBorder"));
    EXPECT_FALSE(Is<QLabel>("picBorder"));
}

TEST_F(ControlsTest, LabelsShowTheirTextAsItStands)
{
    auto* plain = m_controls.Get<QLabel>("lblPlain");
    EXPECT_EQ(plain->text(), "Plain <b>text</b>");
    // With Qt's automatic format the tags in the caption would be read as markup and vanish from
    // the screen.
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_FALSE(plain->font().bold());
    EXPECT_FALSE(plain->wordWrap());
    EXPECT_EQ(plain->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(m_controls.Get<QLabel>("lblGroup")->font().bold());
    EXPECT_EQ(m_controls.Get<QLabel>("lblBox")->frameShape(), QFrame::Box);
    auto* wrap = m_controls.Get<QLabel>("lblWrap");
    EXPECT_TRUE(wrap->wordWrap());
    // Qt centres a label's text vertically by default; wrapped text starts at the top instead.
    EXPECT_EQ(wrap->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(m_controls.Get<QLabel>("imgPicture")->alignment(), Qt::AlignLeft | Qt::AlignTop);
    auto* swatch = m_controls.Get<QLabel>("lblSwatch");
    EXPECT_EQ(swatch->frameShape(), QFrame::Box);
    // Without this a label lets its parent show through, and a swatch's colour would not be seen.
    EXPECT_TRUE(swatch->autoFillBackground());
}

// Width and height are settled separately: each one given as 0 comes from the text, the other
// stays as the row says.
TEST(Controls, ALabelWithoutASizeTakesItsTextsInItsOwnFont)
{
    QWidget parent;
    const ControlRow rows[] = {
        { "lblOwn", K::Caption, { 3, 4, 0, 0 }, "A caption of some length" },
        { "lblWide", K::Label, { 5, 6, 40, 0 }, "8" },
        { .Name = "lblCentred",
            .Kind = K::BoxLabel,
            .Place = { 7, 8, 0, 0 },
            .Caption = "X: 0",
            .Align = Qt::AlignCenter },
    };
    const Controls controls(&parent, rows);
    auto* own = controls.Get<QLabel>("lblOwn");
    EXPECT_EQ(own->size(), own->sizeHint());
    // The caption is bold, so its font has to be set before it is measured. A size taken from the
    // regular font could cut the text off.
    EXPECT_GE(own->width(), QFontMetrics(own->font()).horizontalAdvance(own->text()));
    auto* wide = controls.Get<QLabel>("lblWide");
    // The width of 40 is kept although the text is a single digit; only the height is measured.
    EXPECT_EQ(wide->geometry(), QRect(5, 6, 40, wide->sizeHint().height()));
    auto* centred = controls.Get<QLabel>("lblCentred");
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    EXPECT_EQ(centred->size(), centred->sizeHint());
}

TEST_F(ControlsTest, TogglesStartAsTheirRowsSay)
{
    auto* press = m_controls.Get<QToolButton>("fbnPress");
    EXPECT_FALSE(press->isCheckable());
    auto* up = m_controls.Get<QToolButton>("fbnUp");
    EXPECT_TRUE(up->isCheckable());
    // A row that gives no value starts its toggle up; a value of 1 starts it down.
    EXPECT_FALSE(up->isChecked());
    auto* down = m_controls.Get<QToolButton>("fbnDown");
    EXPECT_TRUE(down->isCheckable());
    EXPECT_TRUE(down->isChecked());
    // Flat buttons carry the picture of their name, a little smaller than they are.
    EXPECT_EQ(press->iconSize(), QSize(30, 30));
    EXPECT_FALSE(press->icon().isNull());
}

// The style and the missing icon go together: the button's name must not bring it a picture, as it
// does for the other flat buttons.
TEST_F(ControlsTest, ATextButtonShowsItsCaptionAndNoPicture)
{
    auto* count = m_controls.Get<QToolButton>("fbnCount");
    EXPECT_EQ(count->text(), "16");
    EXPECT_EQ(count->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_TRUE(count->icon().isNull());
    EXPECT_FALSE(count->isCheckable());
}

TEST_F(ControlsTest, AFaceButtonIsAllFace)
{
    auto* answer = m_controls.Get<QToolButton>("fbnAnswer");
    // The icon is as large as the button, so no margin is left for the style to draw in.
    EXPECT_EQ(answer->iconSize(), QSize(80, 32));
    EXPECT_EQ(answer->icon().pixmap(QSize(80, 32)).toImage(), ButtonFace("Retry").toImage());
    m_parent.show();
    const QImage shown = answer->grab().toImage();
    // Two opposite corners must show the picture's own edge. A frame drawn by the style, or a
    // picture moved by a pixel, would change one of them.
    EXPECT_EQ(shown.pixelColor(0, 0), kNavy);
    EXPECT_EQ(shown.pixelColor(2, 16), kOrange);
    EXPECT_EQ(shown.pixelColor(79, 31), kNavy);
}

TEST_F(ControlsTest, ScrollBarsChangeWhenReleasedAndScrollWhileDragged)
{
    auto* bar = m_controls.Get<QScrollBar>("hsbAmount");
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->minimum(), 2);
    EXPECT_EQ(bar->maximum(), 32);
    EXPECT_EQ(bar->value(), 8);
    QSignalSpy scroll(bar, &QScrollBar::sliderMoved);
    QSignalSpy change(bar, &QScrollBar::valueChanged);
    // The order matters: only a slider that is held down reports a move. With tracking off, the
    // value stays at 8 while the position goes to 20.
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    EXPECT_EQ(scroll.count(), 1);
    EXPECT_EQ(change.count(), 0);
    // Letting go turns the position into the value, which gives exactly one change.
    bar->setSliderDown(false);
    // An empty list has no first entry to take, so the count is asserted before it is read.
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.takeFirst().at(0).toInt(), 20);
    auto* upright = m_controls.Get<QScrollBar>("vsbUpright");
    EXPECT_EQ(upright->orientation(), Qt::Vertical);
    EXPECT_EQ(upright->minimum(), 0);
    EXPECT_EQ(upright->maximum(), 255);
    EXPECT_EQ(upright->value(), 4);
    EXPECT_FALSE(upright->hasTracking());
}

TEST_F(ControlsTest, BoxesAndSeparators)
{
    EXPECT_EQ(m_controls.Get<QLineEdit>("txtValue")->text(), "0");
    auto* choice = m_controls.Get<QComboBox>("cboChoice");
    // Rows carry no entries for lists; boxes start empty and are filled later by whoever owns
    // them.
    EXPECT_EQ(choice->count(), 0);
    EXPECT_FALSE(choice->isEditable());
    // A typed text stays the box's text: Enter does not make it an entry.
    auto* typed = m_controls.Get<QComboBox>("cboTyped");
    ASSERT_TRUE(typed->isEditable());
    EXPECT_EQ(typed->insertPolicy(), QComboBox::NoInsert);
    // The keys go to the combo box, which hands them on to the line edit inside it.
    typed->setFocus();
    QTest::keyClicks(typed, "1234");
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(typed->count(), 0);
    EXPECT_EQ(typed->currentText(), "1234");
    auto* lines = m_controls.Get<QListWidget>("lstLines");
    EXPECT_EQ(lines->count(), 0);
    EXPECT_EQ(lines->selectionMode(), QAbstractItemView::SingleSelection);
    auto* border = m_controls.Get<QFrame>("picBorder");
    EXPECT_EQ(border->frameShape(), QFrame::Panel);
    EXPECT_EQ(border->frameShadow(), QFrame::Sunken);
    // The drawing area inside starts two pixels in from each side.
    EXPECT_EQ(border->contentsRect(), QRect(2, 2, 128, 128));
    auto* line = m_controls.Get<QFrame>("fbnSeparator1");
    // Both separators are sunken frames; the kind alone decides between a lying and a standing
    // line.
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    auto* upright = m_controls.Get<QFrame>("fbnSeparator2");
    EXPECT_EQ(upright->frameShape(), QFrame::VLine);
    EXPECT_EQ(upright->frameShadow(), QFrame::Sunken);
}

TEST_F(ControlsTest, LaterRowsJoinShiftedAndAreFoundWithTheFirst)
{
    const ControlRow lower[] = {
        { "lblLower", K::Label, { 40, 152, 0, 0 }, "Below" },
        { "fbnLower", K::FlatButton, { 16, 168, 34, 34 } },
    };
    // The offset is added to each new row's place only: 152 + 15 = 167 and 168 + 15 = 183. Sizes
    // stay as given, and controls made earlier do not move.
    m_controls.Add(lower, QPoint(0, 15));
    EXPECT_EQ(m_controls.Get("lblLower")->pos(), QPoint(40, 167));
    EXPECT_EQ(m_controls.Get("fbnLower")->geometry(), QRect(16, 183, 34, 34));
    EXPECT_EQ(m_controls.Get("lblPlain")->pos(), QPoint(5, 6));
}

TEST(Controls, TwipsBecomePixelsAtFifteenAPixelRoundedToTheNearest)
{
    // The sides divide evenly by 15: 8, 144, 129 and 21.
    EXPECT_EQ(TwipRect(120, 2160, 1935, 315), QRect(8, 144, 129, 21));
    // 64.53 and 60.53 pixels.
    EXPECT_EQ(TwipRect(968, 908).topLeft(), QPoint(65, 61));
    // A zero stays zero, so a row written in twips can still leave its size to the control.
    EXPECT_EQ(TwipRect(1155, 0).size(), QSize(0, 0));
    // 7 / 15 is just under half a pixel and 8 / 15 just over, which pins down where rounding
    // turns.
    EXPECT_EQ(DesignPixels(7), 0);
    EXPECT_EQ(DesignPixels(8), 1);
}

} // namespace
} // namespace mosak
