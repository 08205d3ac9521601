/*
 * Runs the converter window: a table of rows becomes the controls, and their settings reach
 * m_state in two ways. Size, shape, rows and lines go through SizeChanged as soon as they change,
 * because the texts and the limits of the bars follow from them; the others are read by
 * TakeSettings just before a conversion. The converters then work from m_state with the shell's
 * workspace and Ask. ShowConverter and CloseConverter act on the MDI frame around the widget when
 * there is one.
 */
#include "app/editor/COutPut.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "lib/palette/PaletteConverter.h"
#include "lib/shell/WindowFit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

// The widest rows end at 8 + 284 = 292 and the lowest at 264 + 28 = 292, which leaves 8 pixels at
// the right and 6 at the bottom.
constexpr QSize kClientSize(300, 298);

using K = ControlKind;

// BuildControls fetches controls by these names, so a name changed here has to change there too.
const ControlRow kControls[] = {
    { "lblTileConverter", K::Caption, { 8, 4, 0, 0 }, "Tile Converter" },
    { "lblSize", K::Label, { 8, 25, 0, 0 }, "Tile size in pixel" },
    { "cboSize", K::ComboBox, { 120, 22, 56, 20 }, "", "Choose size of tiles" },
    { "lblShape", K::Label, { 8, 49, 0, 0 }, "Tile shape" },
    { "cboShape", K::ComboBox, { 120, 46, 80, 20 }, "", "Choose shape of tiles" },
    // The bars of objects across and down, each with its caption and its value.
    { "lblRowsCaption", K::Label, { 8, 73, 0, 0 }, "Rows" },
    { "hsbRows", K::ScrollBar, { 56, 72, 196, 17 }, "", "", 1, 16, 1 },
    { .Name = "lblRows",
        .Kind = K::Label,
        .Place = { 258, 72, 34, 17 },
        .Caption = "1",
        .Align = Qt::AlignCenter },
    { "lblLinesCaption", K::Label, { 8, 95, 0, 0 }, "Lines" },
    { "hsbLines", K::ScrollBar, { 56, 94, 196, 17 }, "", "", 1, 16, 1 },
    { .Name = "lblLines",
        .Kind = K::Label,
        .Place = { 258, 94, 34, 17 },
        .Caption = "1",
        .Align = Qt::AlignCenter },
    { "cboTilemode", K::ComboBox, { 8, 120, 112, 20 }, "", "Choose tile mode" },
    { "fbnCCodeSprite", K::FlatButton, { 264, 116, 28, 28 }, "", "Convert editor tiles to C code" },
    { "lblInfo", K::BoxLabel, { 8, 148, 284, 20 }, "Label1" },

    { "lblNames", K::Caption, { 8, 176, 0, 0 }, "Names" },
    { "lblSprite", K::Label, { 8, 197, 0, 0 }, "Name of sprite variable:" },
    { "txtSprite", K::TextBox, { 150, 194, 142, 20 } },
    { "lblPalette", K::Label, { 8, 221, 0, 0 }, "Name of palette variable:" },
    { "txtPalette", K::TextBox, { 150, 218, 142, 20 } },

    { "lblPaletteConverter", K::Caption, { 8, 246, 0, 0 }, "Color Palette Converter" },
    { "cboPaletteType", K::ComboBox, { 8, 268, 100, 20 } },
    { "cboColorCount", K::ComboBox, { 114, 268, 56, 20 } },
    { "fbnCCodePalette", K::FlatButton, { 228, 264, 28, 28 }, "", "Display palette to C code" },
    { "fbnClose", K::FlatButton, { 264, 264, 28, 28 }, "", "Close Converter Tool" },
};

// Adds the items in the order of the array, so the current index of the list is also the index
// into the array; that index is what m_state keeps.
template <size_t N>
QComboBox* FilledList(
    const Controls& controls, const char* name, const std::array<const char*, N>& items)
{
    auto* list = controls.Get<QComboBox>(name);
    for (const char* item : items)
        list->addItem(item);
    return list;
}

} // namespace

COutPut::COutPut(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_state(LoadCOutPut())
{
    setObjectName("COutPut");
    setWindowTitle("Tile and Palette C/C++ Converter");
    BuildControls();
    setFixedSize(kClientSize);
    ShowSize();
}

void COutPut::BuildControls()
{
    const Controls controls(this, kControls);
    m_cboSize = FilledList(controls, "cboSize", kObjSizeItems);
    m_cboShape = FilledList(controls, "cboShape", kObjShapeItems);
    // Connected only after both lists are filled: the first item added to an empty list becomes
    // current and signals it, and SizeChanged would then read bars that are still null.
    for (QComboBox* list : { m_cboSize, m_cboShape })
        connect(list, &QComboBox::currentIndexChanged, this, [this] { SizeChanged(); });
    m_hsbRows = controls.Get<QScrollBar>("hsbRows");
    m_lblRows = controls.Get<QLabel>("lblRows");
    m_hsbLines = controls.Get<QScrollBar>("hsbLines");
    m_lblLines = controls.Get<QLabel>("lblLines");
    for (QScrollBar* bar : { m_hsbRows, m_hsbLines }) {
        // A click beside the thumb moves by one, as the arrows do.
        bar->setPageStep(1);
        // Change and Scroll run the same: the value follows the thumb while
        // it is dragged.
        bar->setTracking(true);
        connect(bar, &QScrollBar::valueChanged, this, [this] { SizeChanged(); });
    }
    m_cboTilemode = FilledList(controls, "cboTilemode", kTileModeItems);
    connect(controls.Get<FlatButton>("fbnCCodeSprite"), &QToolButton::clicked, this,
        [this] { ConvertTiles(); });
    m_lblInfo = controls.Get<QLabel>("lblInfo");

    m_txtSprite = controls.Get<QLineEdit>("txtSprite");
    // The names come from m_state, which the constructor loads before it builds the controls.
    m_txtSprite->setText(QString::fromStdString(m_state.SpriteName));
    m_txtPalette = controls.Get<QLineEdit>("txtPalette");
    m_txtPalette->setText(QString::fromStdString(m_state.PaletteName));

    m_cboPaletteType = FilledList(controls, "cboPaletteType", kPaletteTypeItems);
    m_cboColorCount = FilledList(controls, "cboColorCount", kColorCountItems);
    connect(controls.Get<FlatButton>("fbnCCodePalette"), &QToolButton::clicked, this,
        [this] { ConvertPalette(); });
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this,
        [this] { CloseConverter(); });
}

