/*
 * Draws the flat buttons' pictures with QPainter and picks them by the button's object name. Place
 * works out the icon's side and calls ButtonPicture, which finds the name in kPictures and runs
 * that row's painting function on a transparent pixmap; a name without a row gets a letter
 * instead. ButtonPicture sets a thin ink pen first, and many functions count on it for their
 * outlines, while others set their own pen and leave it changed. Shapes painted later cover
 * earlier ones, so the order inside each function matters. Most functions measure in fractions of
 * the rectangle they get; the options window's use fixed units that ButtonPicture scales.
 */
#include "app/core/FlatButton.h"

#include "app/core/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mosak {
namespace {

const QColor kInk(32, 24, 64);
const QColor kTileBlue(0, 128, 200);
const QColor kPictureRed(200, 0, 0);

void DrawFolder(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    // Runs clockwise from the tab's upper left. On a square of 20 the tab is flat at height 5 from
    // 0 to 8, slopes down to (10, 7), and the body's top edge goes on from there to the right
    // side.
    path.moveTo(r.left(), r.top() + r.height() * 0.25);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.25);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kPictureGold);
    p.drawPath(path);
}

void DrawMagnifier(QPainter& p, const QRectF& r, bool plus)
{
    const QRectF lens(r.left(), r.top(), r.width() * 0.65, r.height() * 0.65);
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(lens);
    // The corner of the lens's bounding box lies outside the circle. The rim crosses the diagonal
    // about 0.146 of the width in from that corner, so stepping back by 0.15 starts the handle on
    // the rim.
    p.drawLine(
        lens.bottomRight() - QPointF(lens.width() * 0.15, lens.height() * 0.15), r.bottomRight());
    const QPointF c = lens.center();
    const double h = lens.width() * 0.25;
    // The bar is always drawn and is the minus sign; the upright stroke turns it into a plus. Each
    // reaches a quarter of the lens's width from the centre, half the width in all.
    p.drawLine(c - QPointF(h, 0), c + QPointF(h, 0));
    if (plus)
        p.drawLine(c - QPointF(0, h), c + QPointF(0, h));
}

// A lens over a small tile: looking for something in the file.
void DrawSearch(QPainter& p, const QRectF& r)
{
    const QRectF lens(r.left(), r.top(), r.width() * 0.7, r.height() * 0.7);
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(lens);
    const QRectF tile(lens.center() - QPointF(lens.width() * 0.2, lens.height() * 0.2),
        QSizeF(lens.width() * 0.4, lens.height() * 0.4));
    p.setBrush(kPictureGold);
    p.drawRect(tile);
    // Thickened only now, so that the lens and the tile keep their thin outline and just the
    // handle is heavy. The colour is taken from the current pen.
    p.setPen(QPen(p.pen().color(), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(
        lens.bottomRight() - QPointF(lens.width() * 0.15, lens.height() * 0.15), r.bottomRight());
}

void DrawGrid(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    // Lines at one and two thirds: on a square of 24 they stand at 8 and 16, and the rectangle's
    // outline closes the nine cells.
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()),
            QPointF(r.left() + r.width() * i / 3, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 3),
            QPointF(r.right(), r.top() + r.height() * i / 3));
    }
}

void DrawSwatches(QPainter& p, const QRectF& r)
{
    const QColor colors[4]
        = { QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255), QColor(255, 200, 0) };
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        // i % 2 is the column and i / 2, in whole numbers, the row: i = 2 gives column 0 and row
        // 1, the lower left. Neighbouring squares share an edge, so their outlines fall on one
        // line.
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
    // Seven tenths of the height, cut to a whole pixel: 20 gives 14. The floor of 6 keeps the size
    // above zero on tiny squares, as setPixelSize needs.
    font.setPixelSize(qMax(6, int(r.height() * 0.7)));
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, text);
}

void DrawStar(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const QPointF c = r.center();
    // Ten points, 36 degrees apart, alternate between the outer radius (half the width) and the
    // inner one (0.22 of it). The first is at -90 degrees, which is straight up because y grows
    // downwards. On a width of 20 the radii are 10 and 4.4.
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 ? 0.22 : 0.5) * r.width();
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    p.setBrush(kPictureGold);
    p.drawPath(path);
}

