#pragma once

#include "cli/CommandTable.h"

#include <cstddef>
#include <span>
#include <string>

namespace mosak::cli {

// Lines of the usage are at most this wide, but for a word longer than a
// line: one column fewer than a classic terminal, whose last column would
// wrap on some.
constexpr size_t kUsageWidth = 79;

// The usage text of a command table: a synopsis per command ("  mosak-cli
// WORD OPERAND OPTIONS"), then each command's paragraph and the notes after
// it, then the closing notes, every paragraph broken to width.
std::string MakeUsage(std::span<const CommandRow> commands, std::span<const UsageNote> closing,
    size_t width = kUsageWidth);

} // namespace mosak::cli
