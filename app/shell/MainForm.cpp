#include "app/shell/MainForm.h"

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/core/Twips.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "app/palette/ColorDialog.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/AboutWindow.h"
#include "app/shell/HelpDocuments.h"
#include "app/shell/LayoutKeeper.h"
#include "app/shell/Options.h"
#include "lib/core/FileAccess.h"
#include "lib/core/RomFile.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorCommands.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mosak {
namespace {

const QString kVersionCaption = "Mosak 2002 0.64";
const QColor kOrange(255, 128, 0);
const QColor kPurple(128, 0, 128);

QAction* AddItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The flags of the fixed tool windows inside the main window: a caption, no
// control box, no minimize or maximize button.
constexpr Qt::WindowFlags kToolChild
    = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, Qt::WindowFlags flags)
{
    auto* window = area->addSubWindow(content, flags);
    window->setObjectName(content->objectName() + "Window");
    window->setWindowTitle(content->windowTitle());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->hide();
    return window;
}

} // namespace

MainForm::MainForm(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , m_shell { ws, prompter }
{
    m_shell.Main = this;
    setObjectName("MainForm");
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QWidget(central);
    toolbar->setObjectName("picToolbar");
    toolbar->setFixedHeight(54);
    toolbar->setAutoFillBackground(true);
    toolbar->setPalette(QPalette(kOrange));
    m_area = new QMdiArea(central);
    m_area->setObjectName("mdiArea");
    m_area->setBackground(kPurple);
    m_picInfo = new QWidget(central);
    m_picInfo->setObjectName("picInfo");
    m_picInfo->setFixedHeight(18);
    m_picInfo->setAutoFillBackground(true);
    m_picInfo->setPalette(QPalette(kOrange));
    column->addWidget(toolbar);
    column->addWidget(m_area, 1);
    column->addWidget(m_picInfo);
    setCentralWidget(central);

    BuildToolbar(toolbar);
    BuildStatusLine(m_picInfo);
    BuildChildWindows();
    BuildMenus();
    resize(699, 542);
}

MainForm::~MainForm()
{
    ShutDown();
}

void MainForm::BuildToolbar(QWidget* strip)
{
    struct Entry {
        int X;
        const char* Name;
        const char* Tip;
        bool Toggle;
    };
    // Commands whose windows exist; the others join at their places.
    const Entry entries[] = {
        { 8, "fbnBrowser", "Show/Hide the Browser and its controls", true },
        { 48, "fbnEditor", "Show/Hide the Editor and its controls", true },
        { 88, "fbnTile", "Show/Hide the Tile Tool", true },
        { 424, "fbnOptions", "Options", false },
        { 384, "fbnHelp", "Show Help file", false },
        { 464, "fbnAbout", "About Mosak 2002", false },
    };
    for (const Entry& entry : entries) {
        auto* button = new FlatButton(entry.Name, entry.Tip, strip, entry.Toggle);
        button->Place(entry.X, 8, 36, 36);
        if (entry.Toggle)
            connect(button, &QToolButton::clicked, this, [this] { SyncWindowToggles(); });
        if (QString(entry.Name) == "fbnBrowser")
            m_fbnBrowser = button;
        else if (QString(entry.Name) == "fbnEditor")
            m_fbnEditor = button;
        else if (QString(entry.Name) == "fbnTile")
            m_fbnTile = button;
        else if (QString(entry.Name) == "fbnOptions")
            connect(button, &QToolButton::clicked, this, [this] { ShowOptions(); });
        else if (QString(entry.Name) == "fbnHelp")
            connect(button, &QToolButton::clicked, this, [this] { OpenHelp(true); });
        else if (QString(entry.Name) == "fbnAbout")
            connect(button, &QToolButton::clicked, this, [this] { ShowAbout(); });
    }
    for (auto [name, x] :
        { std::pair { "fbnSeparator1", 128 }, std::pair { "fbnSeparator2", 376 } }) {
        auto* separator = new QFrame(strip);
        separator->setObjectName(name);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setGeometry(x, 8, 10, 34);
    }
}

void MainForm::BuildStatusLine(QWidget* strip)
{
    auto makeLabel = [strip](const char* name, const char* caption) {
        auto* label = new QLabel(caption, strip);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, QColor(255, 255, 0));
        colours.setColor(QPalette::Window, kOrange);
        label->setPalette(colours);
        label->setFont(QFont("Tahoma", 8));
        return label;
    };
    m_lblInfo = makeLabel("lblInfo", "Info");
    m_lblAddress = makeLabel("lblAddress", "Address: 0");
    m_lblPosition = makeLabel("lblPosition", "X: 0   Y: 0");
    m_lblPosition->setAlignment(Qt::AlignCenter);
    m_lblColor = makeLabel("lblColor", "Color 0");
}

