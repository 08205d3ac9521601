#include "lib/tiles/ExactDecoder.h"

#include <algorithm>

namespace mosak {
namespace {

// Pixel bits straight from the formulas, without the decoding tables: this
// path is the reference the table-driven one is checked against.
int Bit(uint8_t value, int column)
{
    return (value >> (7 - column)) & 1;
}

// Without pixels only the fetches happen, in the same order: out is unused.
template <bool Pixels>
void DecodePlanarExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    const TileLayout& layout = *format.Layout;
    const int64_t base = CellBase(format, cellAddress);
    for (int group = 0; group < format.GroupCount; ++group) {
        for (int r = 0; r < 8; ++r) {
            int position[8] = {};
            int next = 0;
            for (int p = 0; p < layout.PlaneCount; ++p) {
                const PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
                if (plane.Group != group)
                    continue;
                position[p] = next++;
                source.Fetch(base + plane.Base + plane.RowStride * r,
                    buffer[static_cast<size_t>(position[p])]);
            }
            if (!Pixels)
                continue;
            for (int c = 0; c < 8; ++c) {
                int value = group == 0 ? 0 : out[8 * r + c];
                for (int p = 0; p < layout.PlaneCount; ++p) {
                    const PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
                    if (plane.Group == group)
                        value += Bit(buffer[static_cast<size_t>(position[p])], c) << plane.Shift;
                }
                out[8 * r + c] = static_cast<uint8_t>(value);
            }
        }
    }
}

template <bool Pixels>
void DecodeChunkyExactly(const CellFormat& cellFormat, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    // A local copy: the pixel stores could otherwise alias the format.
    const CellFormat format = cellFormat;
    const bool fromLastByte = format.Layout->PixelsFromLastByte;
    const int mask = (1 << format.Depth) - 1;
    const int perByte = 8 / format.Depth;
    for (int r = 0; r < format.Height; ++r) {
        const int64_t row = cellAddress + static_cast<int64_t>(r) * format.RowBytes;
        // Only a decode has pixels to store; a fetch passes none.
        uint8_t* rowOut = Pixels ? out + r * format.Width : nullptr;
        for (int first = 0; first < format.RowBytes; first += 4) {
            const int count = std::min(4, format.RowBytes - first);
            for (int j = 0; j < count; ++j)
                source.Fetch(row + first + j, buffer[static_cast<size_t>(j)]);
            if (!Pixels)
                continue;
            // Row byte b holds pixels perByte * b' to perByte * (b' + 1) - 1,
            // with b' = b counted from the row's start, or from its end where
            // the last byte carries the first pixels.
            for (int j = 0; j < count; ++j) {
                const int byte = first + j;
                const int value = buffer[static_cast<size_t>(j)];
                const int inOrder = fromLastByte ? format.RowBytes - 1 - byte : byte;
                const int end = std::min(format.Width, (inOrder + 1) * perByte);
                for (int x = inOrder * perByte; x < end; ++x)
                    rowOut[x]
                        = static_cast<uint8_t>((value >> ChunkyPixelPlace(format, x).Shift) & mask);
            }
        }
    }
}

template <bool Pixels>
void RunCellExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    if (format.Layout->Kind == Packing::Planar)
        DecodePlanarExactly<Pixels>(format, cellAddress, buffer, source, out);
    else
        DecodeChunkyExactly<Pixels>(format, cellAddress, buffer, source, out);
}

} // namespace

void DecodeCellExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    RunCellExactly<true>(format, cellAddress, buffer, source, out);
}

void FetchCellExactly(
    const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer, ByteSource& source)
{
    RunCellExactly<false>(format, cellAddress, buffer, source, nullptr);
}

} // namespace mosak