void DrawCross(QPainter& p, const QRectF& r)
{
    // A sixth of the width, but at least 2 pixels so that the cross stays bold on small buttons:
    // 24 gives 4, and 12 or less gives 2.
    QPen pen(kPictureRed, qMax(2.0, r.width() / 6));
    p.setPen(pen);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void DrawArrowDown(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    // The base lies at 30 percent of the height and the tip at 80 percent, which leaves the flat
    // triangle near the middle of the square.
    path.moveTo(r.left(), r.top() + r.height() * 0.3);
    path.lineTo(r.right(), r.top() + r.height() * 0.3);
    path.lineTo(r.center().x(), r.bottom() - r.height() * 0.2);
    path.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(path);
}

void DrawArrow(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.2, r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.left() + r.width() * 0.2, r.bottom());
    path.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(path);
}

// A picture (a gold sun over a blue hill) with an arrow: into its lower left
// corner for the import, out of its upper right corner for the export.
void DrawImageArrow(QPainter& p, const QRectF& r, bool in)
{
    // The picture takes three quarters of each side and moves away from the arrow's corner. On a
    // square of 24 it is 18 by 18, at (6, 0) for the import, which frees the lower left, and at
    // (0, 6) for the export, which frees the upper right.
    const QRectF image(in ? r.right() - r.width() * 0.75 : r.left(),
        in ? r.top() : r.top() + r.height() * 0.25, r.width() * 0.75, r.height() * 0.75);
    p.setBrush(Qt::white);
    p.drawRect(image);
    QPainterPath hill;
    hill.moveTo(image.left(), image.bottom());
    hill.lineTo(image.left() + image.width() * 0.45, image.top() + image.height() * 0.45);
    hill.lineTo(image.right(), image.bottom());
    hill.closeSubpath();
    p.setBrush(kTileBlue);
    p.drawPath(hill);
    p.setBrush(kPictureGold);
    const double sun = image.width() * 0.26;
    p.drawEllipse(QRectF(image.right() - sun * 1.3, image.top() + sun * 0.3, sun, sun));
    // The arrow's shaft and head, from the outer corner to just inside the
    // picture (in) or from there to the outer corner (out).
    const QPointF corner = in ? QPointF(r.left(), r.bottom()) : QPointF(r.right(), r.top());
    // The two ends are mirror images of each other. On a square of 24 the import's is (10.08,
    // 13.92), within the picture that spans 6 to 24 across and 0 to 18 down.
    const QPointF inside
        = r.topLeft() + QPointF(r.width() * (in ? 0.42 : 0.58), r.height() * (in ? 0.58 : 0.42));
    const QPointF tip = in ? inside : corner;
    const QPointF tail = in ? corner : inside;
    // From here on the arrow is built along its own axis: unit points from the tip back to the
    // tail and across is at right angles to it, so one set of formulas serves both directions. The
    // length is not zero as long as the square has a size.
    const QPointF back = tail - tip;
    const double length = std::hypot(back.x(), back.y());
    const QPointF unit(back.x() / length, back.y() / length);
    const QPointF across(-unit.y(), unit.x());
    const double head = r.width() * 0.3;
    p.setPen(QPen(kPictureRed, qMax(2.0, r.width() / 9), Qt::SolidLine, Qt::FlatCap));
    // The shaft stops short of the tip, at 0.8 of the head's length, so its flat end lies under
    // the head painted next and does not stick out beside the point. On a square of 24 the head is
    // 7.2 long and the shaft ends 5.76 from the tip.
    p.drawLine(tail, tip + unit * head * 0.8);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + unit * head + across * head * 0.55);
    arrow.lineTo(tip + unit * head - across * head * 0.55);
    arrow.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPictureRed);
    p.drawPath(arrow);
}

void DrawTiles(QPainter& p, const QRectF& r, const QColor& color)
{
    // Each tile is one unit smaller than half the square, so neighbouring outlines stand side by
    // side instead of on one line: a square of 20 gives tiles of 9 at 0 and 10.
    p.setBrush(color);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + (i % 2) * r.width() / 2, r.top() + (i / 2) * r.height() / 2,
            r.width() / 2 - 1, r.height() / 2 - 1));
}

