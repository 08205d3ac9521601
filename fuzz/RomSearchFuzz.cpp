// The searches read whatever file the user opens, in blocks that overlap by
// the length of what they look for, and find their candidates by a few
// telling bytes before they compare the rest. For any file, tile, palette and
// block size they must give exactly what a plain test of every offset gives:
// the same places, the same variant at each, the lowest ones kept when there
// are too many, and nothing read outside the blocks.
#include "fuzz/FuzzSupport.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/palette/Palette.h"
#include "lib/palette/RomPalette.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using mosak::fuzz::Require;

// Small enough for the plain test of every offset to keep runs fast.
constexpr size_t kLargestFile = 1024;

template <typename Place> void Keep(std::vector<Place>& all, mosak::SearchResult<Place>& expected)
{
    expected.Cut = all.size() > mosak::kFoundLimit;
    if (expected.Cut)
        all.resize(mosak::kFoundLimit);
    expected.Found = std::move(all);
}

bool SameBytes(const mosak::EncodedTile& a, const mosak::EncodedTile& b)
{
    return a.Count == b.Count
        && std::equal(a.Bytes.begin(), a.Bytes.begin() + a.Count, b.Bytes.begin());
}

mosak::TileSearch PlainTileSearch(const mosak::Workspace& ws, std::string_view rom,
    const std::array<uint8_t, 64>& pixels, bool allVariants)
{
    // A variant whose bytes equal an earlier one's is the earlier one.
    std::vector<mosak::TileVariant> variants;
    std::vector<mosak::EncodedTile> seen;
    for (int v = 0; v < (allVariants ? 4 : 1); ++v) {
        const auto variant = static_cast<mosak::TileVariant>(v);
        const mosak::EncodedTile at0 = EncodeTile(ws, VariantPixels(pixels, variant), 0);
        if (std::none_of(seen.begin(), seen.end(),
                [&](const mosak::EncodedTile& earlier) { return SameBytes(earlier, at0); })) {
            seen.push_back(at0);
            variants.push_back(variant);
        }
    }
    std::vector<mosak::TileFind> all;
    const auto size = static_cast<int64_t>(rom.size());
    for (int32_t address = 0; address < static_cast<int32_t>(size); ++address) {
        for (const mosak::TileVariant variant : variants) {
            const mosak::EncodedTile tile = EncodeTile(ws, VariantPixels(pixels, variant), address);
            bool holds = tile.Count > 0;
            for (int i = 0; i < tile.Count && holds; ++i) {
                const int64_t at = tile.Offsets[static_cast<size_t>(i)];
                holds = at >= 0 && at < size
                    && static_cast<uint8_t>(rom[static_cast<size_t>(at)])
                        == tile.Bytes[static_cast<size_t>(i)];
            }
            if (holds) {
                all.push_back({ address, variant });
                break;
            }
        }
    }
    mosak::TileSearch expected;
    Keep(all, expected);
    return expected;
}

mosak::PaletteSearch PlainPaletteSearch(const mosak::Workspace& ws, std::string_view rom,
    const std::vector<mosak::Color>& colors, uint8_t format)
{
    const mosak::Bytes stored = mosak::StoredPaletteBytes(ws.NesPalette, format, colors, {});
    const bool nes = format == 2;
    std::vector<int32_t> all;
    for (size_t start = 0; start + stored.size() <= rom.size(); ++start) {
        bool holds = true;
        for (size_t i = 0; i < stored.size() && holds; ++i) {
            const auto byte = static_cast<uint8_t>(rom[start + i]);
            if (nes)
                holds = ws.NesPalette[byte & 0x3F] == ws.NesPalette[stored[i]];
            else
                // Bit 15 is the top bit of each word's second byte.
                holds = (i % 2 == 1 ? (byte & 0x7F) : byte) == stored[i];
        }
        if (holds)
            all.push_back(static_cast<int32_t>(start));
    }
    mosak::PaletteSearch expected;
    Keep(all, expected);
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzInput input(data, size);
    const auto mode = static_cast<uint8_t>(input.Take<uint8_t>() % mosak::kModeCount);
    const auto flags = input.Take<uint8_t>();
    const size_t blockSize = input.Take<uint8_t>() % 96 + 1;
    const auto format = static_cast<uint8_t>(input.Take<uint8_t>() % 3);
    const size_t colorCount = input.Take<uint8_t>() % 7 + 2;
    std::array<uint8_t, 64> pixels {};
    for (uint8_t& pixel : pixels)
        pixel = input.Take<uint8_t>();
    std::vector<mosak::Color> colors(colorCount);
    for (mosak::Color& color : colors) {
        const auto index = input.Take<uint8_t>();
        // Mostly colours the file can hold exactly, sometimes any at all.
        color = flags & 2
            ? static_cast<mosak::Color>(input.Take<uint32_t>() & 0xFFFFFF)
            : mosak::MakeColor((index & 0x1F) * 8, ((index >> 5) & 7) * 32, (index & 3) * 64);
    }
    std::string_view rom = input.Rest();
    rom = rom.substr(0, std::min(rom.size(), kLargestFile));

    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        return workspace;
    }();
    if (mode == mosak::kModeBitmap)
        return 0;
    mosak::SelectMode(*ws, mosak::ModeListPosition(mode), 8, 8, 0);
    const int16_t handle = mosak::fuzz::RomHandleHolding(rom);
    ws->RomHandle = handle;
    ws->RomSize = static_cast<int32_t>(rom.size());
    ws->RomOpen = mosak::VbTrue;

    const bool allVariants = (flags & 1) != 0;
    const auto tiles = mosak::FindTileInRom(*ws, pixels, allVariants, blockSize);
    Require(static_cast<bool>(tiles), "a tile search with a file open is not refused");
    const mosak::TileSearch expectedTiles = PlainTileSearch(*ws, rom, pixels, allVariants);
    Require(tiles->Cut == expectedTiles.Cut, "the tile list is cut exactly when too long");
    Require(tiles->Found == expectedTiles.Found, "the tile search finds what every offset holds");

    const auto palettes = mosak::FindPaletteInRom(*ws, colors, format, blockSize);
    Require(static_cast<bool>(palettes), "a palette search with a file open is not refused");
    const mosak::PaletteSearch expectedPalettes = PlainPaletteSearch(*ws, rom, colors, format);
    Require(palettes->Cut == expectedPalettes.Cut, "the palette list is cut exactly when too long");
    Require(palettes->Found == expectedPalettes.Found,
        "the palette search finds what every offset holds");
    return 0;
}