void MainForm::BuildChildWindows()
{
    m_shell.BrowserView = new Browser(m_shell);
    m_browserWindow = AddChild(m_area, m_shell.BrowserView, kToolChild);
    m_shell.Control = new BrowserControl(m_shell);
    m_controlWindow = AddChild(m_area, m_shell.Control, kToolChild);
    m_shell.EditorView = new Editor(m_shell);
    m_area->addSubWindow(m_shell.EditorView);
    m_shell.EditorView->hide();
    m_shell.EditorPanel = new EditorControl(m_shell);
    m_editorControlWindow = AddChild(m_area, m_shell.EditorPanel, kToolChild);
    m_shell.PalettePanel = new PaletteControl(m_shell);
    m_paletteWindow = AddChild(m_area, m_shell.PalettePanel, kToolChild);
    m_shell.TilePanel = new TileControl(m_shell);
    m_tileWindow = AddChild(m_area, m_shell.TilePanel, kToolChild);
    m_colorDialog = std::make_unique<ColorDialog>(m_shell);
    m_shell.ColourDialog = m_colorDialog.get();
    m_options = std::make_unique<Options>(m_shell.Ask);
    m_shell.OptionsWindow = m_options.get();
    m_about = std::make_unique<AboutWindow>(this);
    m_shell.About = m_about.get();
    ConnectOptions(m_shell, *m_options);
}

void MainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    m_browserMenu = bar->addMenu("Browser");
    m_browserMenu->setObjectName("mnuBrowser");
    connect(AddItem(m_browserMenu, "mnuOpen", "Open file"), &QAction::triggered, this, [this] {
        EnsureBrowserGroup();
        OpenRom(0);
    });
    connect(AddItem(m_browserMenu, "mnuClose", "Close file"), &QAction::triggered, this, [this] {
        EnsureBrowserGroup();
        CloseRom();
    });
    m_recentMenu = m_browserMenu->addMenu("Recent files");
    m_recentMenu->menuAction()->setObjectName("mnuRecentMain");
    m_recentMenu->setObjectName("mnuRecentMainMenu");
    for (int k = 1; k <= 9; ++k) {
        QAction* item
            = AddItem(m_recentMenu, QString("mnuRecent%1").arg(k), QString("Recent %1").arg(k));
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, [this, k] { OpenRom(k); });
        m_recentItems[static_cast<size_t>(k - 1)] = item;
    }
    m_browserMenu->addSeparator();
    connect(AddItem(m_browserMenu, "mnuZoomIn", "Zoom in"), &QAction::triggered, this, [this] {
        EnsureBrowserGroup();
        m_shell.Control->ZoomIn();
    });
    connect(AddItem(m_browserMenu, "mnuZoomOut", "Zoom out"), &QAction::triggered, this, [this] {
        EnsureBrowserGroup();
        m_shell.Control->ZoomOut();
    });
    connect(AddItem(m_browserMenu, "mnuGrid", "Grid on/off"), &QAction::triggered, this, [this] {
        EnsureBrowserGroup();
        m_shell.Control->FlipGrid();
    });
    m_browserMenu->addSeparator();
    connect(AddItem(m_browserMenu, "mnuExit", "Exit"), &QAction::triggered, this, [this] {
        ShutDown();
        QCoreApplication::quit();
    });

    m_editorMenu = bar->addMenu("Editor");
    m_editorMenu->setObjectName("mnuEditor");
    BuildEditorMenu(m_editorMenu);
    m_tileMenu = bar->addMenu("Tile");
    m_tileMenu->setObjectName("mnuTile");
    BuildTileMenu(m_tileMenu);

    QMenu* help = bar->addMenu("Help");
    help->setObjectName("mnuHelp");
    connect(AddItem(help, "mnuHelpFile", "Help"), &QAction::triggered, this,
        [this] { OpenHelp(false); });
    connect(AddItem(help, "mnuOption", "Options"), &QAction::triggered, this,
        [this] { ShowOptions(); });
    help->addSeparator();
    connect(AddItem(help, "mnuAbout", "About"), &QAction::triggered, this, [this] { ShowAbout(); });
}

