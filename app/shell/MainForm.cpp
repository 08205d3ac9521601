/*
 * Builds the main window and routes commands between its toolbar, menus, tool windows and status
 * line. The shared state is m_shell: it holds the workspace, the prompter and a pointer to each
 * tool window, and the tool windows receive it when they are made. The constructor only builds;
 * StartUp then fills in defaults, draws the first contents and loads the stored layout. Opening
 * and closing a file go through free functions that work on the workspace, after which the methods
 * here bring title, menus and windows into line with it. Which windows show is decided in one
 * place, SyncWindowToggles, from the state of three toolbar buttons. ShutDown ends the work once,
 * whether a close event or the destructor comes first.
 */
#include "app/shell/MainForm.h"

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/browser/TileFormatEditor.h"
#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/core/Twips.h"
#include "app/editor/COutPut.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/MapDialog.h"
#include "app/editor/Pattern.h"
#include "app/editor/TileControl.h"
#include "app/navigation/FavoritesTool.h"
#include "app/navigation/FileInfo.h"
#include "app/navigation/FindCompressed.h"
#include "app/navigation/FindTile.h"
#include "app/palette/ColorDialog.h"
#include "app/palette/ColorSet.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/AboutWindow.h"
#include "app/shell/ApplyRedraws.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/HelpDocuments.h"
#include "app/shell/LayoutKeeper.h"
#include "app/shell/MainMenus.h"
#include "app/shell/Options.h"
#include "app/shell/StatusLine.h"
#include "lib/core/FileAccess.h"
#include "lib/core/RomFile.h"
#include "lib/core/Version.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CanvasTransfer.h"
#include "lib/editor/EditorCommands.h"
#include "lib/shell/GuideMessages.h"
#include "lib/shell/MainTitle.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WindowGroups.h"
#include "lib/tiles/ModeTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace mosak {
namespace {

const QString kVersionCaption = QString("Mosak 2002 ") + kVersionText;

// The flags of the fixed tool windows inside the main window: a caption, no
// control box, no minimize or maximize button.
constexpr Qt::WindowFlags kToolChild
    = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

using K = ControlKind;

// The toolbar: the three window toggles, the commands, in the order they take
// the focus in, and the separators between the groups.
const ControlRow kToolbar[] = {
    { "fbnBrowser", K::Toggle, { 8, 8, 36, 36 }, "", "Show/Hide the Browser and its controls" },
    { "fbnEditor", K::Toggle, { 48, 8, 36, 36 }, "", "Show/Hide the Editor and its controls" },
    { "fbnTile", K::Toggle, { 88, 8, 36, 36 }, "", "Show/Hide the Tile Tool" },
    { "fbnFavorite", K::FlatButton, { 216, 8, 36, 36 }, "", "Show Favorites" },
    { "fbnFileInfo", K::FlatButton, { 256, 8, 36, 36 }, "", "Show File info" },
    { "fbnEditPattern", K::FlatButton, { 136, 8, 36, 36 }, "", "Editor Address Pattern tool" },
    { "fbnBmpImport", K::FlatButton, { 296, 8, 36, 36 }, "",
        "Import a BMP or PNG file into the editor" },
    { "fbnBmpExport", K::FlatButton, { 336, 8, 36, 36 }, "",
        "Export the editor to a BMP or PNG file" },
    { "fbnColorSet", K::FlatButton, { 176, 8, 36, 36 }, "", "Color Set tool" },
    { "fbnOptions", K::FlatButton, { 424, 8, 36, 36 }, "", "Options" },
    { "fbnHelp", K::FlatButton, { 384, 8, 36, 36 }, "", "Show Help file" },
    { "fbnAbout", K::FlatButton, { 464, 8, 36, 36 }, "", "About Mosak 2002" },
    { "fbnSeparator1", K::VSeparator, { 128, 8, 10, 34 } },
    { "fbnSeparator2", K::VSeparator, { 376, 8, 10, 34 } },
};

// Wraps content in a fixed, hidden window of the area. The name and caption are copied from
// content once, so its constructor must have set both; a later change of its title does not pass
// through here. The area owns the result, which is why nothing in this class deletes it.
QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, Qt::WindowFlags flags)
{
    auto* window = area->addSubWindow(content, flags);
    window->setObjectName(content->objectName() + "Window");
    window->setWindowTitle(content->windowTitle());
    // Closing must only hide the window: the form and m_shell keep plain pointers to it and its
    // content and show them again later.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Fixed tool windows: no frame to drag, no control box.
    window->setSystemMenu(nullptr);
    // The order matters: the window first takes the size its content asks for, and that size is
    // then frozen as both minimum and maximum.
    window->adjustSize();
    window->setFixedSize(window->size());
    window->hide();
    return window;
}

} // namespace

