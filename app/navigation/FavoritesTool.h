#pragma once

#include "app/shell/Shell.h"
#include "lib/navigation/Favorites.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace mosak {

// The favorites window: bookmarks of file offsets with a short name, sorted
// by address or by name, added from and sent to the browser control panel's
// address box, loaded and saved as files. A fixed-size top-level tool window
// without a control box; fbnClose hides it. The list outlives the open file
// and lasts as long as the window, which lives until shut-down.
class FavoritesTool : public QWidget {
    Q_OBJECT
public:
    explicit FavoritesTool(Shell& shell, QWidget* parent = nullptr);

    // The favorites buttons of the main window and the browser control panel.
    void ShowAndFocus();

    const FavoritesState& State() const { return m_state; }

    void GotoFavorite();
    void AddFavorite();
    void DelFavorite();
    void NewList();
    void LoadFavorite();
    void SaveFavorite();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OrderClicked();
    void OrderLabelClicked();
    void ListClicked(int row);
    void RenameFromBox();
    // lstFavorites as the state says: its lines and the highlighted one.
    void ShowList();

    Shell& m_shell;
    FavoritesState m_state;
    QToolButton* m_fbnOrder = nullptr;
    QWidget* m_lblOrder = nullptr;
    QLineEdit* m_txtName = nullptr;
    QListWidget* m_lstFavorites = nullptr;
    // Set while the list is rebuilt: row changes then come from the code.
    bool m_showing = false;
};

} // namespace mosak
