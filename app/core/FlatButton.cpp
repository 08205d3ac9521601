#include "app/core/FlatButton.h"

#include <QPainter>
#include <QPainterPath>

namespace mosak {
namespace {

const QColor kInk(32, 24, 64);
const QColor kGold(255, 200, 40);

void DrawFolder(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.25);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.25);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(path);
}

void DrawMagnifier(QPainter& p, const QRectF& r, bool plus)
{
    const QRectF lens(r.left(), r.top(), r.width() * 0.65, r.height() * 0.65);
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(lens);
    p.drawLine(
        lens.bottomRight() - QPointF(lens.width() * 0.15, lens.height() * 0.15), r.bottomRight());
    const QPointF c = lens.center();
    const double h = lens.width() * 0.25;
    p.drawLine(c - QPointF(h, 0), c + QPointF(h, 0));
    if (plus)
        p.drawLine(c - QPointF(0, h), c + QPointF(0, h));
}

void DrawGrid(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()),
            QPointF(r.left() + r.width() * i / 3, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 3),
            QPointF(r.right(), r.top() + r.height() * i / 3));
    }
}

void DrawSwatches(QPainter& p, const QRectF& r)
{
    const QColor colours[4]
        = { QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255), QColor(255, 200, 0) };
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(r.left() + (i % 2) * r.width() / 2, r.top() + (i / 2) * r.height() / 2,
            r.width() / 2, r.height() / 2));
    }
}

void DrawLetter(QPainter& p, const QRectF& r, const QString& text)
{
    p.setBrush(QColor(230, 230, 250));
    p.drawEllipse(r);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, int(r.height() * 0.7)));
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, text);
}

void DrawStar(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const QPointF c = r.center();
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 ? 0.22 : 0.5) * r.width();
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(path);
}

void DrawCross(QPainter& p, const QRectF& r)
{
    QPen pen(QColor(200, 0, 0), qMax(2.0, r.width() / 6));
    p.setPen(pen);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void DrawArrow(QPainter& p, const QRectF& r, bool down)
{
    QPainterPath path;
    if (down) {
        path.moveTo(r.left(), r.top() + r.height() * 0.3);
        path.lineTo(r.right(), r.top() + r.height() * 0.3);
        path.lineTo(r.center().x(), r.bottom() - r.height() * 0.2);
    } else {
        path.moveTo(r.left() + r.width() * 0.2, r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left() + r.width() * 0.2, r.bottom());
    }
    path.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(path);
}

void DrawTiles(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setBrush(colour);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + (i % 2) * r.width() / 2, r.top() + (i / 2) * r.height() / 2,
            r.width() / 2 - 1, r.height() / 2 - 1));
}

void DrawDisk(QPainter& p, const QRectF& r)
{
    p.setBrush(QColor(60, 90, 200));
    p.drawRect(r);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.4));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6, r.width() * 0.5,
        r.height() * 0.4));
}

// An arc of three quarters with its arrow head at the end; clockwise when asked.
void DrawTurn(QPainter& p, const QRectF& r, bool clockwise)
{
    const QRectF ring
        = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, qMax(1.5, r.width() / 10)));
    p.drawArc(ring, 90 * 16, clockwise ? -270 * 16 : 270 * 16);
    const QPointF end = clockwise ? QPointF(ring.left(), ring.center().y())
                                  : QPointF(ring.right(), ring.center().y());
    const double head = r.width() * 0.18;
    const double rise = clockwise ? -head : head;
    QPainterPath path;
    path.moveTo(end.x() - head, end.y() - rise);
    path.lineTo(end.x() + head, end.y() - rise);
    path.lineTo(end.x(), end.y() + rise);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kInk);
    p.drawPath(path);
}

