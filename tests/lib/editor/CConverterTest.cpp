/*
 * Checks the conversion of editor slots and palette into C arrays, from the choice of object size
 * to the written file. Most tests set up a state, let the size be formatted, produce the text and
 * parse it back into arrays, so they compare numbers rather than layout; a few compare the exact
 * text. Object positions are followed by marking each slot with its own number and reading that
 * number from the output. The last tests run the whole conversion with a scripted prompter and
 * watch the progress texts and the state's info line.
 */
#include "lib/editor/CConverter.h"

#include "lib/core/FileBytes.h"
#include "lib/palette/PaletteConverter.h"
#include "tests/lib/editor/CTextParse.h"
#include "tests/lib/editor/EditorFixture.h"
#include "tests/support/TempFolder.h"

namespace mosak {
namespace {

using testing::ParseCArrays;

// Starts from the loaded defaults, so the names stay "sprite" and "palette". Formatting comes last
// because it derives the object's size and limits from the choices and lowers rows and lines that
// exceed them.
COutPutState StateFor(int sizeIndex, int shapeIndex, int rows, int lines, int tileMode)
{
    COutPutState state = LoadCOutPut();
    state.SizeIndex = sizeIndex;
    state.ShapeIndex = shapeIndex;
    state.Rows = rows;
    state.Lines = lines;
    state.TileModeIndex = tileMode;
    FormatObjSize(state);
    return state;
}

class CConverterTest : public testing::EditorFixture {
protected:
    // Every slot tells its number in its first two pixels, which in 256-colour
    // mode are the low and high byte of a tile's first value.
    void NumberSlots()
    {
        // Slot 5 gets the pixels 5 and 250, so its first 256-colour value is 0xFA05. The 256 slot
        // numbers just fit a byte.
        for (int slot = 0; slot < kSlotCount; ++slot) {
            m_ws.EditorSlots[slot].Pixels[0] = static_cast<uint8_t>(slot);
            m_ws.EditorSlots[slot].Pixels[1] = static_cast<uint8_t>(255 - slot);
        }
    }
    // The slots an array holds, one per tile of 32 values.
    static std::vector<int> SlotsOf(const testing::CArray& array)
    {
        // Works only on 256-colour output after NumberSlots: a 16-colour tile has 16 values, so
        // this step would pass over every second tile. The mask drops the second pixel and leaves
        // the slot number.
        std::vector<int> slots;
        const std::vector<uint16_t> values = array.Values();
        for (size_t i = 0; i < values.size(); i += 32)
            slots.push_back(values[i] & 0xFF);
        return slots;
    }

    testing::TempFolder m_folder;
};

TEST_F(CConverterTest, LoadingSelectsTheFirstEntriesAndFormatsTheSize)
{
    const COutPutState state = LoadCOutPut();
    // Loading already formats the size, so the text is there without a further call.
    EXPECT_EQ(state.InfoText, "Convert 1x1 of 8x8 = 1 tiles");
    EXPECT_EQ(state.RowsText, "1");
    EXPECT_EQ(state.LinesText, "1");
    EXPECT_EQ(state.RowsMax, 16);
    EXPECT_EQ(state.LinesMax, 16);
    EXPECT_EQ(state.TileModeIndex, kTileModeGba16);
    EXPECT_EQ(state.SpriteName, "sprite");
    EXPECT_EQ(state.PaletteName, "palette");

    // The first entries as the converters write them: one 8 x 8 square tile
    // of 16 colours, and 16 colours of 15 bits with red in the lowest five.
    const auto tiles = ParseCArrays(TilesCText(m_ws.EditorSlots, state));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].Values().size(), 16u);
    // Full red becomes 255 / 8 = 31, the 0x001F expected below.
    m_ws.Palette[0] = MakeColor(255, 0, 0);
    const auto palette = ParseCArrays(PaletteCText(m_ws, state));
    ASSERT_EQ(palette.size(), 1u);
    ASSERT_EQ(palette[0].Values().size(), 16u);
    EXPECT_EQ(palette[0].Values()[0], 0x001F);
}

