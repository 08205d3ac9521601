#pragma once

class QWidget;

namespace mosak {

// Where a free-standing tool window shows: beside the main window's centre the
// first time, where the user leaves it afterwards. Each window keeps its own.
class ToolWindowPlace {
public:
    // Shows window in front and gives it the focus, placed first beside the
    // centre of main.
    void ShowInFront(QWidget& window, const QWidget& main);

private:
    bool m_placedOnce = false;
};

} // namespace mosak
