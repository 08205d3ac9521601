/*
 * Builds the main window's menu bar and keeps its changing items in step with the program. The
 * constructor fills the menus from tables of entries; each named entry becomes a named action
 * whose click runs a stored function on the form, or on a panel reached through the form's
 * Context(). Many of these functions first show the window group they act on. After that, state
 * flows the other way: callers pass in recent paths, the undo history and the editor's tool, and
 * the methods at hand update captions, check marks and enabled states. The recent items also store
 * their paths, so they serve as the list itself.
 */
#include "app/shell/MainMenus.h"

#include "app/browser/BrowserControl.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorClipboard.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
#include "lib/editor/EditHistory.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <functional>

namespace mosak {
namespace {

// The key an item shows beside its caption. A window's own key is handled by
// that window alone and may mean something else in another (Ctrl+G is the
// browser's grid in the browser, the editor's in the editor, Ctrl+C closes the
// file in the browser and copies in the editor): the menu only shows it. A
// program key works wherever the focus is in the program.
struct MenuKey {
    QKeySequence Sequence;
    // Selects the shortcut context in ShowKey: true makes the key work across the application,
    // false leaves it to be shown only.
    bool Program = false;
};

// Keys in the portable text form ("Ctrl+G", "Num++" for the keypad's +).
MenuKey WindowKey(const char* key)
{
    // The portable form reads the same under every system language. In "Num++" the first plus
    // joins the keypad modifier to the key, and the second is the key itself.
    return { QKeySequence(QString(key), QKeySequence::PortableText), false };
}

MenuKey ProgramKey(const char* key)
{
    return { QKeySequence(QString(key), QKeySequence::PortableText), true };
}

// One menu item; an entry without a name is a separator.
struct MenuEntry {
    const char* Name = nullptr;
    const char* Caption = nullptr;
    // Must be set for a named entry: AddItems connects it unchecked, and calling an empty
    // std::function throws.
    std::function<void()> Run;
    // The default lets a table row leave the key out; ShowKey then does nothing.
    MenuKey Key = {};
};

void ShowKey(QAction* action, const MenuKey& key)
{
    if (key.Sequence.isEmpty())
        return;
    action->setShortcut(key.Sequence);
    // An item of a menu takes its key only while the menu bar has the focus
    // when bound to the widget: the menu shows the key, the window handles it.
    action->setShortcutContext(key.Program ? Qt::ApplicationShortcut : Qt::WidgetShortcut);
}

// The menu owns the new action, so callers may drop the pointer. The object name is separate from
// the caption, which may change later, as it does for the recent items.
QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const MenuKey& key = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    ShowKey(action, key);
    return action;
}

// Each connection keeps its own copy of Run, so the entries may be temporaries that end with the
// call. The connections end when context is destroyed.
void AddItems(QMenu* menu, QObject* context, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry& entry : entries) {
        if (!entry.Name) {
            menu->addSeparator();
            continue;
        }
        QObject::connect(AddItem(menu, entry.Name, entry.Caption, entry.Key), &QAction::triggered,
            context, entry.Run);
    }
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

// The order of the AddMenu calls is the order of the menus in the bar.
MainMenus::MainMenus(MainForm& form)
    : m_form(form)
{
    QMenuBar* bar = m_form.menuBar();
    m_browserMenu = AddMenu(bar, "mnuBrowser", "Browser");
    BuildBrowserMenu(m_browserMenu);
    BuildEditMenu(AddMenu(bar, "mnuEdit", "Edit"));
    m_editorMenu = AddMenu(bar, "mnuEditor", "Editor");
    BuildEditorMenu(m_editorMenu);
    m_tileMenu = AddMenu(bar, "mnuTile", "Tile");
    BuildTileMenu(m_tileMenu);

    // The lambdas outlive this constructor. Capturing main by reference binds them to the form it
    // refers to, not to a local, so they stay valid as long as the form does.
    MainForm& main = m_form;
    AddItems(AddMenu(bar, "mnuHelp", "Help"), &main,
        {
            { "mnuHelpFile", "Help", [&main] { main.OpenHelp(false); }, ProgramKey("F1") },
            { "mnuOption", "Options", [&main] { main.ShowOptions(); } },
            {},
            { "mnuAbout", "About", [&main] { main.ShowAbout(); } },
        });
}

void MainMenus::BuildBrowserMenu(QMenu* menu)
{
    MainForm& main = m_form;
    // The control panel's click, once the browser group is shown.
    const auto control = [&main](void (BrowserControl::*run)()) {
        // run is captured by value because it is a parameter that is gone by the time of the
        // click. The panel is looked up in Context() at the click, so it need not exist while the
        // menus are built.
        return [&main, run] {
            main.EnsureBrowserGroup();
            (main.Context().BrowserControl->*run)();
        };
    };
    AddItems(menu, &main,
        {
            { "mnuOpen", "Open file",
                [&main] {
                    main.EnsureBrowserGroup();
                    // The recent items call the same method with 1 to 9; 0 is the call that names
                    // no recent place.
                    main.OpenRom(0);
                },
                ProgramKey("Ctrl+O") },
            { "mnuClose", "Close file",
                [&main] {
                    main.EnsureBrowserGroup();
                    main.CloseRom();
                },
                ProgramKey("Ctrl+W") },
        });
    // Built between the two AddItems calls because items appear in the order they are added: this
    // puts the submenu after "Close file" and before the separator.
    m_recentMenu = menu->addMenu("Recent files");
    m_recentMenu->menuAction()->setObjectName("mnuRecentMain");
    m_recentMenu->setObjectName("mnuRecentMainMenu");
    // Captions, object names and OpenRom count from 1, the array from 0: k = 1 makes "mnuRecent1"
    // in slot 0, and k = 9 fills the last slot, 8.
    for (int k = 1; k <= 9; ++k) {
        QAction* item
            = AddItem(m_recentMenu, QString("mnuRecent%1").arg(k), QString("Recent %1").arg(k));
        item->setEnabled(false);
        // The click passes only the place's number; the path stays in the item's data, where
        // RecentPath reads it.
        QObject::connect(item, &QAction::triggered, &main, [&main, k] { main.OpenRom(k); });
        m_recentItems[static_cast<size_t>(k - 1)] = item;
    }
    // Num++, Num+- and Ctrl+G appear in the Editor menu as well. As program keys the two items
    // would be ambiguous, and Qt would trigger neither.
    AddItems(menu, &main,
        {
            {},
            { "mnuZoomIn", "Zoom in", control(&BrowserControl::ZoomIn), WindowKey("Num++") },
            { "mnuZoomOut", "Zoom out", control(&BrowserControl::ZoomOut), WindowKey("Num+-") },
            { "mnuGrid", "Grid on/off", control(&BrowserControl::FlipGrid), WindowKey("Ctrl+G") },
            { "mnuTileFormat", "Tile format…",
                [&main] {
                    main.EnsureBrowserGroup();
                    main.ShowTileFormat();
                } },
            {},
            { "mnuFindCompressed", "Find compressed data",
                [&main] {
                    main.EnsureBrowserGroup();
                    main.ShowFindCompressed();
                } },
            {},
            { "mnuExit", "Exit",
                [&main] {
                    // Asked before anything is torn down, since a false answer must leave the
                    // program running as it was.
                    if (!main.SaveBeforeClosing())
                        return;
                    main.ShutDown();
                    QCoreApplication::quit();
                },
                ProgramKey("Ctrl+Q") },
        });
}

// index must be 0 to 8; it is not checked. For a path "a&b.bin" the caption becomes "a&&b.bin",
// while the data keeps "a&b.bin" for RecentPath.
void MainMenus::ShowRecentFile(size_t index, const std::string& path)
{
    QAction* item = m_recentItems[index];
    // A menu reads "&" as the mark of a shortcut letter; "&&" shows one "&".
    item->setText(QString::fromStdString(path).replace('&', "&&"));
    // The bytes themselves: a name that is not valid UTF-8 must still open.
    item->setData(QByteArray::fromStdString(path));
    item->setEnabled(true);
}

void MainMenus::ShowFreeRecentPlace(size_t index)
{
    QAction* item = m_recentItems[index];
    item->setText(QString("Recent %1").arg(index + 1));
    // Clearing the data is what makes RecentPath return an empty string; without it the place
    // would still give its former path.
    item->setData(QVariant());
    item->setEnabled(false);
}

std::string MainMenus::RecentPath(size_t index) const
{
    return m_recentItems[index]->data().toByteArray().toStdString();
}

void MainMenus::BuildEditMenu(QMenu* menu)
{
    MainForm& main = m_form;
    // The editor's keys: in the browser Ctrl+C closes the file.
    AddItems(menu, &main,
        {
            { "mnuCopy", "Copy", [&main] { CopyToClipboard(main.Context()); },
                WindowKey("Ctrl+C") },
            { "mnuPaste", "Paste",
                [&main] {
                    // Paste brings the editor up before it changes anything there; Copy leaves the
                    // windows as they are.
                    main.EnsureEditorGroup();
                    PasteFromClipboard(main.Context());
                },
                WindowKey("Ctrl+V") },
        });
}

void MainMenus::BuildEditorMenu(QMenu* menu)
{
    MainForm& main = m_form;
    m_mnuUndo = AddItem(menu, "mnuUndo", "Undo");
    m_mnuUndo->setShortcut(QKeySequence::Undo);
    QObject::connect(
        m_mnuUndo, &QAction::triggered, &main, [&main] { UndoChange(main.Context()); });
    m_mnuRedo = AddItem(menu, "mnuRedo", "Redo");
    // Both keys run Redo; the menu shows the first of the list.
    m_mnuRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    QObject::connect(
        m_mnuRedo, &QAction::triggered, &main, [&main] { RedoChange(main.Context()); });
    for (QAction* item : { m_mnuUndo, m_mnuRedo }) {
        // The tool windows are windows of their own: the keys work in all.
        item->setShortcutContext(Qt::ApplicationShortcut);
        // There is no step to take yet. SyncHistoryItems enables the items later, and a disabled
        // action ignores its keys too.
        item->setEnabled(false);
    }
    menu->addSeparator();

    // The position in both arrays is the tool number passed to ChooseEditorMode, so the two must
    // keep the same order.
    const char* const modeNames[] = { "mnuSelectMode", "mnuPaintMode", "mnuFillMode" };
    const char* const modeCaptions[] = { "Select Mode", "Paint Mode", "Fill Mode" };
    for (int tool = 0; tool < 3; ++tool) {
        QAction* item = AddItem(menu, modeNames[tool], modeCaptions[tool]);
        // Qt flips the mark of the clicked item by itself, and no action group makes the three
        // exclusive. ShowEditorTool does that by setting all three.
        item->setCheckable(true);
        // The lambda uses this object, but the connection is tied to the form, so this object must
        // exist whenever the item can be triggered.
        QObject::connect(
            item, &QAction::triggered, &m_form, [this, tool] { ChooseEditorMode(tool); });
        m_modeItems[static_cast<size_t>(tool)] = item;
    }
    m_modeItems[0]->setChecked(true);

    // Works as control does in the browser menu, for the editor's group and panel.
    const auto panel = [&main](void (EditorControl::*run)()) {
        return [&main, run] {
            main.EnsureEditorGroup();
            (main.Context().EditorControl->*run)();
        };
    };
    // The zoom items run the buttons whose tooltips say what they do: the
    // button named "zoom out" zooms in.
    AddItems(menu, &main,
        {
            {},
            { "mnuSaveAll", "Save all", panel(&EditorControl::SaveEdit), ProgramKey("Ctrl+S") },
            { "mnuReloadAll", "Reload all", panel(&EditorControl::Reload) },
            { "mnuClearAll", "Clear all", panel(&EditorControl::EditClear) },
            {},
            { "mnuEditorZoomIn", "Zoom in", panel(&EditorControl::EditZoomOut),
                WindowKey("Num++") },
            { "mnuEditorZoomOut", "Zoom out", panel(&EditorControl::EditZoomIn),
                WindowKey("Num+-") },
            { "mnuResize", "Resize",
                [&main] {
                    main.EnsureEditorGroup();
                    // Fit belongs to the editor itself, not to its control panel, so panel cannot
                    // be used here.
                    main.Context().Editor->Fit();
                } },
            { "mnuEditorGrid", "Grid on/off", panel(&EditorControl::FlipGrid),
                WindowKey("Ctrl+G") },
        });
    // Added outside the table because its pointer is needed later: NonCopiedItem hands it out so
    // that the mark can be matched to the panel's toggle after a click has flipped it.
    m_mnuNonCopied = AddItem(menu, "mnuNonCopied", "Non-copied tiles", WindowKey("Ctrl+N"));
    m_mnuNonCopied->setCheckable(true);
    QObject::connect(
        m_mnuNonCopied, &QAction::triggered, &main, panel(&EditorControl::FlipNonCopied));
    AddItems(menu, &main,
        { {}, { "mnuFindTile", "Find tile in ROM", [&main] { main.ShowFindTile(); } },
            { "mnuLoadMap", "Load a map", [&main] { main.Context().MapDialog->ShowDialog(); } },
            { "mnuWriteMapEntries", "Write map entries",
                [&main] { main.Context().MapDialog->WriteEntries(); } } });
}

void MainMenus::SyncHistoryItems(const EditHistory& history)
{
    m_mnuUndo->setEnabled(history.CanUndo());
    // The name is requested only when there is a step. A step named "Fill" gives "Undo Fill"; with
    // none, the old tip is cleared.
    m_mnuUndo->setStatusTip(
        history.CanUndo() ? QString::fromStdString("Undo " + history.UndoName()) : QString());
    m_mnuRedo->setEnabled(history.CanRedo());
    m_mnuRedo->setStatusTip(
        history.CanRedo() ? QString::fromStdString("Redo " + history.RedoName()) : QString());
}

void MainMenus::BuildTileMenu(QMenu* menu)
{
    MainForm& main = m_form;
    const auto tool = [&main](void (TileControl::*run)()) {
        return [&main, run] {
            main.EnsureTileTool();
            (main.Context().TileControl->*run)();
        };
    };
    // All of these are window keys: as program keys, bare letters such as S or D could act on the
    // tile while another window has the focus.
    AddItems(menu, &main,
        {
            { "mnuTileSave", "Save tile", tool(&TileControl::SaveTile), WindowKey("S") },
            { "mnuTileSaveSelected", "Save tile to selection", tool(&TileControl::CopySelTile),
                WindowKey("C") },
            { "mnuTileSaveAddress", "Save tile to address", tool(&TileControl::CopyToAddress),
                WindowKey("A") },
            {},
            { "mnuTileReload", "Reload tile", tool(&TileControl::ReloadTile), WindowKey("R") },
            { "mnuTileClear", "Clear tiles", tool(&TileControl::DeleteSprite), WindowKey("D") },
            {},
            { "mnuTileMirror", "Mirror tile", tool(&TileControl::FlipY), WindowKey("Num+*") },
            { "mnuTileFlip", "Flip tile", tool(&TileControl::FlipX), WindowKey("Num+/") },
            { "mnuTileRotate", "Rotate tile", tool(&TileControl::Rotate), WindowKey("Num+9") },
        });
}

// Leaves the check marks alone; they are set through ShowEditorTool, which serves choices made
// elsewhere too.
void MainMenus::ChooseEditorMode(int tool)
{
    m_form.EnsureEditorGroup();
    m_form.Context().EditorControl->ChooseTool(tool);
}

void MainMenus::ShowEditorTool(int tool)
{
    // setChecked does not emit triggered, so updating the marks cannot choose a tool again. A tool
    // outside 0 to 2 clears all three.
    for (int i = 0; i < 3; ++i)
        m_modeItems[static_cast<size_t>(i)]->setChecked(i == tool);
}

} // namespace mosak