void DrawDisk(QPainter& p, const QRectF& r)
{
    p.setBrush(QColor(60, 90, 200));
    p.drawRect(r);
    // The white shutter hangs from the top edge and the grey label stands on the bottom edge; both
    // must follow the body, which would cover them.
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
    // Qt counts arcs in sixteenths of a degree, from three o'clock and counter-clockwise when
    // positive. Both arcs start at the top (90): sweeping -270 ends at -180, the left side, and
    // sweeping 270 ends at 360, the right side. The end point below has to match this.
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
    p.setPen(QPen(kPictureRed, 1, Qt::DashLine));
    // A flip of left and right has an upright mirror line, so horizontal draws the line from top
    // to bottom and the arrows to its sides.
    if (horizontal)
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
    else
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kInk);
    // a runs from the centre to the edge along the flip, and b is half an arrow's breadth across
    // it. On a square of 20 they are 10 and 4.
    const double a = 0.5 * (horizontal ? r.width() : r.height());
    const double b = 0.2 * (horizontal ? r.height() : r.width());
    for (const double side : { -1.0, 1.0 }) {
        QPainterPath path;
        // Takes a distance along the flip and one across it and swaps them into x and y as needed,
        // so that the triangles are written once for both directions.
        auto at = [&](double along, double across) {
            return horizontal ? QPointF(c.x() + along, c.y() + across)
                              : QPointF(c.x() + across, c.y() + along);
        };
        // The tip touches the edge and the base stops at a quarter of a. With a = 10 the bases lie
        // 2.5 to each side of the centre, a gap of 5 in which the dashed line stays visible.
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
    // Two sheets of 60 percent overlap by 20 percent each way: on a square of 20 they are 12 by
    // 12, at (0, 0) and (8, 8).
    const double w = r.width() * 0.6;
    const double h = r.height() * 0.6;
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left(), r.top(), w, h));
    p.setBrush(kTileBlue);
    p.drawRect(QRectF(r.right() - w, r.bottom() - h, w, h));
    if (!toAddress)
        return;
    QPainterPath path;
    // Fits in the free lower left corner. On a square of 20 the arrow spans 0 to 6 across and 12.8
    // to 20 down, below the first sheet, which ends at 12, and left of the second, which starts at
    // 8.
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
    // Only the two x positions trade places; the same three points then point left or right.
    const double tip = left ? r.left() : r.right();
    const double base = left ? r.right() : r.left();
    path.moveTo(tip, r.center().y());
    path.lineTo(base, r.top() + r.height() * 0.15);
    path.lineTo(base, r.bottom() - r.height() * 0.15);
    path.closeSubpath();
    p.setBrush(kPictureGold);
    p.drawPath(path);
}

void DrawCursor(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    // Goes down the straight left edge, in to the first notch, around the slanted tail and out to
    // the right barb. On a square of 20 the points are (4, 0), (4, 17), (8.4, 13), (12, 20),
    // (14.4, 18.4), (11, 12) and (18, 12).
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
    // The point is at the lower left, and the two corners at the upper right make the blunt end.
    body.moveTo(r.left(), r.bottom());
    body.lineTo(r.left() + r.width() * 0.12, r.bottom() - r.height() * 0.35);
    body.lineTo(r.right() - r.width() * 0.25, r.top());
    body.lineTo(r.right(), r.top() + r.height() * 0.25);
    body.lineTo(r.left() + r.width() * 0.35, r.bottom() - r.height() * 0.12);
    body.closeSubpath();
    p.setBrush(kPictureGold);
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
    // The drop starts at 70 percent of the width, just where the bucket's rim ends, so the two do
    // not overlap.
    p.drawEllipse(QRectF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.45, r.width() * 0.25,
        r.height() * 0.35));
}

void DrawDashedSquare(QPainter& p, const QRectF& r)
{
    p.setBrush(kPurple);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawRect(r);
}

