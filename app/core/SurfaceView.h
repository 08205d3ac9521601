#pragma once

#include "lib/browser/Surface.h"

#include <QWidget>
#include <functional>

namespace mosak {

// A drawing area that shows a Surface 1:1. Everything it shows is drawn into
// the surface first; paintEvent only blits. Mouse events are reported in
// drawing-area pixels.
class SurfaceView : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceView(Surface& surface, QWidget* parent = nullptr);

    Surface& DrawingSurface() { return m_surface; }
    // Makes the surface the size of the widget's area (black again).
    void ResizeSurface(int width, int height);

    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Surface& m_surface;
};

// The surface as an image sharing its memory, valid while the surface is not resized.
QImage SurfaceImage(const Surface& surface);

} // namespace mosak
