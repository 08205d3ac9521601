#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mosak::cli {

// A whole non-negative number as scripts write it: decimal, "0x" hexadecimal
// or "&H" hexadecimal (either letter case). Anything else, including signs,
// blanks, empty digits and values beyond 64 bits, gives no value.
std::optional<int64_t> ParseCliNumber(std::string_view text);

} // namespace mosak::cli
