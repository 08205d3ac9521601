#include "app/core/KeyCodes.h"

#include "lib/browser/BrowserInteraction.h"

#include <QKeyEvent>

namespace mosak {

int ClassicKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (key == Qt::Key_Space)
        return 32;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // Qt's letter keys carry the same codes
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Slash:
            return 111;
        default:
            return 0;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    return 0;
}

int ClassicModifiers(const QKeyEvent& event)
{
    int mask = 0;
    if (event.modifiers().testFlag(Qt::ShiftModifier))
        mask |= kShiftMask;
    if (event.modifiers().testFlag(Qt::ControlModifier))
        mask |= kCtrlMask;
    if (event.modifiers().testFlag(Qt::AltModifier))
        mask |= kAltMask;
    return mask;
}

} // namespace mosak
