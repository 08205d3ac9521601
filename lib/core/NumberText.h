#pragma once

#include <string>
#include <string_view>

namespace mosak {

// Lenient reading of a number typed or stored as text, as the address box and
// the settings store read them: blanks are skipped, then an optional sign and
// decimal digits with an optional fraction, or "&H"/"&h" followed by
// hexadecimal digits; reading stops at the first character that cannot
// continue the number; text without a number at its start gives 0.
double ReadNumber(std::string_view text);

// The integer text the settings store writes: decimal, "-" when negative.
std::string IntegerText(long long value);

} // namespace mosak
