/*
 * Draws the icon in five sizes from one design and offers it as the fallback for the desktop
 * theme's icon.
 */
#include "app/core/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace mosak {
namespace {

// The design of packaging/mosak.svg: dark tiles in a checker on orange,
// framed in gold on purple.
QPixmap DrawIcon(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined; clearing it keeps the rounded corners see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Coordinates are on a 64-unit grid: at side 16 a unit is 0.25 pixels and an 8-unit tile is 2
    // wide.
    const double unit = side / 64.0;
    painter.scale(unit, unit);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 0, 128));
    painter.drawRoundedRect(QRectF(0, 0, 64, 64), 8, 8);
    painter.fillRect(QRectF(6, 6, 52, 52), QColor(255, 128, 0));
    const QPointF tiles[] = { { 14, 14 }, { 30, 14 }, { 22, 22 }, { 38, 22 }, { 14, 30 },
        { 30, 30 }, { 22, 38 }, { 42, 42 } };
    for (const QPointF& at : tiles)
        painter.fillRect(QRectF(at, QSizeF(8, 8)), QColor(32, 32, 64));
    // The frame comes last, over the orange field's edge.
    painter.setPen(QPen(QColor(255, 200, 40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(6, 6, 52, 52));
    return pixmap;
}

} // namespace

QIcon AppIcon()
{
    QIcon drawn;
    for (int side : { 16, 32, 48, 64, 128 })
        drawn.addPixmap(DrawIcon(side));
    return QIcon::fromTheme("mosak", drawn);
}

} // namespace mosak
