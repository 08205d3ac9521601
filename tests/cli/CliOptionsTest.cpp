/*
 * Checks how words of the command line become values, from the smallest parser up to whole lines.
 * Numbers, mode names and bitmap geometries are tried alone first, where an empty result means
 * refusal. ParseCommandLine then gets complete argument lists and must give back either filled
 * options or an error text. The tests that need mode names share a fixture that builds the mode
 * table. No file is created here: ROM and image paths are just words.
 */
#include "cli/CliOptions.h"
#include "cli/CliModes.h"
#include "cli/CliNumber.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace mosak::cli {
namespace {

TEST(CliNumber, AcceptsDecimalAndBothHexForms)
{
    // Leading zeros are accepted, the letters of the hex prefix and the digits may be in either
    // case, and the largest value is that of a signed 64-bit integer.
    const struct {
        const char* Text;
        int64_t Expected;
    } cases[] = {
        { "0", 0 },
        { "4096", 4096 },
        { "007", 7 },
        { "0x1000", 4096 },
        { "0XfF", 255 },
        { "&H1000", 4096 },
        { "&hAbC", 0xABC },
        { "2147483647", 2147483647 },
        { "0x7FFFFFFFFFFFFFFF", INT64_MAX },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCliNumber(c.Text), c.Expected) << c.Text;
}

TEST(CliNumber, RefusesEverythingElse)
{
    // Signs, spaces and trailing letters are refused, though the C library's number functions
    // would let several of them pass. The last two texts overflow: 9223372036854775808 is one
    // above INT64_MAX, and 0x10000000000000000 is 2 to the 64th, which would wrap to 0 if only the
    // low 64 bits were kept.
    for (const char* text : { "", "0x", "&H", "-1", "+1", " 1", "1 ", "12a", "0x1g", "1e3", "1.5",
             "&1", "x10", "0b101", "9223372036854775808", "0x10000000000000000" })
        EXPECT_FALSE(ParseCliNumber(text).has_value()) << '"' << text << '"';
}

// Holds a mode table for the tests that look up names. GoogleTest makes a new fixture object for
// each test, so a change to the workspace in one test cannot reach the next.
class CliModeTable : public ::testing::Test {
protected:
    void SetUp() override { BuildModeTable(*m_ws); }
    const ModeTableArray& Modes() const { return m_ws->ModeTable; }
    // Created with the fixture object and therefore before SetUp, which dereferences it.
    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

// Scripts name modes by these aliases: each stands for the mode of the name
// beside it, which finds the same mode.
TEST_F(CliModeTable, AliasesAndFullNamesFindTheirMode)
{
    const std::pair<const char*, const char*> aliases[] = {
        { "snes4", "Snes 4bpp" },
        { "snes8", "Snes 8bpp" },
        { "snes3", "Snes 3bpp" },
        { "nes", "Nes" },
        { "gb", "Gameboy" },
        { "gba4", "GBA 4bpp" },
        { "gba8", "GBA 8bpp" },
        { "vb", "Virtual Boy" },
        { "md", "Sega Mega Drive" },
        { "pce", "PC Engine 8x8 char" },
        { "pce-sprite", "PC Engine 16x16 sprite" },
        { "sms", "GG, MS, WSC" },
        { "ngp", "Neo Geo Pocket" },
        { "1bpp", "1 bit per pixel" },
        { "bitmap", "Bitmap Mode" },
    };
    std::set<uint8_t> found;
    for (const auto& [alias, name] : aliases) {
        const std::optional<uint8_t> mode = FindMode(Modes(), alias);
        // Must stop the test when it fails, because the next line uses the value as an index into
        // the table.
        ASSERT_TRUE(mode.has_value()) << alias;
        EXPECT_EQ(Modes()[*mode].Name, name) << alias;
        EXPECT_EQ(FindMode(Modes(), name), mode) << name;
        found.insert(*mode);
    }
    // A set drops duplicates, so reaching kModeCount shows that no two aliases share a mode and
    // that no mode is left without one.
    EXPECT_EQ(found.size(), size_t { kModeCount });
    // Case does not matter, for full names and aliases alike, and a name with commas and spaces is
    // looked up as one word.
    EXPECT_EQ(FindMode(Modes(), "SNES 4BPP"), kModeSnes4bpp);
    EXPECT_EQ(FindMode(Modes(), "GB"), kModeGameboy);
    EXPECT_EQ(FindMode(Modes(), "GG, MS, WSC"), kModeGgMsWsc);
}

TEST_F(CliModeTable, UnknownNamesFindNothing)
{
    // Only whole names count: a shared beginning such as snes, a missing or an extra space, and a
    // mode's number in the list all find nothing.
    for (const char* name : { "", "snes", "Snes4bpp", "gb ", "3", "pce sprite" })
        EXPECT_FALSE(FindMode(Modes(), name).has_value()) << '"' << name << '"';
}

TEST_F(CliModeTable, ListingFollowsTheModeListOrder)
{
    // The fields are separated by tabs: position in the list, name, bytes a tile, bits a pixel and
    // alias. For Gameboy, 8 x 8 pixels of 2 bits make 16 bytes.
    const auto lines = ModeListing(Modes());
    // Guards the fixed positions read below, up to lines[14].
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "0\tSnes 4bpp\t32\t4\tsnes4");
    EXPECT_EQ(lines[1], "1\tSnes 8bpp\t64\t8\tsnes8");
    EXPECT_EQ(lines[4], "4\tGameboy\t16\t2\tgb");
    EXPECT_EQ(lines[11], "11\tGG, MS, WSC\t32\t4\tsms");
    EXPECT_EQ(lines[13], "13\t1 bit per pixel\t8\t1\t1bpp");
    EXPECT_EQ(lines[14], "14\tBitmap Mode\t8\t1\tbitmap");
}

TEST(CliBitmapGeometry, ReadsWidthHeightAndDepth)
{
    const struct {
        const char* Text;
        // The third number is the depth as a power of two, not the depth itself: @1, @2, @4 and @8
        // give 0, 1, 2 and 3.
        BitmapGeometry Expected;
    } cases[] = {
        { "16x16@4", { 16, 16, 2 } },
        { "1x1@1", { 1, 1, 0 } },
        { "32x32@8", { 32, 32, 3 } },
        { "8X4@2", { 8, 4, 1 } },
        { "03x7@1", { 3, 7, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseBitmapGeometry(c.Text), c.Expected) << c.Text;
}

TEST(CliBitmapGeometry, RefusesOutOfRangeAndMalformed)
{
    // Width and height go from 1 to 32, and the depth must be 1, 2, 4 or 8. Hex is not taken here,
    // since x already separates width from height: 0x10x8@4 is refused, not read as 16 by 8.
    for (const char* text :
        { "", "16x16", "16@4", "0x8@1", "8x0@1", "33x8@1", "8x33@1", "8x8@3", "8x8@16", "8x8@0",
            "0x10x8@4", "8x8@", "x8@1", "8x@1", "8x8@4x", "@4x8", "-8x8@1", "8 x8@1" })
        EXPECT_FALSE(ParseBitmapGeometry(text).has_value()) << '"' << text << '"';
}

// Adds the parsing of whole lines to the mode table fixture, because a --mode word can only be
// resolved against a built table. The tests check Options before they dereference it, and print
// Error when it is empty.
class CliCommandLine : public CliModeTable {
protected:
    ParsedCommandLine Parse(const std::vector<std::string>& args) const
    {
        return ParseCommandLine(Modes(), args);
    }
};

TEST_F(CliCommandLine, DecodeWithDefaults)
{
    const auto parsed = Parse({ "decode", "rom.gb", "--mode", "gb", "--offset", "&H10", "--text" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    const CliOptions& o = *parsed.Options;
    EXPECT_EQ(o.Command, CliCommand::Decode);
    EXPECT_EQ(o.RomPath, "rom.gb");
    EXPECT_EQ(o.ModeIndex, kModeGameboy);
    EXPECT_EQ(o.Offset, 16);
    // Neither --count nor --columns was given, so these are decode's defaults: one tile, and 16
    // columns even though text output has no use for them.
    EXPECT_EQ(o.Count, 1);
    EXPECT_TRUE(o.Text);
    EXPECT_EQ(o.Columns, 16);
}

TEST_F(CliCommandLine, DecodeToImageInBitmapMode)
{
    // Options may come in any order and on both sides of the ROM path, which is found as the word
    // that belongs to no option. Numbers such as 0x8 take the same forms as in ParseCliNumber.
    const auto parsed = Parse({ "decode", "--out", "a.png", "--columns", "0x8", "--mode",
        "Bitmap Mode", "--bitmap", "16x8@4", "rom.bin", "--offset", "0", "--count", "300" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    const CliOptions& o = *parsed.Options;
    EXPECT_EQ(o.ModeIndex, kModeBitmap);
    // The extra parentheses keep the macro from splitting its arguments at the commas within the
    // braces.
    EXPECT_EQ(o.Bitmap, (BitmapGeometry { 16, 8, 2 }));
    EXPECT_EQ(o.OutPath, "a.png");
    EXPECT_FALSE(o.Text);
    EXPECT_EQ(o.Columns, 8);
    EXPECT_EQ(o.Count, 300);
}

TEST_F(CliCommandLine, EncodeCountsAllTilesUnlessGiven)
{
    // 2147483647 is the largest offset accepted; the list of wrong lines holds the next number,
    // 2147483648.
    auto parsed = Parse(
        { "encode", "rom.smc", "--mode", "snes4", "--offset", "2147483647", "--in", "t.png" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(parsed.Options->Command, CliCommand::Encode);
    EXPECT_EQ(parsed.Options->Offset, 2147483647);
    EXPECT_EQ(parsed.Options->InPath, "t.png");
    // Unlike decode, which falls back to 1, encode leaves the count empty so that later code can
    // tell a missing --count from a given one.
    EXPECT_FALSE(parsed.Options->Count.has_value());
    EXPECT_FALSE(parsed.Options->Extend);
    parsed = Parse({ "encode", "rom.smc", "--mode", "snes4", "--offset", "0", "--in", "t.png",
        "--count", "3", "--extend" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(parsed.Options->Count, 3);
    EXPECT_TRUE(parsed.Options->Extend);
}

TEST_F(CliCommandLine, CompressedFindTakesKindWordsAndHuffForBoth)
{
    using K = CompressionKind;
    // The kinds keep the order in which they were named, and repeats are dropped. In
    // huff8,huff,lz10,lz10 the word huff stands for Huff4 and Huff8; Huff8 is already there, so
    // the result is Huff8, Huff4, Lz10. Without --kinds the search covers the five kinds of the
    // first case.
    const struct {
        std::vector<std::string> Extra;
        std::vector<K> Kinds;
    } cases[] = {
        { {}, { K::Lz10, K::Lz11, K::Rle, K::Huff4, K::Huff8 } },
        { { "--kinds", "rle" }, { K::Rle } },
        { { "--kinds", "huff,lz11" }, { K::Huff4, K::Huff8, K::Lz11 } },
        { { "--kinds", "huff8,huff,lz10,lz10" }, { K::Huff8, K::Huff4, K::Lz10 } },
        { { "--kinds", "LZ11,Rle" }, { K::Lz11, K::Rle } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = { "compressed-find", "rom.gba" };
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const auto parsed = Parse(args);
        ASSERT_TRUE(parsed.Options) << parsed.Error;
        EXPECT_EQ(parsed.Options->Kinds, c.Kinds);
        // This command can go without --mode and then takes Gameboy, whereas decode and encode
        // refuse such a line or need the mode spelled out.
        EXPECT_EQ(parsed.Options->ModeIndex, kModeGameboy);
    }
    const auto withMode = Parse({ "compressed-find", "rom.gba", "--mode", "gba4" });
    ASSERT_TRUE(withMode.Options) << withMode.Error;
    EXPECT_EQ(withMode.Options->ModeIndex, kModeGba4bpp);
}

TEST_F(CliCommandLine, HelpAndModes)
{
    // Help wins over an unfinished line: the last case has neither mode nor offset and would
    // otherwise be refused.
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--help" }, { "-h" },
             { "help" }, { "decode", "x", "--help" } }) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(parsed.Options) << parsed.Error;
        EXPECT_EQ(parsed.Options->Command, CliCommand::Help);
    }
    // The list of modes accepts a bitmap geometry, but neither a ROM path nor --mode, as the wrong
    // lines below show.
    const auto parsed = Parse({ "modes", "--bitmap", "32x32@8" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(parsed.Options->Command, CliCommand::Modes);
    EXPECT_EQ(parsed.Options->Bitmap, (BitmapGeometry { 32, 32, 3 }));
}

TEST_F(CliCommandLine, WrongLinesAreRefusedWithAReason)
{
    // Deliberately unfinished: it has no --text or --out, so with({}) is itself a wrong line, and
    // the other cases add an output where the fault lies elsewhere.
    const std::vector<std::string> decode = { "decode", "rom", "--mode", "gb", "--offset", "0" };
    // Works on a copy, so the shared beginning stays the same from case to case.
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = decode;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Besides missing and malformed words, these lines hold options that exist but do not fit:
    // --columns with --text, --bitmap with another mode, --extend with decode, or an option given
    // twice. The word huff, fine for a search, is refused by compress. When an option is added or
    // allowed in a new place, check whether a line here has become valid.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        { "unpack" },
        { "modes", "rom" },
        { "modes", "--mode", "gb" },
        { "decode", "--mode", "gb", "--offset", "0", "--text" },
        { "decode", "a", "b", "--mode", "gb", "--offset", "0", "--text" },
        { "decode", "rom", "--offset", "0", "--text" },
        { "decode", "rom", "--mode", "gb", "--text" },
        { "decode", "rom", "--mode", "snes", "--offset", "0", "--text" },
        { "decode", "rom", "--mode", "gb", "--offset", "12z", "--text" },
        { "decode", "rom", "--mode", "gb", "--offset", "-1", "--text" },
        { "decode", "rom", "--mode", "gb", "--offset", "2147483648", "--text" },
        with({}),
        with({ "--text", "--out", "a.png" }),
        with({ "--text", "--columns", "4" }),
        with({ "--out", "a.png", "--columns", "0" }),
        with({ "--text", "--count", "0" }),
        with({ "--text", "--count", "0x" }),
        with({ "--text", "--bitmap", "8x8@1" }),
        with({ "--text", "--in", "a.png" }),
        with({ "--text", "--text" }),
        with({ "--text", "--verbose" }),
        with({ "--text", "--extend" }),
        with({ "--text", "--compressed" }),
        with({ "--text", "--compressed", "-1" }),
        with({ "--text", "--compressed", "2147483648" }),
        { "find-tile", "rom", "--mode", "gb", "--in", "t.png", "--compressed", "0" },
        with({ "--out" }),
        { "decode", "rom", "--mode", "bitmap", "--offset", "0", "--text", "--bitmap", "40x8@1" },
        { "encode", "rom", "--mode", "gb", "--offset", "0" },
        { "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--text" },
        { "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--count", "-2" },
        { "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--columns", "2" },
        { "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--extend",
            "--extend" },
        { "compressed-find" },
        { "compressed-find", "a", "b" },
        { "compressed-find", "rom", "--kinds", "lz12" },
        { "compressed-find", "rom", "--kinds", "lz10," },
        { "compressed-find", "rom", "--kinds", "" },
        { "compressed-find", "rom", "--mode", "snes" },
        { "compressed-find", "rom", "--offset", "0" },
        { "decompress", "rom", "--offset", "0" },
        { "decompress", "rom", "--out", "a.bin" },
        { "decompress", "rom", "--offset", "-4", "--out", "a.bin" },
        { "decompress", "--offset", "0", "--out", "a.bin" },
        { "compress", "file", "--out", "a.bin" },
        { "compress", "file", "--kind", "huff", "--out", "a.bin" },
        { "compress", "file", "--kind", "lz10" },
        { "compress", "--kind", "lz10", "--out", "a.bin" },
        { "compress", "file", "--kind", "lz10", "--out", "a.bin", "--offset", "0" },
    };
    for (const auto& args : wrong) {
        // Joined only to name the failing case in the test's output.
        std::string line;
        for (const auto& word : args)
            line += word + ' ';
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.Options.has_value()) << line;
        // Only the presence of a reason is checked, so its wording can change without touching
        // this test.
        EXPECT_FALSE(parsed.Error.empty()) << line;
    }
}

} // namespace
} // namespace mosak::cli
