// Writes the seed inputs of the fuzz targets, one folder per target, with the
// library's own writers where it has one for the format and by the format's
// published layout where it only reads it (GIF, old bookmarks, savestates).
// A fuzzer that starts from valid files reaches the code behind the headers at
// once instead of guessing its way there.
//
//   fuzz-seeds FOLDER          writes FOLDER/<Target>/<seed> (fuzz/corpus)
//   fuzz-seeds --check FOLDER  exits 1 when a seed there differs from what it writes

#include "lib/compress/Compression.h"
#include "lib/core/Color.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/EditorSlot.h"
#include "lib/editor/PatternFile.h"
#include "lib/navigation/FavoriteFiles.h"
#include "lib/palette/AdobeColorTable.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/OldColorSetFile.h"
#include "lib/palette/Palette.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/RomPalette.h"
#include "lib/palette/Savestates.h"
#include "lib/palette/TileLayerPalette.h"
#include "lib/tiles/ModeRecord.h"
#include "lib/tiles/TileFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mosak::Bytes;
using mosak::Color;
using mosak::MakeColor;

struct Seed {
    std::string Target;
    std::string Name;
    Bytes Contents;
};

Bytes TextBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

void AppendLittleEndian(Bytes& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Every component changes from entry to entry, so a reader that mixes up
// their order or their entries is seen.
mosak::SetColors Gradient()
{
    mosak::SetColors colors {};
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = MakeColor(i, (i * 7) % 256, 255 - i);
    return colors;
}

mosak::SetColors FewColors()
{
    mosak::SetColors colors {};
    colors[1] = MakeColor(248, 0, 0);
    colors[2] = MakeColor(0, 248, 0);
    colors[3] = MakeColor(0, 0, 248);
    colors[15] = MakeColor(255, 255, 255);
    return colors;
}

const std::array<Color, 64>& NesColors()
{
    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaultPalettes(*workspace);
        return workspace;
    }();
    return ws->NesPalette;
}

// Tiles of diagonal stripes in the gradient's colours: rows that differ, so
// that a writer or reader that turns the image over is seen.
mosak::CanvasImage Stripes()
{
    mosak::CanvasImage image;
    for (int i = 0; i < mosak::kCanvasPixels; ++i)
        image.Pixels[static_cast<size_t>(i)]
            = static_cast<uint8_t>((i % mosak::kCanvasSide + i / mosak::kCanvasSide / 3) % 16);
    image.Palette = Gradient();
    return image;
}

mosak::CanvasImage TwoColors()
{
    mosak::CanvasImage image;
    for (int i = 0; i < mosak::kCanvasPixels; ++i)
        image.Pixels[static_cast<size_t>(i)] = (i / mosak::kCanvasSide) < 64 ? 1 : 0;
    image.Palette = FewColors();
    return image;
}

// A 1-bit 128 x 128 BMP stored top-down (negative height), the other layout
// ReadBmp takes; from the BMP file format's documented headers.
Bytes OneBitTopDownBmp()
{
    constexpr uint32_t kRowBytes = 128 / 8;
    constexpr uint32_t kPixelsAt = 14 + 40 + 2 * 4;
    Bytes bmp = TextBytes("BM");
    AppendLittleEndian(bmp, kPixelsAt + kRowBytes * 128, 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, kPixelsAt, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, 128, 4);
    AppendLittleEndian(bmp, static_cast<uint32_t>(-128), 4);
    AppendLittleEndian(bmp, 1, 2); // planes
    AppendLittleEndian(bmp, 1, 2); // bits per pixel
    AppendLittleEndian(bmp, 0, 4); // no compression
    AppendLittleEndian(bmp, kRowBytes * 128, 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, 2, 4); // colours used
    AppendLittleEndian(bmp, 0, 4);
    Append(bmp, { 0, 0, 0, 0, 255, 255, 255, 0 });
    for (uint32_t row = 0; row < 128; ++row)
        for (uint32_t i = 0; i < kRowBytes; ++i)
            bmp.push_back(static_cast<uint8_t>(row % 2 == 0 ? 0xAA : 0x0F));
    return bmp;
}

