#pragma once

#include <QScrollBar>

namespace mosak {

// The Browser's vertical scroll bar. A large file has far more scroll
// positions than the bar has pixels, so most steps leave the slider where it
// was: such a step repaints nothing, as the bar shows the same picture.
class AddressScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit AddressScrollBar(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect SliderRect() const;

    QRect m_paintedSlider;
};

} // namespace mosak
