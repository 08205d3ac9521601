#include "lib/compress/Compression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosak {
namespace {

using ByteList = std::vector<uint8_t>;

// Fixtures decompressed by an emulator's BIOS routines: the high-level
// (no BIOS image) decompression routines of mGBA 0.10.1, Debian's package
// libmgba0.10. A small program linked against the library made a GBA core
// (GBACoreCreate, init, reset), stored the stream at 02000000h, set r0 to
// 02000000h and r1 to 02010000h, called GBASwi16 with the call's number
// (11h LZ77UnCompWram, 12h LZ77UnCompVram, 13h HuffUnComp, 15h
// RLUnCompVram, 14h RLUnCompWram) and read the bytes back from 02010000h,
// which it had filled with EEh before. The bytes below are the declared size
// of what it wrote; where it wrote more, the case says so. The program and
// the library are not part of the project.
struct Fixture {
    const char* Name;
    const char* Stream;
    const char* Written;
};

ByteList Hex(const std::string& text)
{
    ByteList bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The 64 bytes the project's compressor was given for the fixtures it made.
ByteList FixtureData()
{
    ByteList d;
    for (int i = 0; i < 64; ++i)
        d.push_back(uint8_t((i / 8) % 3 == 0 ? 0x11 : ((i * 5) % 7) | ((i % 3) << 4)));
    return d;
}

const Fixture kHandMade[] = {
    // Call 11h carried the last copy out to its end: it wrote 19 bytes of
    // 41h, 14 past the declared size.
    { "lz77 whose last copy passes the size (11h)",
        "10050000"
        "4041F000",
        "4141414141" },
    { "lz77 ABCABCABCABC (11h)",
        "100C0000"
        "10414243"
        "60020000",
        "414243414243414243414243" },
    // Call 14h wrote 3 zero bytes more, up to a multiple of 4.
    { "run-length, ten zeros then XYZ (14h)",
        "300D0000"
        "87000258"
        "595A0000",
        "00000000000000000000"
        "58595A" },
    { "huffman 8-bit Huff (13h)",
        "28040000"
        "038066C0"
        "48750000"
        "000000B0",
        "48756666" },
    // Call 13h went on to the end of its 32-bit unit: 4 bytes, 21 11 11 11.
    { "huffman 4-bit nibbles (13h)",
        "24020000"
        "0500C1C2"
        "00000102"
        "03040000"
        "00000010",
        "2111" },
    // An even tree-size byte: the bit stream starts 2 bytes past a boundary,
    // and each 32-bit read gave the aligned word before it rotated by 16
    // bits (the ARM7's unaligned load), so the bits come from the bytes
    // 11 22 5A A5, then 55 66 33 A0 (A = 0, B = 1).
    { "huffman 8-bit, even tree size (13h)",
        "28240000"
        "02C04142"
        "5AA51122"
        "33A05566",
        "42414241414241424142414242414241"
        "41414241414142414141414241414142"
        "42414241" },
    { "huffman 4-bit, even tree size (13h)",
        "240C0000"
        "04C00102"
        "00000000"
        "0000A55A"
        "33CC",
        "1111111111111111"
        "21211212" },
};

struct MadeHere {
    CompressionKind Kind;
    const char* Call;
    const char* Stream;
};

// Streams of FixtureData() written by the project's compressor; the
// routines wrote exactly the 64 bytes and nothing past them. When the
// compressor changes, the streams must be made again the same way.
const MadeHere kMadeHere[] = {
    { CompressionKind::Lz10, "12h",
        "1040000020111130012503112604001220051321061422180015235017A014011624C05017501400" },
    { CompressionKind::Rle, "15h",
        "3040000085110F2503112604122005132106142200152385110F26041220051321061422001523011624851107"
        "2005132106142200000000" },
    { CompressionKind::Huff4, "13h",
        "244000000740000101C00002C1C00506030400000B26FFFF24D32936D236341BF3FF3F2841329D62226D43B3FF"
        "8BA3836C904CFF0048DBD0" },
    { CompressionKind::Huff8, "13h",
        "284000001380110007000300C1C021221420C1C0061300050500C300C1C0162401032326C1C0121525040000C6"
        "AA8500AEFDCE5D05A0137F7EE72E63D2893FD7EE00AFCBF873ED77" },
};

TEST(ReferenceFixtures, StreamsDecodeAsTheEmulatorsBiosRoutinesWroteThem)
{
    for (const Fixture& f : kHandMade) {
        SCOPED_TRACE(f.Name);
        const auto result = Decompress(Hex(f.Stream));
        ASSERT_TRUE(result.Ok()) << result.Refusal().Prompt;
        EXPECT_EQ(result->Bytes, Hex(f.Written));
    }
}

TEST(ReferenceFixtures, OurStreamsAreOnesTheEmulatorsBiosRoutinesRead)
{
    const ByteList data = FixtureData();
    ASSERT_EQ(data,
        Hex("11111111111111112503112604122005132106142200152311111111111111112604122005132106142200"
            "152301162411111111111111112005132106142200"));
    for (const MadeHere& f : kMadeHere) {
        SCOPED_TRACE(std::string(CompressionKindWord(f.Kind)) + ", call " + f.Call);
        EXPECT_EQ(Compress(f.Kind, data), Hex(f.Stream));
        const auto result = Decompress(Hex(f.Stream));
        ASSERT_TRUE(result.Ok()) << result.Refusal().Prompt;
        EXPECT_EQ(result->Bytes, data);
    }
}

} // namespace
} // namespace mosak
