/*
 * Exercises the text form of tile formats from parsing to the folders they are loaded from.
 * Literal definitions are parsed and their fields compared, and broken ones must yield an exact
 * line number and message. Accepted definitions are written out and read back to show that nothing
 * is lost. The last tests use a fixture that writes files below a temporary folder, then check
 * which definitions load, which win, and where the user's and the shipped folder are sought.
 */
#include "lib/tiles/TileFormat.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace mosak {
namespace {

// The Snes 4bpp layout, line by line, so that a case can break one line.
const char* const kSnes4 = "# planes 0/1, then 2/3\n"
                           "name: Snes 4\n"
                           "cell: 8 8\n"
                           "bpp: 4\n"
                           "bytes: 32\n"
                           "planes: 0 8 128 136\n"
                           "x: 0+1*8\n"
                           "y: 0+16*8\n";

TEST(TileFormatText, ReadsKeysListsAndRuns)
{
    const ReadResult<TileFormat> format = ParseTileFormat(kSnes4);
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const TileFormatDefinition& d = format->Definition();
    EXPECT_EQ(d.Name, "Snes 4");
    EXPECT_EQ(d.Width, 8);
    EXPECT_EQ(d.Height, 8);
    EXPECT_EQ(d.BitsPerPixel, 4);
    EXPECT_EQ(d.Bytes, 32);
    ASSERT_EQ(d.Groups.size(), 1u);
    // Offsets count bits, so these planes start at bytes 0, 1, 16 and 17.
    EXPECT_EQ(d.Groups[0].Planes, (std::vector<int> { 0, 8, 128, 136 }));
    EXPECT_EQ(d.Groups[0].X, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    // A run is start+step*count: 0+16*8 is eight offsets from 0 in steps of 16, two bytes for each
    // row.
    EXPECT_EQ(d.Groups[0].Y, (std::vector<int> { 0, 16, 32, 48, 64, 80, 96, 112 }));
    EXPECT_EQ(d.Notes, (std::vector<std::string> { "planes 0/1, then 2/3" }));
    // The text has no reduce: line, so this is the default.
    EXPECT_EQ(d.Reduce, Reduction::LowBits);
    // Without a subcells: line the cell is a single unit, and its step is all 32 bytes.
    EXPECT_EQ(format->CellStep(), 32);
    EXPECT_EQ(format->CellPixels(), 64);
}

TEST(TileFormatText, ListsMixNumbersRunsAndFallingRuns)
{
    const ReadResult<TileFormat> format = ParseTileFormat("name: Mixed\ncell: 8 1\nbpp: 2\n"
                                                          "bytes: 2\nplanes: 1 0\n"
                                                          "x: 6-2*4 14 12+0*1 10 8  # VB\n"
                                                          "y: 0\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    // 6-2*4 falls through 6, 4, 2, 0, and 12+0*1 is a run of one, just 12. Together that makes the
    // eight entries the width asks for, and the text after "#" is not taken as an entry.
    EXPECT_EQ(format->Definition().Groups[0].X, (std::vector<int> { 6, 4, 2, 0, 14, 12, 10, 8 }));
}

// The second group gives planes: and y: but no x:, so it takes over the first group's x list. The
// planes of both groups add up to the depth, 2 + 1 = 3.
TEST(TileFormatText, AFurtherPlanesLineStartsAGroupThatKeepsWhatItDoesNotGive)
{
    const ReadResult<TileFormat> format = ParseTileFormat("name: Snes 3\ncell: 8 8\nbpp: 3\n"
                                                          "bytes: 24\n"
                                                          "planes: 0 8\nx: 0+1*8\ny: 0+16*8\n"
                                                          "planes: 128\ny: 0+8*8\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const TileFormatDefinition& d = format->Definition();
    ASSERT_EQ(d.Groups.size(), 2u);
    EXPECT_EQ(d.Groups[1].Planes, (std::vector<int> { 128 }));
    EXPECT_EQ(d.Groups[1].X, d.Groups[0].X);
    // Plane 2 starts at bit 128 with one byte per row; its last pixel is bit 128 + 56 + 7 = 191,
    // the final bit of the 24 bytes.
    EXPECT_EQ(d.Groups[1].Y, (std::vector<int> { 0, 8, 16, 24, 32, 40, 48, 56 }));
}

TEST(TileFormatText, OptionalKeysAndAByteOrderMark)
{
    // The three bytes in front are the UTF-8 byte order mark and must be skipped, or the first key
    // would not read as name. The carriage returns must go too, or they would end up in the
    // values.
    const ReadResult<TileFormat> format = ParseTileFormat(
        "\xEF\xBB\xBFname: Sprite \xC3\xA9\r\ncell: 16 16\r\nbpp: 1\r\nbytes: 32\r\n"
        "planes: 0\r\nx: 0+1*16\r\ny: 0+16*16\r\nsubcells: 2 2 step 8\r\n"
        "reduce: saturate\r\norder: z\r\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const TileFormatDefinition& d = format->Definition();
    EXPECT_EQ(d.Name, "Sprite \xC3\xA9");
    EXPECT_EQ(d.SubcellsAcross, 2);
    EXPECT_EQ(d.SubcellsDown, 2);
    // Four subcells of 8 bytes make up exactly the 32 bytes of the cell.
    EXPECT_EQ(d.SubcellStep, 8);
    EXPECT_EQ(d.Reduce, Reduction::Saturate);
    EXPECT_TRUE(d.ZOrder);
    // The 16 x 16 cell is divided by 2 each way, so the size reported here is that of one subcell.
    EXPECT_EQ(format->CellWidth(), 8);
    EXPECT_EQ(format->CellHeight(), 8);
    EXPECT_EQ(format->CellStep(), 8);
    EXPECT_EQ(format->SubcellCount(), 4);
}

// One broken text with its expected outcome. Reason leaves out the "Line N: " in front and the
// full stop at the end, which the test adds for the user's message.
struct Refusal {
    const char* Case;
    std::string Text;
    int Line;
    const char* Reason;
};

std::string Snes4With(int line, const std::string& replacement)
{
    std::string text;
    int number = 0;
    size_t at = 0;
    const std::string all = kSnes4;
    while (at < all.size()) {
        // The search finds a newline each time because the text ends with one; without it the last
        // step would not end the loop properly.
        const size_t end = all.find('\n', at);
        ++number;
        text += (number == line ? replacement : all.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return text;
}

// A fault within one line is reported at that line. In these cases, one that shows only from the
// definition as a whole, such as a missing name, a shared bit or a bit past the end, is reported
// at the last line.
TEST(TileFormatText, RefusalsNameTheLineAndTheReason)
{
    // With planes 0 8 128 129, pixel 1 of plane 2 is at 128 + 1 and pixel 0 of plane 3 at 129 + 0,
    // the same bit. With 31 bytes there are 248 bits, numbered up to 247, and row 7 of plane 3
    // starts at 136 + 112 = 248. The run 7-2*8 would end at 7 - 14 = -7.
    const Refusal cases[] = {
        { "no colon", Snes4With(3, "cell 8 8"), 3,
            "a line is \"key: value\", and this one has no \":\"" },
        { "unknown key", Snes4With(1, "colour: 4"), 1, "there is no key \"colour\"" },
        { "cell too wide", Snes4With(3, "cell: 65 8"), 3,
            "cell: \"65\" is not a number from 1 to 64" },
        { "cell of one number", Snes4With(3, "cell: 8"), 3, "cell: takes 2 numbers" },
        { "bpp 9", Snes4With(4, "bpp: 9"), 4, "bpp: \"9\" is not a number from 1 to 8" },
        { "bytes 0", Snes4With(5, "bytes: 0"), 5, "bytes: \"0\" is not a number from 1 to 65536" },
        { "name twice", Snes4With(3, "name: again"), 3, "name: is given twice" },
        { "x twice", Snes4With(8, "x: 0+1*8"), 8, "x: is given twice for one plane group" },
        { "not a run", Snes4With(7, "x: 0+1"), 7,
            "\"0+1\" is neither a number nor a run start+step*count" },
        { "run below 0", Snes4With(7, "x: 7-2*8"), 7, "the run \"7-2*8\" goes below 0" },
        { "run of 0", Snes4With(7, "x: 0+1*0"), 7, "the run \"0+1*0\" must count 1 to 64 offsets" },
        { "x too short", Snes4With(7, "x: 0+1*7"), 7,
            "x: has 7 entries; the cell is 8 pixels wide" },
        { "y too long", Snes4With(8, "y: 0+16*8 200"), 8,
            "y: has 9 entries; the cell is 8 pixels high" },
        { "too few planes", Snes4With(6, "planes: 0 8 128"), 6,
            "planes: list 3 planes in all, and bpp: is 4" },
        { "a bit twice", Snes4With(6, "planes: 0 8 128 129"), 8,
            "pixel (1, 0) plane 2 and pixel (0, 0) plane 3 both use bit 129 (byte 16)" },
        { "past the cell", Snes4With(5, "bytes: 31"), 8,
            "pixel (0, 7) plane 3 lies at bit 248, past the 248 bits of 31 bytes" },
        { "no name", Snes4With(2, ""), 8, "the definition has no name:" },
        { "empty name", Snes4With(2, "name:"), 2,
            "name: is 1 to 128 bytes of printable UTF-8 without \"#\"" },
        { "name not UTF-8", Snes4With(2, "name: \xC3("), 2,
            "name: is 1 to 128 bytes of printable UTF-8 without \"#\"" },
        { "subcells not dividing", Snes4With(8, "y: 0+16*8\nsubcells: 3 1 step 8"), 9,
            "subcells: must divide the cell's width and height" },
        { "subcells short of the bytes", Snes4With(8, "y: 0+16*8\nsubcells: 2 2 step 4"), 9,
            "subcells: 4 cells of 4 bytes make 16 bytes, and bytes: is 32" },
        { "subcells without step", Snes4With(8, "y: 0+16*8\nsubcells: 2 2"), 9,
            "subcells: is \"across down step bytes\", as in \"2 2 step 32\"" },
        { "reduce unknown", Snes4With(8, "y: 0+16*8\nreduce: wrap"), 9,
            "reduce: is lowbits, saturate or nonzero, not \"wrap\"" },
        { "z order of 6 wide",
            "name: z\ncell: 6 8\nbpp: 1\nbytes: 6\nplanes: 0\n"
            "x: 0+1*6\ny: 0+6*8\norder: z\n",
            8, "order: z needs a width and a height that are powers of two" },
        { "x before planes", "name: n\ncell: 8 1\nbpp: 1\nbytes: 1\nx: 0+1*8\ny: 0\n", 6,
            "the definition has no planes:" },
    };
    for (const Refusal& c : cases) {
        // The same text goes through both entry points: this one gives line and reason apart, the
        // other wraps them in the message shown to the user, and the two must agree.
        const std::optional<TileFormatProblem> problem = ParseTileFormatProblem(c.Text);
        ASSERT_TRUE(problem) << c.Case;
        EXPECT_EQ(problem->Line, c.Line) << c.Case;
        EXPECT_EQ(problem->Reason, c.Reason) << c.Case;
        const ReadResult<TileFormat> format = ParseTileFormat(c.Text);
        ASSERT_FALSE(format) << c.Case;
        EXPECT_EQ(format.Refusal(),
            (UserMessage { "Line " + std::to_string(c.Line) + ": " + c.Reason + ".", kMbExclamation,
                "Tile format" }))
            << c.Case;
    }
}

TEST(TileFormatText, TheWriterPrintsWhatReadsBackTheSame)
{
    // The texts cover several groups, falling runs, notes, subcells and every reduction. The last
    // has x offsets 0, 9 and 60, which share no step and so cannot be written as one run.
    const char* const texts[] = {
        kSnes4,
        "name: Snes 3\ncell: 8 8\nbpp: 3\nbytes: 24\nplanes: 0 8\nx: 0+1*8\ny: 0+16*8\n"
        "planes: 128\ny: 0+8*8\nreduce: saturate\n",
        "name: VB\ncell: 8 8\nbpp: 2\nbytes: 16\nplanes: 1 0\nx: 6-2*4 14-2*4\ny: 0+16*8\n"
        "reduce: nonzero\n",
        "# one\n#two\nname: Sprite\ncell: 16 16\nbpp: 4\nbytes: 128\nplanes: 0+256*4\n"
        "x: 8+1*8 0+1*8\ny: 0+16*16\nsubcells: 2 2 step 32\norder: z\n",
        "name: Odd\ncell: 3 2\nbpp: 1\nbytes: 9\nplanes: 5\nx: 0 9 60\ny: 1 2\n",
    };
    for (const char* text : texts) {
        const ReadResult<TileFormat> format = ParseTileFormat(text);
        ASSERT_TRUE(format) << format.Refusal().Prompt;
        const std::string written = TileFormatText(format->Definition());
        const ReadResult<TileFormat> again = ParseTileFormat(written);
        ASSERT_TRUE(again) << written;
        EXPECT_EQ(again->Definition(), format->Definition()) << written;
        // Writing the reread definition must give the same text again, so saving a file repeatedly
        // does not change it.
        EXPECT_EQ(TileFormatText(again->Definition()), written);
    }
    // Only this text is compared literally. It shows that the writer finds the two falling runs
    // again in a plain list of eight offsets.
    const ReadResult<TileFormat> vb = ParseTileFormat(texts[2]);
    EXPECT_EQ(TileFormatText(vb->Definition()), texts[2]);
}

TEST(TileFormatText, DefinitionsBuiltInCodeAreCheckedAlike)
{
    TileFormatDefinition d;
    d.Name = "two pixels";
    d.Width = 2;
    d.Height = 1;
    d.Bytes = 1;
    // The lists are planes, x and y. Both pixels get the x offset 3, so both land on bit 0 + 0 +
    // 3.
    d.Groups = { { { 0 }, { 3, 3 }, { 0 } } };
    const ReadResult<TileFormat> twice = CompileTileFormat(d);
    ASSERT_FALSE(twice);
    // A definition built in code has no text, so the line number given is 0.
    EXPECT_EQ(twice.Refusal().Prompt,
        "Line 0: pixel (0, 0) plane 0 and pixel (1, 0) plane 0 both use bit 3 (byte 0).");
    // Bits 3 and 4 differ, and the otherwise unchanged definition compiles.
    d.Groups[0].X = { 3, 4 };
    EXPECT_TRUE(CompileTileFormat(d));
}

TEST(TileFormatFiles, FileNamesKeepTheNameReadable)
{
    EXPECT_EQ(TileFormatFileName("Snes 4bpp"), "Snes 4bpp.tileformat");
    // The slash, the colon and the question mark each become an underscore, while spaces stay.
    EXPECT_EQ(TileFormatFileName("MSX2 / MD: 4bpp?"), "MSX2 _ MD_ 4bpp_.tileformat");
    // The underscore is put in front and both dots are kept, so the name no longer begins with a
    // dot.
    EXPECT_EQ(TileFormatFileName(".."), "_...tileformat");
}

class TileFormatFolders : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test gets its own TempFolder
    // object.
    testing::TempFolder Folder { "mosak-formats" };

    std::string Write(const std::string& folder, const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(Folder.Path() / folder);
        const std::string path = (Folder.Path() / folder / name).string();
        // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before a test reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Eight rows of eight 1-bit pixels need exactly 8 bytes. Passing 7 makes a definition that is
    // refused, and 16 a valid one that its larger step tells apart.
    static std::string Named(const std::string& name, int bytes = 8)
    {
        return "name: " + name + "\ncell: 8 8\nbpp: 1\nbytes: " + std::to_string(bytes)
            + "\nplanes: 0\nx: 0+1*8\ny: 0+8*8\n";
    }
};

TEST_F(TileFormatFolders, LoadsEveryDefinitionSortedByNameTheLaterFolderWinning)
{
    // File names and format names sort in opposite order, b for Beta and z for Alpha, so the
    // result shows which one the catalog sorts by.
    Write("shipped", "b.tileformat", Named("Beta"));
    Write("shipped", "z.tileformat", Named("Alpha"));
    Write("shipped", "notes.txt", Named("Not a definition"));
    const std::string broken = Write("shipped", "broken.tileformat", Named("Broken", 7));
    const std::string mine = Write("user", "mine.tileformat", Named("Beta", 16));
    // The user's folder comes after the shipped one, and the order decides: both define Beta and
    // the later one stays. A folder that does not exist adds neither a format nor a refusal.
    const TileFormatCatalog catalog = LoadTileFormats({ (Folder.Path() / "shipped").string(),
        (Folder.Path() / "user").string(), (Folder.Path() / "absent").string() });
    ASSERT_EQ(catalog.Formats.size(), 2u);
    EXPECT_EQ(catalog.Formats[0].Format.Name(), "Alpha");
    EXPECT_EQ(catalog.Formats[1].Format.Name(), "Beta");
    EXPECT_EQ(catalog.Formats[1].Path, mine);
    // The shipped Beta has a step of 8, so 16 proves that the content as well as the path comes
    // from the user's file.
    EXPECT_EQ(catalog.Formats[1].Format.CellStep(), 16);
    ASSERT_EQ(catalog.Refused.size(), 1u);
    EXPECT_EQ(catalog.Refused[0].Path, broken);
    // Row 7 starts at bit 56, the first past 7 bytes, whose bits run from 0 to 55.
    EXPECT_EQ(catalog.Refused[0].Refusal.Prompt,
        broken + ": Line 7: pixel (0, 7) plane 0 lies at bit 56, past the 56 bits of 7 bytes.");
}

TEST_F(TileFormatFolders, TheUsersFolderFollowsXdgDataHome)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(UserTileFormatsFolder(), "/data/home/mosak/formats");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is ignored and the path falls back to HOME. Where HOME is unset or
    // empty, this part is skipped.
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(UserTileFormatsFolder(), std::string(home) + "/.local/share/mosak/formats");
    }
    // The environment belongs to the whole process, so it is put back for later tests, and a
    // variable that was not set is removed, not left empty.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(TileFormatFolders, TheShippedFolderIsBesideTheProgramOrInItsPrefix)
{
    // Only folders are created; no program file exists, so the lookup has to work from the path
    // alone.
    std::filesystem::create_directories(Folder.Path() / "prefix" / "bin");
    std::filesystem::create_directories(
        Folder.Path() / "prefix" / "share" / "mosak" / "tileformats");
    const std::string program = (Folder.Path() / "prefix" / "bin" / "mosak").string();
    EXPECT_EQ(ShippedTileFormatsFolder(program),
        (Folder.Path() / "prefix" / "share" / "mosak" / "tileformats").string());
    // This folder must be created after the first check. Once it exists beside the program it
    // takes precedence over the one under share.
    std::filesystem::create_directories(Folder.Path() / "prefix" / "bin" / "tileformats");
    EXPECT_EQ(ShippedTileFormatsFolder(program),
        (Folder.Path() / "prefix" / "bin" / "tileformats").string());
    // With neither folder present the answer is an empty string.
    EXPECT_EQ(ShippedTileFormatsFolder((Folder.Path() / "elsewhere" / "mosak").string()), "");
}

TEST_F(TileFormatFolders, FilesThatAreNoDefinitionAreRefusedUnread)
{
    // One byte over the limit. The content is nothing but "#", so the refusal must come from the
    // size and not from a parsing error.
    const std::string large
        = Write("f", "large.tileformat", std::string(kTileFormatFileLimit + 1, '#'));
    EXPECT_EQ(ReadTileFormatFile(large).Refusal().Prompt,
        "The tile format " + large + " is larger than 64 KiB: it is not a definition.");
    const std::string absent = (Folder.Path() / "absent.tileformat").string();
    EXPECT_EQ(ReadTileFormatFile(absent).Refusal().Prompt,
        "The tile format " + absent + " does not exist.");
    // The path exists but is a folder, which gets a message of its own, different from that for a
    // missing file.
    EXPECT_EQ(ReadTileFormatFile(Folder.Path().string()).Refusal().Prompt,
        "The tile format " + Folder.Path().string() + " is not a file.");
}

} // namespace
} // namespace mosak
