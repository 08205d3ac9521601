/*
 * Wraps the pixels of a Surface in a QImage without copying them and blits the exposed part, while
 * mouse events go on unchanged to whichever callbacks have been set.
 */
#include "app/core/SurfaceView.h"

#include <QMouseEvent>
#include <QPainter>

namespace mosak {

QImage SurfaceImage(const Surface& surface)
{
    return QImage(reinterpret_cast<const uchar*>(surface.Bits()), surface.Width(), surface.Height(),
        surface.BytesPerLine(), QImage::Format_RGB32);
}

SurfaceView::SurfaceView(Surface& surface, QWidget* parent)
    : QWidget(parent)
    , m_surface(surface)
{
    // paintEvent fills the exposed area from the surface, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void SurfaceView::ResizeSurface(int width, int height)
{
    // An unchanged size leaves the surface and its pixels alone; the widget's size is fixed either
    // way.
    if (width != m_surface.Width() || height != m_surface.Height())
        m_surface.Resize(width, height);
    setFixedSize(width, height);
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage image = SurfaceImage(m_surface);
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void SurfaceView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

void SurfaceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDoubleClick)
        OnDoubleClick(event);
}

} // namespace mosak
