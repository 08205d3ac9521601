/*
 * Builds the control panel from tables of rows and carries each control's change into the
 * workspace, then into the browser and the other windows. Handlers follow one pattern: a library
 * function changes the workspace and returns limits, texts or redraws, and the handler puts these
 * into the bars and labels and passes the redraws to ApplyRedraws. Since the bars' own signals
 * lead back to these handlers, code that sets a bar from the workspace blocks its signals first
 * and then writes the label by hand. BuildControls runs in the constructor; Load comes later, as
 * choosing a mode reaches the main form and the browser.
 */
#include "app/browser/BrowserControl.h"

#include "app/browser/Browser.h"
#include "app/browser/StreamView.h"
#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/core/Twips.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserControlLogic.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/browser/CompressedView.h"
#include "lib/browser/ModeList.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

using K = ControlKind;

// The window is drawn in twips.
const ControlRow kControls[] = {
    { "lblFile", K::Caption, TwipRect(1155, 0), "File" },
    { "fbnOpenFile", K::FlatButton, TwipRect(120, 240, 510, 510), "",
        "Left: Open Dialog | Right: open last opened Rom" },
    { "fbnOpenRecent", K::FlatButton, TwipRect(600, 240, 150, 510), "", "Recent files list" },
    { "fbnCloseFile", K::FlatButton, TwipRect(720, 240, 510, 510), "", "Close Rom" },
    { "fbnFileInfo", K::FlatButton, TwipRect(1320, 240, 510, 510), "", "Show File info" },
    { "fbnFavorite", K::FlatButton, TwipRect(1920, 240, 510, 510), "", "Show Favorites" },

    { "lblVisuals", K::Caption, TwipRect(968, 960), "Visuals" },
    { "fbnBrowserZoomIn", K::FlatButton, TwipRect(120, 1200, 510, 510), "", "Zoom in" },
    { "fbnBrowserZoomOut", K::FlatButton, TwipRect(720, 1200, 510, 510), "", "Zoom out" },
    { .Name = "fbnGrid",
        .Kind = K::Toggle,
        .Place = TwipRect(1320, 1200, 495, 495),
        .Tip = "Toggle grid",
        .Value = 1 },
    { "fbnColorSet", K::FlatButton, TwipRect(1920, 1200, 510, 510), "", "Open the Color Set Tool" },

    { "lblAddress", K::Caption, TwipRect(908, 1920), "Address" },
    { "txtAddress", K::TextBox, TwipRect(120, 2160, 1935, 315), "0" },
    { "fbnGoToAddress", K::FlatButton, TwipRect(2160, 2160, 270, 225), "", "Go to Address" },
    { "hsbDiv", K::ScrollBar, TwipRect(120, 2640, 1935, 255), "", "", 0, 16, 0 },
    // The number labels keep room for two digits.
    { "lblDiv", K::Label, TwipRect(2040, 2640, 360), "8", "Shift amount" },
    { "fbnSeparator1", K::Separator, TwipRect(120, 840, 2310, 45) },
    { "fbnSeparator2", K::Separator, TwipRect(120, 1800, 2310, 45) },
};

// Below the address: a compressed stream of the file to show instead of its
// bytes, and the way back to them. The rows after it move down by its height.
const ControlRow kStreamControls[] = {
    { "lblCompressed", K::Caption, TwipRect(660, 2985), "Compressed at" },
    { "txtCompressed", K::TextBox, TwipRect(120, 3225, 1935, 315), "",
        "Offset of compressed data to show instead of the file's bytes (0x for hexadecimal); "
        "press Enter" },
    { "fbnFileBytes", K::FlatButton, TwipRect(2160, 3225, 270, 225), "",
        "Show the file's own bytes" },
};
// Serves as both the shift of the lower rows and the extra window height, so the two agree. The
// "Compressed at" box ends at 3225 + 315 = 3540 twips, and the separator written at 3000 lands
// below it at 3600.
constexpr int kStreamRowsHeight = DesignPixels(600);

