#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Progress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mosak {

// The Game Boy cartridge header (offsets from the start of the file). The
// boot ROM refuses to start a cartridge whose header checksum is wrong; the
// global checksum is not checked by the console, but tools and emulators
// report it.
constexpr int64_t kTitleOffset = 0x134; // 308
constexpr int kTitleLength = 15;
constexpr int64_t kHeaderChecksumOffset = 0x14D; // over 0x134 to 0x14C
constexpr int64_t kGlobalChecksumOffset = 0x14E; // 334, two bytes, high byte first
constexpr int64_t kGameboyHeaderEnd = 0x150; // 336: a file shorter than this has no whole header

// The header checksum over the 25 bytes at 0x134 to 0x14C: x = x - byte - 1
// for each, modulo 256.
uint8_t HeaderChecksum(ByteView headerBytes);

// The sum of bytes modulo 2^32; the global checksum is its low 16 bits.
uint32_t SumOfBytes(ByteView bytes);

// The global checksum of a whole file in memory: the sum of all its bytes
// except the two at 334 and 335, modulo 65,536.
uint16_t GlobalChecksum(ByteView file);

// The progress line of the sum, in the 1 % steps the repair shows: with step
// = the file's length div 100, one step is made whenever the offset of the
// byte just added equals the next mark (step, 2 step, ...). The bytes at 334
// and 335 are not added, so a mark on them is never passed and the line
// stops there; a length below 100 gives one step at offset 0.
struct ChecksumProgress {
    int Percent = 0;
    int64_t Offset = -1; // the byte just added; -1 before the first
    std::string Text; // "Calculating, please wait...(1%)"; from offset 336 " (1%)"
};
using ChecksumProgressCallback = std::function<void(const ChecksumProgress&)>;

// The text lblDoChecksum shows while the sum runs, before its first step.
constexpr const char* kCalculatingText = "Calculating, please wait...";

// The global checksum of the open file's first size bytes, read through its
// handle in large blocks with positioned reads (the handle's position is left
// alone). A file shorter than size is summed as far as it goes. Nothing when
// a read fails.
std::optional<uint16_t> GlobalChecksumOfFile(
    int16_t handle, int64_t size, const ChecksumProgressCallback& progress = {});

struct FileChecksum {
    std::optional<uint16_t> Sum; // nothing when a read failed or the sum was stopped
    bool Stopped = false; // work asked to stop
};

// GlobalChecksumOfFile that tells work the bytes summed after every block
// and stops as soon as work asks it to.
FileChecksum GlobalChecksumOfFile(
    int16_t handle, int64_t size, Progress& work, const ChecksumProgressCallback& progress = {});

// Whether a file looks like a Game Boy ROM: its extension (after the last
// ".", any case) is gb, gbc, cgb or sgb, or its stored header checksum is
// right.
bool LooksLikeGameboyRom(const std::string& path, bool headerChecksumRight);

} // namespace mosak
