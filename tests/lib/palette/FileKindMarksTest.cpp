/*
 * Checks how a palette or image file's kind is told from its first bytes alone, and how those
 * bytes are fetched from disk. The first test feeds bytes from memory to KindNamedByFirstBytes,
 * near misses included; the second writes real files for FirstBytesOf.
 */
#include "lib/palette/FileKindMarks.h"

#include "tests/lib/palette/ColorSetTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mosak {
namespace {

using Kind = ColorSetFileKind;
using testing::BytesOf;

// Bytes with a zero among them are listed one by one, since a plain string literal turned into a
// string_view ends at its first zero.
Bytes Binary(std::initializer_list<uint8_t> bytes, const std::string& tail = "")
{
    Bytes out(bytes);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The marks as the formats' public descriptions give them.
TEST(FileKindMarks, TheFirstBytesNameTheKindsThatBearAMark)
{
    // No value means the bytes do not settle the kind. RIFF needs its form type as well: the
    // palette and the sound share their first eight bytes and differ only from the ninth on.
    const struct {
        const char* Case;
        Bytes First;
        std::optional<Kind> Named;
    } cases[] = {
        { "own list file", BytesOf("Mosak 2002 palette file\r\n1\r\n"), Kind::ColorSetText },
        { "own list file, other case", BytesOf("mosak 2002 palette file\r\n"), std::nullopt },
        { "old list file", BytesOf("MOPsky"), Kind::OldColorSetFile },
        { "RIFF palette", Binary({ 'R', 'I', 'F', 'F', 0x14, 4, 0, 0 }, "PAL data"),
            Kind::RiffPalette },
        { "RIFF sound", Binary({ 'R', 'I', 'F', 'F', 0x14, 4, 0, 0 }, "WAVEfmt "), std::nullopt },
        { "JASC palette", BytesOf("JASC-PAL\r\n0100\r\n"), Kind::JascPalette },
        { "GIMP palette", BytesOf("GIMP Palette\nName: sea\n"), Kind::GimpPalette },
        { "GIF 87a", BytesOf("GIF87a\x01\x00"), Kind::GifImage },
        { "GIF 89a", BytesOf("GIF89a\x01\x00"), Kind::GifImage },
        { "GIF of another version", BytesOf("GIF88a\x01\x00"), std::nullopt },
        { "PNG", Binary({ 137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13 }, "IHDR"), Kind::PngImage },
        { "PNG cut short", Binary({ 137, 80, 78, 71, 13, 10, 26 }), std::nullopt },
        { "PNG sent as text", Binary({ 137, 80, 78, 71, 10, 26, 10 }), std::nullopt },
        { "No$gmb savestate", BytesOf("no$gmb snapshot\x1A"), Kind::NocashSavestate },
        { "gzip (two savestate kinds)", Binary({ 0x1F, 0x8B, 8, 0 }), std::nullopt },
        { "Tile Layer palette", Bytes(48, 10), std::nullopt },
        { "nothing", Bytes(), std::nullopt },
        { "the first letters of a mark only", BytesOf("JASC"), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindNamedByFirstBytes(c.First), c.Named) << c.Case;
}

TEST(FileKindMarks, FirstBytesOfAFileAreAtMostTheMarkLength)
{
    testing::TempFolder folder;
    const std::string path = folder.File("sky.png");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before it
    // is read back.
    std::ofstream(path, std::ios::binary) << std::string(100, 'x');
    EXPECT_EQ(FirstBytesOf(path), Bytes(kKindMarkLength, 'x'));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "GIF";
    EXPECT_EQ(FirstBytesOf(path), BytesOf("GIF"));
    // A missing file and a folder both give no bytes rather than an error.
    EXPECT_TRUE(FirstBytesOf(folder.File("none")).empty());
    EXPECT_TRUE(FirstBytesOf(folder.Path().string()).empty());
}

} // namespace
} // namespace mosak