TEST(CConverter, FormatObjSizeFollowsTheTableOfTwelveSizes)
{
    struct Row {
        const char* Size;
        const char* Shape;
        int Width, Height, RowsMax, LinesMax;
    };
    // In every row the width times the row maximum is 128 pixels, and so is the height times the
    // line maximum. For 32 x 8 that is 4 across and 16 down.
    const Row table[] = {
        { "8", "Square", 8, 8, 16, 16 },
        { "8", "Wide", 16, 8, 8, 16 },
        { "8", "High", 8, 16, 16, 8 },
        { "16", "Square", 16, 16, 8, 8 },
        { "16", "Wide", 32, 8, 4, 16 },
        { "16", "High", 8, 32, 16, 4 },
        { "32", "Square", 32, 32, 4, 4 },
        { "32", "Wide", 32, 16, 4, 8 },
        { "32", "High", 16, 32, 8, 4 },
        { "64", "Square", 64, 64, 2, 2 },
        { "64", "Wide", 64, 32, 2, 4 },
        { "64", "High", 32, 64, 4, 2 },
    };
    for (const Row& row : table) {
        // The index is looked up by its text, so the table does not depend on the order of the
        // lists.
        const int size
            = static_cast<int>(std::find_if(kObjSizeItems.begin(), kObjSizeItems.end(),
                                   [&](const char* item) { return std::string(item) == row.Size; })
                - kObjSizeItems.begin());
        const int shape
            = static_cast<int>(std::find_if(kObjShapeItems.begin(), kObjShapeItems.end(),
                                   [&](const char* item) { return std::string(item) == row.Shape; })
                - kObjShapeItems.begin());
        // Bars beyond every maximum fall back to it.
        const COutPutState state = StateFor(size, shape, 16, 16, kTileModeGba16);
        const std::string what = std::string(row.Size) + " " + row.Shape;
        EXPECT_EQ(state.ObjWidth, row.Width) << what;
        EXPECT_EQ(state.ObjHeight, row.Height) << what;
        EXPECT_EQ(state.RowsMax, row.RowsMax) << what;
        EXPECT_EQ(state.LinesMax, row.LinesMax) << what;
        // The 16 asked for is lowered to the limit: a 64 x 64 object leaves 2.
        EXPECT_EQ(state.Rows, row.RowsMax) << what;
        EXPECT_EQ(state.Lines, row.LinesMax) << what;
        EXPECT_EQ(state.RowsText, std::to_string(row.RowsMax)) << what;
        // At the maxima the objects cover the whole canvas: 256 tiles.
        EXPECT_EQ(state.InfoText,
            "Convert " + std::to_string(row.RowsMax) + "x" + std::to_string(row.LinesMax) + " of "
                + std::to_string(row.Width) + "x" + std::to_string(row.Height) + " = 256 tiles")
            << what;
    }
}

TEST(CConverter, TheInfoCountsTheTilesOfTheChosenObjects)
{
    // An object of 32 x 8 pixels is four tiles, and two of them make 8.
    EXPECT_EQ(StateFor(1, 1, 2, 1, 0).InfoText, "Convert 2x1 of 32x8 = 8 tiles");
    EXPECT_EQ(StateFor(0, 0, 3, 5, 0).InfoText, "Convert 3x5 of 8x8 = 15 tiles");
    EXPECT_EQ(StateFor(2, 2, 1, 1, 0).InfoText, "Convert 1x1 of 16x32 = 8 tiles");
    // 12 and 3 are both allowed for 8 x 8 objects, so neither is lowered until the size changes.
    COutPutState state = StateFor(0, 0, 12, 3, 0);
    state.SizeIndex = 3; // "64": the bars fall to their new maxima
    FormatObjSize(state);
    EXPECT_EQ(state.Rows, 2);
    EXPECT_EQ(state.Lines, 2);
    EXPECT_EQ(state.InfoText, "Convert 2x2 of 64x64 = 256 tiles");
}

TEST_F(CConverterTest, TheDefaultsWriteSlotZeroAsOneArrayOfSixteenValues)
{
    auto& pixels = m_ws.EditorSlots[0].Pixels;
    // Two rows of eight pixels count from 0 to 15, which fill one text line of four values. The
    // pattern therefore repeats on each of the four lines.
    for (int i = 0; i < 64; ++i)
        pixels[i] = static_cast<uint8_t>(i % 16);

    const std::string text = TilesCText(m_ws.EditorSlots, LoadCOutPut());

    // Compared whole, so the trailing comma and space, the CR LF line ends and the blank line
    // after the array are fixed too.
    EXPECT_EQ(text,
        "const unsigned short sprite0[] = {\r\n"
        "  0x3210, 0x7654, 0xBA98, 0xFEDC, \r\n"
        "  0x3210, 0x7654, 0xBA98, 0xFEDC, \r\n"
        "  0x3210, 0x7654, 0xBA98, 0xFEDC, \r\n"
        "  0x3210, 0x7654, 0xBA98, 0xFEDC, \r\n"
        " };\r\n"
        "\r\n");
}

