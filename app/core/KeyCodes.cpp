/*
 * Translates Qt key events into the integer key codes and modifier mask of the core library. Keys
 * without a counterpart give 0, and modifiers are reported separately from the key.
 */
#include "app/core/KeyCodes.h"

#include "lib/core/KeyCodes.h"

#include <QKeyEvent>

namespace mosak {

int ClassicKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    // Tested before the keypad branch, which would otherwise return 0 for the keypad's Enter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return kKeyEnter;
    if (key == Qt::Key_Space)
        return kKeySpace;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return kKeyA + (key - Qt::Key_A);
    if (keypad) {
        // Qt reports the same key for both rows of digits, so only the keypad modifier tells them
        // apart: 5 becomes kKeyNumpad0 + 5 here and kKey0 + 5 below.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kKeyNumpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return kKeyMultiply;
        case Qt::Key_Plus:
            return kKeyAdd;
        case Qt::Key_Minus:
            return kKeySubtract;
        case Qt::Key_Slash:
            return kKeyDivide;
        default:
            return 0;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kKey0 + (key - Qt::Key_0);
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