// GIF headers as the GIF 89a specification lays them out: a global colour
// table of 2^(n+1) entries, or none and a local one in the first image.
Bytes GifWithGlobalTable()
{
    Bytes gif = TextBytes("GIF89a");
    Append(gif, { 1, 0, 1, 0, 0x81, 0, 0 }); // 1 x 1, a table of 4 entries
    Append(gif, { 0, 0, 0, 248, 0, 0, 0, 248, 0, 0, 0, 248 });
    Append(gif, { 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0 }); // the image, no local table
    Append(gif, { 2, 2, 0x44, 0x01, 0 }); // its data: one pixel of colour 0
    gif.push_back(0x3B);
    return gif;
}

Bytes GifWithLocalTable()
{
    Bytes gif = TextBytes("GIF87a");
    Append(gif, { 2, 0, 1, 0, 0, 0, 0 }); // 2 x 1, no global table
    Append(gif, { 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x80 }); // a local table of 2 entries
    Append(gif, { 255, 255, 255, 16, 32, 64 });
    Append(gif, { 2, 2, 0x44, 0x01, 0 });
    gif.push_back(0x3B);
    return gif;
}

// The old bookmark format: "MOB", then per favorite its name ended by a zero
// byte and its address in 4 bytes, low byte first.
Bytes Bookmarks(const std::vector<mosak::Favorite>& favorites)
{
    Bytes bytes = TextBytes("MOB");
    for (const mosak::Favorite& favorite : favorites) {
        Append(bytes, TextBytes(favorite.Name));
        bytes.push_back(0);
        AppendLittleEndian(bytes, static_cast<uint32_t>(favorite.Address), 4);
    }
    return bytes;
}

const std::vector<mosak::Favorite> kFavorites = {
    { 0x8000, "Title screen font" },
    { 123456, "Hero; walking" },
    { 0, "" },
};

// The stored values of a savestate's palette blocks for the kind's colour
// conversion, every colour of every set.
Bytes StoredValues(const mosak::SavestateFormat& format)
{
    const size_t count = mosak::SetsIn(format.Blocks) * format.ValuesPerSet;
    std::vector<Color> colors(count);
    const mosak::SetColors gradient = Gradient();
    for (size_t i = 0; i < count; ++i)
        colors[i] = gradient[i % gradient.size()];
    switch (format.Conversion) {
    case mosak::StoredColor::NesIndex:
        return mosak::StoredPaletteBytes(NesColors(), 2, colors, {});
    case mosak::StoredColor::Rgb15:
        return mosak::StoredPaletteBytes(NesColors(), 0, colors, {});
    case mosak::StoredColor::Bgr15:
        return mosak::StoredPaletteBytes(NesColors(), 1, colors, {});
    case mosak::StoredColor::Rgb12:
        break;
    }
    // Red in bits 8 to 11, green 4 to 7, blue 0 to 3.
    Bytes bytes;
    for (const Color color : colors)
        AppendLittleEndian(bytes,
            static_cast<uint32_t>((mosak::RedOf(color) >> 4) << 8
                | (mosak::GreenOf(color) >> 4) << 4 | mosak::BlueOf(color) >> 4),
            2);
    return bytes;
}

// The savestate targets' short form: 16 leading bytes (header text or version
// number), then what the target lays at the palette blocks.
Bytes ShortSavestate(const mosak::SavestateFormat& format, uint32_t version)
{
    Bytes leading(16, 0);
    std::copy(format.Header.begin(), format.Header.end(), leading.begin());
    if (format.Header.empty())
        for (int i = 0; i < 4; ++i)
            leading[static_cast<size_t>(i)] = static_cast<uint8_t>(version >> (8 * i));
    Append(leading, StoredValues(format));
    return leading;
}