TEST_F(CConverterTest, SixteenColorValuesHoldTheLeftmostPixelLowest)
{
    auto& pixels = m_ws.EditorSlots[0].Pixels;
    pixels[0] = 1;
    pixels[3] = 15;
    // Pixels 60 to 63 form the last value, 60 / 4 = 15. 0x2A leaves 0xA in its lowest four bits
    // and 0xF7 leaves 7 in its highest, so 0x700A.
    pixels[60] = 0x2A; // only the low four bits of an index count
    pixels[63] = 0xF7;

    const auto arrays = ParseCArrays(TilesCText(m_ws.EditorSlots, LoadCOutPut()));

    ASSERT_EQ(arrays.size(), 1u);
    const auto values = arrays[0].Values();
    ASSERT_EQ(values.size(), 16u);
    EXPECT_EQ(values[0], 0xF001);
    EXPECT_EQ(values[15], 0x700A);
}

TEST_F(CConverterTest, TwoFiftySixColorValuesHoldTheLeftPixelInTheLowByte)
{
    auto& pixels = m_ws.EditorSlots[0].Pixels;
    // 18 is 0x12 and 171 is 0xAB, so the pair reads 0xAB12.
    pixels[0] = 18;
    pixels[1] = 171;
    pixels[62] = 1;
    pixels[63] = 2;

    const std::string text = TilesCText(m_ws.EditorSlots, StateFor(0, 0, 1, 1, kTileModeGba256));

    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(text.rfind("const unsigned short sprite0[] = {\r\n  0xAB12, ", 0), 0u) << text;
    const auto arrays = ParseCArrays(text);
    ASSERT_EQ(arrays.size(), 1u);
    ASSERT_EQ(arrays[0].Lines.size(), 4u);
    for (const auto& line : arrays[0].Lines)
        EXPECT_EQ(line.size(), 8u);
    EXPECT_EQ(arrays[0].Lines[3][7], 0x0201);
}

TEST_F(CConverterTest, EveryTileStartsOnANewLine)
{
    for (const int mode : { kTileModeGba16, kTileModeGba256 }) {
        // 16 x 16: four tiles in one array.
        const auto arrays = ParseCArrays(TilesCText(m_ws.EditorSlots, StateFor(1, 0, 1, 1, mode)));
        ASSERT_EQ(arrays.size(), 1u);
        // A tile takes four lines in both modes, 16 values by four or 32 by eight, so four tiles
        // give 16 lines.
        ASSERT_EQ(arrays[0].Lines.size(), 16u) << mode;
        for (const auto& line : arrays[0].Lines)
            EXPECT_EQ(line.size(), mode == kTileModeGba16 ? 4u : 8u);
    }
}

TEST_F(CConverterTest, ObjectsAreNumberedByTheirPlaceInAGridOfMaximumWidth)
{
    NumberSlots();
    struct Case {
        const char* What;
        COutPutState State;
        std::vector<std::string> Names;
        std::vector<std::vector<int>> Slots;
    };
    // The number is the line times the row maximum plus the column, whatever number of rows is
    // chosen. With 8 x 8 objects the maximum is 16, so a 2 x 2 choice skips from sprite1 to
    // sprite16. The 8 x 16 objects of the second line start two tile rows down, at slot 32.
    const Case cases[] = {
        { "16 Wide, 2 x 1", StateFor(1, 1, 2, 1, kTileModeGba256), { "sprite0", "sprite1" },
            { { 0, 1, 2, 3 }, { 4, 5, 6, 7 } } },
        { "8 Square, 2 x 2", StateFor(0, 0, 2, 2, kTileModeGba256),
            { "sprite0", "sprite1", "sprite16", "sprite17" }, { { 0 }, { 1 }, { 16 }, { 17 } } },
        { "16 Square, 1 x 1", StateFor(1, 0, 1, 1, kTileModeGba256), { "sprite0" },
            { { 0, 1, 16, 17 } } },
        { "8 High, 2 x 2", StateFor(0, 2, 2, 2, kTileModeGba256),
            { "sprite0", "sprite1", "sprite16", "sprite17" },
            { { 0, 16 }, { 1, 17 }, { 32, 48 }, { 33, 49 } } },
    };
    for (const Case& c : cases) {
        const auto arrays = ParseCArrays(TilesCText(m_ws.EditorSlots, c.State));
        // Stops before the loop below would index past the expected names and slots.
        ASSERT_EQ(arrays.size(), c.Names.size()) << c.What;
        for (size_t i = 0; i < arrays.size(); ++i) {
            EXPECT_EQ(arrays[i].Name, c.Names[i]) << c.What;
            EXPECT_EQ(SlotsOf(arrays[i]), c.Slots[i]) << c.What << " array " << i;
        }
    }
}

