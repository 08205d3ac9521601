#include "app/browser/BrowserControl.h"

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/Twips.h"
#include "app/shell/MainForm.h"
#include "lib/browser/BrowserControlLogic.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

// Control positions are given in twips; this window is laid out in pixels.
QRect TwipRect(int left, int top, int width, int height)
{
    return { TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
        TwipsToPixelsY(height) };
}

QLabel* MakeLabel(
    QWidget* parent, const char* name, const QString& text, int left, int top, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize();
    label->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    return label;
}

// Captions of groups are centred on the position given.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    QLabel* label = MakeLabel(parent, name, text, left, top, true);
    return label;
}

QScrollBar* MakeBar(QWidget* parent, const char* name, int top, int minimum, int maximum, int value)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(TwipRect(120, top, 1935, 255));
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setTracking(false);
    return bar;
}

void YellowOnPurple(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Base, QColor(128, 0, 128));
    colours.setColor(QPalette::Text, QColor(255, 255, 0));
    colours.setColor(QPalette::Button, QColor(128, 0, 128));
    colours.setColor(QPalette::ButtonText, QColor(255, 255, 0));
    widget->setPalette(colours);
}

class MouseDownFilter : public QObject {
public:
    MouseDownFilter(QObject* parent, std::function<void(Qt::MouseButton)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_handler(static_cast<QMouseEvent*>(event)->button());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton)> m_handler;
};

} // namespace

BrowserControl::BrowserControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("BrowserControl");
    setWindowTitle("Browser Control");
    // The drawing area holds every control; the frame comes on top of it.
    setFixedSize(TwipsToPixelsX(2550) - 8, TwipsToPixelsY(6495));
    // An opaque panel: the address box, repainted on every scroll step, then
    // repaints the panel's background alone, not the window frame around it.
    setAutoFillBackground(true);
    BuildControls();
}