void DrawFit(QPainter& p, const QRectF& r)
{
    // No fill, so the button's own background shows through the frame.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// The options window's pictures, drawn on a square of 28 units (the command
// buttons) or 18 units (the toggles).

// A sheet of paper with an arrow into it (save) or out of it (load).
void DrawSheetArrow(QPainter& p, bool into)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 12, 18, 14));
    QPainterPath arrow;
    // Here tip and base are heights. Into the sheet the arrow runs from 4 down to 20, past the
    // sheet's top edge at 12; out of it, from 14 up to 2. The head takes the half next to the tip.
    const double tip = into ? 20 : 2;
    const double base = into ? 4 : 14;
    arrow.moveTo(14, tip);
    arrow.lineTo(20, (tip + base) / 2);
    arrow.lineTo(8, (tip + base) / 2);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    // The shaft is the half next to the base. The upward arrow has its base below its middle, so
    // std::min finds the upper edge and std::abs keeps the height positive: 4 to 12 going in, 8 to
    // 14 coming out.
    p.drawRect(QRectF(12, std::min(base, (tip + base) / 2), 4, std::abs(base - tip) / 2));
    p.drawPath(arrow);
}

void DrawReset(QPainter& p)
{
    p.setPen(QPen(kNavy, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starts at 60 degrees and sweeps 280 counter-clockwise to 340, which leaves a gap of 80
    // degrees on the right. The triangle below covers the end at 60 degrees, near (18.5, 6.2) on
    // this circle of radius 9 around (14, 14).
    p.drawArc(QRectF(5, 5, 18, 18), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygonF({ QPointF(16, 1), QPointF(24, 7), QPointF(15, 10) }));
}

void DrawClearRecent(QPainter& p)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 3, 16, 21));
    // Three lines of writing, at 8, 12 and 16; the next step, 20, is past the limit.
    for (int y = 8; y <= 19; y += 4)
        p.drawLine(QPointF(7, y), QPointF(17, y));
    p.setPen(QPen(kCrossRed, 3, Qt::SolidLine, Qt::RoundCap));
    // The cross reaches to 25, beyond the sheet's right edge at 20 and its bottom at 24, so it
    // reads as a mark laid over the paper.
    p.drawLine(QPointF(15, 15), QPointF(25, 25));
    p.drawLine(QPointF(25, 15), QPointF(15, 25));
}

void DrawStopwatch(QPainter& p)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 4, 14, 14));
    // Both hands start at the middle of the dial, (9, 11); the knob below fills the space above
    // the circle, which begins at 4.
    p.drawLine(QPointF(9, 11), QPointF(9, 6));
    p.drawLine(QPointF(9, 11), QPointF(12.5, 11));
    p.setBrush(kOrange);
    p.drawRect(QRectF(7.5, 1, 3, 2.5));
}

void DrawWarning(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWarningYellow);
    p.drawPolygon(QPolygonF({ QPointF(9, 1.5), QPointF(17, 16.5), QPointF(1, 16.5) }));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 6.5), QPointF(9, 11));
    // A point is as large as its pen, so the 2-unit pen with round caps set for the stroke above
    // also makes the round dot.
    p.drawPoint(QPointF(9, 14));
}

using Draw = void (*)(QPainter&, const QRectF&);

// One row of the picture table. Paint is a plain function pointer, so the lambdas in the table may
// capture nothing. Rows that set DesignSide may ignore the rectangle they are given, since the
// painter is already scaled to their units.
struct Picture {
    const char* Name;
    Draw Paint;
    // 0: the picture fits any square and is drawn inside a margin of it, the
    // square the button's size less 4 pixels. Otherwise it is drawn on a
    // square of this many units and shown that many pixels large.
    int DesignSide = 0;
};