// A double arrow across a dashed mirror line.
void DrawMirror(QPainter& p, const QRectF& r, bool horizontal)
{
    const QPointF c = r.center();
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    if (horizontal)
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
    else
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kInk);
    const double a = 0.5 * (horizontal ? r.width() : r.height());
    const double b = 0.2 * (horizontal ? r.height() : r.width());
    for (const double side : { -1.0, 1.0 }) {
        QPainterPath path;
        auto at = [&](double along, double across) {
            return horizontal ? QPointF(c.x() + along, c.y() + across)
                              : QPointF(c.x() + across, c.y() + along);
        };
        path.moveTo(at(side * a, 0));
        path.lineTo(at(side * a * 0.25, -b));
        path.lineTo(at(side * a * 0.25, b));
        path.closeSubpath();
        p.drawPath(path);
    }
}

// Two overlapping sheets; the copy to a typed address points down to it.
void DrawCopy(QPainter& p, const QRectF& r, bool toAddress)
{
    const double w = r.width() * 0.6;
    const double h = r.height() * 0.6;
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left(), r.top(), w, h));
    p.setBrush(QColor(0, 128, 200));
    p.drawRect(QRectF(r.right() - w, r.bottom() - h, w, h));
    if (!toAddress)
        return;
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() - h * 0.6);
    path.lineTo(r.left() + w * 0.5, r.bottom() - h * 0.6);
    path.lineTo(r.left() + w * 0.25, r.bottom());
    path.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(path);
}

void DrawPointer(QPainter& p, const QRectF& r, bool left)
{
    QPainterPath path;
    const double tip = left ? r.left() : r.right();
    const double base = left ? r.right() : r.left();
    path.moveTo(tip, r.center().y());
    path.lineTo(base, r.top() + r.height() * 0.15);
    path.lineTo(base, r.bottom() - r.height() * 0.15);
    path.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(path);
}

void DrawCursor(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.2, r.top());
    path.lineTo(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.15);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.65);
    path.lineTo(r.left() + r.width() * 0.6, r.bottom());
    path.lineTo(r.left() + r.width() * 0.72, r.bottom() - r.height() * 0.08);
    path.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.6);
    path.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.6);
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void DrawPencil(QPainter& p, const QRectF& r)
{
    QPainterPath body;
    body.moveTo(r.left(), r.bottom());
    body.lineTo(r.left() + r.width() * 0.12, r.bottom() - r.height() * 0.35);
    body.lineTo(r.right() - r.width() * 0.25, r.top());
    body.lineTo(r.right(), r.top() + r.height() * 0.25);
    body.lineTo(r.left() + r.width() * 0.35, r.bottom() - r.height() * 0.12);
    body.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(body);
}

void DrawBucket(QPainter& p, const QRectF& r)
{
    QPainterPath bucket;
    bucket.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.3);
    bucket.lineTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.3);
    bucket.lineTo(r.left() + r.width() * 0.62, r.bottom());
    bucket.lineTo(r.left() + r.width() * 0.18, r.bottom());
    bucket.closeSubpath();
    p.setBrush(QColor(200, 200, 210));
    p.drawPath(bucket);
    p.setBrush(QColor(60, 90, 200));
    p.drawEllipse(QRectF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.45, r.width() * 0.25,
        r.height() * 0.35));
}

void DrawDashedSquare(QPainter& p, const QRectF& r)
{
    p.setBrush(QColor(128, 0, 128));
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawRect(r);
}

