#include "app/shell/MainMenus.h"

#include "app/browser/BrowserControl.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "app/shell/MainForm.h"

#include <QCoreApplication>
#include <QMenuBar>

namespace mosak {
namespace {

QAction* AddItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

MainMenus::MainMenus(MainForm& form)
    : m_form(form)
{
    QMenuBar* bar = m_form.menuBar();
    m_browserMenu = bar->addMenu("Browser");
    m_browserMenu->setObjectName("mnuBrowser");
    QObject::connect(
        AddItem(m_browserMenu, "mnuOpen", "Open file"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureBrowserGroup();
            m_form.OpenRom(0);
        });
    QObject::connect(
        AddItem(m_browserMenu, "mnuClose", "Close file"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureBrowserGroup();
            m_form.CloseRom();
        });
    m_recentMenu = m_browserMenu->addMenu("Recent files");
    m_recentMenu->menuAction()->setObjectName("mnuRecentMain");
    m_recentMenu->setObjectName("mnuRecentMainMenu");
    for (int k = 1; k <= 9; ++k) {
        QAction* item
            = AddItem(m_recentMenu, QString("mnuRecent%1").arg(k), QString("Recent %1").arg(k));
        item->setEnabled(false);
        QObject::connect(item, &QAction::triggered, &m_form, [this, k] { m_form.OpenRom(k); });
        m_recentItems[static_cast<size_t>(k - 1)] = item;
    }
    m_browserMenu->addSeparator();
    QObject::connect(
        AddItem(m_browserMenu, "mnuZoomIn", "Zoom in"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureBrowserGroup();
            m_form.Context().Control->ZoomIn();
        });
    QObject::connect(
        AddItem(m_browserMenu, "mnuZoomOut", "Zoom out"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureBrowserGroup();
            m_form.Context().Control->ZoomOut();
        });
    QObject::connect(
        AddItem(m_browserMenu, "mnuGrid", "Grid on/off"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureBrowserGroup();
            m_form.Context().Control->FlipGrid();
        });
    m_browserMenu->addSeparator();
    QObject::connect(
        AddItem(m_browserMenu, "mnuExit", "Exit"), &QAction::triggered, &m_form, [this] {
            m_form.ShutDown();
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
    QObject::connect(AddItem(help, "mnuHelpFile", "Help"), &QAction::triggered, &m_form,
        [this] { m_form.OpenHelp(false); });
    QObject::connect(AddItem(help, "mnuOption", "Options"), &QAction::triggered, &m_form,
        [this] { m_form.ShowOptions(); });
    help->addSeparator();
    QObject::connect(AddItem(help, "mnuAbout", "About"), &QAction::triggered, &m_form,
        [this] { m_form.ShowAbout(); });
}

void MainMenus::BuildEditorMenu(QMenu* menu)
{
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
        QObject::connect(AddItem(menu, entry.Name, entry.Caption), &QAction::triggered, &m_form,
            [this, run = entry.Run] {
                m_form.EnsureEditorGroup();
                (m_form.Context().EditorPanel->*run)();
            });
    }
    QObject::connect(AddItem(menu, "mnuResize", "Resize"), &QAction::triggered, &m_form, [this] {
        m_form.EnsureEditorGroup();
        m_form.Context().EditorView->Fit();
    });
    QObject::connect(
        AddItem(menu, "mnuEditorGrid", "Grid on/off"), &QAction::triggered, &m_form, [this] {
            m_form.EnsureEditorGroup();
            m_form.Context().EditorPanel->FlipGrid();
        });
    m_mnuNonCopied = AddItem(menu, "mnuNonCopied", "Non-copied tiles");
    m_mnuNonCopied->setCheckable(true);
    QObject::connect(m_mnuNonCopied, &QAction::triggered, &m_form, [this] {
        m_form.EnsureEditorGroup();
        m_form.Context().EditorPanel->FlipNonCopied();
    });
}

void MainMenus::BuildTileMenu(QMenu* menu)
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
        QObject::connect(AddItem(menu, entry.Name, entry.Caption), &QAction::triggered, &m_form,
            [this, run = entry.Run] {
                m_form.EnsureTileTool();
                (m_form.Context().TilePanel->*run)();
            });
    }
}

void MainMenus::ChooseEditorMode(int tool)
{
    m_form.EnsureEditorGroup();
    m_form.Context().EditorPanel->ChooseTool(tool);
    for (int i = 0; i < 3; ++i)
        m_modeItems[static_cast<size_t>(i)]->setChecked(i == tool);
}

} // namespace mosak