MainForm::MainForm(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , m_shell { ws, prompter }
{
    // These pointers come before BuildChildWindows, because the windows made there are handed
    // m_shell and may look for the form or the history in it.
    m_shell.MainForm = this;
    m_shell.EditHistory = &m_history;
    setObjectName("MainForm");
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QWidget(central);
    toolbar->setObjectName("picToolbar");
    toolbar->setFixedHeight(54);
    PaintOrangeStrip(toolbar);
    m_area = new QMdiArea(central);
    m_area->setObjectName("mdiArea");
    m_area->setBackground(kPurple);
    // A zoomed browser or editor may be larger than the client area.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_status = new StatusLine(central);
    column->addWidget(toolbar);
    // The stretch of 1 gives the area whatever height the toolbar and the status line leave over.
    column->addWidget(m_area, 1);
    column->addWidget(m_status);
    setCentralWidget(central);

    BuildToolbar(toolbar);
    BuildChildWindows();
    // The menus come last, when the toolbar and the child windows they are given through the form
    // exist. Until this line m_menus is null, which ShowEditorTool allows for.
    m_menus = std::make_unique<MainMenus>(*this);
    resize(699, 542);
}

MainForm::~MainForm()
{
    // ShutDown must run in the destructor's body, while the tool windows are still there to be
    // hidden; the members are destroyed after it.
    ShutDown();
}

void MainForm::BuildToolbar(QWidget* strip)
{
    const Controls controls(strip, kToolbar);
    m_fbnBrowser = controls.Get<FlatButton>("fbnBrowser");
    m_fbnEditor = controls.Get<FlatButton>("fbnEditor");
    m_fbnTile = controls.Get<FlatButton>("fbnTile");
    // clicked comes from the user's click and not from setChecked, so code that sets a toggle has
    // to call SyncWindowToggles itself, as SetGroupToggles and EnsureShown do.
    for (FlatButton* toggle : { m_fbnBrowser, m_fbnEditor, m_fbnTile })
        connect(toggle, &QToolButton::clicked, this, [this] { SyncWindowToggles(); });
    // The lambdas read the members when a button is clicked, not now. That is why m_pattern may be
    // named here although BuildChildWindows has not made it yet.
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "fbnFavorite", [this] { ShowFavorites(); } },
        { "fbnFileInfo", [this] { ShowFileInfo(); } },
        { "fbnEditPattern", [this] { m_pattern->ShowPattern(); } },
        { "fbnBmpImport", [this] { ImportCanvas(); } },
        { "fbnBmpExport", [this] { mosak::ExportBmp(m_shell.Ws, m_shell.Ask); } },
        { "fbnColorSet", [this] { ShowColorSet(); } },
        { "fbnOptions", [this] { ShowOptions(); } },
        { "fbnHelp", [this] { OpenHelp(true); } },
        { "fbnAbout", [this] { ShowAbout(); } },
    };
    // Each name must match an entry of kToolbar, since that is how the button is found. connect
    // stores its own copy of run, so the local table may go when this method returns.
    for (const auto& [name, run] : commands)
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, run);
}

