#include "lib/editor/CanvasBmp.h"

#include "lib/core/ByteReader.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <optional>

namespace mosak {
namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPixelBytes = kCanvasPixels;

template <size_t N>
void PutLe(std::array<uint8_t, N>& bytes, size_t offset, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendColor(Bytes& out, Color color)
{
    const uint8_t entry[4] = { static_cast<uint8_t>(BlueOf(color)),
        static_cast<uint8_t>(GreenOf(color)), static_cast<uint8_t>(RedOf(color)), 0 };
    out.insert(out.end(), entry, entry + 4);
}

Color ColorAt(ByteView entry)
{
    return MakeColor(entry[2], entry[1], entry[0]);
}

// The layout we write: everything sits where the header template says.
CanvasImage ReadOwnLayout(ByteView bytes)
{
    CanvasImage image;
    for (size_t i = 0; i < image.Palette.size(); ++i)
        image.Palette[i] = ColorAt(bytes.subspan(kBmpColorTableOffset + 4 * i, 4));
    for (int k = 0; k < kCanvasSide; ++k) {
        const ByteView row
            = bytes.subspan(kBmpPixelOffset + static_cast<size_t>(k) * kCanvasSide, kCanvasSide);
        std::copy(
            row.begin(), row.end(), image.Pixels.begin() + (kCanvasSide - 1 - k) * kCanvasSide);
    }
    return image;
}

int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// The index of pixel x in a row of the given depth; the leftmost pixel sits
// in the highest bits of its byte.
uint8_t IndexInRow(ByteView row, int x, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return (row[static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
    case 4:
        return (row[static_cast<size_t>(x / 2)] >> (x % 2 == 0 ? 4 : 0)) & 15;
    default:
        return row[static_cast<size_t>(x)];
    }
}

// What other programs write: a BITMAPINFOHEADER or one of its two longer
// successors, indexed colours without compression, any row order. Fields
// that only describe the picture (sizes, resolution, important colours) are
// not trusted; every offset is checked against the bytes there are.
std::optional<CanvasImage> ReadCommonLayout(ByteView bytes)
{
    // The file header and the 40 bytes every information header begins with.
    if (bytes.size() < 54)
        return std::nullopt;
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    ByteReader reader(bytes);
    reader.SeekTo(10); // past the file size and reserved words: writers disagree about them
    const uint32_t pixelOffset = reader.U32Le().value_or(0);
    const uint32_t headerSize = reader.U32Le().value_or(0);
    const int32_t width = Signed(reader.U32Le().value_or(0));
    const int32_t height = Signed(reader.U32Le().value_or(0));
    const uint16_t planes = reader.U16Le().value_or(0);
    const uint16_t bitsPerPixel = reader.U16Le().value_or(0);
    const uint32_t compression = reader.U32Le().value_or(0);
    reader.Skip(12); // image size and resolution
    const uint32_t colorsUsed = reader.U32Le().value_or(0);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return std::nullopt;
    if (width != kCanvasSide || (height != kCanvasSide && height != -kCanvasSide))
        return std::nullopt;
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        || compression != 0)
        return std::nullopt;
    const uint32_t tableCapacity = 1u << bitsPerPixel;
    // 0 colours used means a full table.
    const uint32_t entries = colorsUsed == 0 ? tableCapacity : colorsUsed;
    const uint64_t tableStart = 14 + uint64_t { headerSize };
    const uint64_t tableEnd = tableStart + 4 * uint64_t { entries };
    // Rows are padded to whole 32-bit words.
    const uint64_t stride = (uint64_t { kCanvasSide } * bitsPerPixel + 31) / 32 * 4;
    const uint64_t pixelEnd = pixelOffset + stride * kCanvasSide;
    if (entries > tableCapacity || tableEnd > pixelOffset || pixelEnd > bytes.size())
        return std::nullopt;

    CanvasImage image;
    for (uint32_t i = 0; i < entries; ++i)
        image.Palette[i] = ColorAt(bytes.subspan(tableStart + 4 * i, 4));
    const bool bottomUp = height > 0;
    for (int k = 0; k < kCanvasSide; ++k) {
        const ByteView row = bytes.subspan(pixelOffset + stride * static_cast<uint64_t>(k), stride);
        const int y = bottomUp ? kCanvasSide - 1 - k : k;
        for (int x = 0; x < kCanvasSide; ++x)
            image.Pixels[y * kCanvasSide + x] = IndexInRow(row, x, bitsPerPixel);
    }
    return image;
}

} // namespace

BmpHeader BuildBmpHeader()
{
    std::array<uint8_t, 54> all {};
    all[0] = 'B';
    all[1] = 'M';
    PutLe(all, 2, kBmpFileSize, 4);
    PutLe(all, 10, kBmpPixelOffset, 4);
    PutLe(all, 14, kInfoHeaderSize, 4);
    PutLe(all, 18, kCanvasSide, 4);
    PutLe(all, 22, kCanvasSide, 4); // positive: the bottom row comes first
    PutLe(all, 26, 1, 2); // planes
    PutLe(all, 28, 8, 2); // bits per pixel
    PutLe(all, 30, 0, 4); // no compression
    PutLe(all, 34, kPixelBytes, 4);
    PutLe(all, 46, 256, 4); // colours used
    PutLe(all, 50, 16, 4); // important colours
    BmpHeader header;
    std::copy_n(all.begin(), header.Start.size(), header.Start.begin());
    std::copy_n(all.begin() + header.Start.size(), header.Rest.size(), header.Rest.begin());
    return header;
}

Bytes BmpBytes(const CanvasImage& image)
{
    static const BmpHeader header = BuildBmpHeader();
    Bytes out;
    out.reserve(kBmpFileSize);
    out.insert(out.end(), header.Start.begin(), header.Start.end());
    out.insert(out.end(), header.Rest.begin(), header.Rest.end());
    for (const Color color : image.Palette)
        AppendColor(out, color);
    for (int k = 0; k < kCanvasSide; ++k) {
        const auto row = image.Pixels.begin() + (kCanvasSide - 1 - k) * kCanvasSide;
        out.insert(out.end(), row, row + kCanvasSide);
    }
    return out;
}

ReadResult<CanvasImage> ReadBmp(ByteView bytes)
{
    static const BmpHeader header = BuildBmpHeader();
    if (bytes.size() == kBmpFileSize
        && std::equal(header.Start.begin(), header.Start.end(), bytes.begin()))
        return ReadOwnLayout(bytes);
    if (auto image = ReadCommonLayout(bytes))
        return *image;
    return bytes.size() != kBmpFileSize ? BmpSizeRefusal() : BmpHeaderRefusal();
}

UserMessage BmpSizeRefusal()
{
    return { kBmpOnlyPrompt, kMbStop, "Invalid file size" };
}

UserMessage BmpHeaderRefusal()
{
    return { kBmpOnlyPrompt, kMbStop, "Invalid header" };
}

} // namespace mosak
