#pragma once

#include <cstdint>

namespace mosak {

// Workspace booleans are 16-bit with true = -1 and false = 0; stored layouts
// and comparisons elsewhere rely on that representation.
using VbBool = int16_t;
constexpr VbBool VbTrue = -1;
constexpr VbBool VbFalse = 0;

constexpr VbBool ToVbBool(bool value)
{
    return value ? VbTrue : VbFalse;
}

} // namespace mosak