void DrawFit(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// The editor panel's buttons, by their exact names. Its zoom buttons are
// named the other way round from what they do: fbnEditZoomOut enlarges.
bool DrawEditorPicture(QPainter& p, const QString& name, const QRectF& r)
{
    if (name == "fbnEditZoomOut")
        DrawMagnifier(p, r, true);
    else if (name == "fbnEditZoomIn")
        DrawMagnifier(p, r, false);
    else if (name == "fbnSelect")
        DrawCursor(p, r);
    else if (name == "fbnPaint")
        DrawPencil(p, r);
    else if (name == "fbnFill")
        DrawBucket(p, r);
    else if (name == "fbnNonCopied")
        DrawDashedSquare(p, r);
    else if (name == "fbnFit")
        DrawFit(p, r);
    else
        return false;
    return true;
}

// The pattern tool and the C converter, whose names the rules below would
// give one letter for different commands.
bool DrawToolPicture(QPainter& p, const QString& name, const QRectF& r)
{
    if (name == "fbnLoadPat")
        DrawArrow(p, r, false);
    else if (name == "fbnAddPat")
        DrawLetter(p, r, "+");
    else if (name == "fbnDelPat")
        DrawLetter(p, r, "-");
    else if (name == "fbnLoad")
        DrawFolder(p, r);
    else if (name == "fbnRedraw")
        DrawTurn(p, r, true);
    else if (name == "fbnCCodeSprite")
        DrawTiles(p, r, QColor(128, 0, 128));
    else if (name == "fbnCCodePalette")
        DrawSwatches(p, r);
    else
        return false;
    return true;
}

void DrawPicture(QPainter& p, const QString& name, const QRectF& r)
{
    if (DrawEditorPicture(p, name, r) || DrawToolPicture(p, name, r))
        return;
    if (name.contains("Save"))
        return DrawDisk(p, r);
    if (name.contains("Reload"))
        return DrawTurn(p, r, true);
    if (name.contains("Rotate"))
        return DrawTurn(p, r, false);
    if (name.contains("FlipX"))
        return DrawMirror(p, r, true);
    if (name.contains("FlipY"))
        return DrawMirror(p, r, false);
    if (name.contains("CopySel"))
        return DrawCopy(p, r, false);
    if (name.contains("CopyToAddress"))
        return DrawCopy(p, r, true);
    if (name.contains("ShiftLeft"))
        return DrawPointer(p, r, true);
    if (name.contains("ShiftRight"))
        return DrawPointer(p, r, false);
    if (name.contains("Open") || name.contains("Import") || name == "fbnColorSetLoad")
        return DrawFolder(p, r);
    if (name == "fbnPalIn" || name == "fbnPalOut")
        return DrawArrow(p, r, name == "fbnPalIn");
    if (name == "fbnAddSet")
        return DrawLetter(p, r, "+");
    if (name == "fbnApplySet")
        return DrawSwatches(p, r);
    if (name.contains("Recent"))
        return DrawArrow(p, r, true);
    if (name.contains("Close") || name.contains("Delete") || name.contains("Clear")
        || name.contains("Cancel"))
        return DrawCross(p, r);
    if (name.contains("ZoomIn"))
        return DrawMagnifier(p, r, true);
    if (name.contains("ZoomOut"))
        return DrawMagnifier(p, r, false);
    if (name.contains("Grid"))
        return DrawGrid(p, r);
    if (name.contains("ColorSet"))
        return DrawSwatches(p, r);
    if (name.contains("Favorite"))
        return DrawStar(p, r);
    if (name.contains("FileInfo"))
        return DrawLetter(p, r, "i");
    if (name.contains("Help"))
        return DrawLetter(p, r, "?");
    if (name.contains("About"))
        return DrawLetter(p, r, "M");
    if (name.contains("Options"))
        return DrawLetter(p, r, "O");
    if (name.contains("GoTo"))
        return DrawArrow(p, r, false);
    if (name.contains("Browser"))
        return DrawTiles(p, r, QColor(255, 128, 0));
    if (name.contains("Editor") || name.contains("Pattern"))
        return DrawTiles(p, r, QColor(128, 0, 128));
    if (name.contains("Tile"))
        return DrawTiles(p, r, QColor(0, 128, 200));
    if (name.contains("Export"))
        return DrawArrow(p, r, false);
    DrawLetter(p, r, name.mid(3, 1));
}

} // namespace

QIcon ButtonPicture(const QString& name, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    const double margin = qMax(2.0, size.width() * 0.12);
    DrawPicture(painter, name,
        QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin));
    return QIcon(pixmap);
}

FlatButton::FlatButton(const QString& name, const QString& toolTip, QWidget* parent, bool toggle)
    : QToolButton(parent)
{
    setObjectName(name);
    setToolTip(toolTip);
    setAutoRaise(true);
    setCheckable(toggle);
    setFocusPolicy(Qt::TabFocus);
}

void FlatButton::Place(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    const int side = qMax(8, qMin(width, height) - 4);
    setIconSize(QSize(side, side));
    setIcon(ButtonPicture(objectName(), iconSize()));
}

} // namespace mosak
