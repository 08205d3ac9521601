/*
 * Centres a tool window on the main window's frame at its first showing, then shows, raises and
 * activates it each time.
 */
#include "app/core/ToolWindowPlace.h"

#include <QWidget>

namespace mosak {

void ToolWindowPlace::ShowInFront(QWidget& window, const QWidget& main)
{
    if (!m_placedOnce) {
        const QRect frame = main.frameGeometry();
        window.move(frame.center() - QPoint(window.width() / 2, window.height() / 2));
        m_placedOnce = true;
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace mosak
