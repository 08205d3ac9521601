#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mosak {

// Bytes that came from outside (a file, a gzip stream) or go out to a file.
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

} // namespace mosak
