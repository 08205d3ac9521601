#pragma once

#include "app/core/ToolWindowPlace.h"

#include <QWidget>

#include <span>
#include <string>

class QLabel;
class QListWidget;

namespace mosak {

struct Shell;

// What tells one found-list window from another: its name, title and width,
// and the tooltips of its four controls.
struct FoundListLook {
    const char* Name;
    const char* Title;
    int Width;
    const char* SearchTip;
    const char* FoundTip;
    const char* CloseTip;
    const char* ListTip;
};

// A small free-standing tool window that lists what a search of the open file
// found: fbnSearch searches again, lblFound says what was found, fbnClose
// hides the window, and choosing a row of lstFound (a click or the arrow keys)
// shows what that row found.
class FoundListWindow : public QWidget {
    Q_OBJECT
public:
    // Searches and shows what was found; a refusal is told and leaves the
    // window as it was.
    virtual void Search() = 0;

protected:
    FoundListWindow(Shell& shell, const FoundListLook& look, QWidget* parent);

    // The caption in lblFound, the lines in lstFound, no row chosen.
    void ShowList(const std::string& caption, std::span<const std::string> lines);
    // The window in front of the main window, beside its centre the first
    // time.
    void ShowInFront();

    Shell& m_shell;

private:
    // Shows what row of the list found, when the user chooses it.
    virtual void ShowRow(int row) = 0;

    QLabel* m_lblFound = nullptr;
    QListWidget* m_lstFound = nullptr;
    ToolWindowPlace m_place;
    // Set while the list is filled: row changes then come from the code.
    bool m_showing = false;
};

} // namespace mosak
