#include "app/browser/AddressScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace mosak {

AddressScrollBar::AddressScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

// The styles draw a bar from its geometry and the slider's place alone: two
// values whose slider rectangles match give the same pixels. Every other
// change (range, step, orientation) repaints as usual.
void AddressScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderValueChange && SliderRect() == m_paintedSlider)
        return;
    QScrollBar::sliderChange(change);
}

void AddressScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_paintedSlider = SliderRect();
}

QRect AddressScrollBar::SliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

} // namespace mosak
