/*
 * Draws the pictures the windows share and sets their palettes. The pictures are painted afresh at
 * each call; most palette helpers change a few roles in a copy of the widget's palette and set it
 * back, while the strip gets a new palette made from one colour.
 */
#include "app/core/Theme.h"

#include "app/core/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace mosak {
namespace {

const QColor kFaceGrey(176, 176, 176);
const QColor kFaceShadow(64, 40, 0);

} // namespace

QFont ToolFont(double pointSize)
{
    return InterfaceFont(pointSize);
}

QPixmap ToolBackground()
{
    QPixmap tile(8, 8);
    tile.fill(QColor(232, 232, 240));
    QPainter p(&tile);
    p.setPen(QColor(222, 222, 234));
    // Runs from the bottom left to the top right corner, so repeated tiles join into unbroken
    // slanting lines.
    p.drawLine(0, 7, 7, 0);
    return tile;
}

void UseToolBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(ToolBackground()));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPixmap ButtonFace(const QString& word)
{
    QPixmap face(kButtonFaceSize);
    face.fill(kNavy);
    QPainter p(&face);
    // Each fill leaves a rim of the one before: 1 pixel navy, 2 orange, 1 navy, around 72 x 24 of
    // grey.
    p.fillRect(QRect(1, 1, 78, 30), kOrange);
    p.fillRect(QRect(3, 3, 74, 26), kNavy);
    QLinearGradient shade(0, 4, 0, 28);
    shade.setColorAt(0, kFaceGrey.lighter(125));
    shade.setColorAt(1, kFaceGrey.darker(115));
    p.fillRect(QRect(4, 4, 72, 24), shade);
    QFont font = ToolFont(9);
    // Replaces the 9 points, so the letters keep their height at any screen resolution.
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect textArea(4, 4, 72, 24);
    p.setPen(kFaceShadow);
    p.drawText(textArea.translated(1, 1), Qt::AlignCenter, word);
    p.setPen(kFaceGold);
    p.drawText(textArea, Qt::AlignCenter, word);
    return face;
}

void PaintYellowOnPurple(QWidget* widget)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Base, kPurple);
    colors.setColor(QPalette::Text, kYellow);
    colors.setColor(QPalette::Button, kPurple);
    colors.setColor(QPalette::ButtonText, kYellow);
    widget->setPalette(colors);
}

void PaintOrangeStrip(QWidget* strip)
{
    strip->setAutoFillBackground(true);
    strip->setPalette(QPalette(kOrange));
}

void PaintYellowOnOrange(QWidget* widget)
{
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, kYellow);
    colors.setColor(QPalette::Window, kOrange);
    widget->setPalette(colors);
}

} // namespace mosak
