#pragma once

namespace mosak {

// The classic key codes the window key handlers take (the windows map their
// toolkit's key events onto them), and the modifier bits that come with them.
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKey0 = 48; // the digits run on to 57
constexpr int kKeyA = 65; // the letters run on to 90 (Z)
constexpr int kKeyB = 66;
constexpr int kKeyC = 67;
constexpr int kKeyD = 68;
constexpr int kKeyE = 69;
constexpr int kKeyG = 71;
constexpr int kKeyN = 78;
constexpr int kKeyO = 79;
constexpr int kKeyR = 82;
constexpr int kKeyS = 83;
constexpr int kKeyV = 86;
constexpr int kKeyZ = 90;
constexpr int kKeyNumpad0 = 96; // keypad digits with Num Lock on run on to 105
constexpr int kKeyNumpad1 = 97;
constexpr int kKeyNumpad2 = 98;
constexpr int kKeyNumpad4 = 100;
constexpr int kKeyNumpad6 = 102;
constexpr int kKeyNumpad7 = 103;
constexpr int kKeyNumpad8 = 104;
constexpr int kKeyNumpad9 = 105;
constexpr int kKeyMultiply = 106;
constexpr int kKeyAdd = 107;
constexpr int kKeySubtract = 109;
constexpr int kKeyDivide = 111;

// Mouse buttons as the window mouse handlers take them; buttons held together
// add up.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

} // namespace mosak