void MainForm::BuildEditorMenu(QMenu* menu)
{
    const char* const modeNames[] = { "mnuSelectMode", "mnuPaintMode", "mnuFillMode" };
    const char* const modeCaptions[] = { "Select Mode", "Paint Mode", "Fill Mode" };
    for (int tool = 0; tool < 3; ++tool) {
        QAction* item = AddItem(menu, modeNames[tool], modeCaptions[tool]);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, tool] { ChooseEditorMode(tool); });
        m_modeItems[static_cast<size_t>(tool)] = item;
    }
    m_modeItems[0]->setChecked(true);
    menu->addSeparator();
    struct Entry {
        const char* Name;
        const char* Caption;
        void (EditorControl::*Run)();
    };
    const Entry commands[] = {
        { "mnuSaveAll", "Save all", &EditorControl::SaveEdit },
        { "mnuReloadAll", "Reload all", &EditorControl::Reload },
        { "mnuClearAll", "Clear all", &EditorControl::EditClear },
        { nullptr, nullptr, nullptr },
        { "mnuEditorZoomIn", "Zoom in", &EditorControl::EditZoomOut },
        { "mnuEditorZoomOut", "Zoom out", &EditorControl::EditZoomIn },
    };
    for (const Entry& entry : commands) {
        if (!entry.Name) {
            menu->addSeparator();
            continue;
        }
        connect(AddItem(menu, entry.Name, entry.Caption), &QAction::triggered, this,
            [this, run = entry.Run] {
                EnsureEditorGroup();
                (m_shell.EditorPanel->*run)();
            });
    }
    connect(AddItem(menu, "mnuResize", "Resize"), &QAction::triggered, this, [this] {
        EnsureEditorGroup();
        m_shell.EditorView->Fit();
    });
    connect(AddItem(menu, "mnuEditorGrid", "Grid on/off"), &QAction::triggered, this, [this] {
        EnsureEditorGroup();
        m_shell.EditorPanel->FlipGrid();
    });
    m_mnuNonCopied = AddItem(menu, "mnuNonCopied", "Non-copied tiles");
    m_mnuNonCopied->setCheckable(true);
    connect(m_mnuNonCopied, &QAction::triggered, this, [this] {
        EnsureEditorGroup();
        m_shell.EditorPanel->FlipNonCopied();
    });
}

void MainForm::BuildTileMenu(QMenu* menu)
{
    struct Entry {
        const char* Name;
        const char* Caption;
        void (TileControl::*Run)();
    };
    const Entry commands[] = {
        { "mnuTileSave", "Save tile", &TileControl::SaveTile },
        { "mnuTileSaveSelected", "Save tile to selection", &TileControl::CopySelTile },
        { "mnuTileSaveAddress", "Save tile to address", &TileControl::CopyToAddress },
        { nullptr, nullptr, nullptr },
        { "mnuTileReload", "Reload tile", &TileControl::ReloadTile },
        { "mnuTileClear", "Clear tiles", &TileControl::DeleteSprite },
        { nullptr, nullptr, nullptr },
        { "mnuTileMirror", "Mirror tile", &TileControl::FlipY },
        { "mnuTileFlip", "Flip tile", &TileControl::FlipX },
        { "mnuTileRotate", "Rotate tile", &TileControl::Rotate },
    };
    for (const Entry& entry : commands) {
        if (!entry.Name) {
            menu->addSeparator();
            continue;
        }
        connect(AddItem(menu, entry.Name, entry.Caption), &QAction::triggered, this,
            [this, run = entry.Run] {
                EnsureTileTool();
                (m_shell.TilePanel->*run)();
            });
    }
}

