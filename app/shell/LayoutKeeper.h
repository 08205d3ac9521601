#pragma once

#include "lib/shell/Layout.h"

#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace mosak {

struct Shell;
class Options;

struct TwipPoint {
    int Left = 0;
    int Top = 0;
};

// Where a window stands and how large it is, in twips: a child window within
// the main window's client area, a top-level window on the screen with its
// frame. Positions are rounded halves to even.
TwipPoint WindowPositionTwips(const QWidget* window);
TwipSize WindowSizeTwips(const QWidget* window);

// Gives a top-level window an outer rectangle, title bar and borders
// included, as the layout stores it. The window manager tells the size of the
// frame only once the window is shown; until then the window takes the
// rectangle as its inner size, and it is given the rectangle again, less the
// frame, as soon as the frame is known. Placing the window again replaces
// what is still pending.
void PlaceWindowFrame(QWidget* window, const QRect& frame);

// A stored zoom is kept within what the zoom commands reach: a zoom of 0 or
// less has no cells to point at, and a very large one a window no screen holds.
int16_t ZoomWithin(int value, int low, int high);

// Between the windows and the stored layout: what the windows show now, and
// putting the windows where a layout says.
LayoutValues CurrentLayout(Shell& shell);
void ApplyLayout(Shell& shell, const LayoutValues& values);
LayoutScreen CurrentScreen(Shell& shell);

void SaveWindowLayout(Shell& shell);
void LoadWindowLayout(Shell& shell);
void ResetWindowLayout(Shell& shell);

// The options window's commands that reach beyond it.
void ConnectOptions(Shell& shell, Options& options);

} // namespace mosak
