/*
 * Checks the conversion of the workspace palette into a C array of 15-bit values. PaletteCText
 * builds the text from the workspace and the output state, and ParseCArrays takes it apart again
 * so that the tests compare names, lines and values rather than layout. ConvertPaletteToC asks for
 * a path and writes that same text to it. The prompter is scripted, so answers must be queued
 * before the call that uses them.
 */
#include "lib/palette/PaletteConverter.h"

#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CConverter.h"
#include "tests/lib/editor/CTextParse.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak {
namespace {

using testing::ParseCArrays;

class PaletteConverterTest : public ::testing::Test {
protected:
    void SetUp() override { InitDefaults(m_ws); }

    // The owner has to be declared before the reference: members are initialized in order of
    // declaration, and m_ws is bound to the object m_owner holds.
    std::unique_ptr<Workspace> m_owner = std::make_unique<Workspace>();
    Workspace& m_ws = *m_owner;
    COutPutState m_state = LoadCOutPut();
    testing::ScriptedPrompter m_prompter;
    testing::TempFolder m_folder;
};

TEST_F(PaletteConverterTest, ColorsAreFifteenBitValuesInEitherOrder)
{
    m_ws.Palette[0] = kWhite;
    m_ws.Palette[1] = MakeColor(255, 0, 0);
    m_ws.Palette[2] = MakeColor(0, 255, 0);
    m_ws.Palette[3] = MakeColor(0, 0, 255);
    m_ws.Palette[4] = MakeColor(8, 16, 24); // 1, 2 and 3 in five bits
    struct Case {
        int Type;
        std::vector<uint16_t> First;
    };
    // For entry 4 the five-bit parts are 1, 2 and 3. With red lowest that is 1 + 2 * 32 + 3 * 1024
    // = 0x0C41; with red highest it is 1 * 1024 + 2 * 32 + 3 = 0x0443.
    const Case cases[] = {
        { 0, { 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x0C41 } }, // "15 bpc BGR"
        { 1, { 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0443 } }, // "15 bpc RGB"
    };
    for (const Case& c : cases) {
        m_state.PaletteTypeIndex = c.Type;
        const auto arrays = ParseCArrays(PaletteCText(m_ws, m_state));
        ASSERT_EQ(arrays.size(), 1u);
        const auto values = arrays[0].Values();
        EXPECT_EQ(std::vector<uint16_t>(values.begin(), values.begin() + 5), c.First)
            << kPaletteTypeItems[c.Type];
    }
}

TEST_F(PaletteConverterTest, SixteenColorsMakeTwoLinesAndAllMakeThirtyTwo)
{
    m_state.PaletteName = "colours";
    // The loaded state starts at 16 colors; at eight values a line that makes two lines, and 256
    // colors make 32.
    const auto sixteen = ParseCArrays(PaletteCText(m_ws, m_state));
    ASSERT_EQ(sixteen.size(), 1u);
    EXPECT_EQ(sixteen[0].Name, "colours");
    EXPECT_EQ(sixteen[0].Lines.size(), 2u);

    m_state.ColorCountIndex = 1;
    const auto all = ParseCArrays(PaletteCText(m_ws, m_state));
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].Lines.size(), 32u);
    for (const auto& line : all[0].Lines)
        EXPECT_EQ(line.size(), 8u);
    // Entry 255 of the start-up palette: red 16, green 12, blue 4 (2, 1 and 0 in five bits).
    EXPECT_EQ(all[0].Lines[31][7], 0x0022);
}

TEST_F(PaletteConverterTest, ConvertingWritesTheFileAndLeavesTheInfo)
{
    const std::string path = m_folder.File("palette.h");
    m_prompter.ChooseFile(path);

    ASSERT_TRUE(ConvertPaletteToC(m_ws, m_prompter, m_state));

    const Bytes bytes = ReadFileBytes(path, 1 << 20).Data;
    // The file must equal the text of PaletteCText, so what the other tests prove about the text
    // holds for the file.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), PaletteCText(m_ws, m_state));
    EXPECT_EQ(m_prompter.FileRequests[0].Filter, "C header files (*.h)|*.h");
    EXPECT_EQ(m_state.InfoText, "Convert 1x1 of 8x8 = 1 tiles");
}

TEST_F(PaletteConverterTest, AFailedWriteIsReportedAndACancelWritesNothing)
{
    m_prompter.CancelFile();
    EXPECT_FALSE(ConvertPaletteToC(m_ws, m_prompter, m_state));

    // The folder "missing" was never created, so the file cannot be opened for writing.
    m_prompter.ChooseFile(m_folder.File("missing/palette.h"));
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ConvertPaletteToC(m_ws, m_prompter, m_state));
    // One message after both calls: the failed write reported itself, the cancel did not.
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
}

} // namespace
} // namespace mosak