// A whole savestate file in the gzip format (RFC 1952), as the emulator
// writes it: zeros but the version and the palette blocks.
Bytes GzipSavestate(const mosak::SavestateFormat& format, uint32_t version)
{
    const mosak::SavestateBlocks& blocks = format.Versioned && version == format.Versioned->Version
        ? format.Versioned->Blocks
        : format.Blocks;
    const Bytes values = StoredValues(format);
    Bytes data(blocks.Offset + values.size(), 0);
    for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(version >> (8 * i));
    std::copy(values.begin(), values.end(), data.begin() + blocks.Offset);

    z_stream stream {};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    Bytes packed(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? packed : Bytes {};
}

// Words of a command line as the option parser's target takes them: apart by
// zero bytes.
// Four-colour tiles with runs and repeats, which every kind shortens.
Bytes CompressibleTiles()
{
    Bytes data;
    for (int i = 0; i < 512; ++i)
        data.push_back(static_cast<uint8_t>((i / 32) % 3 == 0 ? 0 : (i * 7 / 5) % 4 * 0x11));
    return data;
}

Bytes TileStream(mosak::CompressionKind kind)
{
    return mosak::Compress(kind, CompressibleTiles());
}

Bytes WithoutFirst(const Bytes& stream)
{
    return Bytes(stream.begin() + 1, stream.end());
}

Bytes KindAndData(uint8_t kind, const Bytes& data)
{
    Bytes input { kind };
    input.insert(input.end(), data.begin(), data.end());
    return input;
}

Bytes CommandLine(const std::vector<std::string>& words)
{
    Bytes bytes;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            bytes.push_back(0);
        Append(bytes, TextBytes(words[i]));
    }
    return bytes;
}

// The tile sheet target's parameters, in the order it takes them.
Bytes SheetParameters(uint8_t flags, uint16_t width, uint16_t height, int64_t count,
    std::string_view tilesText, uint8_t pixel)
{
    Bytes bytes = { flags, 7, 7, 1 }; // 8 x 8 cells, 16 bytes a tile
    AppendLittleEndian(bytes, width, 2);
    AppendLittleEndian(bytes, height, 2);
    AppendLittleEndian(bytes, static_cast<uint32_t>(count), 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(static_cast<uint64_t>(count) >> 32), 4);
    AppendLittleEndian(bytes, 0x100, 4); // offset
    AppendLittleEndian(bytes, 16, 4); // columns
    bytes.push_back(static_cast<uint8_t>(tilesText.size()));
    Append(bytes, TextBytes(tilesText));
    for (int i = 0; i < 64; ++i)
        bytes.push_back(static_cast<uint8_t>(pixel + i));
    return bytes;
}

// A step's journal as a kill leaves it: a planned batch of two writes and a
// length, then a batch of one write the step had not planned.
Bytes InterruptedJournal()
{
    using mosak::JournalRecord;
    mosak::Journal journal;
    journal.Path = "/home/user/roms/game.gb";
    journal.Device = 2049;
    journal.Inode = 131077;
    journal.LengthBefore = 32768;
    const std::vector<JournalRecord> planned {
        { JournalRecord::Kind::Write, 0x150, TextBytes("\x01\x11"), TextBytes("\x22\x33") },
        { JournalRecord::Kind::Write, 0x7ff0, TextBytes("0123"), TextBytes("ABCDEFGH") },
        { JournalRecord::Kind::Length, 0x7ff8, TextBytes("EFGH\xff\xff\xff\xff"), {} },
    };
    const std::vector<JournalRecord> unplanned {
        { JournalRecord::Kind::Write, 0x14d, TextBytes("\xe7"), TextBytes("\x3c") },
    };
    Bytes bytes = mosak::JournalHeaderBytes(journal);
    Append(bytes, mosak::JournalBatchBytes(journal, planned));
    Append(bytes, mosak::JournalBatchBytes(journal, unplanned));
    return bytes;
}

