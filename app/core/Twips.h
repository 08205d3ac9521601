#pragma once

#include <QWidget>

namespace mosak {

// Window positions and sizes are kept in twips, 1/1440 inch; the screen's
// logical pixel size converts them (15 twips per pixel at 96 dpi).
inline double TwipsPerPixelX(const QWidget* widget = nullptr)
{
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline double TwipsPerPixelY(const QWidget* widget = nullptr)
{
    const int dpi = widget ? widget->logicalDpiY() : 96;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline int TwipsToPixelsX(int twips, const QWidget* widget = nullptr)
{
    return qRound(twips / TwipsPerPixelX(widget));
}

inline int TwipsToPixelsY(int twips, const QWidget* widget = nullptr)
{
    return qRound(twips / TwipsPerPixelY(widget));
}

inline int PixelsToTwipsX(int pixels, const QWidget* widget = nullptr)
{
    return qRound(pixels * TwipsPerPixelX(widget));
}

inline int PixelsToTwipsY(int pixels, const QWidget* widget = nullptr)
{
    return qRound(pixels * TwipsPerPixelY(widget));
}

} // namespace mosak
