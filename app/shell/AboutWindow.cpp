/*
 * Paints a frameless window from a gradient, an outline, a row of coloured squares and two lines
 * of text, and hides it on a click or when it stops being the active window.
 */
#include "app/shell/AboutWindow.h"

#include "app/core/Theme.h"
#include "lib/core/Version.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace mosak {

AboutWindow::AboutWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("About");
    setWindowTitle("About Mosak 2002");
    setFixedSize(320, 180);
}

void AboutWindow::ShowCentredOver(QWidget* owner)
{
    const QRect area = owner->frameGeometry();
    // rect() starts at 0, 0, so its centre is half the window's size, and taking it off puts one
    // middle over the other.
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
}

void AboutWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(32, 24, 96));
    sky.setColorAt(1, kPurple);
    painter.fillRect(rect(), sky);
    painter.setPen(QPen(kOrange, 3));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    // A few tiles as the picture.
    for (int i = 0; i < 8; ++i) {
        // The hues run from 0 to 280 in steps of 40, and the last square ends at 24 + 7 * 34 + 28
        // = 290, inside the 320 pixels.
        const QColor color = QColor::fromHsv((i * 40) % 360, 200, 255);
        painter.fillRect(QRect(24 + i * 34, 24, 28, 28), color);
    }
    QFont title("Tahoma", 20, QFont::Bold);
    painter.setFont(title);
    painter.setPen(kPictureGold);
    painter.drawText(QRect(0, 64, width(), 40), Qt::AlignCenter, "Mosak 2002");
    painter.setFont(QFont("Tahoma", 10));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 112, width(), 24), Qt::AlignCenter,
        QString("Version %1 build 2600").arg(kVersionText));
}

void AboutWindow::mousePressEvent(QMouseEvent*)
{
    hide();
}

bool AboutWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

} // namespace mosak