void MainForm::ChooseEditorMode(int tool)
{
    EnsureEditorGroup();
    m_shell.EditorPanel->ChooseTool(tool);
    for (int i = 0; i < 3; ++i)
        m_modeItems[static_cast<size_t>(i)]->setChecked(i == tool);
}

void MainForm::StartUp()
{
    Workspace& ws = m_shell.Ws;
    WriteProgramSetting("Copyright", "Mosak 2002, copyright (c) 2002 Quar. All rights reserved.");
    setWindowTitle(kVersionCaption);
    m_lblInfo->setText(kVersionCaption + " - May the Mosak be with you!");
    m_lblAddress->setText("Konnichi wa!");
    ws.ScrollSteps = 32767;
    ws.BrowserFac = 256;
    m_pixelTwips = std::clamp(qRound(TwipsPerPixelX(this)), 0, 255);
    FillPowersOfTwo(ws);
    InitDefaults(ws);
    m_shell.EditorView->resize(TwipsToPixelsX(4000, this), TwipsToPixelsY(4000, this));
    RedrawPalettePanel();
    m_shell.Control->Load();
    m_shell.BrowserView->LayoutBrowser();
    m_shell.TilePanel->LoadTile(1);
    m_shell.EditorView->ClearEditor();
    m_shell.EditorView->RedrawEditor();
    LoadLayout();
    FillRecentMenu();
    SyncNonCopiedCheck();
}

void MainForm::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_shell.Ws.RomOpen) {
        CloseFile(m_shell.Ws.RomHandle);
        m_shell.Ws.RomOpen = VbFalse;
    }
    if (m_about)
        m_about->hide();
    if (m_colorDialog)
        m_colorDialog->hide();
    if (m_options)
        m_options->hide();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    ShutDown();
    event->accept();
}

void MainForm::SetToggle(FlatButton* toggle, bool down)
{
    if (toggle)
        toggle->setChecked(down);
}

void MainForm::SyncWindowToggles()
{
    const bool browserDown = m_fbnBrowser->isChecked();
    const bool editorDown = m_fbnEditor->isChecked();
    if (browserDown) {
        if (m_shell.Ws.RomOpen)
            m_browserWindow->show();
        m_controlWindow->show();
        m_paletteWindow->show();
    } else {
        m_browserWindow->hide();
        m_controlWindow->hide();
    }
    m_shell.EditorView->setVisible(editorDown);
    m_editorControlWindow->setVisible(editorDown);
    if (editorDown)
        m_paletteWindow->show();
    m_tileWindow->setVisible(m_fbnTile->isChecked());
    // The palette panel serves both groups: it goes only when both do.
    if (!browserDown && !editorDown)
        m_paletteWindow->hide();
}

QMdiSubWindow* MainForm::EditorWindow() const
{
    return m_shell.EditorView;
}

void MainForm::SyncNonCopiedCheck()
{
    m_mnuNonCopied->setChecked(!m_shell.EditorPanel->NonCopiedOn());
}

void MainForm::SetGroupToggles(bool browser, bool editor, bool tile)
{
    SetToggle(m_fbnBrowser, browser);
    SetToggle(m_fbnEditor, editor);
    SetToggle(m_fbnTile, tile);
    SyncWindowToggles();
}