// Definitions as the writer prints them, and codec runs: a built-in mode at
// an address (kind 0, the mode, the address, the count, 64 pixels, then the
// file) and a definition made from its parameters (kind 1, see the target).
std::vector<Seed> TileFormatSeeds()
{
    std::vector<Seed> seeds;
    const char* const kTexts[][2] = {
        { "snes-3bpp.tileformat",
            "# planes 0/1 interleaved, then plane 2 alone\nname: Snes 3bpp\ncell: 8 8\nbpp: 3\n"
            "bytes: 24\nplanes: 0 8\nx: 0+1*8\ny: 0+16*8\nplanes: 128\ny: 0+8*8\n"
            "reduce: saturate\n" },
        { "sprite.tileformat",
            "name: Sprite\ncell: 16 16\nbpp: 4\nbytes: 128\nplanes: 0+256*4\n"
            "x: 8+1*8 0+1*8\ny: 0+16*16\nsubcells: 2 2 step 32\norder: z\n" },
    };
    for (const auto& [name, text] : kTexts) {
        const mosak::ReadResult<mosak::TileFormat> format = mosak::ParseTileFormat(text);
        seeds.push_back({ "TileFormatTextFuzz", name,
            format ? TextBytes(mosak::TileFormatText(format->Definition())) : Bytes {} });
    }
    Bytes snes4 = { 0, mosak::kModeSnes4bpp, 5, 0, 3 };
    for (int i = 0; i < 64; ++i)
        snes4.push_back(static_cast<uint8_t>(i * 5));
    for (int i = 0; i < 100; ++i)
        snes4.push_back(static_cast<uint8_t>(i * 29 + 1));
    seeds.push_back({ "TileFormatCodecFuzz", "snes-4bpp-ragged", snes4 });
    // Gameboy as a definition: shape 0, 8 x 8, 2 bpp, 16 bytes, one group,
    // x 0+1*8, y 0+16*8, planes 0 and 8, address 0, then two cells.
    Bytes gameboy = { 1, 0, 7, 7, 1, 15, 0, 0, 0, 1, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0 };
    for (int i = 0; i < 32; ++i)
        gameboy.push_back(static_cast<uint8_t>(i * 13 + 7));
    seeds.push_back({ "TileFormatCodecFuzz", "gameboy-definition", gameboy });
    return seeds;
}

