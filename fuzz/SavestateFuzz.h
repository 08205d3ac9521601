#pragma once

// Savestates come from emulators of every version and from anywhere: the
// bytes of each kind must read without undefined behaviour, and whatever is
// accepted must be the kind's sets of 24-bit colours. Fuzz inputs are short,
// so each one is also laid into a file of the size the kind accepts (its
// first bytes at the start, where headers and version numbers lie, the rest
// at the palette blocks) to reach the conversions.
#include "lib/core/Workspace.h"
#include "lib/palette/Palette.h"
#include "lib/palette/Savestates.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace mosak::fuzz {

inline const std::array<Color, 64>& NesColors()
{
    static const auto ws = [] {
        auto workspace = std::make_unique<Workspace>();
        InitDefaultPalettes(*workspace);
        return workspace;
    }();
    return ws->NesPalette;
}

inline void CheckSavestateResult(
    const SavestateFormat& format, const ReadResult<std::vector<NamedPalette>>& read)
{
    if (!read) {
        if (read.Refusal().Title != kSavestateRefusalTitle || read.Refusal().Prompt.empty())
            std::abort();
        return;
    }
    if (read.Value().size() != SetsIn(format.Blocks))
        std::abort();
    for (const NamedPalette& palette : read.Value()) {
        if (palette.Name.empty())
            std::abort();
        for (const Color color : palette.Colors)
            if (color < 0 || color > 0xFFFFFF)
                std::abort();
    }
}

inline size_t AcceptedLength(const SavestateFormat& format)
{
    if (format.ExactLength != 0)
        return static_cast<size_t>(format.ExactLength);
    return std::max(SavestateBytesRead(format), static_cast<size_t>(format.LengthAbove) + 1);
}

inline int FuzzSavestate(SavestateKind kind, const uint8_t* data, size_t size)
{
    const SavestateFormat& format = SavestateFormatOf(kind);
    const ByteView input(data, size);
    CheckSavestateResult(format, ReadSavestatePalettes(format, input, NesColors()));

    constexpr size_t kLeading = 16;
    Bytes file(AcceptedLength(format), 0);
    const size_t leading = std::min(size, kLeading);
    std::copy_n(data, leading, file.begin());
    size_t blocksAt = format.Blocks.Offset;
    if (format.Versioned)
        blocksAt = std::min<size_t>(blocksAt, format.Versioned->Blocks.Offset);
    const size_t rest = std::min(size - leading, file.size() - blocksAt);
    std::copy_n(data + leading, rest, file.begin() + static_cast<std::ptrdiff_t>(blocksAt));
    CheckSavestateResult(format, ReadSavestatePalettes(format, file, NesColors()));
    return 0;
}

} // namespace mosak::fuzz