void MainForm::AddEditorLayout(LayoutValues& values) const
{
    values.ShowEditor = m_fbnEditor->isChecked();
    values.ShowTileTool = m_fbnTile->isChecked();
    values.EditorGrid = m_shell.EditorPanel->GridOn();
    values.ShowNonCopied = !m_shell.EditorPanel->NonCopiedOn();
    const TwipPoint control = WindowPositionTwips(m_editorControlWindow);
    values.EditorControlLeft = control.Left;
    values.EditorControlTop = control.Top;
    const TwipPoint editor = WindowPositionTwips(m_shell.EditorView);
    const TwipSize editorSize = WindowSizeTwips(m_shell.EditorView);
    values.EditorLeft = editor.Left;
    values.EditorTop = editor.Top;
    values.EditorWidth = RoundToInt32(editorSize.Width);
    values.EditorHeight = RoundToInt32(editorSize.Height);
    const TwipPoint palette = WindowPositionTwips(m_paletteWindow);
    values.PaletteControlLeft = palette.Left;
    values.PaletteControlTop = palette.Top;
    const TwipPoint tile = WindowPositionTwips(m_tileWindow);
    values.TileControlLeft = tile.Left;
    values.TileControlTop = tile.Top;
    const TwipPoint dialog = WindowPositionTwips(m_colorDialog.get());
    values.ColorDialogLeft = dialog.Left;
    values.ColorDialogTop = dialog.Top;
}

void MainForm::ApplyEditorLayout(const LayoutValues& values)
{
    MoveWindowTwips(m_editorControlWindow, values.EditorControlLeft, values.EditorControlTop);
    Editor* editor = m_shell.EditorView;
    MoveWindowTwips(editor, values.EditorLeft, values.EditorTop);
    // Sizes below the window's minimum, zero or negative among them, give the minimum.
    editor->resize(
        TwipsToPixelsX(values.EditorWidth, editor), TwipsToPixelsY(values.EditorHeight, editor));
    m_shell.Ws.MainEdZoom = ZoomWithin(values.MainEdZoom, kEditorZoomMin, kEditorZoomMax);
    MoveWindowTwips(m_paletteWindow, values.PaletteControlLeft, values.PaletteControlTop);
    MoveWindowTwips(m_tileWindow, values.TileControlLeft, values.TileControlTop);
    MoveWindowTwips(m_colorDialog.get(), values.ColorDialogLeft, values.ColorDialogTop);
}

void MainForm::ApplyEditorToggles(const LayoutValues& values)
{
    m_shell.EditorPanel->SetGridToggle(values.EditorGrid);
    m_shell.EditorPanel->SetNonCopiedToggle(!values.ShowNonCopied);
    SyncNonCopiedCheck();
    // The restored zoom and toggles show at once.
    m_shell.EditorView->FormatEditScr();
    m_shell.EditorView->RedrawEditor();
}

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
    for (int k = 1; k <= 9; ++k) {
        const std::string entry = ReadProgramSetting("LastOpen" + std::to_string(k));
        QAction* item = m_recentItems[static_cast<size_t>(k - 1)];
        const bool used = entry != "-" && !entry.empty();
        item->setText(used ? QString::fromStdString(entry) : QString("Recent %1").arg(k));
        item->setEnabled(used);
    }
}

RecentFiles MainForm::RecentMenuState() const
{
    RecentFiles menu;
    for (size_t k = 0; k < kRecentCount; ++k) {
        menu.Enabled[k] = m_recentItems[k]->isEnabled();
        menu.Paths[k] = m_recentItems[k]->text().toStdString();
    }
    return menu;
}

void MainForm::OpenRom(int which)
{
    Open(mosak::ChooseRom(m_shell.Ws, m_shell.Ask, which, RecentMenuState()));
}

void MainForm::OpenPath(const std::string& path)
{
    Open(mosak::ChooseRom(m_shell.Ws, m_shell.Ask, 0, RecentMenuState(), path));
}

void MainForm::Open(const OpenChoice& choice)
{
    if (choice.Stopped)
        return;
    if (choice.RecentChanged) {
        for (size_t k = 0; k < kRecentCount; ++k) {
            if (!choice.Recent.Enabled[k])
                continue;
            m_recentItems[k]->setEnabled(true);
            m_recentItems[k]->setText(QString::fromStdString(choice.Recent.Paths[k]));
        }
    }
    if (choice.ModeListPosition)
        m_shell.Control->SelectModeAt(*choice.ModeListPosition);
    if (!OpenChosenRom(m_shell.Ws, choice.Path))
        return;
    {
        const QSignalBlocker blocker(m_shell.BrowserView->AddressBar());
        m_shell.BrowserView->AddressBar()->setValue(0);
    }
    SetInfo(QString::fromStdString(OpenedMessage(m_shell.Ws.RomFileName, m_shell.Ws.RomSize)));
    FileOpened();
    m_shell.BrowserView->UpdateScrollRange();
    m_shell.BrowserView->ReloadBrowser();
    m_shell.Control->setFocus();
    m_shell.BrowserView->setFocus();
}

