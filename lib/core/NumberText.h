#pragma once

#include <string>
#include <string_view>

namespace mosak {

// Lenient reading of a number stored as text, as the settings store reads
// it: blanks count nowhere ("1 2" reads 12), then an optional sign and
// decimal digits with an optional fraction, or "&H"/"&h" followed by
// hexadecimal digits; reading stops at the first character that cannot
// continue the number; text without a number at its start gives 0.
double ReadNumber(std::string_view text);

// The same number as a user types it into an address box: only leading blanks
// are skipped, and a blank ends the number like any other character that does
// not belong to it ("1 000" reads 1).
double ReadTypedNumber(std::string_view text);

// The integer text the settings store writes: decimal, "-" when negative.
std::string IntegerText(long long value);

} // namespace mosak
