#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileFormat.h"
#include "lib/tiles/TileSource.h"

#include "tests/lib/tiles/TileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

// The built-in modes expressed as definitions, compared with the built-in
// codec, whose own tests hold it to the documented layouts: every offset,
// files that end inside a cell, every pixel value.

namespace mosak {
namespace {

using testing::Bytes;

class HeldBytes final : public TileSource {
public:
    explicit HeldBytes(Bytes bytes)
        : Held(std::move(bytes))
    {
    }
    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override
    {
        const auto size = static_cast<int64_t>(Held.size());
        const auto got = static_cast<int32_t>(std::clamp<int64_t>(size - offset, 0, n));
        if (got > 0)
            std::memcpy(buffer, Held.data() + offset, static_cast<size_t>(got));
        return got;
    }
    int64_t Length() const override { return static_cast<int64_t>(Held.size()); }
    std::optional<RomWrite> Write(int64_t, std::span<const uint8_t>) override
    {
        return std::nullopt;
    }
    std::string Name() const override { return "held"; }
    Bytes Held;
};

Bytes RandomBytes(std::mt19937& random, size_t n)
{
    Bytes bytes(n);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

TileFormat Shipped(const std::string& file)
{
    const ReadResult<TileFormat> format
        = ReadTileFormatFile(std::string(MOSAK_TILE_FORMATS_DIR) + "/" + file);
    EXPECT_TRUE(format) << file << ": " << format.Refusal().Prompt;
    return format.Value();
}

struct ModeDefinition {
    uint8_t Mode;
    const char* File;
};

// Every mode of fixed geometry; Bitmap Mode's cell changes with the
// workspace, so its shapes are definitions of their own below.
const ModeDefinition kModeDefinitions[] = {
    { kModeGameboy, "gameboy.tileformat" },
    { kModeNes, "nes.tileformat" },
    { kModeNeoGeoPocket, "neo-geo-pocket.tileformat" },
    { kModeSnes4bpp, "snes-4bpp.tileformat" },
    { kMode1bpp, "1bpp.tileformat" },
    { kModeVirtualBoy, "virtual-boy.tileformat" },
    { kModeMegaDrive, "mega-drive.tileformat" },
    { kModeGgMsWsc, "gg-ms-wsc.tileformat" },
    { kModeSnes3bpp, "snes-3bpp.tileformat" },
    { kModeGba4bpp, "gba-4bpp.tileformat" },
    { kModeGba8bpp, "gba-8bpp.tileformat" },
    { kModeSnes8bpp, "snes-8bpp.tileformat" },
    { kModePceChar, "pce-char.tileformat" },
    { kModePceSprite, "pce-sprite.tileformat" },
};

class TileFormatBuiltIn : public testing::TileFixture {
protected:
    // Decodes count cells at every address from 0 to past the end of data,
    // both ways. A cell whose bytes all lie in data decodes alike; a cell the
    // file ends inside is incomplete for the definition (the built-in modes
    // then follow their working-buffer rule instead).
    void ExpectSameDecoding(const TileFormat& format, const Bytes& data, const std::string& what)
    {
        constexpr int kCount = 5;
        const HeldBytes source(data);
        const int pixels = format.CellPixels();
        std::vector<uint8_t> ours(static_cast<size_t>(kCount * pixels));
        bool complete[kCount];
        const int end = static_cast<int>(data.size()) + format.CellStep() + 3;
        for (int address = 0; address < end; ++address) {
            ReadTiles(*Ws, source, address, kCount);
            format.DecodeCells(data, 0, address, kCount, ours.data(), complete);
            const CellFormat cells = ResolveCellFormat(*Ws);
            ASSERT_EQ(cells.CellPixels, pixels) << what;
            ASSERT_EQ(cells.Step, format.CellStep()) << what;
            for (int n = 0; n < kCount; ++n) {
                const int64_t at = CellAddress(cells, address, n);
                const ByteRange range = CellBytes(cells, at);
                const ByteRange span = format.CellSpan(at);
                ASSERT_EQ(span.First, range.First) << what << " at " << at;
                ASSERT_EQ(span.End, range.End) << what << " at " << at;
                const bool inside
                    = range.First >= 0 && range.End <= static_cast<int64_t>(data.size());
                ASSERT_EQ(complete[n], inside) << what << " at " << at;
                if (!inside)
                    continue;
                for (int i = 0; i < pixels; ++i)
                    ASSERT_EQ(ours[static_cast<size_t>(n * pixels + i)],
                        Ws->PixelBuffer[static_cast<size_t>(n * pixels + i)])
                        << what << ", cell at " << at << ", pixel " << i;
            }
        }
    }
};

TEST_F(TileFormatBuiltIn, EachModeDecodesAsItsDefinitionAtEveryOffset)
{
    std::mt19937 random(2002);
    for (const ModeDefinition& mode : kModeDefinitions) {
        UseMode(mode.Mode);
        const TileFormat format = Shipped(mode.File);
        // Five cells and a part of one more: the file ends inside a cell.
        const Bytes data = RandomBytes(random, static_cast<size_t>(5 * BytesPerTile() + 7));
        ExpectSameDecoding(format, data, mode.File);
    }
}

TEST_F(TileFormatBuiltIn, EachModeEncodesAsItsDefinitionForEveryPixelValue)
{
    std::mt19937 random(64);
    for (const ModeDefinition& mode : kModeDefinitions) {
        UseMode(mode.Mode);
        const TileFormat format = Shipped(mode.File);
        for (int value = 0; value < 256; ++value) {
            // Every value at every pixel over the 256 tiles; the addresses
            // visit every quadrant of a sprite.
            std::array<uint8_t, 64> pixels {};
            for (size_t i = 0; i < 64; ++i)
                pixels[i] = static_cast<uint8_t>((value + 37 * i) % 256);
            const int32_t address = 32 * (value % 4) + value % 7;
            const Bytes background = RandomBytes(random, 512);
            Bytes builtIn = background;
            const EncodedTile tile = EncodeTile(*Ws, pixels, address);
            for (int i = 0; i < tile.Count; ++i)
                builtIn[static_cast<size_t>(tile.Offsets[i])] = tile.Bytes[i];
            Bytes ours = background;
            for (const PlannedWrite& write :
                format.CellWrites(address, pixels.data(), background, 0))
                std::copy(write.New.begin(), write.New.end(), ours.begin() + write.Offset);
            ASSERT_EQ(ours, builtIn) << mode.File << ", value " << value;
        }
    }
}

// Bitmap Mode's layout for one cell shape: rows start on a byte; 1 bpp
// takes its leftmost pixel from the top bit, the deeper ones from the
// bottom bits.
TileFormatDefinition BitmapDefinition(int width, int height, int bpp)
{
    TileFormatDefinition d;
    d.Name = "Bitmap";
    d.Width = width;
    d.Height = height;
    d.BitsPerPixel = bpp;
    const int rowBytes = (width * bpp + 7) / 8;
    d.Bytes = rowBytes * height;
    TileFormatGroup group;
    for (int p = 0; p < bpp; ++p)
        group.Planes.push_back(bpp > 1 ? bpp - 1 - p : 0);
    for (int x = 0; x < width; ++x) {
        const int byte = x * bpp / 8;
        const int inByte = x * bpp % 8;
        group.X.push_back(8 * byte + (bpp > 1 ? 7 - inByte - (bpp - 1) : inByte));
    }
    for (int y = 0; y < height; ++y)
        group.Y.push_back(8 * rowBytes * y);
    d.Groups = { group };
    return d;
}

TEST_F(TileFormatBuiltIn, BitmapModeShapesDecodeAsTheirDefinitions)
{
    struct Shape {
        int Width, Height, DepthPosition;
    };
    const Shape shapes[] = { { 8, 8, 0 }, { 8, 8, 1 }, { 8, 8, 2 }, { 8, 8, 3 }, { 16, 4, 2 },
        { 5, 3, 3 }, { 12, 2, 0 }, { 3, 5, 1 }, { 24, 1, 2 } };
    std::mt19937 random(12);
    for (const Shape& shape : shapes) {
        UseMode(kModeBitmap, shape.Width, shape.Height, shape.DepthPosition);
        const int bpp = 1 << shape.DepthPosition;
        const ReadResult<TileFormat> format
            = CompileTileFormat(BitmapDefinition(shape.Width, shape.Height, bpp));
        ASSERT_TRUE(format) << format.Refusal().Prompt;
        const Bytes data = RandomBytes(random, static_cast<size_t>(4 * BytesPerTile() + 1));
        ExpectSameDecoding(format.Value(), data,
            "bitmap " + std::to_string(shape.Width) + "x" + std::to_string(shape.Height) + " at "
                + std::to_string(bpp) + " bpp");
    }
    // The shipped copies of the 8 x 8 shapes.
    const Bytes data = RandomBytes(random, 200);
    UseMode(kModeBitmap, 8, 8, 2);
    ExpectSameDecoding(Shipped("bitmap-4bpp.tileformat"), data, "bitmap-4bpp.tileformat");
    UseMode(kModeBitmap, 8, 8, 3);
    ExpectSameDecoding(Shipped("bitmap-8bpp.tileformat"), data, "bitmap-8bpp.tileformat");
}

} // namespace
} // namespace mosak