TEST_F(CConverterTest, EveryObjectSizeTakesItsTilesFromItsPlaceOnTheCanvas)
{
    NumberSlots();
    for (int size = 0; size < 4; ++size)
        for (int shape = 0; shape < 3; ++shape) {
            // Asks for 16 by 16 so that formatting lowers both to the maxima and the objects cover
            // every slot.
            const COutPutState state = StateFor(size, shape, 16, 16, kTileModeGba256);
            const auto arrays = ParseCArrays(TilesCText(m_ws.EditorSlots, state));
            const std::string what = std::string(kObjSizeItems[size]) + " " + kObjShapeItems[shape];
            ASSERT_EQ(arrays.size(), static_cast<size_t>(state.RowsMax * state.LinesMax)) << what;
            size_t index = 0;
            // Arrays come line by line, so the running index moves with the inner loop.
            for (int j = 0; j < state.LinesMax; ++j)
                for (int k = 0; k < state.RowsMax; ++k, ++index) {
                    // The object's pixel rectangle, read tile row by tile row.
                    std::vector<int> expected;
                    for (int y = j * state.ObjHeight; y < (j + 1) * state.ObjHeight; y += 8)
                        for (int x = k * state.ObjWidth; x < (k + 1) * state.ObjWidth; x += 8)
                            expected.push_back(x / 8 + 16 * (y / 8));
                    EXPECT_EQ(arrays[index].Name, "sprite" + std::to_string(j * state.RowsMax + k));
                    EXPECT_EQ(SlotsOf(arrays[index]), expected) << what << " object " << index;
                }
        }
}

TEST_F(CConverterTest, ConvertingWritesTheFileAndReportsProgressThenTheCount)
{
    NumberSlots();
    COutPutState state = StateFor(1, 1, 2, 1, kTileModeGba16);
    state.SpriteName = "hero";
    const std::string path = m_folder.File("hero.h");
    m_prompter.ChooseFile(path);
    std::vector<std::string> shown;

    // The callback collects each text in the order it is shown.
    ASSERT_TRUE(ConvertTilesToC(
        m_ws, m_prompter, state, [&](const std::string& text) { shown.push_back(text); }));

    const std::string written = [&] {
        const Bytes bytes = ReadFileBytes(path, 1 << 20).Data;
        return std::string(bytes.begin(), bytes.end());
    }();
    // The file holds the same bytes as the text function gives, so the other tests on that text
    // hold for files as well.
    EXPECT_EQ(written, TilesCText(m_ws.EditorSlots, state));
    EXPECT_EQ(ParseCArrays(written)[1].Name, "hero1");
    EXPECT_EQ(m_prompter.FileRequests[0].Filter, "C header files (*.h)|*.h");
    // One text for the size, eight for progress and one for the result. Progress is shown before
    // each tile, so it runs from 0 to 7 and never says 8 of 8.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "Convert 2x1 of 32x8 = 8 tiles");
    EXPECT_EQ(shown[1], "Converting... 0 of 8 tiles done.");
    EXPECT_EQ(shown[8], "Converting... 7 of 8 tiles done.");
    EXPECT_EQ(shown.back(), "Converted 8 tiles");
    EXPECT_EQ(state.InfoText, "Converted 8 tiles");
}

TEST_F(CConverterTest, AFailedWriteIsReportedAndNeverCountedAsConverted)
{
    COutPutState state = LoadCOutPut();
    // The folder "missing" is not created, so the file cannot be opened.
    const std::string path = m_folder.File("missing/sprite.h");
    m_prompter.ChooseFile(path);
    // Queued for the error message that the failed write brings up.
    m_prompter.Answer(kAnswerOk);

    // An empty callback is accepted, so a caller need not show progress.
    EXPECT_FALSE(ConvertTilesToC(m_ws, m_prompter, state, {}));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
    // Only the start of the prompt is compared; what follows it is left open.
    EXPECT_EQ(
        m_prompter.Messages[0].Prompt.rfind("The file " + path + " could not be saved.", 0), 0u);
    EXPECT_EQ(state.InfoText, "Convert 1x1 of 8x8 = 1 tiles");
}

TEST_F(CConverterTest, ACancelledDialogWritesNothingAndKeepsTheInfo)
{
    COutPutState state = LoadCOutPut();
    m_prompter.CancelFile();
    int shown = 0;
    EXPECT_FALSE(ConvertTilesToC(m_ws, m_prompter, state, [&](const std::string&) { ++shown; }));
    // Not even the opening size text is shown, because the file is chosen before any reporting.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(state.InfoText, "Convert 1x1 of 8x8 = 1 tiles");
}

TEST_F(CConverterTest, NamesAreWrittenOneBytePerCharacter)
{
    COutPutState state = LoadCOutPut();
    // This letter takes two bytes in UTF-8, but the C text must hold it as the single byte 0xE9.
    state.SpriteName = "sp\u00E9";
    const std::string text = TilesCText(m_ws.EditorSlots, state);
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the 0 would become part of it.
    EXPECT_EQ(text.rfind("const unsigned short sp\xE9"
                         "0[] = {",
                  0),
        0u);
}

} // namespace
} // namespace mosak