void MainForm::BuildChildWindows()
{
    // Each pointer is put into m_shell right after its window is made. A constructor can therefore
    // find the windows made before it there, but not those made after it, so changing the order
    // can break one that looks for another.
    m_shell.Browser = new Browser(m_shell);
    m_browserWindow = AddChild(m_area, m_shell.Browser, kToolChild);
    m_shell.BrowserControl = new BrowserControl(m_shell);
    m_controlWindow = AddChild(m_area, m_shell.BrowserControl, kToolChild);
    m_shell.Editor = new Editor(m_shell);
    // The editor is itself an area window, so it goes in without AddChild. That also leaves its
    // size free, which StartUp needs when it resizes it.
    m_area->addSubWindow(m_shell.Editor);
    m_shell.Editor->hide();
    m_shell.EditorControl = new EditorControl(m_shell);
    m_editorControlWindow = AddChild(m_area, m_shell.EditorControl, kToolChild);
    m_shell.PaletteControl = new PaletteControl(m_shell);
    m_paletteWindow = AddChild(m_area, m_shell.PaletteControl, kToolChild);
    m_shell.TileControl = new TileControl(m_shell);
    m_tileWindow = AddChild(m_area, m_shell.TileControl, kToolChild);
    m_shell.COutPut = new COutPut(m_shell);
    AddChild(m_area, m_shell.COutPut, kToolChild);
    // The free-standing tool windows belong to the main window: the window
    // manager keeps them above it, also after a dialog or a click in it.
    m_pattern = std::make_unique<Pattern>(m_shell, this);
    m_shell.Pattern = m_pattern.get();
    m_colorDialog = std::make_unique<ColorDialog>(m_shell, this);
    m_shell.ColorDialog = m_colorDialog.get();
    m_colorSet = std::make_unique<ColorSet>(m_shell, this);
    m_shell.ColorSet = m_colorSet.get();
    m_options = std::make_unique<Options>(m_shell.Ask, this);
    m_shell.Options = m_options.get();
    m_about = std::make_unique<AboutWindow>(this);
    m_shell.AboutWindow = m_about.get();
    m_favorites = std::make_unique<FavoritesTool>(m_shell, this);
    m_shell.FavoritesTool = m_favorites.get();
    m_fileInfo = std::make_unique<FileInfo>(m_shell, this);
    m_shell.FileInfo = m_fileInfo.get();
    m_findTile = std::make_unique<FindTile>(m_shell, this);
    m_shell.FindTile = m_findTile.get();
    m_findCompressed = std::make_unique<FindCompressed>(m_shell, this);
    m_shell.FindCompressed = m_findCompressed.get();
    m_tileFormat = std::make_unique<TileFormatEditor>(m_shell, this);
    m_shell.TileFormatEditor = m_tileFormat.get();
    m_mapDialog = std::make_unique<MapDialog>(m_shell, this);
    m_shell.MapDialog = m_mapDialog.get();
    // By now m_shell holds pointers to all the windows, so the commands connected here can reach
    // them.
    ConnectOptions(m_shell, *m_options);
    // The signal also arrives with a null window when no window in the area is active any more,
    // hence the first test.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window && window == m_browserWindow)
            m_shell.Browser->Activate();
    });
}

QMenu* MainForm::BrowserMenu() const
{
    return m_menus->BrowserMenu();
}

QMenu* MainForm::RecentMenu() const
{
    return m_menus->RecentMenu();
}

QMenu* MainForm::EditorMenu() const
{
    return m_menus->EditorMenu();
}

QMenu* MainForm::TileMenu() const
{
    return m_menus->TileMenu();
}

