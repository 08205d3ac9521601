/*
 * Colours are masked on both sides, the palette once in the constructor and the pixel on each
 * lookup, so the array and the hash map can be compared directly.
 */
#include "lib/core/PaletteIndexer.h"

namespace mosak {
namespace {

constexpr Color Rgb(Color color)
{
    return color & 0xFFFFFF;
}

} // namespace

PaletteIndexer::PaletteIndexer(const std::array<Color, 256>& palette)
{
    for (size_t i = 0; i < palette.size(); ++i) {
        m_palette[i] = Rgb(palette[i]);
        m_first.emplace(m_palette[i], static_cast<uint8_t>(i)); // keeps the first entry
    }
}

std::optional<uint8_t> PaletteIndexer::IndexOf(Color color, int own) const
{
    color = Rgb(color);
    // An own outside 0 to 255, kNoOwnIndex included, must fail here before it indexes the array;
    // it then falls through to the map.
    if (own >= 0 && own < static_cast<int>(m_palette.size())
        && m_palette[static_cast<size_t>(own)] == color)
        return static_cast<uint8_t>(own);
    const auto found = m_first.find(color);
    if (found == m_first.end())
        return std::nullopt;
    return found->second;
}

} // namespace mosak
