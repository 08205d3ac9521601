#pragma once

#include "app/core/ToolWindowPlace.h"
#include "app/shell/Shell.h"
#include "lib/browser/Surface.h"
#include "lib/tiles/TileFormat.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace mosak {

class SurfaceView;

// The Tile format window: a definition's text beside the browser's address
// decoded with it, drawn again as the text changes; a line that says why the
// text is refused; fbnSave puts it among the user's formats and into the
// Modes list, fbnClose hides the window. A free-standing tool window.
class TileFormatEditor : public QWidget {
    Q_OBJECT
public:
    explicit TileFormatEditor(Shell& shell, QWidget* parent = nullptr);

    // "Tile format…": opens with the text of the current format (for a
    // built-in mode, its shipped definition when there is one).
    void Open();
    void Save();
    // The preview from the text as it stands, or from the last text that
    // loaded while it is refused.
    void ShowPreview();
    // The browser was drawn again, perhaps at another address or with other
    // colours: the preview follows while the window is shown.
    void FollowBrowser();

    const Surface& Preview() const { return m_preview; }

protected:
    // Back in the window after scrolling the browser, the preview shows where
    // the browser stands now.
    void changeEvent(QEvent* event) override;

private:
    Shell& m_shell;
    Surface m_preview;
    std::optional<TileFormat> m_format; // from the last text that loaded
    QPlainTextEdit* m_txtDefinition = nullptr;
    QLabel* m_lblProblem = nullptr;
    SurfaceView* m_picPreview = nullptr;
    ToolWindowPlace m_place;
};

} // namespace mosak