// Places are written as if the stream rows were not there; BuildControls adds their height. The
// maxima of hsbRows and hsbLines hold just until a mode is selected, which sets its own limits.
const ControlRow kLowerControls[] = {
    { "lblModes", K::Caption, TwipRect(975, 3120), "Modes" },
    { "cboMode", K::ComboBox, TwipRect(120, 3360, 2295, 330), "",
        "Select mode to use when reading and writing tiles" },

    { "lblSize", K::Caption, TwipRect(735, 3960), "Browser Size" },
    { "hsbRows", K::ScrollBar, TwipRect(120, 4200, 1935, 255), "", "", 2, 32, 8 },
    { "lblRows", K::Label, TwipRect(2160, 4200, 360), "8", "Browser width" },
    { "hsbLines", K::ScrollBar, TwipRect(120, 4560, 1935, 255), "", "", 6, 32, 16 },
    { "lblLines", K::Label, TwipRect(2160, 4560, 360), "16", "Browser height" },

    { "lblBtimap", K::Caption, TwipRect(735, 5040), "Bitmap Mode" },
    { "cboBitmapMode", K::ComboBox, TwipRect(120, 5280, 2295, 330) },
    { "hsbBitmapWidth", K::ScrollBar, TwipRect(120, 5760, 1935, 255), "", "", 1, 32, 8 },
    { "lblBitmapWidth", K::Label, TwipRect(2160, 5760, 360), "8", "Bitmap width" },
    { "hsbBitmapHeight", K::ScrollBar, TwipRect(120, 6120, 1935, 255), "", "", 1, 32, 8 },
    { "lblBitmapHeight", K::Label, TwipRect(2160, 6120, 360), "8", "Bitmap height" },

    { "fbnSeparator3", K::Separator, TwipRect(120, 3000, 2310, 45) },
    { "fbnSeparator4", K::Separator, TwipRect(120, 3840, 2310, 45) },
    { "fbnSeparator5", K::Separator, TwipRect(120, 4920, 2310, 45) },
};

// Reports a press of whichever mouse button on the watched widget. A tool button's clicked signal
// comes for the left button alone, but the open button also has an action on the right one. The
// filter belongs to the parent it is given and is deleted with it.
class MouseDownFilter : public QObject {
public:
    MouseDownFilter(QObject* parent, std::function<void(Qt::MouseButton)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    // Returning true keeps the press from the button, so it sends no clicked signal for it. Other
    // events, the release among them, go on as usual.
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

// Leaves the mode list empty and no mode chosen; Load does both. The shell's workspace must exist
// already, as building the controls reads which stream is shown.
BrowserControl::BrowserControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("BrowserControl");
    setWindowTitle("Browser Control");
    // The drawing area holds every control; the frame comes on top of it.
    setFixedSize(TwipsToPixelsX(2550) - 8, TwipsToPixelsY(6495) + kStreamRowsHeight);
    // An opaque panel: the address box, repainted on every scroll step, then
    // repaints the panel's background alone, not the window frame around it.
    setAutoFillBackground(true);
    BuildControls();
}

// Finds the controls by the names in the tables, so a name changed there has to change here as
// well. The Controls object is local; what is needed later is kept in the member pointers.
void BrowserControl::BuildControls()
{
    Controls controls(this, kControls);
    controls.Add(kStreamControls);
    controls.Add(kLowerControls, QPoint(0, kStreamRowsHeight));
    m_fbnOpenFile = controls.Get<FlatButton>("fbnOpenFile");
    m_fbnOpenFile->installEventFilter(
        new MouseDownFilter(m_fbnOpenFile, [this](Qt::MouseButton b) { OpenFileMouseDown(b); }));
    auto* recent = controls.Get<FlatButton>("fbnOpenRecent");
    connect(recent, &QToolButton::clicked, this, [this, recent] {
        // The menu opens 21 pixels below the button's top edge, in screen coordinates as popup
        // expects.
        m_shell.MainForm->RecentMenu()->popup(recent->mapToGlobal(QPoint(0, 21)));
    });
    // Refers to the local controls and so is for use inside this method; the handlers it connects
    // capture this alone and can run later.
    const auto onClick = [&controls, this](const char* name, auto handler) {
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, handler);
    };
    onClick("fbnCloseFile", [this] { m_shell.MainForm->CloseRom(); });
    onClick("fbnFileInfo", [this] { m_shell.MainForm->ShowFileInfo(); });
    onClick("fbnFavorite", [this] { m_shell.MainForm->ShowFavorites(); });
    onClick("fbnBrowserZoomIn", [this] { ZoomIn(); });
    onClick("fbnBrowserZoomOut", [this] { ZoomOut(); });
    onClick("fbnGrid", [this] { GridClicked(); });
    onClick("fbnGoToAddress", [this] { GoToAddress(); });
    m_fbnGrid = controls.Get<FlatButton>("fbnGrid");
    onClick("fbnColorSet", [this] { m_shell.MainForm->ShowColorSet(); });

