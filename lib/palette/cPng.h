#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/palette/PaletteImport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mosak {

// Result codes of reading a PNG file.
constexpr int kPngRead = 0;
constexpr int kPngOpenFailed = 1;
constexpr int kPngInvalid = 2;
constexpr int kPngUnsupported = 3; // a critical chunk kind the reader does not know

// The bKGD chunk as read.
enum class PngBackgroundKind : uint8_t { None, Grey, Color, Index };
struct PngBackground {
    PngBackgroundKind Kind = PngBackgroundKind::None;
    int32_t Value = 0; // grey level 0..255, a colour, or a palette index
    bool operator==(const PngBackground&) const = default;
};

// What the chunks of a PNG file say about it. The image data is not decoded.
struct PngInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t BitDepth = 0;
    uint8_t ColorMode = 0; // the PNG colour type
    uint8_t CompressionMethod = 0;
    uint8_t FilterMethod = 0;
    uint8_t InterlaceMethod = 0;
    std::vector<Color> ColorTable; // the PLTE entries in file order
    PngBackground Background;
    float Gamma = -1; // -1 when the file has no gAMA chunk
};

struct PngReadResult {
    int Code = kPngInvalid;
    PngInfo Info; // meaningful when Code is kPngRead
};

// Walks the chunks of a PNG file held in memory and checks their order and
// sizes. Consecutive IDAT chunks are one stream of image data, as PNG writers
// split it; only the first carries the zlib header that is checked, and an
// IDAT after another chunk has come between is invalid. CRCs are not checked.
PngReadResult ReadPngBytes(ByteView bytes);

// The PNG reader of the colour-set window: one instance, kept between reads.
// A successful read replaces its properties; a failed one leaves the previous
// values in place. ReadPngFile reads a file of up to 1 MiB whole, as
// ReadPngBytes walks it; of a larger one, whose image data is the bulk of it,
// only the chunks up to the first IDAT and the last twelve bytes, which must
// be an empty IEND (else the whole file is walked after all): what lies
// between is not checked.
class cPng {
public:
    int ReadPngFile(const std::string& path);
    int ReadPngData(ByteView bytes);
    // Why the last read gave kPngOpenFailed.
    const std::string& OpenErrorText() const { return m_openError; }

    int32_t pngWidth() const { return m_info.Width; }
    int32_t pngHeight() const { return m_info.Height; }
    uint8_t BitDepth() const { return m_info.BitDepth; }
    uint8_t ColorMode() const { return m_info.ColorMode; }
    uint8_t CompressionMethod() const { return m_info.CompressionMethod; }
    uint8_t FilterMethod() const { return m_info.FilterMethod; }
    uint8_t InterlaceMethod() const { return m_info.InterlaceMethod; }
    bool Interlaced() const { return m_info.InterlaceMethod != 0; }
    bool IsAlpha() const { return (m_info.ColorMode & 4) != 0; }
    bool IsColor() const { return (m_info.ColorMode & 2) != 0; }
    bool IsPalette() const { return ClrTableSize() != 0; }
    int ClrTableSize() const { return static_cast<int>(m_info.ColorTable.size()); }
    // Entries are numbered from 1; any other number gives 0.
    Color ColorTable(int entry) const;
    const PngBackground& backClr() const { return m_info.Background; }
    bool IsBackColor() const { return m_info.Background.Kind != PngBackgroundKind::None; }
    // Grey level g gives g, g, g; an index i gives ColorTable(i); none gives 0.
    Color BackClrRgb() const;
    float GammaVal() const { return m_info.Gamma; }

private:
    PngInfo m_info;
    std::string m_openError;
};

// Load dialog entry "Png Image (*.png)", read with the window's one reader.
// A full list is only refreshed. A palette image becomes a set named after
// the file (without its folder) holding its first 256 entries; anything else
// leaves the message for its result. The list is refreshed either way.
PaletteImport ImportPng(cPng& reader, const std::string& path, int setCount);

} // namespace mosak