// Brings the finished window into its starting state, and must run after the constructor because
// it uses the menus and the child windows. Defaults go into the workspace before the first drawing
// reads them, and the stored layout is loaded after that so that it has the last word on what the
// defaults set up.
void MainForm::StartUp()
{
    Workspace& ws = m_shell.Ws;
    WriteProgramSetting("Copyright", "Mosak 2002, copyright (c) 2002 Quar. All rights reserved.");
    SyncTitle();
    m_status->SetInfo(kVersionCaption + " - May the Mosak be with you!");
    m_status->SetAddress("Konnichi wa!");
    ws.ScrollSteps = 32767;
    ws.BrowserFac = 256;
    // Kept as a whole number from 0 to 255 for LayoutStatusLabels: 14.6 becomes 15, and 300 would
    // become 255.
    m_pixelTwips = std::clamp(qRound(TwipsPerPixelX(this)), 0, 255);
    FillPowersOfTwo(ws);
    InitDefaults(ws);
    // The starting size is given in twips so that it follows the screen's resolution: at 15 twips
    // to the pixel, 4000 twips are about 267 pixels.
    m_shell.Editor->resize(TwipsToPixelsX(4000, this), TwipsToPixelsY(4000, this));
    RedrawPalettePanel();
    m_shell.BrowserControl->Load();
    m_shell.Browser->LayoutBrowser();
    m_shell.TileControl->LoadTile(1);
    m_shell.Editor->ClearEditor();
    ApplyRedraws(m_shell, Redraws::Editor);
    LoadLayout();
    FillRecentMenu();
    // Sets the menu's check from the toggle itself, so the two agree at the start without relying
    // on what loading the layout did.
    SyncNonCopiedCheck();
}

// Closes the file and hides the tool windows without asking anything, so any question about
// unsaved changes must be settled before. Both closeEvent and the destructor call it; the flag
// makes the second call do nothing.
void MainForm::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    CloseRomHandle(m_shell.Ws);
    if (m_about)
        m_about->hide();
    if (m_colorDialog)
        m_colorDialog->hide();
    if (m_colorSet)
        m_colorSet->hide();
    if (m_options)
        m_options->hide();
    if (m_favorites)
        m_favorites->hide();
    if (m_fileInfo)
        m_fileInfo->hide();
    if (m_findTile)
        m_findTile->hide();
    if (m_findCompressed)
        m_findCompressed->hide();
    if (m_mapDialog)
        m_mapDialog->hide();
    if (m_pattern)
        m_pattern->hide();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // The question has to come before ShutDown, which closes the file a save would need. When the
    // answer is no, the ignored event keeps the window open and nothing has been changed here.
    // Once ShutDown has run, a further close event is accepted without asking again.
    if (!m_shutDown && !SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    ShutDown();
    event->accept();
}

// Changes the button only. The windows follow when SyncWindowToggles is called, which lets a
// caller set several toggles first.
void MainForm::SetToggle(FlatButton* toggle, bool down)
{
    if (toggle)
        toggle->setChecked(down);
}

// Turns the three toggles into a visibility for each of six windows. Whether a file is open goes
// into the decision too, so the same toggles can give another result after opening or closing one.
// Code that wants a group shown should set its toggle and call this, since a window shown directly
// may be hidden again by the next call.
void MainForm::SyncWindowToggles()
{
    const WindowGroups groups = GroupsFromToggles(m_fbnBrowser->isChecked(),
        m_fbnEditor->isChecked(), m_fbnTile->isChecked(), m_shell.Ws.RomOpen);
    const auto apply = [](QWidget* window, Visibility visibility) {
        // Keep is a third answer beside Show and Hide: the window stays as it is, shown or hidden.
        if (visibility != Visibility::Keep)
            window->setVisible(visibility == Visibility::Show);
    };
    apply(m_browserWindow, groups.Browser);
    apply(m_controlWindow, groups.BrowserControl);
    apply(m_shell.Editor, groups.Editor);
    apply(m_editorControlWindow, groups.EditorControl);
    apply(m_paletteWindow, groups.PaletteControl);
    apply(m_tileWindow, groups.TileControl);
}

QMdiSubWindow* MainForm::EditorWindow() const
{
    return m_shell.Editor;
}

void MainForm::ShowEditorTool(int tool)
{
    if (m_menus)
        m_menus->ShowEditorTool(tool);
}

void MainForm::SyncTitle()
{
    // A name need not be valid UTF-8: the system's decoding, as for paths.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(MainWindowTitle(m_shell.Ws))));
}

