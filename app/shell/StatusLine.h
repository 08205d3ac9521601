#pragma once

#include <QWidget>

class QLabel;

namespace mosak {

// The orange strip at the bottom of the main window with its four labels:
// information, address, position and colour.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    void SetInfo(const QString& text);
    void SetAddress(const QString& text);
    void SetPosition(const QString& text);
    void SetColor(const QString& text);

    // Places the labels across a client area widthPixels wide, pixelTwips
    // being the width of one screen pixel in twips.
    void LayOut(int widthPixels, int pixelTwips);

private:
    QLabel* m_info = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_color = nullptr;
};

} // namespace mosak