// Every button's picture by the button's object name. The editor panel's
// zoom buttons are named the other way round from what they do:
// fbnEditZoomOut enlarges. The recent-files button shows the folder of the
// open button beside it.
const Picture kPictures[] = {
    // The browser control panel.
    { "fbnOpenFile", DrawFolder },
    { "fbnOpenRecent", DrawFolder },
    { "fbnCloseFile", DrawCross },
    { "fbnFileInfo", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "i"); } },
    { "fbnFavorite", DrawStar },
    { "fbnBrowserZoomIn", [](QPainter& p, const QRectF& r) { DrawMagnifier(p, r, true); } },
    { "fbnBrowserZoomOut", [](QPainter& p, const QRectF& r) { DrawMagnifier(p, r, false); } },
    { "fbnGrid", DrawGrid },
    { "fbnColorSet", DrawSwatches },
    { "fbnGoToAddress", DrawArrow },
    { "fbnFileBytes", [](QPainter& p, const QRectF& r) { DrawPointer(p, r, true); } },
    // The editor and its control panel.
    { "fbnSelect", DrawCursor },
    { "fbnPaint", DrawPencil },
    { "fbnFill", DrawBucket },
    { "fbnSaveEdit", DrawDisk },
    { "fbnReload", [](QPainter& p, const QRectF& r) { DrawTurn(p, r, true); } },
    { "fbnEditClear", DrawCross },
    { "fbnEditZoomOut", [](QPainter& p, const QRectF& r) { DrawMagnifier(p, r, true); } },
    { "fbnEditZoomIn", [](QPainter& p, const QRectF& r) { DrawMagnifier(p, r, false); } },
    { "fbnEditorGrid", DrawGrid },
    { "fbnNonCopied", DrawDashedSquare },
    { "fbnFit", DrawFit },
    // The tile tool.
    { "fbnSaveTile", DrawDisk },
    { "fbnReloadTile", [](QPainter& p, const QRectF& r) { DrawTurn(p, r, true); } },
    { "fbnDeleteSprite", DrawCross },
    { "fbnCopySelTile", [](QPainter& p, const QRectF& r) { DrawCopy(p, r, false); } },
    { "fbnCopyToAddress", [](QPainter& p, const QRectF& r) { DrawCopy(p, r, true); } },
    { "fbnFlipX", [](QPainter& p, const QRectF& r) { DrawMirror(p, r, true); } },
    { "fbnFlipY", [](QPainter& p, const QRectF& r) { DrawMirror(p, r, false); } },
    { "fbnRotate", [](QPainter& p, const QRectF& r) { DrawTurn(p, r, false); } },
    { "fbnFindTile", DrawSearch },
    { "fbnFlipSlot",
        [](QPainter& p, const QRectF& r) {
            // The filled square has to come first or it would hide the arrows. Its dashed pen does
            // no harm afterwards, because DrawMirror sets its own pens and brush.
            DrawDashedSquare(p, r);
            DrawMirror(p, r, true);
        } },
    // The palette panel and the colour dialog.
    { "fbnPalShiftLeft", [](QPainter& p, const QRectF& r) { DrawPointer(p, r, true); } },
    { "fbnPalShiftRight", [](QPainter& p, const QRectF& r) { DrawPointer(p, r, false); } },
    { "fbnCancel", DrawCross },
    // The favorites and file info windows; their other buttons bring pictures
    // of their own.
    { "fbnSaveFavorite", DrawDisk },
    // The find-tile window; its fbnClose as the others'.
    { "fbnSearch", DrawSearch },
    { "fbnClose", DrawCross },
    // The main toolbar (fbnColorSet, fbnFavorite and fbnFileInfo as above).
    { "fbnBrowser", [](QPainter& p, const QRectF& r) { DrawTiles(p, r, kOrange); } },
    { "fbnEditor", [](QPainter& p, const QRectF& r) { DrawTiles(p, r, kPurple); } },
    { "fbnTile", [](QPainter& p, const QRectF& r) { DrawTiles(p, r, kTileBlue); } },
    { "fbnEditPattern", [](QPainter& p, const QRectF& r) { DrawTiles(p, r, kPurple); } },
    { "fbnBmpImport", [](QPainter& p, const QRectF& r) { DrawImageArrow(p, r, true); } },
    { "fbnBmpExport", [](QPainter& p, const QRectF& r) { DrawImageArrow(p, r, false); } },
    { "fbnHelp", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "?"); } },
    { "fbnOptions", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "O"); } },
    { "fbnAbout", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "M"); } },
    // The pattern tool and the C converter.
    { "fbnLoadPat", DrawArrow },
    { "fbnAddPat", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "+"); } },
    { "fbnDelPat", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "-"); } },
    { "fbnLoad", DrawFolder },
    { "fbnSave", DrawDisk },
    { "fbnRedraw", [](QPainter& p, const QRectF& r) { DrawTurn(p, r, true); } },
    { "fbnBmp", DrawSwatches },
    { "fbnCCodeSprite", [](QPainter& p, const QRectF& r) { DrawTiles(p, r, kPurple); } },
    { "fbnCCodePalette", DrawSwatches },
    { "fbnCOutPut", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "{}"); } },
    // The colour set tool.
    { "fbnColorSetLoad", DrawFolder },
    { "fbnColorSetSave", DrawDisk },
    { "fbnPalIn", [](QPainter& p, const QRectF& r) { DrawArrowDown(p, r); } },
    { "fbnPalOut", DrawArrow },
    { "fbnPalSearch", DrawSearch },
    { "fbnAddSet", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "+"); } },
    { "fbnApplySet", DrawSwatches },
    { "fbnRandomPal", [](QPainter& p, const QRectF& r) { DrawLetter(p, r, "?"); } },
    { "fbnDeleteSet", DrawCross },
    // The options window.
    { "fbnSaveNow", [](QPainter& p, const QRectF&) { DrawSheetArrow(p, true); }, 28 },
    { "fbnLoadNow", [](QPainter& p, const QRectF&) { DrawSheetArrow(p, false); }, 28 },
    { "fbnDefaultSettings", [](QPainter& p, const QRectF&) { DrawReset(p); }, 28 },
    { "fbnClearRecent", [](QPainter& p, const QRectF&) { DrawClearRecent(p); }, 28 },
    { "fbnBenchmark", [](QPainter& p, const QRectF&) { DrawStopwatch(p); }, 18 },
    { "fbnSaveWarning", [](QPainter& p, const QRectF&) { DrawWarning(p); }, 18 },
};

