#pragma once

#include <QObject>
#include <array>
#include <string>

class QAction;
class QMenu;

namespace mosak {

class MainForm;
class EditHistory;

// The main window's menu bar: Browser (with the recent files), Edit, Editor,
// Tile and Help. Items show the keys their commands have; the keys of the program
// as a whole (open, close, save all, quit, help, undo, redo) work in every
// window, the others in the window they belong to. Most items make sure their
// window group is shown, then run the click of the matching control button.
class MainMenus {
public:
    explicit MainMenus(MainForm& form);

    QMenu* BrowserMenu() const { return m_browserMenu; }
    QMenu* RecentMenu() const { return m_recentMenu; }
    QMenu* EditorMenu() const { return m_editorMenu; }
    QMenu* TileMenu() const { return m_tileMenu; }
    // "Recent 1" ... "Recent 9"; index 0 to 8.
    QAction* RecentItem(size_t index) const { return m_recentItems[index]; }
    // A recent place in use shows its path exactly and is enabled; a free one
    // shows "Recent k" and is disabled. RecentPath gives back the path itself
    // (empty for a free place), whatever the caption had to escape.
    void ShowRecentFile(size_t index, const std::string& path);
    void ShowFreeRecentPlace(size_t index);
    std::string RecentPath(size_t index) const;
    QAction* NonCopiedItem() const { return m_mnuNonCopied; }
    // The mode items' check marks follow the editor's tool, however chosen.
    void ShowEditorTool(int tool);
    // Undo and Redo enabled while the history has a step for them, their
    // status tips naming it.
    void SyncHistoryItems(const EditHistory& history);

private:
    void BuildBrowserMenu(QMenu* menu);
    // Copy and Paste of the editor's tiles through the system clipboard.
    void BuildEditMenu(QMenu* menu);
    void BuildEditorMenu(QMenu* menu);
    void BuildTileMenu(QMenu* menu);
    // Editor menu: the tool (0 select, 1 paint, 2 fill), as its button on the
    // editor control panel chooses it.
    void ChooseEditorMode(int tool);

    MainForm& m_form;
    QMenu* m_browserMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_editorMenu = nullptr;
    QMenu* m_tileMenu = nullptr;
    std::array<QAction*, 9> m_recentItems {};
    std::array<QAction*, 3> m_modeItems {};
    QAction* m_mnuNonCopied = nullptr;
    QAction* m_mnuUndo = nullptr;
    QAction* m_mnuRedo = nullptr;
};

} // namespace mosak