void BrowserControl::BuildControls()
{
    MakeCaption(this, "lblFile", "File", 1155, 0);
    m_fbnOpenFile
        = new FlatButton("fbnOpenFile", "Left: Open Dialog | Right: open last opened Rom", this);
    m_fbnOpenFile->Place(8, 16, 34, 34);
    m_fbnOpenFile->installEventFilter(
        new MouseDownFilter(m_fbnOpenFile, [this](Qt::MouseButton b) { OpenFileMouseDown(b); }));
    auto* recent = new FlatButton("fbnOpenRecent", "Recent files list", this);
    recent->Place(40, 16, 10, 34);
    connect(recent, &QToolButton::clicked, this,
        [this, recent] { m_shell.Main->RecentMenu()->popup(recent->mapToGlobal(QPoint(0, 21))); });
    auto* close = new FlatButton("fbnCloseFile", "Close Rom", this);
    close->Place(48, 16, 34, 34);
    connect(close, &QToolButton::clicked, this, [this] { m_shell.Main->CloseRom(); });
    auto* info = new FlatButton("fbnFileInfo", "Show File info", this);
    info->Place(88, 16, 34, 34);
    connect(info, &QToolButton::clicked, this, [this] { m_shell.Main->ShowFileInfo(); });
    auto* favorite = new FlatButton("fbnFavorite", "Show Favorites", this);
    favorite->Place(128, 16, 34, 34);
    connect(favorite, &QToolButton::clicked, this, [this] { m_shell.Main->ShowFavorites(); });

    MakeCaption(this, "lblVisuals", "Visuals", 968, 960);
    auto* zoomIn = new FlatButton("fbnBrowserZoomIn", "Zoom in", this);
    zoomIn->Place(8, 80, 34, 34);
    connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    auto* zoomOut = new FlatButton("fbnBrowserZoomOut", "Zoom out", this);
    zoomOut->Place(48, 80, 34, 34);
    connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    m_fbnGrid = new FlatButton("fbnGrid", "Toggle grid", this, true);
    m_fbnGrid->Place(88, 80, 33, 33);
    m_fbnGrid->setChecked(true);
    connect(m_fbnGrid, &QToolButton::clicked, this, [this] { GridClicked(); });
    auto* colourSet = new FlatButton("fbnColorSet", "Open the Color Set Tool", this);
    colourSet->Place(128, 80, 34, 34);
    connect(colourSet, &QToolButton::clicked, this, [this] { m_shell.Main->ShowColorSet(); });

    MakeCaption(this, "lblAddress", "Address", 908, 1920);
    m_txtAddress = new QLineEdit("0", this);
    m_txtAddress->setObjectName("txtAddress");
    m_txtAddress->setGeometry(TwipRect(120, 2160, 1935, 315));
    YellowOnPurple(m_txtAddress);
    auto* go = new FlatButton("fbnGoToAddress", "Go to Address", this);
    go->Place(TwipsToPixelsX(2160), TwipsToPixelsY(2160), 18, 15);
    connect(go, &QToolButton::clicked, this, [this] { GoToAddress(); });
    m_hsbDiv = MakeBar(this, "hsbDiv", 2640, 0, 16, 0);
    m_hsbDiv->setPageStep(2);
    m_lblDiv = MakeLabel(this, "lblDiv", "8", 2040, 2640);
    m_lblDiv->setToolTip("Shift amount");
    m_lblDiv->setMinimumWidth(24);
    connect(m_hsbDiv, &QScrollBar::sliderMoved, this,
        [this](int value) { m_lblDiv->setText(QString::number(value)); });
    connect(m_hsbDiv, &QScrollBar::valueChanged, this, [this](int value) { ShiftChanged(value); });

    MakeCaption(this, "lblModes", "Modes", 975, 3120);
    m_cboMode = new QComboBox(this);
    m_cboMode->setObjectName("cboMode");
    m_cboMode->setGeometry(TwipRect(120, 3360, 2295, 330));
    m_cboMode->setToolTip("Select mode to use when reading and writing tiles");
    YellowOnPurple(m_cboMode);
    connect(m_cboMode, &QComboBox::activated, this, [this](int index) { SelectModeAt(index); });

    MakeCaption(this, "lblSize", "Browser Size", 735, 3960);
    m_hsbRows = MakeBar(this, "hsbRows", 4200, 2, 32, 8);
    m_lblRows = MakeLabel(this, "lblRows", "8", 2160, 4200);
    m_lblRows->setToolTip("Browser width");
    m_lblRows->setMinimumWidth(24);
    connect(m_hsbRows, &QScrollBar::sliderMoved, this,
        [this](int value) { m_lblRows->setText(QString::number(value)); });
    connect(m_hsbRows, &QScrollBar::valueChanged, this, [this](int value) { RowsChanged(value); });
    m_hsbLines = MakeBar(this, "hsbLines", 4560, 6, 32, 16);
    m_lblLines = MakeLabel(this, "lblLines", "16", 2160, 4560);
    m_lblLines->setToolTip("Browser height");
    m_lblLines->setMinimumWidth(24);
    connect(m_hsbLines, &QScrollBar::sliderMoved, this,
        [this](int value) { m_lblLines->setText(QString::number(value)); });
    connect(
        m_hsbLines, &QScrollBar::valueChanged, this, [this](int value) { LinesChanged(value); });

    MakeCaption(this, "lblBtimap", "Bitmap Mode", 735, 5040);
    m_cboBitmapMode = new QComboBox(this);
    m_cboBitmapMode->setObjectName("cboBitmapMode");
    m_cboBitmapMode->setGeometry(TwipRect(120, 5280, 2295, 330));
    for (const char* name : BitmapDepthNames)
        m_cboBitmapMode->addItem(name);
    YellowOnPurple(m_cboBitmapMode);
    connect(m_cboBitmapMode, &QComboBox::activated, this, [this] { BitmapGeometryChanged(); });
    m_hsbBitmapWidth = MakeBar(this, "hsbBitmapWidth", 5760, 1, 32, 8);
    m_lblBitmapWidth = MakeLabel(this, "lblBitmapWidth", "8", 2160, 5760);
    m_lblBitmapWidth->setToolTip("Bitmap width");
    m_lblBitmapWidth->setMinimumWidth(24);
    m_hsbBitmapHeight = MakeBar(this, "hsbBitmapHeight", 6120, 1, 32, 8);
    m_lblBitmapHeight = MakeLabel(this, "lblBitmapHeight", "8", 2160, 6120);
    m_lblBitmapHeight->setToolTip("Bitmap height");
    m_lblBitmapHeight->setMinimumWidth(24);
    connect(m_hsbBitmapWidth, &QScrollBar::sliderMoved, this,
        [this] { m_lblBitmapWidth->setText(QString::number(m_shell.Ws.BitmapWidth)); });
    connect(m_hsbBitmapHeight, &QScrollBar::sliderMoved, this,
        [this] { m_lblBitmapHeight->setText(QString::number(m_shell.Ws.BitmapHeight)); });
    connect(m_hsbBitmapWidth, &QScrollBar::valueChanged, this, [this] { BitmapGeometryChanged(); });
    connect(
        m_hsbBitmapHeight, &QScrollBar::valueChanged, this, [this] { BitmapGeometryChanged(); });

    const int separatorTops[] = { 840, 1800, 3000, 3840, 4920 };
    for (int i = 0; i < 5; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QString("fbnSeparator%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(TwipRect(120, separatorTops[i], 2310, 45));
    }
}

void BrowserControl::Load()
{
    m_cboMode->clear();
    for (uint8_t index : ModeListOrder)
        m_cboMode->addItem(QString::fromStdString(m_shell.Ws.ModeTable[index].Name));
    m_cboBitmapMode->setCurrentIndex(0);
    m_cboMode->setCurrentIndex(0);
    SelectModeAt(0);
}

void BrowserControl::SelectModeAt(int listPosition)
{
    Workspace& ws = m_shell.Ws;
    {
        const QSignalBlocker blocker(m_cboMode);
        m_cboMode->setCurrentIndex(listPosition);
    }
    const ModeSelection selection = SelectMode(ws, listPosition, m_hsbBitmapWidth->value(),
        m_hsbBitmapHeight->value(), m_cboBitmapMode->currentIndex());
    {
        const QSignalBlocker shift(m_hsbDiv);
        const QSignalBlocker rows(m_hsbRows);
        const QSignalBlocker lines(m_hsbLines);
        m_hsbDiv->setValue(0);
        m_hsbRows->setMaximum(selection.Limits.RowsMax);
        m_hsbLines->setMaximum(selection.Limits.LinesMax);
        m_hsbDiv->setMaximum(ShiftMaximum(ws));
    }
    m_lblDiv->setText(QString::number(m_hsbDiv->value()));
    SyncSizeBars();
    m_shell.Main->ModeChanged(selection);
    m_shell.BrowserView->ScrollBrowser();
    m_shell.BrowserView->LayoutBrowser();
    m_shell.BrowserView->UpdateScrollRange();
    m_shell.BrowserView->update();
}

void BrowserControl::ZoomIn()
{
    mosak::ZoomIn(m_shell.Ws);
    m_shell.BrowserView->ReloadBrowser();
}

void BrowserControl::ZoomOut()
{
    mosak::ZoomOut(m_shell.Ws);
    m_shell.BrowserView->LayoutBrowser();
    m_shell.BrowserView->ReloadBrowser();
}

void BrowserControl::FlipGrid()
{
    m_fbnGrid->setChecked(!m_fbnGrid->isChecked());
    GridClicked();
}

void BrowserControl::SetGridToggle(bool down)
{
    m_fbnGrid->setChecked(down);
    m_shell.Ws.GridOn = ToVbBool(down);
}

void BrowserControl::GridClicked()
{
    m_shell.Ws.GridOn = ToVbBool(m_fbnGrid->isChecked());
    m_shell.BrowserView->RedrawBrowser();
    m_shell.BrowserView->DrawGridAndSelection();
}

void BrowserControl::GoToAddress()
{
    Workspace& ws = m_shell.Ws;
    const int32_t scroll = GoToAddressScrollValue(ws, m_txtAddress->text().toStdString());
    m_shell.BrowserView->AddressBar()->setValue(scroll);
    ws.BrowserSelection = { 0, 0 };
    m_shell.BrowserView->ScrollBrowser();
    ShowAddressText(std::to_string(ws.BrowserAddress));
    m_shell.BrowserView->ReloadBrowser();
}

// Marked for the next paint: a scroll step sets the text twice and the box is
// painted once, with the rest of the step.
void BrowserControl::ShowAddressText(const std::string& text)
{
    m_txtAddress->setText(QString::fromStdString(text));
    m_txtAddress->update();
}

std::string BrowserControl::AddressText() const
{
    return m_txtAddress->text().toStdString();
}

void BrowserControl::ShiftChanged(int value)
{
    m_lblDiv->setText(QString::fromStdString(SetShift(m_shell.Ws, value)));
    m_lblDiv->repaint();
    m_shell.BrowserView->ScrollBrowser();
}

void BrowserControl::RowsChanged(int value)
{
    m_lblRows->setText(QString::number(value));
    m_shell.BrowserView->AddressBar()->setMaximum(SetBrowserWidth(m_shell.Ws, value));
    m_shell.BrowserView->ReloadBrowser();
}

void BrowserControl::LinesChanged(int value)
{
    m_lblLines->setText(QString::number(value));
    m_shell.BrowserView->AddressBar()->setMaximum(SetBrowserHeight(m_shell.Ws, value));
    m_shell.BrowserView->ReloadBrowser();
}

void BrowserControl::BitmapGeometryChanged()
{
    Workspace& ws = m_shell.Ws;
    const BitmapSettingsChange change = ApplyBitmapSettings(
        ws, m_hsbBitmapWidth->value(), m_hsbBitmapHeight->value(), m_cboBitmapMode->currentIndex());
    if (!change.Applied) {
        m_lblBitmapWidth->setText(QString::number(m_hsbBitmapWidth->value()));
        m_lblBitmapHeight->setText(QString::number(m_hsbBitmapHeight->value()));
        return;
    }
    {
        const QSignalBlocker rows(m_hsbRows);
        const QSignalBlocker lines(m_hsbLines);
        const QSignalBlocker shift(m_hsbDiv);
        m_hsbRows->setMaximum(change.Limits.RowsMax);
        m_hsbLines->setMaximum(change.Limits.LinesMax);
        m_hsbDiv->setMaximum(change.ShiftMax);
        m_hsbDiv->setValue(ws.ShiftAmount);
    }
    m_lblBitmapWidth->setText(QString::number(ws.BitmapWidth));
    m_lblBitmapHeight->setText(QString::number(ws.BitmapHeight));
    m_lblDiv->setText(QString::number(m_hsbDiv->value()));
    SyncSizeBars();
    m_shell.BrowserView->AddressBar()->setMaximum(change.ScrollMax);
    // The depth may have changed: the palette panel's shift count follows it.
    ModeSelection depth;
    depth.PalShiftCaption = ShiftCountCaption(ws.CurrentMode().BitsPerPixel);
    m_shell.Main->ModeChanged(depth);
    m_shell.BrowserView->ScrollBrowser();
    m_shell.BrowserView->LayoutBrowser();
}

void BrowserControl::SyncSizeBars()
{
    Workspace& ws = m_shell.Ws;
    KeepBrowserSizeInRange(ws);
    const QSignalBlocker rows(m_hsbRows);
    const QSignalBlocker lines(m_hsbLines);
    m_hsbRows->setValue(ws.MainRows);
    m_hsbLines->setValue(ws.MainLines);
    m_lblRows->setText(QString::number(ws.MainRows));
    m_lblLines->setText(QString::number(ws.MainLines));
}

int BrowserControl::RowsBarValue() const
{
    return m_hsbRows->value();
}

int BrowserControl::LinesBarValue() const
{
    return m_hsbLines->value();
}

void BrowserControl::OpenFileMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        m_shell.Main->OpenRom(0);
    else if (button == Qt::RightButton)
        m_shell.Main->OpenRom(1);
}

} // namespace mosak
