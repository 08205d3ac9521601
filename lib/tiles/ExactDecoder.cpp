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

void DecodeChunkyExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    const int mask = (1 << format.Depth) - 1;
    for (int r = 0; r < format.Height; ++r) {
        const int64_t row = cellAddress + static_cast<int64_t>(r) * format.RowBytes;
        uint8_t* rowOut = out + r * format.Width;
        for (int first = 0; first < format.RowBytes; first += 4) {
            const int count = std::min(4, format.RowBytes - first);
            for (int j = 0; j < count; ++j)
                source.Fetch(row + first + j, buffer[static_cast<size_t>(j)]);
            for (int x = 0; x < format.Width; ++x) {
                const PixelPlace place = ChunkyPixelPlace(format, x);
                if (place.Byte >= first && place.Byte < first + count)
                    rowOut[x] = static_cast<uint8_t>(
                        (buffer[static_cast<size_t>(place.Byte - first)] >> place.Shift) & mask);
            }
        }
    }
}

} // namespace

void DecodeCellExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out)
{
    if (format.Layout->Kind == Packing::Planar)
        DecodePlanarExactly(format, cellAddress, buffer, source, out);
    else
        DecodeChunkyExactly(format, cellAddress, buffer, source, out);
}

} // namespace mosak
