#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mosak {

// How a console assembles sprites and sheets from tiles stored one after
// another, as a placement of the stored tiles on a grid 16 tiles wide (the
// canvas, and the sheet the command line decodes).
enum class LayoutKind {
    Rows, // rows of N tiles
    Pairs8x16, // tile n above n + 1: tall sprites of the Game Boy and the NES
    Snes16, // 16 x 16 objects: n, n + 1 above n + 16, n + 17
    Gba1d, // objects of W x H tiles, the tiles of one object in sequence
    Gba2d, // objects of W x H tiles in a matrix of rows 32 tiles apart (16 at 8 bpp)
    MegaDrive, // sprites of W x H tiles, stored column by column
    Columns, // a sheet stored column by column, N tiles a column
};

struct LayoutRule {
    LayoutKind Kind = LayoutKind::Rows;
    int N = 16; // Rows and Columns
    int Width = 1; // objects and sprites, in tiles
    int Height = 1;
    bool operator==(const LayoutRule&) const = default;
};

// Where the k-th tile of a rule's sequence goes. Tile is its number among the
// stored tiles (its address is the start + Tile x the step); Column and Row its
// place on the grid; BoxTop the first row of the object, pair or band that
// holds it, which never decreases along the sequence.
struct LayoutPlace {
    int64_t Tile = 0;
    int64_t Column = 0;
    int64_t Row = 0;
    int64_t BoxTop = 0;
    bool operator==(const LayoutPlace&) const = default;
};

constexpr int kLayoutGridWidth = 16;

// Objects and sprites lie left to right, then top to bottom, each in its own
// W x H box; a column-major sheet puts tile n at column n div N, row n mod N,
// and a band of gridWidth columns full goes on below. bitsPerPixel picks the
// row distance of the two-dimensional object matrix. The grid is 16 tiles wide
// as the canvas unless a sheet says otherwise; it must be as wide as
// LayoutBoxWidth at least.
LayoutPlace PlaceOfTile(
    const LayoutRule& rule, int64_t k, int bitsPerPixel, int gridWidth = kLayoutGridWidth);

// The columns one box of the rule takes: an object's width, a row's tiles.
int LayoutBoxWidth(const LayoutRule& rule);

// The 256 slot addresses the rule gives from start, step bytes a tile: slot
// c + 16 r takes the address of the tile placed at column c, row r; slots the
// rule leaves free, and tiles past the largest file offset, get no address
// (-2).
std::array<int32_t, 256> LayoutSlotAddresses(
    const LayoutRule& rule, int32_t start, int step, int bitsPerPixel);

// The command line's words: rows:N, pairs8x16, snes16, gba1d:WxH, gba2d:WxH,
// md:WxH, columns:N (W and H in tiles). No value, and the reason in error,
// when the word is none of them or its sizes are not the hardware's.
std::optional<LayoutRule> ParseLayoutRule(std::string_view word, std::string& error);

// The word of a kind with the sizes typed for it ("N" or "WxH"); the sizes
// count only for the kinds that take them.
std::string LayoutWordOf(LayoutKind kind, std::string_view sizes);

// The word ParseLayoutRule reads back as rule.
std::string LayoutRuleWord(const LayoutRule& rule);

// Why a rule's sizes cannot be used, or no value when they can.
std::optional<std::string> LayoutRuleRefusal(const LayoutRule& rule);

} // namespace mosak
