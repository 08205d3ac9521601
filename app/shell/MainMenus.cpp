#include "app/shell/MainMenus.h"

#include "app/browser/BrowserControl.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
#include "lib/editor/EditHistory.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <functional>

namespace mosak {
namespace {

// One menu item; an entry without a name is a separator.
struct MenuEntry {
    const char* Name = nullptr;
    const char* Caption = nullptr;
    std::function<void()> Run;
};

QAction* AddItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void AddItems(QMenu* menu, QObject* context, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry& entry : entries) {
        if (!entry.Name) {
            menu->addSeparator();
            continue;
        }
        QObject::connect(
            AddItem(menu, entry.Name, entry.Caption), &QAction::triggered, context, entry.Run);
    }
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

MainMenus::MainMenus(MainForm& form)
    : m_form(form)
{
    QMenuBar* bar = m_form.menuBar();
    m_browserMenu = AddMenu(bar, "mnuBrowser", "Browser");
    BuildBrowserMenu(m_browserMenu);
    m_editorMenu = AddMenu(bar, "mnuEditor", "Editor");
    BuildEditorMenu(m_editorMenu);
    m_tileMenu = AddMenu(bar, "mnuTile", "Tile");
    BuildTileMenu(m_tileMenu);

    MainForm& main = m_form;
    AddItems(AddMenu(bar, "mnuHelp", "Help"), &main,
        {
            { "mnuHelpFile", "Help", [&main] { main.OpenHelp(false); } },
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
                    main.OpenRom(0);
                } },
            { "mnuClose", "Close file",
                [&main] {
                    main.EnsureBrowserGroup();
                    main.CloseRom();
                } },
        });
    m_recentMenu = menu->addMenu("Recent files");
    m_recentMenu->menuAction()->setObjectName("mnuRecentMain");
    m_recentMenu->setObjectName("mnuRecentMainMenu");
    for (int k = 1; k <= 9; ++k) {
        QAction* item
            = AddItem(m_recentMenu, QString("mnuRecent%1").arg(k), QString("Recent %1").arg(k));
        item->setEnabled(false);
        QObject::connect(item, &QAction::triggered, &main, [&main, k] { main.OpenRom(k); });
        m_recentItems[static_cast<size_t>(k - 1)] = item;
    }
    AddItems(menu, &main,
        {
            {},
            { "mnuZoomIn", "Zoom in", control(&BrowserControl::ZoomIn) },
            { "mnuZoomOut", "Zoom out", control(&BrowserControl::ZoomOut) },
            { "mnuGrid", "Grid on/off", control(&BrowserControl::FlipGrid) },
            {},
            { "mnuFindCompressed", "Find compressed data",
                [&main] {
                    main.EnsureBrowserGroup();
                    main.ShowFindCompressed();
                } },
            {},
            { "mnuExit", "Exit",
                [&main] {
                    if (!main.SaveBeforeClosing())
                        return;
                    main.ShutDown();
                    QCoreApplication::quit();
                } },
        });
}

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
    item->setData(QVariant());
    item->setEnabled(false);
}

std::string MainMenus::RecentPath(size_t index) const
{
    return m_recentItems[index]->data().toByteArray().toStdString();
}

void MainMenus::BuildEditorMenu(QMenu* menu)
{
    MainForm& main = m_form;
    m_mnuUndo = AddItem(menu, "mnuUndo", "Undo");
    m_mnuUndo->setShortcut(QKeySequence::Undo);
    QObject::connect(
        m_mnuUndo, &QAction::triggered, &main, [&main] { UndoChange(main.Context()); });
    m_mnuRedo = AddItem(menu, "mnuRedo", "Redo");
    m_mnuRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    QObject::connect(
        m_mnuRedo, &QAction::triggered, &main, [&main] { RedoChange(main.Context()); });
    for (QAction* item : { m_mnuUndo, m_mnuRedo }) {
        // The tool windows are windows of their own: the keys work in all.
        item->setShortcutContext(Qt::ApplicationShortcut);
        item->setEnabled(false);
    }
    menu->addSeparator();

    const char* const modeNames[] = { "mnuSelectMode", "mnuPaintMode", "mnuFillMode" };
    const char* const modeCaptions[] = { "Select Mode", "Paint Mode", "Fill Mode" };
    for (int tool = 0; tool < 3; ++tool) {
        QAction* item = AddItem(menu, modeNames[tool], modeCaptions[tool]);
        item->setCheckable(true);
        QObject::connect(
            item, &QAction::triggered, &m_form, [this, tool] { ChooseEditorMode(tool); });
        m_modeItems[static_cast<size_t>(tool)] = item;
    }
    m_modeItems[0]->setChecked(true);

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
            { "mnuSaveAll", "Save all", panel(&EditorControl::SaveEdit) },
            { "mnuReloadAll", "Reload all", panel(&EditorControl::Reload) },
            { "mnuClearAll", "Clear all", panel(&EditorControl::EditClear) },
            {},
            { "mnuEditorZoomIn", "Zoom in", panel(&EditorControl::EditZoomOut) },
            { "mnuEditorZoomOut", "Zoom out", panel(&EditorControl::EditZoomIn) },
            { "mnuResize", "Resize",
                [&main] {
                    main.EnsureEditorGroup();
                    main.Context().Editor->Fit();
                } },
            { "mnuEditorGrid", "Grid on/off", panel(&EditorControl::FlipGrid) },
        });
    m_mnuNonCopied = AddItem(menu, "mnuNonCopied", "Non-copied tiles");
    m_mnuNonCopied->setCheckable(true);
    QObject::connect(
        m_mnuNonCopied, &QAction::triggered, &main, panel(&EditorControl::FlipNonCopied));
    AddItems(menu, &main,
        { {}, { "mnuFindTile", "Find tile in ROM", [&main] { main.ShowFindTile(); } } });
}

void MainMenus::SyncHistoryItems(const EditHistory& history)
{
    m_mnuUndo->setEnabled(history.CanUndo());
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
    AddItems(menu, &main,
        {
            { "mnuTileSave", "Save tile", tool(&TileControl::SaveTile) },
            { "mnuTileSaveSelected", "Save tile to selection", tool(&TileControl::CopySelTile) },
            { "mnuTileSaveAddress", "Save tile to address", tool(&TileControl::CopyToAddress) },
            {},
            { "mnuTileReload", "Reload tile", tool(&TileControl::ReloadTile) },
            { "mnuTileClear", "Clear tiles", tool(&TileControl::DeleteSprite) },
            {},
            { "mnuTileMirror", "Mirror tile", tool(&TileControl::FlipY) },
            { "mnuTileFlip", "Flip tile", tool(&TileControl::FlipX) },
            { "mnuTileRotate", "Rotate tile", tool(&TileControl::Rotate) },
        });
}

void MainMenus::ChooseEditorMode(int tool)
{
    m_form.EnsureEditorGroup();
    m_form.Context().EditorControl->ChooseTool(tool);
    for (int i = 0; i < 3; ++i)
        m_modeItems[static_cast<size_t>(i)]->setChecked(i == tool);
}

} // namespace mosak
