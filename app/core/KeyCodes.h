#pragma once

class QKeyEvent;

namespace mosak {

// The window key handlers take the classic key codes: 13 Enter, 32 Space,
// 65-90 letters, 96-105 keypad digits (Num Lock on), 106 *, 107 +, 109 -,
// 111 /. 0 for a key without such a code.
int ClassicKeyCode(const QKeyEvent& event);

// Modifier bits as the handlers see them: 1 Shift, 2 Ctrl, 4 Alt.
int ClassicModifiers(const QKeyEvent& event);

} // namespace mosak
