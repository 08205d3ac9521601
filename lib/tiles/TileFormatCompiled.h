#pragma once

// The compiled form of a tile-format definition, shared by its compiler, its
// kernels and its codec; nothing outside lib/tiles/TileFormat*.cpp uses it.

#include "lib/tiles/TileFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mosak {

// A lane is up to eight pixels of one row of a browser cell, decoded as one
// 64-bit word, pixel j in byte j. Each byte the lane's bits lie in is one op:
// its offset from the browser cell's address, and its key, which says for
// each of the byte's eight bits (value bit i, so bit 7 is the most
// significant) which pixel of the lane and which weight it carries. A key
// fills a 256-entry table (byte value -> the lane bits it sets); decoding a
// lane ORs one table entry per op, encoding reads the same key backwards.
struct TileFormat::Compiled {
    struct Op {
        const uint64_t* Table; // nullptr past the table budget
        int32_t Rel;
    };
    // How a subcell of eight-pixel rows decodes when its rows repeat one
    // pattern: op j of row y reads byte Rel0[j] + y * Stride[j] through the
    // same table in every row (Rows); or every row is eight bytes that are
    // its pixels (Bytes), or four bytes of two pixels each, nibbles in order
    // (Nibbles), from Rel0[0] + y * Stride[0]. General walks the ops.
    // Planes: as Rows, every op a plane byte of one weight (PlaneWeight),
    // eight rows.
    enum class Kernel : uint8_t { General, Rows, Bytes, Nibbles, Planes };
    static constexpr int kMaxRowOps = 8;
    struct Subcell {
        uint32_t FirstLane = 0;
        int32_t MinRel = 0; // bytes [MinRel, EndRel) from the browser cell's address
        int32_t EndRel = 0;
        std::vector<int32_t> Covered; // every byte with a covered bit, ascending
        Kernel Fast = Kernel::General;
        int RowOps = 0;
        bool HighNibbleFirst = false;
        std::array<const uint64_t*, kMaxRowOps> Tables {};
        std::array<int32_t, kMaxRowOps> Rel0 {};
        std::array<int32_t, kMaxRowOps> Stride {};
        std::array<uint8_t, kMaxRowOps> PlaneWeight {};
    };

    TileFormatDefinition Definition;
    int CellWidth = 0;
    int CellHeight = 0;
    int CellPixels = 0;
    int32_t Step = 0;
    int LanesPerRow = 0;
    int LanesPerSubcell = 0;
    bool AllTabled = true;
    std::vector<Subcell> Subcells;
    std::vector<uint32_t> LaneStart; // ops of lane l: [LaneStart[l], LaneStart[l + 1])
    std::vector<Op> Ops;
    std::vector<uint64_t> Keys; // beside Ops
    std::vector<uint64_t> Tables; // 256 entries per table

    int SubcellOf(int64_t address) const
    {
        const int count = static_cast<int>(Subcells.size());
        if (count == 1)
            return 0;
        const int64_t index = address >= 0 ? address / Step : -((-address + Step - 1) / Step);
        const int64_t q = index % count;
        return static_cast<int>(q < 0 ? q + count : q);
    }

    int LaneWidth(int lane) const { return std::min(8, CellWidth - 8 * (lane % LanesPerRow)); }

    int LanePixel(int lane, int slot) const
    {
        const int inSubcell = lane % LanesPerSubcell;
        return (inSubcell / LanesPerRow) * CellWidth + 8 * (inSubcell % LanesPerRow) + slot;
    }
};

constexpr uint64_t Entry(int slot, int weight)
{
    return 0x40u | static_cast<unsigned>(slot << 3) | static_cast<unsigned>(weight);
}

// The lane bits a byte value sets under key.
inline uint64_t Spread(uint64_t key, uint8_t value)
{
    uint64_t lane = 0;
    for (int i = 0; i < 8; ++i) {
        const auto entry = static_cast<unsigned>((key >> (8 * i)) & 0xFF);
        if (entry != 0 && ((value >> i) & 1) != 0)
            lane |= uint64_t { 1 } << (8 * ((entry >> 3) & 7) + (entry & 7));
    }
    return lane;
}

// A run of cells of one subcell: cell n's bytes from at + n * byteStep, its
// pixels to out + n * outStep. Each kernel keeps its program in locals over
// the whole run.
struct CellRun {
    const uint8_t* At;
    int64_t ByteStep;
    uint8_t* Out;
    int64_t OutStep;
    int Cells;
    // The bytes that may be read.
    const uint8_t* Begin;
    const uint8_t* End;
};

// Gives the subcell its kernel, once its ops and tables are complete.
void ChooseKernel(const TileFormat::Compiled& c, TileFormat::Compiled::Subcell& subcell);

// Decodes the run with the subcell's kernel; false when it has none (the
// caller then walks its ops).
bool DecodeRun(const TileFormat::Compiled& c, const TileFormat::Compiled::Subcell& subcell,
    const CellRun& run);

} // namespace mosak