std::vector<Seed> AllSeeds()
{
    const mosak::SetColors gradient = Gradient();
    const mosak::SetColors few = FewColors();
    const std::vector<mosak::ColorSetRecord> sets = { { gradient, "Gradient" } };
    const std::vector<mosak::ColorSetRecord> twoSets
        = { { few, "Hero" }, { gradient, "Cafe sign" } };
    std::vector<mosak::AddressPattern> patterns(2);
    patterns[0].Description = "Rows of four";
    patterns[1].Description = "Empty but one";
    for (int i = 0; i < mosak::kSlotCount; ++i) {
        patterns[0].Addresses[static_cast<size_t>(i)] = 0x1000 + (i % 4 + i / 4 * 16) * 32;
        patterns[1].Addresses[static_cast<size_t>(i)] = i == 17 ? 4096 : -2;
    }

    std::vector<Seed> seeds = {
        { "AdobeColorTableFuzz", "gradient.act", mosak::AdobeColorTableBytes(gradient) },
        { "AdobeColorTableFuzz", "few.act", mosak::AdobeColorTableBytes(few) },
        { "BookmarkFileFuzz", "three.bmk", Bookmarks(kFavorites) },
        { "BookmarkFileFuzz", "cut-short.bmk",
            [] {
                Bytes bytes = Bookmarks(kFavorites);
                bytes.resize(bytes.size() - 2);
                return bytes;
            }() },
        { "CanvasBmpFuzz", "stripes.bmp", mosak::BmpBytes(Stripes()) },
        { "CanvasBmpFuzz", "one-bit-top-down.bmp", OneBitTopDownBmp() },
        { "ColorSetTextFuzz", "one-set.palette", mosak::ColorSetTextBytes(sets) },
        { "ColorSetTextFuzz", "no-sets.palette", mosak::ColorSetTextBytes({}) },
        { "FavoritesFileFuzz", "three.favorites", mosak::FavoritesFileBytes(kFavorites) },
        { "FavoritesFileFuzz", "none.favorites", mosak::FavoritesFileBytes({}) },
        { "JournalFuzz", "two-batches.journal", InterruptedJournal() },
        { "GifPaletteFuzz", "global-table.gif", GifWithGlobalTable() },
        { "GifPaletteFuzz", "local-table.gif", GifWithLocalTable() },
        { "GimpPaletteFuzz", "gradient.gpl", mosak::GimpPaletteBytes(gradient, "Gradient") },
        { "GimpPaletteFuzz", "few.gpl", mosak::GimpPaletteBytes(few, "Hero") },
        { "JascPaletteFuzz", "gradient.pal", mosak::JascPaletteBytes(gradient) },
        { "JascPaletteFuzz", "few.pal", mosak::JascPaletteBytes(few) },
        { "OldColorSetFileFuzz", "two-sets.mop", mosak::OldColorSetFileBytes(twoSets) },
        { "OldColorSetFileFuzz", "one-set.mop", mosak::OldColorSetFileBytes(sets) },
        { "PalFileFuzz", "riff.pal", mosak::RiffPaletteBytes(gradient) },
        { "PalFileFuzz", "jasc.pal", mosak::JascPaletteBytes(few) },
        { "PalFileFuzz", "tile-layer.pal", mosak::TileLayerPaletteBytes(few) },
        { "PatternFileFuzz", "two.eap", mosak::PatternFileBytes(patterns) },
        { "PatternFileFuzz", "one.eap",
            mosak::PatternFileBytes(std::span<const mosak::AddressPattern>(patterns).first(1)) },
        { "RiffPaletteFuzz", "gradient.pal", mosak::RiffPaletteBytes(gradient) },
        { "RiffPaletteFuzz", "few.pal", mosak::RiffPaletteBytes(few) },
        { "TileLayerPaletteFuzz", "few.pal", mosak::TileLayerPaletteBytes(few) },
        { "TileLayerPaletteFuzz", "gradient.pal", mosak::TileLayerPaletteBytes(gradient) },
        // A byte for the file size and the mode, the shift, then the text.
        { "NumberTextFuzz", "hexadecimal", TextBytes("\x03\x01&H1F00") },
        { "NumberTextFuzz", "decimal-fraction", TextBytes("\x2C\x00  4096.5") },
        { "NumberTextFuzz", "past-the-end",
            TextBytes("\x06\x07"
                      "2147483647") },
        { "PaletteAddressFuzz", "hexadecimal", TextBytes("&H8000") },
        { "PaletteAddressFuzz", "half", TextBytes(" 12.5 colours") },
        { "PaletteAddressFuzz", "too-large", TextBytes("2147483648") },
        { "TileSheetFuzz", "indexed-tiles-text", SheetParameters(0x00, 16, 16, 3, "3", 0) },
        { "TileSheetFuzz", "rgb-stored-count", SheetParameters(0xC4, 24, 8, 2, "", 17) },
        { "CliOptionsFuzz", "gb-checksum",
            CommandLine({ "gb-checksum", "game.gb", "--fix", "--force" }) },
        { "CliOptionsFuzz", "palette",
            CommandLine({ "palette", "rom.smc", "--format", "snes", "--offset", "0x1000", "--count",
                "16", "--out", "sets.palette" }) },
        { "CliOptionsFuzz", "palette-import",
            CommandLine(
                { "palette-import", "game.sgm", "--out", "game.palette", "--kind", "vba" }) },
        { "CliOptionsFuzz", "csource",
            CommandLine({ "csource", "sheet.png", "--size", "16", "--shape", "wide", "--rows", "2",
                "--lines", "1", "--depth", "4", "--name", "hero", "--out", "hero.h", "--palette",
                "heroPal", "--palette-format", "rgb", "--colors", "16" }) },
        { "CliOptionsFuzz", "decode-layout",
            CommandLine({ "decode", "rom.md", "--mode", "md", "--offset", "0x200", "--count", "32",
                "--out", "sprites.png", "--layout", "md:2x4" }) },
        { "CliOptionsFuzz", "map",
            CommandLine({ "map", "rom.nes", "--mode", "nes", "--map-format", "nes", "--map-offset",
                "0x2000", "--tiles-offset", "0", "--width", "32", "--height", "30",
                "--attributes-offset", "0x23C0", "--out", "screen.png" }) },
        { "CliOptionsFuzz", "find-tile",
            CommandLine({ "find-tile", "rom.gb", "--mode", "gb", "--in", "tile.png", "--flips",
                "--palette", "game.pal", "--kind", "jasc" }) },
        { "CliOptionsFuzz", "find-palette",
            CommandLine({ "find-palette", "rom.nes", "--format", "nes", "--colors",
                "248,0,0 0,248,0 0,0,248" }) },
        // The decoders' inputs are streams without their first byte.
        { "Lz10DecompressFuzz", "tiles", WithoutFirst(TileStream(mosak::CompressionKind::Lz10)) },
        { "Lz10DecompressFuzz", "last-copy-passes-the-size",
            { 0x05, 0x00, 0x00, 0x40, 0x41, 0xF0, 0x00 } },
        { "Lz11DecompressFuzz", "tiles", WithoutFirst(TileStream(mosak::CompressionKind::Lz11)) },
        { "RleDecompressFuzz", "tiles", WithoutFirst(TileStream(mosak::CompressionKind::Rle)) },
        { "Huff4DecompressFuzz", "tiles", WithoutFirst(TileStream(mosak::CompressionKind::Huff4)) },
        { "Huff8DecompressFuzz", "tiles", WithoutFirst(TileStream(mosak::CompressionKind::Huff8)) },
        { "CompressRoundTripFuzz", "lz10-tiles", KindAndData(0, CompressibleTiles()) },
        { "CompressRoundTripFuzz", "huff8-tiles", KindAndData(4, CompressibleTiles()) },
        { "CliOptionsFuzz", "compressed-find",
            CommandLine(
                { "compressed-find", "rom.gba", "--kinds", "lz10,huff", "--mode", "gba4" }) },
        { "CliOptionsFuzz", "compress",
            CommandLine({ "compress", "tiles.bin", "--kind", "lz11", "--out", "tiles.lz" }) },
    };
    for (const auto& [name, image] :
        { std::pair { "stripes", Stripes() }, std::pair { "two-colours", TwoColors() } }) {
        const auto png = mosak::CanvasPngBytes(image);
        if (!png)
            continue;
        seeds.push_back({ "CanvasPngFuzz", std::string(name) + ".png", *png });
        seeds.push_back({ "PngFuzz", std::string(name) + ".png", *png });
    }

    const char* const kTargets[] = { "NesticleSavestateFuzz", "VgbaSavestateFuzz",
        "NocashGmbSavestateFuzz", "ZsnesSavestateFuzz", "BoycottAdvanceSavestateFuzz",
        "CygneSavestateFuzz", "VisualBoyAdvanceSavestateFuzz" };
    for (const mosak::SavestateFormat& format : mosak::SavestateFormats()) {
        const std::string target = kTargets[static_cast<size_t>(format.Kind)];
        seeds.push_back({ target, "palettes", ShortSavestate(format, 0) });
        if (format.Versioned)
            seeds.push_back(
                { target, "palettes-version-" + std::to_string(format.Versioned->Version),
                    ShortSavestate(format, format.Versioned->Version) });
    }
    const mosak::SavestateFormat& boycott
        = mosak::SavestateFormatOf(mosak::SavestateKind::BoycottAdvance);
    const mosak::SavestateFormat& vba
        = mosak::SavestateFormatOf(mosak::SavestateKind::VisualBoyAdvance);
    seeds.push_back({ "GzipSavestateFuzz", "boycott-advance.cot", GzipSavestate(boycott, 0) });
    seeds.push_back({ "GzipSavestateFuzz", "visualboyadvance-version-9.sgm",
        GzipSavestate(vba, vba.Versioned->Version) });
    for (Seed& seed : TileFormatSeeds())
        seeds.push_back(std::move(seed));
    return seeds;
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: fuzz-seeds [--check] FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[argc - 1];
    int status = 0;
    for (const Seed& seed : AllSeeds()) {
        const fs::path path = folder / seed.Target / seed.Name;
        if (seed.Contents.empty()) {
            std::fprintf(stderr, "%s: nothing to write\n", path.c_str());
            status = 1;
        } else if (check) {
            if (ReadFile(path) != seed.Contents) {
                std::fprintf(stderr, "%s is not what the writers make now\n", path.c_str());
                status = 1;
            }
        } else {
            std::error_code error;
            fs::create_directories(path.parent_path(), error);
            if (!WriteFile(path, seed.Contents)) {
                std::fprintf(stderr, "could not write %s\n", path.c_str());
                status = 1;
            }
        }
    }
    if (check && status != 0)
        std::fprintf(stderr, "run fuzz-seeds on the corpus folder and commit what changed\n");
    return status;
}