// A linear search in which case counts and the first row of a name wins. The pointer leads into
// the static table and stays valid; null means that the name has no picture.
const Picture* FindPicture(const QString& name)
{
    const auto found = std::find_if(std::begin(kPictures), std::end(kPictures),
        [&name](const Picture& picture) { return name == QLatin1String(picture.Name); });
    return found == std::end(kPictures) ? nullptr : found;
}

} // namespace

QIcon ButtonPicture(const QString& name, QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    const Picture* picture = FindPicture(name);
    if (picture && picture->DesignSide > 0) {
        const double side = picture->DesignSide;
        // Maps the design units to the icon's pixels: an icon of 56 with a DesignSide of 28 is
        // drawn at twice the size, pen widths included. No margin is added, since these drawings
        // fill their square as they need.
        painter.scale(size.width() / side, size.height() / side);
        picture->Paint(painter, QRectF(0, 0, side, side));
        return QIcon(pixmap);
    }
    // Twelve percent of the width, at least 2: an icon of 16 gets 2, one of 22 gets 2.64 and so a
    // drawing area of 16.72. The margin also gives outlines, which are centred on the edges, room
    // to show.
    const double margin = qMax(2.0, size.width() * 0.12);
    const QRectF area(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    // Without a row, the fourth character of the name stands in, just after a prefix such as
    // "fbn": "fbnZoom" shows a Z. A name of three characters or fewer gives an empty disc.
    if (picture)
        picture->Paint(painter, area);
    else
        DrawLetter(painter, area, name.mid(3, 1));
    return QIcon(pixmap);
}

// Sets the name, which Place needs to find the picture, but no icon yet: a button that never goes
// through Place has none.
FlatButton::FlatButton(const QString& name, const QString& toolTip, QWidget* parent, bool toggle)
    : QToolButton(parent)
{
    setObjectName(name);
    setToolTip(toolTip);
    setAutoRaise(true);
    setCheckable(toggle);
    // Tab reaches the button but a click does not take the focus, so a text field keeps it while
    // the button is used.
    setFocusPolicy(Qt::TabFocus);
}

// Picks the icon's side along with the geometry. A picture with a DesignSide keeps that size
// whatever the button's; others get the shorter side less 4, at least 8, so a button of 26 by 26
// has an icon of 22. The picture is drawn for the name held now: after a change of name or size,
// call this again.
void FlatButton::Place(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    const Picture* picture = FindPicture(objectName());
    const int side = picture && picture->DesignSide > 0 ? picture->DesignSide
                                                        : qMax(8, qMin(width, height) - 4);
    // Must come before the next line, which reads iconSize() back as the size to draw at.
    setIconSize(QSize(side, side));
    setIcon(ButtonPicture(objectName(), iconSize()));
}

} // namespace mosak