void MainForm::SyncNonCopiedCheck()
{
    // The item and the toggle have opposite senses: the item is checked while non-copied tiles are
    // shown, the toggle is on while they are not. A layout with ShowNonCopied true therefore turns
    // the toggle off in ApplyEditorToggles and ends with the item checked here.
    m_menus->NonCopiedItem()->setChecked(!m_shell.EditorControl->NonCopiedOn());
}

void MainForm::SetGroupToggles(bool browser, bool editor, bool tile)
{
    // All three toggles are set before the one sync, so the windows go straight to the final state
    // and none flickers through a mixture of old and new.
    SetToggle(m_fbnBrowser, browser);
    SetToggle(m_fbnEditor, editor);
    SetToggle(m_fbnTile, tile);
    SyncWindowToggles();
}

// Takes over the editor's part of a layout. The toggles are set first because the menu check, the
// formatting and the redraw that follow work from the new state.
void MainForm::ApplyEditorToggles(const LayoutValues& values)
{
    m_shell.EditorControl->SetGridToggle(values.EditorGrid);
    m_shell.EditorControl->SetNonCopiedToggle(!values.ShowNonCopied);
    SyncNonCopiedCheck();
    // The restored zoom and toggles show at once.
    m_shell.Editor->FormatEditScr();
    ApplyRedraws(m_shell, kEditorAfterLayout);
}

// Only ever turns a group on. With the toggle already down it leaves the windows alone, so a
// command can call it each time it needs the group.
void MainForm::EnsureShown(FlatButton* toggle)
{
    if (!toggle->isChecked()) {
        SetToggle(toggle, true);
        SyncWindowToggles();
    }
}

void MainForm::EnsureBrowserGroup()
{
    EnsureShown(m_fbnBrowser);
}

void MainForm::EnsureEditorGroup()
{
    EnsureShown(m_fbnEditor);
}

void MainForm::EnsureTileTool()
{
    EnsureShown(m_fbnTile);
}

void MainForm::FillRecentMenu()
{
    // Place k of the stored list is place k of the menu. A place that is not enabled is reset as
    // free, not skipped, so the menu shows the stored list and nothing older.
    const RecentFiles stored = ReadStoredRecentFiles();
    for (size_t k = 0; k < kRecentCount; ++k) {
        if (stored.Enabled[k])
            m_menus->ShowRecentFile(k, stored.Paths[k]);
        else
            m_menus->ShowFreeRecentPlace(k);
    }
}

// Reads the list back from the menu items, which hold the working copy while the program runs: an
// enabled item is a place in use. OpenRom and OpenPath pass this state to ChooseRom and do not
// read the settings again.
RecentFiles MainForm::RecentMenuState() const
{
    RecentFiles menu;
    for (size_t k = 0; k < kRecentCount; ++k) {
        menu.Enabled[k] = m_menus->RecentItem(k)->isEnabled();
        menu.Paths[k] = m_menus->RecentPath(k);
    }
    return menu;
}

void MainForm::OpenRom(int which)
{
    // Without a path, which tells ChooseRom what to open; OpenPath passes a path instead and 0 for
    // which. The save question is handed over as a function, so it is asked at the moment
    // ChooseRom calls for it and not before.
    Open(mosak::ChooseRom(m_shell.Ws, m_shell.Ask, which, RecentMenuState(), std::nullopt,
        [this] { return SaveBeforeClosing(); }));
}

void MainForm::OpenPath(const std::string& path)
{
    Open(mosak::ChooseRom(m_shell.Ws, m_shell.Ask, 0, RecentMenuState(), path,
        [this] { return SaveBeforeClosing(); }));
}

// True means the close may go on. After Save the result is that of SaveAll, so a false from it
// stops the close just as Cancel does; Discard and nothing to save both let it go on.
bool MainForm::SaveBeforeClosing()
{
    switch (AskSaveBeforeClose(m_shell.Ws, m_shell.Ask)) {
    case SaveBeforeClose::Save:
        return m_shell.EditorControl->SaveAll();
    case SaveBeforeClose::Cancel:
        return false;
    case SaveBeforeClose::NothingToSave:
    case SaveBeforeClose::Discard:
        break;
    }
    return true;
}