    m_txtAddress = controls.Get<QLineEdit>("txtAddress");
    // Return goes to the typed address, as the arrow button beside it does.
    connect(m_txtAddress, &QLineEdit::returnPressed, this, [this] { GoToAddress(); });
    m_txtCompressed = controls.Get<QLineEdit>("txtCompressed");
    connect(m_txtCompressed, &QLineEdit::returnPressed, this, [this] { CompressedAtEntered(); });
    m_fbnFileBytes = controls.Get<FlatButton>("fbnFileBytes");
    onClick("fbnFileBytes", [this] { ShowFileBytesAgain(m_shell); });
    // Must follow the two lookups above, since it writes to both the box and the button.
    ShowStreamShown();
    m_hsbDiv = controls.Get<QScrollBar>("hsbDiv");
    m_hsbDiv->setPageStep(2);
    m_lblDiv = controls.Get<QLabel>("lblDiv");
    m_cboMode = controls.Get<QComboBox>("cboMode");
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // SelectModeAt does not call itself. It also comes when the current entry is picked again,
    // which applies that mode anew.
    connect(m_cboMode, &QComboBox::activated, this, [this](int index) { SelectModeAt(index); });
    m_hsbRows = controls.Get<QScrollBar>("hsbRows");
    m_lblRows = controls.Get<QLabel>("lblRows");
    m_hsbLines = controls.Get<QScrollBar>("hsbLines");
    m_lblLines = controls.Get<QLabel>("lblLines");
    // While dragged these bars show their value; the change comes on release.
    const std::tuple<QScrollBar*, QLabel*, void (BrowserControl::*)(int)> bars[] = {
        { m_hsbDiv, m_lblDiv, &BrowserControl::ShiftChanged },
        { m_hsbRows, m_lblRows, &BrowserControl::RowsChanged },
        { m_hsbLines, m_lblLines, &BrowserControl::LinesChanged },
    };
    for (const auto& [bar, label, changed] : bars) {
        connect(bar, &QScrollBar::sliderMoved, label,
            [label](int value) { label->setText(QString::number(value)); });
        connect(bar, &QScrollBar::valueChanged, this, changed);
    }

    m_cboBitmapMode = controls.Get<QComboBox>("cboBitmapMode");
    // The library functions are given the index of the chosen entry, not its text, so the order of
    // the names matters.
    for (const char* name : BitmapDepthNames)
        m_cboBitmapMode->addItem(name);
    connect(m_cboBitmapMode, &QComboBox::activated, this, [this] { BitmapGeometryChanged(); });
    m_hsbBitmapWidth = controls.Get<QScrollBar>("hsbBitmapWidth");
    m_lblBitmapWidth = controls.Get<QLabel>("lblBitmapWidth");
    m_hsbBitmapHeight = controls.Get<QScrollBar>("hsbBitmapHeight");
    m_lblBitmapHeight = controls.Get<QLabel>("lblBitmapHeight");
    connect(m_hsbBitmapWidth, &QScrollBar::sliderMoved, this,
        [this] { m_lblBitmapWidth->setText(QString::number(m_shell.Ws.BitmapWidth)); });
    connect(m_hsbBitmapHeight, &QScrollBar::sliderMoved, this,
        [this] { m_lblBitmapHeight->setText(QString::number(m_shell.Ws.BitmapHeight)); });
    // Width, height and depth share one handler, which reads all three controls whichever of them
    // changed.
    connect(m_hsbBitmapWidth, &QScrollBar::valueChanged, this, [this] { BitmapGeometryChanged(); });
    connect(
        m_hsbBitmapHeight, &QScrollBar::valueChanged, this, [this] { BitmapGeometryChanged(); });

    for (const char* box : { "txtAddress", "txtCompressed", "cboMode", "cboBitmapMode" })
        PaintYellowOnPurple(controls.Get(box));
}

// The formats are read before the list that names them is filled. The bitmap depth is set before
// the mode because SelectModeAt passes it on. Setting the two indexes starts no handler; the last
// call does the real selection.
void BrowserControl::Load()
{
    LoadFormats();
    FillModeList();
    m_cboBitmapMode->setCurrentIndex(0);
    m_cboMode->setCurrentIndex(0);
    SelectModeAt(0);
}

// Clearing the list loses the current entry, so both callers set it again afterwards. The blocker
// keeps the steps in between from being reported.
void BrowserControl::FillModeList()
{
    const QSignalBlocker blocker(m_cboMode);
    m_cboMode->clear();
    for (const std::string& name : ModeListNames(m_shell.Ws, m_formats))
        m_cboMode->addItem(QString::fromStdString(name));
}

