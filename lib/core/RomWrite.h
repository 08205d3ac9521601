#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mosak {

// One write to the open file as it happened: the bytes it replaced (fewer
// than New where the write went past the old end of the file) and the length
// the file had before, so that the write can be checked and taken back.
struct RomWrite {
    int64_t Offset = 0;
    std::vector<uint8_t> Old;
    std::vector<uint8_t> New;
    int64_t OldLength = 0;
};

// Every write to the open file goes through here: the bytes to be replaced are
// read first, then the new bytes are written at offset with positioned writes
// (the handle's position is left alone), and the result is checked. Nothing
// when the write failed or was short, whatever part of it reached the file.
std::optional<RomWrite> WriteRomBytes(
    int16_t handle, int64_t offset, std::span<const uint8_t> bytes);

} // namespace mosak
