/*
 * Checks how palettes are read from and written to an open ROM file. The address text, the format
 * and the position in the count list form the controls; ReadRomPalette turns them into a named set
 * of 256 colors, and WriteRomPalette stores colors at the address and returns a result with a
 * record of the bytes changed. Reading tolerates a short file or a useless address, while writing
 * is all or nothing. Both put the address back into the controls in decimal once they go ahead. In
 * a 15-bit word bit 15 is kept on writing, and an NES byte is kept if it already shows the wanted
 * color.
 */
#include "lib/palette/RomPalette.h"

#include "lib/palette/Palette.h"
#include "tests/lib/tiles/TileFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <filesystem>

namespace mosak {
namespace {

using testing::ScriptedPrompter;

// Formats as ColToRGB and RGBToCol take them: two bytes per color for the first two, one byte for
// the NES.
constexpr uint8_t kRgb = 0;
constexpr uint8_t kBgr = 1;
constexpr uint8_t kNes = 2;
// These are positions in the count list, not numbers of colors: position 4 means 16 and position 5
// means 256. kCount2 + 1, used below, is position 2 and means four colors.
constexpr int kCount1 = 0;
constexpr int kCount2 = 1;
constexpr int kCount16 = 4;
constexpr int kCount256 = 5;

TEST(PaletteAddress, ReadLikeTheBrowsersAddressBoxAndWrittenInDecimal)
{
    // Reading stops at the first character that cannot continue the number, so "12abc" is 12 and
    // "1 000" is 1. A fraction stays in the text, but the offset is rounded with halves to even:
    // 12.5 gives 12 and 13.5 gives 14. A number that is negative or above 2147483647 after
    // rounding has no offset, though its text is kept; -0.4 rounds to 0 and is accepted.
    const struct {
        std::string_view Text;
        std::string Shown;
        std::optional<int32_t> Offset;
    } cases[] = {
        { "&H1000", "4096", 4096 },
        { "&h1f", "31", 31 },
        { "12abc", "12", 12 },
        { "", "0", 0 },
        { "   700", "700", 700 },
        { "1 000", "1", 1 },
        { "12.5", "12.5", 12 },
        { "13.5", "13.5", 14 },
        { "+9", "9", 9 },
        { "2147483647", "2147483647", 2147483647 },
        { "2147483648", "2147483648", std::nullopt },
        { "-5", "-5", std::nullopt },
        { "-0.4", "-0.4", 0 },
    };
    // 400 nines exceed the range of a double. There is no offset, and the text shown must read
    // back as itself, or the box would change with each use.
    const std::string tooLong(400, '9');
    const PaletteAddress huge = ReadPaletteAddress(tooLong);
    EXPECT_FALSE(huge.Offset);
    EXPECT_EQ(ReadPaletteAddress(huge.Text).Text, huge.Text);
    for (const auto& c : cases) {
        const PaletteAddress address = ReadPaletteAddress(c.Text);
        EXPECT_EQ(address.Text, c.Shown) << c.Text;
        EXPECT_EQ(address.Offset, c.Offset) << c.Text;
    }
}

class RomPaletteTest : public testing::TileFixture {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it must be called here, before Ws is used. The
        // palettes are needed because NES reads take their colors from them.
        TileFixture::SetUp();
        InitDefaultPalettes(*Ws);
    }

    // Creates the file and sets the handle, the open flag and the size together, since reads and
    // writes rely on all of them agreeing. The mode is a parameter so that a handle without write
    // access can be tested.
    void OpenRom(const testing::Bytes& bytes, AccessMode mode = AccessMode::ReadWrite)
    {
        Ws->RomFileName = MakeFile("rom.bin", bytes);
        Ws->RomHandle = Open("rom.bin", mode);
        Ws->RomOpen = VbTrue;
        Ws->RomSize = static_cast<int32_t>(bytes.size());
    }

    // Reads with an empty list of sets. The controls are kept in the member, so a test can look
    // afterwards at the address text the call left there.
    NamedPalette ReadAt(const std::string& address, uint8_t format, int count)
    {
        m_controls = { address, format, count };
        std::optional<NamedPalette> read = ReadRomPalette(*Ws, m_controls, 0);
        EXPECT_TRUE(read);
        return read.value_or(NamedPalette {});
    }

