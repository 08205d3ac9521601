/*
 * Tests the palette side of the command line: the palette and palette-import commands, and
 * --palette with --kind on decode and encode. Lines go through ParseCommandLine with a filled mode
 * table, and the resulting options are compared field by field; no ROM or palette file is opened.
 * The last two tests leave the parser and check that the words for --kind match the load dialog's
 * list, and that message texts get line breaks fit for a terminal.
 */
#include "cli/CliOptions.h"
#include "cli/PaletteFiles.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak::cli {
namespace {

using Kind = ColorSetFileKind;

class CliPaletteCommandLine : public ::testing::Test {
protected:
    void SetUp() override { BuildModeTable(*m_ws); }
    ParsedCommandLine Parse(const std::vector<std::string>& args) const
    {
        return ParseCommandLine(m_ws->ModeTable, args);
    }
    // Created with the fixture, before SetUp fills its mode table, so Parse can be used from the
    // first line of a test.
    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

TEST_F(CliPaletteCommandLine, PaletteReadsFormatOffsetAndCount)
{
    // Format is the number the word stands for: rgb15 is 0, snes 1 and nes 2, whatever the letter
    // case. The first row gives no --count and gets 16. The others use its limits, 256 and 1, and
    // the last also has the highest offset allowed.
    const struct {
        std::vector<std::string> Args;
        uint8_t Format;
        int32_t Offset;
        int64_t Count;
        const char* Out;
    } cases[] = {
        { { "palette", "rom.smc", "--format", "snes", "--offset", "0x1000" }, 1, 4096, 16, "" },
        { { "palette", "--count", "256", "--format", "RGB15", "--offset", "&H10", "rom.gba" }, 0,
            16, 256, "" },
        { { "palette", "rom.nes", "--format", "nes", "--offset", "2147483647", "--count", "1",
              "--out", "s.palette" },
            2, 2147483647, 1, "s.palette" },
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.Args);
        ASSERT_TRUE(parsed.Options) << c.Args[1] << ": " << parsed.Error;
        const CliOptions& o = *parsed.Options;
        EXPECT_EQ(o.Command, CliCommand::Palette);
        EXPECT_EQ(o.RomPath.substr(0, 4), "rom.");
        EXPECT_EQ(o.PaletteFormat, c.Format) << c.Args[1];
        EXPECT_EQ(o.Offset, c.Offset) << c.Args[1];
        EXPECT_EQ(o.Count, c.Count) << c.Args[1];
        EXPECT_EQ(o.OutPath, c.Out) << c.Args[1];
    }
}

TEST_F(CliPaletteCommandLine, ImportTakesTheKindFromTheExtensionOrKind)
{
    // A .pal name settles no kind, because riff, tilelayer and jasc files may all carry it; the
    // parser then leaves the kind empty instead of refusing the line. The extension is taken from
    // the file name alone, so the .gif in "dir.gif/x.Pal" does not count. Savestates such as .st0
    // and .stx match on .st plus one character, with .sta set apart for Vgba. A --kind goes before
    // the extension, as "a.png" with act shows.
    const struct {
        std::vector<std::string> Args;
        std::optional<Kind> Expected;
    } cases[] = {
        { { "a.palette" }, Kind::ColorSetText },
        { { "old.MOP" }, Kind::OldColorSetFile },
        { { "any.pal" }, std::nullopt },
        { { "dir.gif/x.Pal" }, std::nullopt },
        { { "a.gpl" }, Kind::GimpPalette },
        { { "a.act" }, Kind::AdobeColorTable },
        { { "a.gif" }, Kind::GifImage },
        { { "a.PNG" }, Kind::PngImage },
        { { "smb.st0" }, Kind::NesticleSavestate },
        { { "smb.stx" }, Kind::NesticleSavestate },
        { { "gb.sta" }, Kind::VgbaSavestate },
        { { "gb.STA" }, Kind::VgbaSavestate },
        { { "gb.sna" }, Kind::NocashSavestate },
        { { "mario.zst" }, Kind::ZsnesSavestate },
        { { "mario.zs3" }, Kind::ZsnesSavestate },
        { { "a.cot" }, Kind::BoycottSavestate },
        { { "a.wss" }, Kind::CygneSavestate },
        { { "a.sgm" }, Kind::VisualBoyAdvanceSavestate },
        { { "a.pal", "--kind", "riff" }, Kind::RiffPalette },
        { { "a.pal", "--kind", "TileLayer" }, Kind::TileLayerPalette },
        { { "a.bin", "--kind", "jasc" }, Kind::JascPalette },
        { { "a", "--kind", "gimp" }, Kind::GimpPalette },
        { { "a.png", "--kind", "act" }, Kind::AdobeColorTable },
        { { "a", "--kind", "palette" }, Kind::ColorSetText },
        { { "a", "--kind", "mop" }, Kind::OldColorSetFile },
        { { "a", "--kind", "gif" }, Kind::GifImage },
        { { "a", "--kind", "png" }, Kind::PngImage },
        { { "a", "--kind", "nesticle" }, Kind::NesticleSavestate },
        { { "a.st0", "--kind", "vgba" }, Kind::VgbaSavestate },
        { { "a", "--kind", "nocash" }, Kind::NocashSavestate },
        { { "a", "--kind", "zsnes" }, Kind::ZsnesSavestate },
        { { "a", "--kind", "boycott" }, Kind::BoycottSavestate },
        { { "a", "--kind", "cygne" }, Kind::CygneSavestate },
        { { "a", "--kind", "vba" }, Kind::VisualBoyAdvanceSavestate },
    };
    for (const auto& c : cases) {
        // The output comes first and the case's own words follow, so the file to import is
        // recognised without being the first word after the command.
        std::vector<std::string> args = { "palette-import", "--out", "sets.palette" };
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const auto parsed = Parse(args);
        // A case has either one word or three, so the third, when there is one, is the word given
        // to --kind. It names the case better than the file, which is often just "a".
        const std::string what = c.Args.size() > 1 ? c.Args[2] : c.Args[0];
        ASSERT_TRUE(parsed.Options) << what << ": " << parsed.Error;
        EXPECT_EQ(parsed.Options->Command, CliCommand::PaletteImport);
        EXPECT_EQ(parsed.Options->OutPath, "sets.palette");
        EXPECT_EQ(parsed.Options->Palette, (PaletteSource { c.Args[0], c.Expected })) << what;
    }
}

TEST_F(CliPaletteCommandLine, DecodeAndEncodeTakeAPaletteFile)
{
    // The kind follows the same rules as for palette-import: .sgm settles it, while "colours" has
    // no extension and needs --kind. Without --palette the option stays empty, which differs from
    // a palette whose kind is open.
    auto parsed = Parse({ "decode", "rom", "--mode", "gb", "--offset", "0", "--out", "a.png",
        "--palette", "game.sgm" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(
        parsed.Options->Palette, (PaletteSource { "game.sgm", Kind::VisualBoyAdvanceSavestate }));
    parsed = Parse({ "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--palette",
        "colours", "--kind", "jasc" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(parsed.Options->Palette, (PaletteSource { "colours", Kind::JascPalette }));
    parsed = Parse({ "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_FALSE(parsed.Options->Palette.has_value());
}

TEST_F(CliPaletteCommandLine, WrongLinesAreRefusedWithAReason)
{
    // Count must lie within 1 to 256, so 0 and 257 are refused. A file with an unknown extension,
    // or none, needs --kind: "palette" is a kind word but not an extension. "a.st" and "a.stab"
    // miss the single character after .st. For decode, --palette goes with an image and not with
    // --text, and --kind is refused when no --palette is there to apply it to.
    const std::vector<std::vector<std::string>> wrong = {
        { "palette", "--format", "snes", "--offset", "0" },
        { "palette", "a", "b", "--format", "snes", "--offset", "0" },
        { "palette", "rom", "--offset", "0" },
        { "palette", "rom", "--format", "snes" },
        { "palette", "rom", "--format", "bgr15", "--offset", "0" },
        { "palette", "rom", "--format", "snes", "--offset", "-1" },
        { "palette", "rom", "--format", "snes", "--offset", "2147483648" },
        { "palette", "rom", "--format", "snes", "--offset", "0", "--count", "0" },
        { "palette", "rom", "--format", "snes", "--offset", "0", "--count", "257" },
        { "palette", "rom", "--format", "snes", "--offset", "0", "--mode", "gb" },
        { "palette", "rom", "--format", "snes", "--offset", "0", "--text" },
        { "palette", "rom", "--format", "snes", "--offset", "0", "--out" },
        { "palette-import", "a.pal" },
        { "palette-import", "--out", "s.palette" },
        { "palette-import", "a.pal", "b.pal", "--out", "s.palette" },
        { "palette-import", "a.bin", "--out", "s.palette" },
        { "palette-import", "palette", "--out", "s.palette" },
        { "palette-import", "a.st", "--out", "s.palette" },
        { "palette-import", "a.stab", "--out", "s.palette" },
        { "palette-import", "a.pal", "--out", "s.palette", "--kind", "bmp" },
        { "palette-import", "a.pal", "--out", "s.palette", "--kind" },
        { "palette-import", "a.pal", "--out", "s.palette", "--offset", "0" },
        { "palette-import", "a.pal", "--out", "s.palette", "--palette", "b.pal" },
        { "decode", "rom", "--mode", "gb", "--offset", "0", "--text", "--palette", "a.pal" },
        { "decode", "rom", "--mode", "gb", "--offset", "0", "--out", "a.png", "--kind", "riff" },
        { "decode", "rom", "--mode", "gb", "--offset", "0", "--out", "a.png", "--palette",
            "a.bin" },
        { "encode", "rom", "--mode", "gb", "--offset", "0", "--in", "a.png", "--palette", "a.pal",
            "--kind", "tga" },
        { "modes", "--palette", "a.pal" },
    };
    for (const auto& args : wrong) {
        std::string line;
        for (const auto& word : args)
            line += word + ' ';
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.Options.has_value()) << line;
        EXPECT_FALSE(parsed.Error.empty()) << line;
    }
}

TEST(CliPaletteKinds, EveryKindOfTheLoadDialogHasOneWord)
{
    // Goes from the dialog's list to the words, so a kind added to the dialog without a word for
    // --kind fails here.
    for (const ColorSetFilterEntry& entry : ColorSetLoadFilters()) {
        int words = 0;
        // The names come as one string with bars between them. The added bar ends the last word
        // too; without it the loop would stop at npos and skip that word.
        std::string names = PaletteKindNames() + "|";
        // Cuts out the text from start up to the next bar and moves on past it. In "riff|jasc|"
        // the bars at 4 and 9 give riff and jasc. Each comparison adds 1 when the word stands for
        // this entry's kind, so 0 means a missing word and 2 a double one.
        for (size_t start = 0, bar; (bar = names.find('|', start)) != std::string::npos;
             start = bar + 1)
            words += PaletteKindNamed(names.substr(start, bar - start)) == entry.Kind;
        EXPECT_EQ(words, 1) << entry.Description;
    }
}

TEST(CliPaletteRefusal, LineBreaksBecomeTheTerminals)
{
    // A lone \r becomes \n, and the pair \r\n becomes a single \n, not two. Two \r in a row are
    // two breaks, so an empty line survives, and a break at the end is kept.
    const struct {
        const char* Prompt;
        const char* Expected;
    } cases[] = {
        { "Not a 256 color Riff file.\rWrong header.",
            "Not a 256 color Riff file.\nWrong header." },
        { "The file couldn't be opened: \r\nNo such file",
            "The file couldn't be opened: \nNo such file" },
        { "one\r\rtwo\r", "one\n\ntwo\n" },
        { "plain", "plain" },
    };
    // Only the prompt is expected back: the title handed over with it must not show up in the
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(RefusalText({ c.Prompt, 0, "title" }), c.Expected) << c.Prompt;
}

} // namespace
} // namespace mosak::cli
