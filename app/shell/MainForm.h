#pragma once

#include "app/shell/Shell.h"
#include "lib/core/RomFile.h"
#include "lib/editor/EditHistory.h"
#include "lib/shell/Layout.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace mosak {

class FlatButton;
class StatusLine;
class MainMenus;
class ColorDialog;
class FavoritesTool;
class FindTile;
class FindCompressed;
class TileFormatEditor;
class MapDialog;
class FileInfo;
class Pattern;
struct ModeSelection;

// The multiple-document main window: toolbar, menus, status line and the
// child windows; start-up, window groups and shut-down.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);
    ~MainForm() override;

    // The documented start-up sequence, up to the layout and the recent menu.
    void StartUp();
    void ShutDown();

    void SyncWindowToggles();
    void FillRecentMenu();

    // Opens the file at path as a chosen file would be (command line, drop).
    void OpenPath(const std::string& path);
    void OpenRom(int which);
    void CloseRom();
    // Before the open file closes (a close, another file opened, the end of
    // the program): while Save all would change the file, asks whether to
    // save first. False keeps the file open: Cancel, or a save not done.
    bool SaveBeforeClosing();
    void ToolNotAvailable();
    void ShowFileInfo();
    void ShowFavorites();
    // Shows the colour set tool and gives it the focus.
    void ShowColorSet();
    // "Find tile in ROM": the places of the editor's selected tile.
    void ShowFindTile();
    void ShowFindCompressed();
    void ShowTileFormat();

    // What follows a mode selection beyond the browser: the palette panel.
    void ModeChanged(const ModeSelection& selection);
    void RedrawPalettePanel();
    bool BenchmarkOn() const;
    bool SaveWarningOn() const;

    void SetInfo(const QString& text);
    void SetAddressText(const QString& text);
    void SetPositionText(const QString& text);
    void SetColorText(const QString& text);

    QMenu* BrowserMenu() const;
    QMenu* RecentMenu() const;
    QMenu* EditorMenu() const;
    QMenu* TileMenu() const;
    QMdiArea* Area() const { return m_area; }
    QMdiSubWindow* BrowserWindow() const { return m_browserWindow; }
    QMdiSubWindow* BrowserControlWindow() const { return m_controlWindow; }
    QMdiSubWindow* EditorWindow() const;
    QMdiSubWindow* EditorControlWindow() const { return m_editorControlWindow; }
    QMdiSubWindow* PaletteControlWindow() const { return m_paletteWindow; }
    QMdiSubWindow* TileControlWindow() const { return m_tileWindow; }
    FlatButton* BrowserToggle() const { return m_fbnBrowser; }
    FlatButton* EditorToggle() const { return m_fbnEditor; }
    FlatButton* TileToggle() const { return m_fbnTile; }

    // The check mark of "Non-copied tiles": set exactly while the editor
    // control panel's non-copied toggle is up.
    void SyncNonCopiedCheck();
    // The Editor menu's mode items show the tool chosen (0 select, 1 paint,
    // 2 fill), wherever it was chosen.
    void ShowEditorTool(int tool);
    // The title names the open file, if any.
    void SyncTitle();
    // Undo and Redo are enabled exactly while there is a step to take.
    void SyncHistoryItems();
    Shell& Context() { return m_shell; }

    void ShowOptions();
    void ShowAbout();
    void OpenHelp(bool fromToolbar);

    // Make sure a window group is shown: put its toggle down when it is up.
    void EnsureBrowserGroup();
    void EnsureEditorGroup();
    void EnsureTileTool();

    // Puts the three window-group toggles and shows the groups they name.
    void SetGroupToggles(bool browser, bool editor, bool tile);
    // The editor's toggles as the layout gives them, shown at once.
    void ApplyEditorToggles(const LayoutValues& values);

    // The layout commands of the options window.
    void SaveLayout();
    void LoadLayout();
    void ResetLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildToolbar(QWidget* strip);
    void BuildChildWindows();
    void LayoutStatusLabels();
    void EnsureShown(FlatButton* toggle);
    void SetToggle(FlatButton* toggle, bool down);
    RecentFiles RecentMenuState() const;
    void Open(const OpenChoice& choice);
    // fbnBmpImport: a BMP or PNG replaces the canvas (and the palette, when it
    // brings colours the palette lacks); the status line says what it did.
    void ImportCanvas();
    // A file was opened: the tools forget what belonged to the old one.
    void FileOpened();

    EditHistory m_history;
    Shell m_shell;
    QMdiArea* m_area = nullptr;
    StatusLine* m_status = nullptr;
    FlatButton* m_fbnBrowser = nullptr;
    FlatButton* m_fbnEditor = nullptr;
    FlatButton* m_fbnTile = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    QMdiSubWindow* m_browserWindow = nullptr;
    QMdiSubWindow* m_controlWindow = nullptr;
    QMdiSubWindow* m_editorControlWindow = nullptr;
    QMdiSubWindow* m_paletteWindow = nullptr;
    QMdiSubWindow* m_tileWindow = nullptr;
    std::unique_ptr<Pattern> m_pattern;
    std::unique_ptr<ColorDialog> m_colorDialog;
    std::unique_ptr<ColorSet> m_colorSet;
    std::unique_ptr<Options> m_options;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<FavoritesTool> m_favorites;
    std::unique_ptr<FileInfo> m_fileInfo;
    std::unique_ptr<FindTile> m_findTile;
    std::unique_ptr<FindCompressed> m_findCompressed;
    std::unique_ptr<TileFormatEditor> m_tileFormat;
    std::unique_ptr<MapDialog> m_mapDialog;
    int m_pixelTwips = 15;
    bool m_shutDown = false;
};

} // namespace mosak