// Carries out what ChooseRom decided. The steps run from the state left by the old file, through
// the recent list and the mode, to opening the new file and drawing it. Leaving early is normal,
// so whatever must happen even without a new file stands before the returns.
void MainForm::Open(const OpenChoice& choice)
{
    // The choice closed the file that was open, if any.
    if (!m_shell.Ws.RomOpen) {
        // This comes before the test of Stopped: the old file may already be closed when the user
        // breaks off, and its change marks, report and title must not outlive it.
        ForgetFileChanges(m_shell);
        m_shell.BrowserControl->ShowStreamShown();
        ApplyRedraws(m_shell, Redraws::FileReport);
        SyncTitle();
    }
    if (choice.Stopped)
        return;
    if (choice.RecentChanged) {
        for (size_t k = 0; k < kRecentCount; ++k) {
            // Only places in use are written; the others keep what they show. With places 0 and 1
            // enabled, those two are rewritten and the rest of the menu is untouched.
            if (choice.Recent.Enabled[k])
                m_menus->ShowRecentFile(k, choice.Recent.Paths[k]);
        }
    }
    // The mode is selected before the file is opened, so the first drawing of the new file already
    // uses it. An empty position leaves the current mode.
    if (choice.ModeListPosition)
        m_shell.BrowserControl->SelectModeAt(*choice.ModeListPosition);
    if (!OpenChosenRom(m_shell.Ws, choice.Path)) {
        // A file closed on the way ("Yes", then no file chosen) must not stay
        // on show: the browser hides with no file open.
        ApplyRedraws(m_shell, RedrawsAfterOpen(false));
        return;
    }
    {
        // Going back to address 0 must not set off the address bar's own handlers here: the tile,
        // the report and the windows are brought up to date further down. The inner block ends the
        // silence before those steps run.
        const QSignalBlocker blocker(m_shell.Browser->AddressBar());
        m_shell.Browser->AddressBar()->setValue(0);
    }
    SetInfo(QString::fromStdString(OpenedMessage(m_shell.Ws.RomFileName, m_shell.Ws.RomSize)));
    SyncTitle();
    FileOpened();
    ApplyRedraws(m_shell, RedrawsAfterOpen(true));
    // The focus passes through the controls and ends in the browser, so the order of the two lines
    // decides which window gets the keys.
    m_shell.BrowserControl->setFocus();
    m_shell.Browser->setFocus();
}

void MainForm::CloseRom()
{
    const CloseOutcome outcome
        = mosak::CloseRom(m_shell.Ws, m_shell.Ask, [this] { return SaveBeforeClosing(); });
    // Not closed means that the file is still open, so title, marks and windows must stay as they
    // are.
    if (!outcome.Closed)
        return;
    ForgetFileChanges(m_shell);
    m_shell.BrowserControl->ShowStreamShown();
    SetInfo(QString::fromStdString(outcome.InfoText));
    SyncTitle();
    ApplyRedraws(m_shell, outcome.Redraw());
}

void MainForm::ToolNotAvailable()
{
    m_shell.Ask.ShowMessage(kToolNotAvailableText, kToolNotAvailableFlags, kToolNotAvailableTitle);
}

void MainForm::ShowFileInfo()
{
    if (m_shell.Ws.RomOpen)
        m_fileInfo->ShowAndReport();
    else
        ToolNotAvailable();
}

void MainForm::ShowFavorites()
{
    if (m_shell.Ws.RomOpen)
        m_favorites->ShowAndFocus();
    else
        ToolNotAvailable();
}

void MainForm::ShowColorSet()
{
    // show alone does nothing for a window that is already visible but covered, so it is also
    // raised and made active.
    m_colorSet->show();
    m_colorSet->raise();
    m_colorSet->activateWindow();
}

void MainForm::ShowFindTile()
{
    m_findTile->Search();
}

void MainForm::ShowFindCompressed()
{
    m_findCompressed->Search();
}

void MainForm::ShowTileFormat()
{
    m_tileFormat->Open();
}