void COutPut::ShowConverter()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame) {
        show();
        raise();
        return;
    }
    // Placed before it is shown, so that the frame does not jump on the screen.
    PlaceInView(frame);
    frame->show();
    frame->raise();
}

void COutPut::PlaceInView(QWidget* frame)
{
    // The part of the main window's client area that shows, and of that the
    // part on the screen's available area.
    QWidget* view = frame->parentWidget();
    QRect visible = view->rect();
    if (const QScreen* screen = view->screen()) {
        const QRect free = screen->availableGeometry();
        // Brings the screen's area into the view's coordinates, the ones the frame is placed in.
        // With a view 1200 pixels wide starting at x = 1000 of a screen 1920 wide, the screen
        // spans -1000 to 919 here and 920 pixels of the view remain.
        visible &= QRect(view->mapFromGlobal(free.topLeft()), free.size());
    }
    const auto pixels = [](const QRect& r) {
        return PixelRect { r.x(), r.y(), r.width(), r.height() };
    };
    // Nothing is stored for the converter: it opens first in the middle of
    // the client area, and afterwards where the user left it, brought back
    // into view when the main window has changed meanwhile.
    const PixelRect place = m_placed
        ? KeepWithin(pixels(frame->geometry()), pixels(visible))
        : CentreWithin(pixels(frame->geometry()), pixels(view->rect()), pixels(visible));
    frame->move(place.Left, place.Top);
    m_placed = true;
}

// Hides the frame with the widget in it; hiding the widget alone would leave an empty frame
// standing.
void COutPut::CloseConverter()
{
    (qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this)->hide();
}

// Reads all four controls whichever of them changed, lets FormatObjSize work on the state, and
// writes the outcome back through ShowSize.
void COutPut::SizeChanged()
{
    m_state.SizeIndex = m_cboSize->currentIndex();
    m_state.ShapeIndex = m_cboShape->currentIndex();
    m_state.Rows = m_hsbRows->value();
    m_state.Lines = m_hsbLines->value();
    FormatObjSize(m_state);
    ShowSize();
}

void COutPut::ShowSize()
{
    const std::pair<QScrollBar*, std::pair<int, int>> bars[] = {
        { m_hsbRows, { m_state.RowsMax, m_state.Rows } },
        { m_hsbLines, { m_state.LinesMax, m_state.Lines } },
    };
    for (const auto& [bar, range] : bars) {
        // Setting a range can pull the value along: a bar at 16 given the maximum 4 moves to 4 and
        // would signal it. SizeChanged would then run again in the middle of this loop and read
        // the other bar before it has its new value.
        const QSignalBlocker blocker(bar);
        bar->setRange(1, range.first);
        bar->setValue(range.second);
    }
    m_lblRows->setText(QString::fromStdString(m_state.RowsText));
    m_lblLines->setText(QString::fromStdString(m_state.LinesText));
    m_lblInfo->setText(QString::fromStdString(m_state.InfoText));
}

// No signal of these controls updates m_state, so it may be behind them until this runs; both
// conversions call it first.
void COutPut::TakeSettings()
{
    m_state.TileModeIndex = m_cboTilemode->currentIndex();
    m_state.SpriteName = m_txtSprite->text().toStdString();
    m_state.PaletteName = m_txtPalette->text().toStdString();
    m_state.PaletteTypeIndex = m_cboPaletteType->currentIndex();
    m_state.ColorCountIndex = m_cboColorCount->currentIndex();
}

void COutPut::ConvertTiles()
{
    TakeSettings();
    ConvertTilesToC(m_shell.Ws, m_shell.Ask, m_state, [this](const std::string& text) {
        // Shown at once: the conversion holds the event loop until it ends.
        m_lblInfo->setText(QString::fromStdString(text));
        m_lblInfo->repaint();
    });
    // Whatever progress text came last, the label ends on the text of the state.
    m_lblInfo->setText(QString::fromStdString(m_state.InfoText));
}

void COutPut::ConvertPalette()
{
    TakeSettings();
    ConvertPaletteToC(m_shell.Ws, m_shell.Ask, m_state);
}

} // namespace mosak