// The status line is written only when a definition was refused; otherwise its text stays.
void BrowserControl::LoadFormats()
{
    const TileFormatCatalog catalog
        = LoadAllTileFormats(QCoreApplication::applicationFilePath().toStdString());
    m_formats = ListedTileFormats(catalog);
    if (const std::string refused = RefusedTileFormatsText(catalog); !refused.empty())
        m_shell.MainForm->SetInfo(QString::fromStdString(refused));
}

// The position is looked up in the new list, as entries may have moved. An active format that is
// still listed is selected again in full, which brings in its new definition. Otherwise just the
// list's entry is set and the mode is not applied again; a position of -1 leaves the list without
// a current entry.
void BrowserControl::ReloadFormats()
{
    LoadFormats();
    FillModeList();
    const int position = CurrentModeListPosition(m_shell.Ws, m_formats);
    if (m_shell.Ws.ActiveFormat && position >= 0) {
        SelectModeAt(position);
        return;
    }
    const QSignalBlocker blocker(m_cboMode);
    m_cboMode->setCurrentIndex(position);
}

// Applies a mode in a fixed order: the workspace first, then the limits of the bars, the other
// windows, and last the scrolling, layout and redraws that depend on them. Load, ReloadFormats and
// the mode list all come through here.
void BrowserControl::SelectModeAt(int listPosition)
{
    Workspace& ws = m_shell.Ws;
    {
        const QSignalBlocker blocker(m_cboMode);
        m_cboMode->setCurrentIndex(listPosition);
    }
    const ModeSelection selection = SelectModeListEntry(ws, m_formats, listPosition,
        m_hsbBitmapWidth->value(), m_hsbBitmapHeight->value(), m_cboBitmapMode->currentIndex());
    {
        // Without the blockers each changed bar would call its handler and redraw with half of the
        // new settings. A lower maximum can also pull a bar's value down unreported, which is why
        // SyncSizeBars follows.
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
    m_shell.MainForm->ModeChanged(selection);
    // Called directly because the address bar's value has not changed here, so no signal would
    // bring the new mode's picture.
    m_shell.Browser->ScrollBrowser();
    m_shell.Browser->LayoutBrowser();
    ApplyRedraws(m_shell, selection.Redraw);
}

void BrowserControl::ZoomIn()
{
    mosak::ZoomIn(m_shell.Ws);
    ApplyRedraws(m_shell, kAfterBrowserZoom);
}

void BrowserControl::ZoomOut()
{
    mosak::ZoomOut(m_shell.Ws);
    m_shell.Browser->LayoutBrowser();
    ApplyRedraws(m_shell, kAfterBrowserZoom);
}

// setChecked does not send clicked, so the click's work is called by hand.
void BrowserControl::FlipGrid()
{
    m_fbnGrid->setChecked(!m_fbnGrid->isChecked());
    GridClicked();
}

// Sets the button and the workspace together but redraws nothing, unlike GridClicked.
void BrowserControl::SetGridToggle(bool down)
{
    m_fbnGrid->setChecked(down);
    m_shell.Ws.GridOn = ToVbBool(down);
}

// For a real click Qt has already turned the button over, so its state is the one wanted.
void BrowserControl::GridClicked()
{
    ApplyRedraws(m_shell, SetGrid(m_shell.Ws, m_fbnGrid->isChecked()));
}

void BrowserControl::GoToAddress()
{
    Workspace& ws = m_shell.Ws;
    // The typed text is read before the bar moves, since scrolling writes a new address into the
    // same box.
    const int32_t scroll = GoToAddressScrollValue(ws, m_txtAddress->text().toStdString());
    m_shell.Browser->AddressBar()->setValue(scroll);
    ws.BrowserSelection = { 0, 0 };
    // If the bar already stood at this value, setValue sent no signal. If it did scroll, that was
    // before the selection went back to the first cell. Either way this call is needed.
    m_shell.Browser->ScrollBrowser();
    ShowAddressText(std::to_string(ws.BrowserAddress));
    ApplyRedraws(m_shell, kAfterGoToAddress);
}

// Marked for the next paint: a scroll step sets the text twice and the box is
// painted once, with the rest of the step.
void BrowserControl::ShowAddressText(const std::string& text)
{
    m_txtAddress->setText(QString::fromStdString(text));
    m_txtAddress->update();
}

// Text that cannot be read brings a message and changes nothing. When ShowStreamAt refuses an
// offset, it shows its own message and the typed text stays in the box to be corrected.
void BrowserControl::CompressedAtEntered()
{
    const std::optional<int64_t> offset = ReadStreamOffset(m_txtCompressed->text().toStdString());
    if (!offset) {
        m_shell.Ask.Show(StreamOffsetUnreadMessage());
        return;
    }
    ShowStreamAt(m_shell, *offset);
}

void BrowserControl::ShowStreamShown()
{
    const int32_t at = m_shell.Ws.CompressedAt;
    // A negative value means that the file's own bytes are shown, while 0 is a real offset and
    // appears as 0x0. The upper case applies to the digits, not to the prefix: 6671 becomes
    // 0x1A0F.
    m_txtCompressed->setText(at < 0 ? QString() : "0x" + QString::number(at, 16).toUpper());
    m_fbnFileBytes->setEnabled(at >= 0);
}

// The text as it stands, which may be typed but not yet gone to.
std::string BrowserControl::AddressText() const
{
    return m_txtAddress->text().toStdString();
}

void BrowserControl::ShowShift(int value)
{
    // Keeps ShiftChanged, and with it a scroll, from running; the label and the workspace are
    // therefore set here.
    const QSignalBlocker blocker(m_hsbDiv);
    m_hsbDiv->setValue(value);
    m_lblDiv->setText(QString::fromStdString(SetShiftReturnLabel(m_shell.Ws, value)));
}

void BrowserControl::ShiftChanged(int value)
{
    m_lblDiv->setText(QString::fromStdString(SetShiftReturnLabel(m_shell.Ws, value)));
    // Painted at once, so that the new number is seen before the browser is drawn again.
    m_lblDiv->repaint();
    m_shell.Browser->ScrollBrowser();
}

// Reached when the user changes the bar; code that sets it blocks the signal. The width is in the
// workspace before the redraws start. LinesChanged does the same for the height.
void BrowserControl::RowsChanged(int value)
{
    m_lblRows->setText(QString::number(value));
    SetBrowserWidthReturnScrollMax(m_shell.Ws, value);
    ApplyRedraws(m_shell, kAfterBrowserSize);
}

void BrowserControl::LinesChanged(int value)
{
    m_lblLines->setText(QString::number(value));
    SetBrowserHeightReturnScrollMax(m_shell.Ws, value);
    ApplyRedraws(m_shell, kAfterBrowserSize);
}

// Takes the three bitmap settings together. ApplyBitmapSettings decides whether they take effect
// now; if not, the labels show the bars' values and nothing is redrawn.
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
        // The maximum goes first because setValue is cut to the range in force: a shift of 12
        // against an old maximum of 8 would end up as 8.
        m_hsbDiv->setMaximum(change.ShiftMax);
        m_hsbDiv->setValue(ws.ShiftAmount);
    }
    m_lblBitmapWidth->setText(QString::number(ws.BitmapWidth));
    m_lblBitmapHeight->setText(QString::number(ws.BitmapHeight));
    m_lblDiv->setText(QString::number(m_hsbDiv->value()));
    // Comes after the new maxima for the same reason: 32 rows set against an old limit of 16 would
    // show as 16.
    SyncSizeBars();
    ApplyRedraws(m_shell, change.Redraw);
    // The depth may have changed: the palette panel's shift count follows it.
    ModeSelection depth;
    // Just the caption is filled in; the other fields of the selection keep their defaults.
    depth.PalShiftCaption = ShiftCountCaption(ws.CurrentMode().BitsPerPixel);
    m_shell.MainForm->ModeChanged(depth);
    m_shell.Browser->ScrollBrowser();
    m_shell.Browser->LayoutBrowser();
}

// The workspace leads and the bars follow. Its size is brought into range first, so that bars and
// labels show the corrected numbers, and the blocked signals keep RowsChanged and LinesChanged
// from redrawing.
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

// Reads the bar and not the workspace; the two agree after SyncSizeBars as long as the bar's
// limits admit the value.
int BrowserControl::RowsBarValue() const
{
    return m_hsbRows->value();
}

int BrowserControl::LinesBarValue() const
{
    return m_hsbLines->value();
}

// Called by the filter on the press itself, not on release. The left button passes 0 and the right
// one 1; another button does nothing here, though the filter has still taken its press.
void BrowserControl::OpenFileMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        m_shell.MainForm->OpenRom(0);
    else if (button == Qt::RightButton)
        m_shell.MainForm->OpenRom(1);
}

} // namespace mosak
