#pragma once

class QKeyEvent;

namespace mosak {

// The window key handlers take the classic key codes of lib/core/KeyCodes.h;
// 0 for a key without such a code.
int ClassicKeyCode(const QKeyEvent& event);

// Modifier bits as the handlers see them: kShiftMask, kCtrlMask, kAltMask.
int ClassicModifiers(const QKeyEvent& event);

} // namespace mosak