void MainForm::CloseRom()
{
    const CloseOutcome outcome = mosak::CloseRom(m_shell.Ws, m_shell.Ask);
    if (!outcome.Closed)
        return;
    SetInfo(QString::fromStdString(outcome.InfoText));
    m_shell.BrowserView->ReloadBrowser();
}

void MainForm::ToolNotAvailable()
{
    m_shell.Ask.ShowMessage(kToolNotAvailableText, kToolNotAvailableFlags, kToolNotAvailableTitle);
}

void MainForm::ShowFileInfo()
{
    if (!m_shell.Ws.RomOpen)
        ToolNotAvailable();
}

void MainForm::ShowFavorites()
{
    if (!m_shell.Ws.RomOpen)
        ToolNotAvailable();
}

void MainForm::FileOpened()
{
    m_shell.TilePanel->LoadTile(-1);
}

void MainForm::ModeChanged(const ModeSelection& selection)
{
    m_shell.PalettePanel->SetShiftCountCaption(QString::fromStdString(selection.PalShiftCaption));
    RedrawPalettePanel();
}

void MainForm::RedrawPalettePanel()
{
    m_shell.PalettePanel->RedrawPalettePanel();
}

bool MainForm::BenchmarkOn() const
{
    return m_options->Benchmark();
}

bool MainForm::SaveWarningOn() const
{
    return m_options->SaveWarning();
}

void MainForm::SetInfo(const QString& text)
{
    m_lblInfo->setText(text);
    m_lblInfo->repaint();
}

void MainForm::SetAddressText(const QString& text)
{
    m_lblAddress->setText(text);
}

void MainForm::SetPositionText(const QString& text)
{
    m_lblPosition->setText(text);
}

void MainForm::SetColorText(const QString& text)
{
    m_lblColor->setText(text);
}

void MainForm::LayoutStatusLabels()
{
    // The strip spans the client area; its own width may not have followed yet.
    const int width = PixelsToTwipsX(this->width(), this);
    const int p = m_pixelTwips;
    const int info = RoundToInt32(width * 0.6);
    const int address = RoundToInt32(width * 0.2);
    const int position = RoundToInt32(width * 0.1);
    const int colour = width - info - address - position;
    const int addressLeft = info + p;
    const int positionLeft = addressLeft + address + p;
    const int colourLeft = positionLeft + position + p;
    const int top = TwipsToPixelsY(10, this);
    const int height = m_picInfo->height() - top;
    m_lblInfo->setGeometry(0, top, TwipsToPixelsX(info, this), height);
    m_lblAddress->setGeometry(
        TwipsToPixelsX(addressLeft, this), top, TwipsToPixelsX(address, this), height);
    m_lblPosition->setGeometry(
        TwipsToPixelsX(positionLeft, this), top, TwipsToPixelsX(position, this), height);
    m_lblColor->setGeometry(
        TwipsToPixelsX(colourLeft, this), top, TwipsToPixelsX(colour, this), height);
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        LayoutStatusLabels();
}

void MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        LayoutStatusLabels();
}

void MainForm::dragEnterEvent(QDragEnterEvent* event)
{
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
    m_options->SetColours(m_shell.Ws.GridColor, m_shell.Ws.SelectionColor, m_shell.Ws.EmptyColor);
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
    const QString document
        = fromToolbar ? programFolder + "/Mosak2002-Help.chm" : QString("Mosak 2002 Help file.chm");
    const QString path = QFileInfo::exists(document) ? document : UserGuidePath();
    if (!path.isEmpty())
        m_shell.Ask.OpenDocument(path.toStdString());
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