    // Writes without the question whether to save, which the false turns off; a message in the
    // prompter then comes from a failure. ARefusedWriteChangesNothing calls WriteRomPalette itself
    // to have the question asked.
    PaletteWriteOutcome WriteAt(const std::string& address, uint8_t format, int count,
        const std::array<Color, 256>& colors, ScriptedPrompter& prompter)
    {
        m_controls = { address, format, count };
        return WriteRomPalette(*Ws, prompter, false, m_controls, colors);
    }

    PaletteTransferControls m_controls;
};

// The entries of cboPaletteType, in order: the set read is named after the
// entry, and each colour takes the entry's bytes, so a wrong step would read
// the second colour from a byte of the first.
TEST_F(RomPaletteTest, EachFormatEntryNamesTheSetAndTakesItsBytesPerColor)
{
    // As words, low byte first, these are 0x001F, 0x03E0 and 0x7C00. As NES bytes the first two
    // are 0x1F and 0x00, so the second color is entry 0, the grey 127, 127, 127.
    OpenRom({ 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C });
    const struct {
        uint8_t Format;
        const char* Name;
        Color First;
        Color Second;
    } cases[] = {
        { kRgb, "15 bpc RGB at 0", MakeColor(0, 0, 248), MakeColor(0, 248, 0) },
        { kBgr, "15 bpc BGR (SNES) at 0", MakeColor(248, 0, 0), MakeColor(0, 248, 0) },
        { kNes, "6 bpc NES at 0", Ws->NesPalette[0x1F], MakeColor(127, 127, 127) },
    };
    for (const auto& c : cases) {
        const NamedPalette read = ReadAt("0", c.Format, kCount2);
        EXPECT_EQ(read.Name, c.Name);
        EXPECT_EQ(read.Colors[0], c.First) << c.Name;
        EXPECT_EQ(read.Colors[1], c.Second) << c.Name;
        EXPECT_EQ(read.Colors[2], kBlack) << c.Name;
    }
}

// The entries of cboColorCount, in order, read that many colours; the rest
// of the set stays black although the file goes on.
TEST_F(RomPaletteTest, EachCountEntryReadsThatManyColors)
{
    // 1024 bytes hold 512 words, twice what the largest count takes.
    OpenRom(testing::Bytes(1024, 0x1F));
    const Color stored = MakeColor(248, 192, 56); // 0x1F1F in BGR order: 31, 24, 7
    const size_t counts[] = { 1, 2, 4, 8, 16, 256 };
    for (int position = 0; position < 6; ++position) {
        const NamedPalette read = ReadAt("0", kBgr, position);
        const size_t count = counts[position];
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(read.Colors[i], i < count ? stored : kBlack)
                << "entry " << position << ", colour " << i;
    }
}

// As the window loads: address 0, the first format, 16 colours.
TEST_F(RomPaletteTest, TheGroupStartsAtTheFirstFormatAndSixteenColorsFromZero)
{
    // 64 bytes hold 32 words of 0x001F, so a count above 16 would show as blue in entry 16.
    testing::Bytes rom(64, 0);
    for (size_t i = 0; i < rom.size(); i += 2)
        rom[i] = 0x1F;
    OpenRom(rom);
    // The controls are left as constructed, because their starting values are what is tested.
    PaletteTransferControls loaded;
    const std::optional<NamedPalette> read = ReadRomPalette(*Ws, loaded, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, "15 bpc RGB at 0");
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(read->Colors[i], i < 16 ? MakeColor(0, 0, 248) : kBlack) << "colour " << i;
}

TEST_F(RomPaletteTest, FifteenBitWordsReadInEitherLayout)
{
    OpenRom({ 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0xFF, 0xFF });
    // Position 2 reads four colors, exactly the eight bytes of the file; entry 4 is black because
    // it lies beyond the count.
    const NamedPalette bgr = ReadAt("0", kBgr, kCount2 + 1);
    EXPECT_EQ(bgr.Colors[0], MakeColor(248, 0, 0));
    EXPECT_EQ(bgr.Colors[1], MakeColor(0, 248, 0));
    EXPECT_EQ(bgr.Colors[2], MakeColor(0, 0, 248));
    EXPECT_EQ(bgr.Colors[3], MakeColor(248, 248, 248)); // bit 15 is not part of the colour
    EXPECT_EQ(bgr.Colors[4], kBlack);

    // Same bytes, other layout: the first and third colors change places, while green in the
    // middle field stays.
    const NamedPalette rgb = ReadAt("0", kRgb, kCount2 + 1);
    EXPECT_EQ(rgb.Colors[0], MakeColor(0, 0, 248));
    EXPECT_EQ(rgb.Colors[1], MakeColor(0, 248, 0));
    EXPECT_EQ(rgb.Colors[2], MakeColor(248, 0, 0));
}

TEST_F(RomPaletteTest, NesValuesAreOneByteEach)
{
    OpenRom({ 0x30, 0x0D, 0x41 });
    // Four colors are asked for and the file has three bytes. 0x41 is 64 + 1, so it shows entry 1,
    // and the fourth color repeats it.
    const NamedPalette nes = ReadAt("0", kNes, kCount2 + 1);
    EXPECT_EQ(nes.Colors[0], kWhite);
    EXPECT_EQ(nes.Colors[1], kBlack);
    EXPECT_EQ(nes.Colors[2], Ws->NesPalette[1]); // only the low six bits count
    EXPECT_EQ(nes.Colors[3], Ws->NesPalette[1]); // past the end
}

TEST_F(RomPaletteTest, TheSetIsNamedAfterFormatAndAddressAndTheBoxShowsDecimal)
{
    testing::Bytes rom(0x1100, 0);
    rom[0x1000] = 0x1F;
    OpenRom(rom);
    // The blanks before the number are skipped, and hexadecimal 1000 is shown as 4096 in the set's
    // name as well as in the box.
    const NamedPalette read = ReadAt("  &H1000", kBgr, kCount16);
    EXPECT_EQ(read.Name, "15 bpc BGR (SNES) at 4096");
    EXPECT_EQ(m_controls.AddressText, "4096");
    EXPECT_EQ(read.Colors[0], MakeColor(248, 0, 0));
    EXPECT_EQ(ReadAt("12 colours", kNes, kCount1).Name, "6 bpc NES at 12");
}

TEST_F(RomPaletteTest, ColorsPastTheEndRepeatTheLastOneRead)
{
    // Five bytes: two whole words and the low byte of a third.
    OpenRom({ 0x1F, 0x00, 0xE0, 0x03, 0x1F });
    const NamedPalette read = ReadAt("0", kBgr, kCount16);
    EXPECT_EQ(read.Colors[1], MakeColor(0, 248, 0));
    // The third colour's low byte replaces the buffer's, its high byte stays.
    EXPECT_EQ(read.Colors[2], *ColToRGB(Ws->NesPalette, 0x031F, kBgr));
    // From here on the reads deliver no bytes, so the buffer still holds 0x031F and gives the same
    // color up to the count.
    for (size_t i = 3; i < 16; ++i)
        EXPECT_EQ(read.Colors[i], read.Colors[2]) << i;
    for (size_t i = 16; i < 256; ++i)
        ASSERT_EQ(read.Colors[i], kBlack) << i;
}

TEST_F(RomPaletteTest, WithoutAFileOrOutsideItEveryColorIsBlack)
{
    // No file was opened in this test so far; the set is still made and named after the address,
    // and only its colors are black.
    const NamedPalette closed = ReadAt("&H10", kRgb, kCount256);
    EXPECT_EQ(closed.Name, "15 bpc RGB at 16");
    for (const Color color : closed.Colors)
        ASSERT_EQ(color, kBlack);

    OpenRom(testing::Bytes(64, 0xFF));
    // 64 is the first offset past the last byte, while the other two texts give no offset at all.
    // They lead to the same black set, although the bytes in the file are 0xFF.
    for (const std::string address : { "64", "-2", "99999999999" }) {
        const NamedPalette outside = ReadAt(address, kRgb, kCount16);
        for (const Color color : outside.Colors)
            ASSERT_EQ(color, kBlack) << address;
    }
}

TEST_F(RomPaletteTest, AFullListReadsNothingAndKeepsTheBox)
{
    OpenRom({ 0x1F, 0x00 });
    PaletteTransferControls controls { "&H0", kBgr, kCount1 };
    // With 255 sets the list is full, so no set is returned and "&H0" is not rewritten as "0".
    // With 254 there is room for one more.
    EXPECT_FALSE(ReadRomPalette(*Ws, controls, 255));
    EXPECT_EQ(controls.AddressText, "&H0");
    EXPECT_TRUE(ReadRomPalette(*Ws, controls, 254));
}

TEST_F(RomPaletteTest, WritingKeepsBitFifteenAndChangesOnlyThePalettesBytes)
{
    testing::Bytes rom(16, 0xAA);
    // The word at offset 4 is 0x8000: black, but with bit 15 set, which the write has to keep.
    rom[4] = 0x00;
    rom[5] = 0x80;
    OpenRom(rom);
    std::array<Color, 256> colors {};
    colors[0] = MakeColor(255, 0, 0);
    colors[1] = MakeColor(0, 0, 255);
    ScriptedPrompter prompter;
    const PaletteWriteOutcome outcome = WriteAt("&H4", kBgr, kCount2, colors, prompter);
    ASSERT_EQ(outcome.Result, PaletteWriteResult::Written);
    EXPECT_EQ(m_controls.AddressText, "4");
    testing::Bytes expected = rom;
    // Red is 0x001F, with the kept bit 0x801F, stored low byte first as 1F 80. Blue is 0x7C00,
    // with the bit 0xFC00, stored as 00 FC.
    expected[4] = 0x1F;
    expected[5] = 0x80;
    // 0xAAAA has bit 15 set as well.
    expected[6] = 0x00;
    expected[7] = 0xFC;
    EXPECT_EQ(FileBytes("rom.bin"), expected);
    ASSERT_TRUE(outcome.Record);
    // The record covers just the four bytes of the two colors, with their values before and after,
    // which is what it takes to put them back.
    EXPECT_EQ(outcome.Record->Offset, 4);
    EXPECT_EQ(outcome.Record->Old, (testing::Bytes { 0x00, 0x80, 0xAA, 0xAA }));
    EXPECT_EQ(outcome.Record->New, (testing::Bytes { 0x1F, 0x80, 0x00, 0xFC }));
}

TEST_F(RomPaletteTest, WrittenColorsReadBackWithoutTheirLowThreeBits)
{
    OpenRom(testing::Bytes(64, 0));
    std::array<Color, 256> colors {};
    // All components stay within 0 to 255: the last color, i = 15, is 255, 60, 108. Most have low
    // bits set, which the write has to drop.
    for (size_t i = 0; i < 16; ++i)
        colors[i] = MakeColor(
            static_cast<int>(17 * i), static_cast<int>(255 - 13 * i), static_cast<int>(7 * i + 3));
    for (const uint8_t format : { kRgb, kBgr }) {
        ScriptedPrompter prompter;
        ASSERT_EQ(
            WriteAt("8", format, kCount16, colors, prompter).Result, PaletteWriteResult::Written);
        // Read at the same address and in the same format, so both layouts are checked against
        // their own writer.
        const NamedPalette read = ReadAt("8", format, kCount16);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(read.Colors[i], colors[i] & 0xF8F8F8)
                << "format " << int { format } << " entry " << i;
    }
}

// The master palette as the hardware documents list it, row n holding entries
// n, n + 16, n + 32 and n + 48; kept apart from the program's own table.
constexpr int kMasterRows[16][4][3] = {
    { { 127, 127, 127 }, { 191, 191, 191 }, { 248, 248, 248 }, { 255, 255, 255 } },
    { { 0, 0, 255 }, { 0, 120, 248 }, { 63, 191, 255 }, { 167, 231, 255 } },
    { { 0, 0, 191 }, { 0, 88, 248 }, { 107, 136, 255 }, { 184, 184, 248 } },
    { { 71, 43, 191 }, { 107, 71, 255 }, { 152, 120, 248 }, { 216, 184, 248 } },
    { { 151, 0, 135 }, { 219, 0, 205 }, { 248, 120, 248 }, { 248, 184, 248 } },
    { { 171, 0, 35 }, { 231, 0, 91 }, { 248, 88, 152 }, { 251, 167, 195 } },
    { { 171, 19, 0 }, { 248, 56, 0 }, { 248, 120, 88 }, { 240, 208, 176 } },
    { { 139, 23, 0 }, { 231, 95, 19 }, { 255, 163, 71 }, { 255, 227, 171 } },
    { { 83, 48, 0 }, { 175, 127, 0 }, { 248, 184, 0 }, { 251, 219, 123 } },
    { { 0, 120, 0 }, { 0, 184, 0 }, { 184, 248, 24 }, { 216, 248, 120 } },
    { { 0, 107, 0 }, { 0, 171, 0 }, { 91, 219, 87 }, { 184, 248, 184 } },
    { { 0, 91, 0 }, { 0, 171, 71 }, { 88, 248, 152 }, { 184, 248, 216 } },
    { { 0, 67, 88 }, { 0, 139, 139 }, { 0, 235, 219 }, { 0, 255, 255 } },
    { { 0, 0, 0 }, { 0, 0, 0 }, { 120, 120, 120 }, { 248, 216, 248 } },
    { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
    { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
};

// The colour a stored NES byte shows: its low six bits pick the entry.
Color MasterColor(uint8_t byte)
{
    // The low four bits pick the row and the next two the column: 0x2C is row 12, column 2, which
    // is 0, 235, 219. Bits 6 and 7 are masked out, so 0xD6 shows the same color as 0x16.
    const int* rgb = kMasterRows[byte & 15][(byte >> 4) & 3];
    return MakeColor(rgb[0], rgb[1], rgb[2]);
}

// The largest possible result is 3 * 255 * 255 = 195075, well within an int.
int SquaredDistance(Color a, Color b)
{
    const int red = RedOf(a) - RedOf(b);
    const int green = GreenOf(a) - GreenOf(b);
    const int blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

// No entry of the master palette lies nearer to the colour than the byte's.
bool NoEntryNearerThan(uint8_t byte, Color color)
{
    // Only a strictly smaller distance counts against the byte. Equal ones pass, so any of the
    // black entries is accepted for black; which one is wanted must be checked separately.
    for (int k = 0; k < 64; ++k)
        if (SquaredDistance(MasterColor(static_cast<uint8_t>(k)), color)
            < SquaredDistance(MasterColor(byte), color))
            return false;
    return true;
}

TEST(NearestNesIndex, LeastSquaredDistance0FAmongBlacksOtherwiseTheLowestIndex)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaultPalettes(*ws);
    // For 144, 8, 208 entry 4 is off by 7, 8 and 73, squares adding up to 5442, and entry 20 by
    // 75, 8 and 3, adding up to 5698, so 4 wins. Plain differences would be 88 against 86 and
    // favor 20. Black gives 0x0F here, where RGBToCol gives 13.
    const struct {
        Color Input;
        uint8_t Expected;
    } cases[] = {
        // Entries 13, 14, 15, 29, ... are all black; $0D is the one to avoid.
        { kBlack, 0x0F },
        { MakeColor(3, 2, 4), 0x0F },
        { kWhite, 48 },
        { MakeColor(250, 250, 250), 32 },
        { MakeColor(128, 128, 128), 0 },
        { MakeColor(0, 0, 255), 1 },
        // By the sum of differences this would be entry 20 (219, 0, 205).
        { MakeColor(144, 8, 208), 4 },
        { MakeColor(48, 88, 144), 3 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestNesIndex(ws->NesPalette, c.Input), c.Expected) << c.Input;
        // Confirms the expected value itself against the separate table, so a mistake in the list
        // of cases would be noticed.
        EXPECT_TRUE(NoEntryNearerThan(c.Expected, c.Input)) << c.Input;
    }
}

// The NES bytes a palette may hold: blacks of every row, $0D among them, the
// grey $2D, and bytes with bits 6 and 7 set, which a read ignores.
const testing::Bytes kNesBytes = { 0x0F, 0x1D, 0x0E, 0x2D, 0x3E, 0x1E, 0x0D, 0x2F, 0x4F, 0xD6, 0x8D,
    0x7F, 0xF0, 0x30, 0x21, 0x16 };

TEST_F(RomPaletteTest, AnNesPaletteReadAndWrittenBackLeavesEveryByteAsItWas)
{
    // Four bytes of 0xEE stand before and after the palette, so a write that starts early or runs
    // on shows in the comparison.
    testing::Bytes rom(kNesBytes.size() + 8, 0xEE);
    std::copy(kNesBytes.begin(), kNesBytes.end(), rom.begin() + 4);
    OpenRom(rom);
    const NamedPalette read = ReadAt("4", kNes, kCount16);
    // The colors are compared with the separate master table, not with the workspace palette the
    // reader used.
    for (size_t i = 0; i < kNesBytes.size(); ++i)
        ASSERT_EQ(read.Colors[i], MasterColor(kNesBytes[i])) << "entry " << i;
    ScriptedPrompter prompter;
    ASSERT_EQ(
        WriteAt("4", kNes, kCount16, read.Colors, prompter).Result, PaletteWriteResult::Written);
    // A search by color alone could not pass: 0x1D, 0x4F and 0x8D all show black and would become
    // one and the same byte. The write has to look at the stored byte first and keep it when its
    // color already matches.
    EXPECT_EQ(FileBytes("rom.bin"), rom);
}

TEST_F(RomPaletteTest, AnNesColorTheFileDoesNotHoldWritesTheNearestEntry)
{
    OpenRom(kNesBytes);
    // Starting from the colors read, all entries not changed below match their stored bytes and
    // must keep them.
    std::array<Color, 256> colors = ReadAt("0", kNes, kCount16).Colors;
    const struct {
        size_t Entry;
        Color Written;
        uint8_t Stored;
    } cases[] = {
        { 0, MakeColor(250, 250, 250), 0x20 }, // was $0F
        { 3, MakeColor(0, 0, 255), 0x01 }, // was $2D
        { 9, MasterColor(0x26), 0x26 }, // was $D6, the same hue a row lighter
        // Black where the file holds white or a colour: $0F, never $0D.
        { 12, kBlack, 0x0F }, // was $F0
        { 13, kBlack, 0x0F }, // was $30
        { 14, MakeColor(2, 1, 3), 0x0F }, // was $21
    };
    testing::Bytes expected = kNesBytes;
    for (const auto& c : cases) {
        // Checks the expected byte against the master table before it is used. The two blacks
        // among these bytes are equally near, so the choice of 0x0F rests on the table of cases.
        ASSERT_TRUE(NoEntryNearerThan(c.Stored, c.Written)) << "entry " << c.Entry;
        colors[c.Entry] = c.Written;
        expected[c.Entry] = c.Stored;
    }
    // Black written over one of the file's blacks keeps that byte.
    colors[1] = kBlack;
    colors[10] = kBlack;
    ScriptedPrompter prompter;
    ASSERT_EQ(WriteAt("0", kNes, kCount16, colors, prompter).Result, PaletteWriteResult::Written);
    EXPECT_EQ(FileBytes("rom.bin"), expected);
}

TEST_F(RomPaletteTest, NesWritesTheNearestEntryOneByteEach)
{
    // 0xE0 shows entry 0x20, which is 248, 248, 248. None of the four colors equals it, not even
    // white, so no byte is kept and the nearest entry is written each time.
    OpenRom(testing::Bytes(8, 0xE0));
    std::array<Color, 256> colors {};
    colors[0] = MakeColor(144, 8, 208);
    colors[1] = kWhite;
    colors[2] = Ws->NesPalette[0x2C];
    colors[3] = kBlack;
    ScriptedPrompter prompter;
    ASSERT_EQ(
        WriteAt("2", kNes, kCount2 + 1, colors, prompter).Result, PaletteWriteResult::Written);
    // Four colors take the bytes at offsets 2 to 5; those on either side stay 0xE0.
    EXPECT_EQ(FileBytes("rom.bin"), (testing::Bytes { 0xE0, 0xE0, 4, 48, 0x2C, 0x0F, 0xE0, 0xE0 }));
}

TEST_F(RomPaletteTest, ARefusedWriteChangesNothing)
{
    const testing::Bytes rom(32, 0x11);
    OpenRom(rom);
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerNo);
    m_controls = { "&H2", kBgr, kCount16 };
    std::array<Color, 256> colors {};
    colors.fill(kWhite);
    // The true asks for confirmation first, and the queued answer is No. The address box then
    // keeps "&H2", since it is rewritten only when the write goes ahead.
    const PaletteWriteOutcome outcome = WriteRomPalette(*Ws, prompter, true, m_controls, colors);
    EXPECT_EQ(outcome.Result, PaletteWriteResult::NotWritten);
    EXPECT_FALSE(outcome.Record);
    EXPECT_EQ(prompter.Messages.at(0).Title, "Save?");
    EXPECT_EQ(m_controls.AddressText, "&H2");
    EXPECT_EQ(FileBytes("rom.bin"), rom);

    // With the flag off there is no file to write to, and the call ends with NotWritten, although
    // confirmation is on and no answer is queued.
    Ws->RomOpen = VbFalse;
    ScriptedPrompter silent;
    EXPECT_EQ(WriteRomPalette(*Ws, silent, true, m_controls, colors).Result,
        PaletteWriteResult::NotWritten);
    EXPECT_EQ(FileBytes("rom.bin"), rom);
}

TEST_F(RomPaletteTest, APaletteReachingPastTheEndIsNotWrittenAtAll)
{
    const testing::Bytes rom(32, 0x11);
    OpenRom(rom);
    std::array<Color, 256> colors {};
    colors.fill(kWhite);
    // 16 words need 32 bytes, so from address 2 they would end at 34, two bytes past the file. -1
    // has no offset. 4294967296 is 2 to the power 32 and would turn into address 0, where the
    // palette fits, if it were cut to 32 bits.
    for (const std::string address : { "2", "-1", "4294967296" }) {
        ScriptedPrompter prompter;
        prompter.Answer(kAnswerOk);
        EXPECT_EQ(WriteAt(address, kBgr, kCount16, colors, prompter).Result,
            PaletteWriteResult::NotWritten)
            << address;
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt,
            "The palette does not fit into the file at this address. Nothing was written.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
        EXPECT_EQ(prompter.Messages[0].Title, "Could not write to file");
        // Not even the part that would fit is written: from address 2 there is room for 15 of the
        // 16 colors, and still no byte changes.
        EXPECT_EQ(FileBytes("rom.bin"), rom);
    }
    // The last 16 colours that fit end on the file's last byte.
    ScriptedPrompter prompter;
    EXPECT_EQ(WriteAt("0", kBgr, kCount16, colors, prompter).Result, PaletteWriteResult::Written);
}

TEST_F(RomPaletteTest, AFailedWriteIsReportedAndNotCounted)
{
    // The file may be written, but the handle is open for reading only.
    const testing::Bytes rom(32, 0x11);
    // The bytes to be replaced can be read through this handle, so the failure comes at the write
    // itself.
    OpenRom(rom, AccessMode::Read);
    std::array<Color, 256> colors {};
    colors.fill(kWhite);
    // Both widths are tried, two bytes per color and one.
    for (const uint8_t format : { kBgr, kNes }) {
        ScriptedPrompter prompter;
        prompter.Answer(kAnswerOk);
        const PaletteWriteOutcome outcome = WriteAt("0", format, kCount16, colors, prompter);
        // Failed is kept apart from NotWritten, which stands for a write that was declined or did
        // not fit. No record is returned, as there is no change to take back.
        EXPECT_EQ(outcome.Result, PaletteWriteResult::Failed);
        EXPECT_FALSE(outcome.Record);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt,
            "The palette could not be written to the file. The file may be read-only or the "
            "disk full.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
        EXPECT_EQ(FileBytes("rom.bin"), rom);
    }
}

} // namespace
} // namespace mosak