void MainForm::FileOpened()
{
    m_shell.TileControl->LoadTile(-1);
    ApplyRedraws(m_shell, Redraws::FileReport);
}

void MainForm::ModeChanged(const ModeSelection& selection)
{
    m_shell.PaletteControl->SetShiftCountCaption(QString::fromStdString(selection.PalShiftCaption));
    RedrawPalettePanel();
}

void MainForm::ImportCanvas()
{
    // The scope must be a named variable: it lives until the method returns, so the import and the
    // redraw after it both fall within the one change.
    const ChangeScope change(m_shell, "import image");
    // No summary means no import took place, and then neither the picture nor the info text is
    // touched.
    if (const auto summary = mosak::ImportBmp(m_shell.Ws, m_shell.Ask)) {
        ApplyRedraws(m_shell, summary->Redraw);
        SetInfo(QString::fromStdString(CanvasImportText(*summary)));
    }
}

void MainForm::RedrawPalettePanel()
{
    ApplyRedraws(m_shell, Redraws::PalettePanel);
}

bool MainForm::BenchmarkOn() const
{
    return m_options->Benchmark();
}

bool MainForm::SaveWarningOn() const
{
    return m_options->SaveWarning();
}

void MainForm::SyncHistoryItems()
{
    m_menus->SyncHistoryItems(m_history);
}

void MainForm::SetInfo(const QString& text)
{
    m_status->SetInfo(text);
}

void MainForm::SetAddressText(const QString& text)
{
    m_status->SetAddress(text);
}

void MainForm::SetPositionText(const QString& text)
{
    m_status->SetPosition(text);
}

void MainForm::SetColorText(const QString& text)
{
    m_status->SetColor(text);
}

void MainForm::LayoutStatusLabels()
{
    // The strip spans the client area; its own width may not have followed yet.
    m_status->LayOut(width(), m_pixelTwips);
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window has no useful width to lay the labels out in, so the last layout is kept
    // until it is restored.
    if (!isMinimized())
        LayoutStatusLabels();
}

void MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A change of window state need not bring a resize event with it, so the labels are laid out
    // here as well.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        LayoutStatusLabels();
}

void MainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the first entry counts. On an empty list value(0) gives an empty URL, which is not a
    // local file, so the drag is refused without a separate test.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().value(0).isLocalFile())
        event->acceptProposedAction();
}

void MainForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenPath(QDir::toNativeSeparators(urls.first().toLocalFile()).toStdString());
}

void MainForm::ShowOptions()
{
    // The colors are copied in at each showing, so the window starts from the workspace's present
    // values and not from those of its last use.
    m_options->SetColors(m_shell.Ws.GridColor, m_shell.Ws.SelectionColor, m_shell.Ws.EmptyColor);
    m_options->show();
    m_options->raise();
}

void MainForm::ShowAbout()
{
    m_about->ShowCentredOver(this);
}

void MainForm::OpenHelp(bool fromToolbar)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The toolbar looks in the program's folder, whereas the other name is relative and is
    // therefore sought in the current working folder. If the chosen document does not exist, the
    // user guide takes its place, and an empty guide path leads to the message below.
    const QString document
        = fromToolbar ? programFolder + "/Mosak2002-Help.chm" : QString("Mosak 2002 Help file.chm");
    const QString path = QFileInfo::exists(document) ? document : UserGuidePath();
    if (path.isEmpty()) {
        m_shell.Ask.Show(GuideMissingMessage(QString(MOSAK_DOC_DIR).toStdString()));
        return;
    }
    if (!m_shell.Ask.OpenDocument(path.toStdString()))
        m_shell.Ask.Show(GuideNotOpenedMessage(QDir::toNativeSeparators(path).toStdString()));
}

void MainForm::SaveLayout()
{
    SaveWindowLayout(m_shell);
}

void MainForm::LoadLayout()
{
    LoadWindowLayout(m_shell);
}

void MainForm::ResetLayout()
{
    ResetWindowLayout(m_shell);
}

} // namespace mosak
