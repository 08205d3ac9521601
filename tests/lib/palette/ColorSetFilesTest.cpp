#include "lib/palette/ColorSetFiles.h"

#include "lib/palette/AdobeColorTable.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/OldColorSetFile.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/TileLayerPalette.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/lib/palette/ColorSetTestSupport.h"
#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace mosak {
namespace {

using testing::BytesOf;
using testing::NumberedColours;
using testing::NumberedSet;
using testing::TextOf;

constexpr const char* kPartLoadFilter
    = "Mosak 2002 palette (*.palette)|*.palette|old Mosak palette file (*.mop)|*.mop|Microsoft "
      "Riff palette file (*.pal)|*.pal|Tile Layer DOS palette file (*.pal)|*.pal"
      "|"
      "Gif Image (*.gif)|*.gif|Png Image (*.png)|*.png|NESticle Savestates (*.st?)|*.st?|VGBA 1.0 "
      "Savestate (*.sta)|*.sta|No$gmb Savestate (*.sna)|*.sna|ZSnes Savestate (*.zs?)|*.zs?|"
      "Boycott Advanced Savestate (*.cot)|*.cot|Cygne Savestate (*.wss)|*.wss|VisualBoyAdvance "
      "Savestate (*.sgm)|*.sgm";
constexpr const char* kPartSaveFilter
    = "Mosak 2002 palette (*.palette)|*.palette|old Mosak palette file (*.mop)|*.mop|Microsoft "
      "Riff palette file (*.pal)|*.pal|Tile Layer DOS palette file (*.pal)|*.pal";
constexpr const char* kMoreFormats
    = "|JASC palette (*.pal)|*.pal|GIMP palette (*.gpl)|*.gpl|Adobe color table (*.act)|*.act";

// Filter numbers of the load dialog.
constexpr int kLoadOwn = 1, kLoadOld = 2, kLoadRiff = 3, kLoadTileLayer = 4, kLoadGif = 5,
              kLoadJasc = 14, kLoadGimp = 15, kLoadAct = 16;

class ColorSetFilesTest : public ::testing::Test {
protected:
    std::string Make(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static Bytes Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    void Fill(int count)
    {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(m_sets.AddColorSet(NumberedColours(k), "Set " + std::to_string(k)));
    }
    ColorSetLoadOutcome Load(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        return LoadColorSets(m_sets, m_prompter).Outcome;
    }
    ColorSetSaveOutcome Save(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        return SaveColorSets(m_sets, m_prompter);
    }
    void ExpectOnlyMessage(const UserMessage& message)
    {
        ASSERT_EQ(m_prompter.Messages.size(), 1u);
        EXPECT_EQ(m_prompter.Messages[0].Prompt, message.Prompt);
        EXPECT_EQ(m_prompter.Messages[0].Flags, message.Flags);
        EXPECT_EQ(m_prompter.Messages[0].Title, message.Title);
    }
    Bytes OwnFile(int first, int count)
    {
        std::vector<ColorSetRecord> sets;
        for (int k = 0; k < count; ++k)
            sets.push_back(NumberedSet(first + k));
        return ColorSetTextBytes(sets);
    }

    testing::TempConfigDir m_config;
    testing::TempFolder m_folder;
    std::unique_ptr<ColorSets> m_owner = std::make_unique<ColorSets>();
    ColorSets& m_sets = *m_owner;
    testing::ScriptedPrompter m_prompter;
};

TEST(ColorSetFilters, TheDialogsListTheFormatsInTheirOrderWithTheNewOnesLast)
{
    EXPECT_EQ(ColorSetLoadFilter(), std::string(kPartLoadFilter) + kMoreFormats);
    EXPECT_EQ(ColorSetSaveFilter(), std::string(kPartSaveFilter) + kMoreFormats);
    EXPECT_EQ(ColorSetLoadFilters().size(), 16u);
    EXPECT_EQ(ColorSetSaveFilters().size(), 7u);
}

TEST(ColorSetFilters, TheFilterNumberChoosesTheFormat)
{
    using K = ColorSetFileKind;
    const K load[] = { K::ColorSetText, K::OldColorSetFile, K::RiffPalette, K::TileLayerPalette,
        K::GifImage, K::PngImage, K::NesticleSavestate, K::VgbaSavestate, K::NocashSavestate,
        K::ZsnesSavestate, K::BoycottSavestate, K::CygneSavestate, K::VisualBoyAdvanceSavestate,
        K::JascPalette, K::GimpPalette, K::AdobeColorTable };
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(ColorSetLoadKind(k + 1), load[k]) << "load filter " << k + 1;
    const K save[] = { K::ColorSetText, K::OldColorSetFile, K::RiffPalette, K::TileLayerPalette,
        K::JascPalette, K::GimpPalette, K::AdobeColorTable };
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(ColorSetSaveKind(k + 1), save[k]) << "save filter " << k + 1;
    for (const int outside : { 0, -1, 17 })
        EXPECT_FALSE(ColorSetLoadKind(outside).has_value());
    EXPECT_FALSE(ColorSetSaveKind(8).has_value());
}

TEST(ColorSetFilters, PaletteDirIsTheTextBeforeTheLastSlash)
{
    EXPECT_EQ(PaletteDirOf("/home/ann/palettes/sky.pal"), "/home/ann/palettes");
    EXPECT_EQ(PaletteDirOf("/sky.pal"), "");
    EXPECT_EQ(PaletteDirOf("sky.pal"), "");
    EXPECT_EQ(PaletteDirOf("a/b/"), "a/b");
}

TEST(PalFile, IsTriedAsRiffThenJascThenTileLayer)
{
    const PalFileContents riff = ReadPalFile(RiffPaletteBytes(NumberedColours(1)));
    EXPECT_EQ(riff.Kind, ColorSetFileKind::RiffPalette);
    EXPECT_EQ(riff.Set, (ColorSetRecord { NumberedColours(1), "Riff palette" }));

    const PalFileContents jasc = ReadPalFile(JascPaletteBytes(NumberedColours(2)));
    EXPECT_EQ(jasc.Kind, ColorSetFileKind::JascPalette);
    EXPECT_EQ(jasc.Set, (ColorSetRecord { NumberedColours(2), "JASC palette" }));

    const Bytes tileBytes(48, 10);
    const PalFileContents tile = ReadPalFile(tileBytes);
    EXPECT_EQ(tile.Kind, ColorSetFileKind::TileLayerPalette);
    EXPECT_EQ(tile.Set.Name, "Tile Layer palette");
    EXPECT_EQ(tile.Set.Colors, ReadTileLayerPalette(tileBytes).Value());

    // A RIFF file of the wrong size is no RIFF palette.
    Bytes longRiff = RiffPaletteBytes(NumberedColours(1));
    longRiff.push_back(0);
    EXPECT_EQ(ReadPalFile(longRiff).Kind, ColorSetFileKind::TileLayerPalette);
}

TEST_F(ColorSetFilesTest, TheLoadDialogStartsInPaletteDirAndTheChoiceUpdatesIt)
{
    WriteProgramSetting("PaletteDir", "/somewhere/else");
    const std::string path = Make("a.palette", OwnFile(0, 1));
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    ASSERT_EQ(m_prompter.FileRequests.size(), 1u);
    const FileDialogRequest& request = m_prompter.FileRequests[0];
    EXPECT_EQ(request.Filter, ColorSetLoadFilter());
    EXPECT_EQ(request.InitialDir, "/somewhere/else");
    EXPECT_TRUE(request.MustExist);
    EXPECT_EQ(request.FileName, "");
    EXPECT_EQ(ReadProgramSetting("PaletteDir"), m_folder.Path().string());
}

TEST_F(ColorSetFilesTest, ACancelledDialogChangesNothing)
{
    WriteProgramSetting("PaletteDir", "/kept");
    Fill(1);
    m_prompter.CancelFile();
    EXPECT_EQ(LoadColorSets(m_sets, m_prompter).Outcome, ColorSetLoadOutcome::Cancelled);
    m_prompter.CancelFile();
    EXPECT_EQ(SaveColorSets(m_sets, m_prompter), ColorSetSaveOutcome::Cancelled);
    EXPECT_EQ(ReadProgramSetting("PaletteDir"), "/kept");
    EXPECT_EQ(m_sets.SetCount, 1);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, AFileThatIsGoneOrNoFileIsReportedAndNothingIsRead)
{
    Fill(1);
    m_sets.NameText = "typed";
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(m_folder.File("gone.palette"), kLoadOwn), ColorSetLoadOutcome::Stopped);
    ExpectOnlyMessage({ "Could not find the selected file.", 48, "Loading process aborted" });

    m_prompter.Messages.clear();
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(m_folder.Path().string(), kLoadRiff), ColorSetLoadOutcome::Stopped);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_NE(m_prompter.Messages[0].Prompt.find(m_folder.Path().string() + " is not a file."),
        std::string::npos);
    EXPECT_EQ(m_sets.SetCount, 1);
    EXPECT_EQ(m_sets.NameText, "typed"); // not refreshed
}

TEST_F(ColorSetFilesTest, TheOwnFormatFillsAnEmptyListWithoutAsking)
{
    EXPECT_EQ(Load(Make("a.palette", OwnFile(10, 3)), kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 10", "Set 11", "Set 12" }));
    EXPECT_EQ(m_sets.ColorSetList[2].Colors, NumberedColours(12));
    EXPECT_EQ(m_sets.NameText, "Set 10");
}

TEST_F(ColorSetFilesTest, TheOwnFormatReplacesOrAppendsAsTheUserAnswers)
{
    const std::string path = Make("a.palette", OwnFile(10, 2));
    Fill(3);
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    ExpectOnlyMessage({ "Replace current list of color sets?\r\nSelect 'No' to add to the list.",
        36, "Replace color sets?" });
    EXPECT_EQ(m_sets.ListEntries,
        (std::vector<std::string> { "Set 0", "Set 1", "Set 2", "Set 10", "Set 11" }));

    m_prompter.Answer(kAnswerYes);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 10", "Set 11" }));
}

TEST_F(ColorSetFilesTest, TheOwnFormatStopsAt255Sets)
{
    const std::string path = Make("ten.palette", OwnFile(100, 10));
    Fill(250);
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_EQ(m_sets.ListEntries.back(), "Set 104");
    EXPECT_EQ(m_sets.ColorSetList[255].Name, "");

    // A full list appends nothing and keeps 255.
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_EQ(m_sets.ListEntries.back(), "Set 104");
}

TEST_F(ColorSetFilesTest, AnOwnFormatFileWithAnotherHeaderChangesNothingAfterTheQuestion)
{
    Bytes file = OwnFile(10, 2);
    file[0] = 'm';
    Fill(2);
    m_sets.NameText = "typed";
    m_prompter.Answer(kAnswerYes);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(Make("a.palette", file), kLoadOwn), ColorSetLoadOutcome::Stopped);
    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    EXPECT_EQ(m_prompter.Messages[1].Prompt, "This is not a valid Mosak2002 palette file");
    EXPECT_EQ(m_prompter.Messages[1].Flags, 48);
    EXPECT_EQ(m_prompter.Messages[1].Title, "Error on opening file");
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Set 1" }));
    EXPECT_EQ(m_sets.NameText, "typed"); // the list was not even refreshed
}

TEST_F(ColorSetFilesTest, TheOldFormatReplacesTheListFromPlace0WithoutAsking)
{
    const std::vector<ColorSetRecord> two = { NumberedSet(20), NumberedSet(21) };
    Fill(4);
    EXPECT_EQ(
        Load(Make("a.mop", OldColorSetFileBytes(two)), kLoadOld), ColorSetLoadOutcome::Loaded);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 20", "Set 21" }));

    // Without one complete set the list stays as it was.
    Bytes cut = OldColorSetFileBytes(two);
    cut.resize(500);
    EXPECT_EQ(Load(Make("b.mop", cut), kLoadOld), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 20", "Set 21" }));
    EXPECT_EQ(m_sets.ColorSetList[0], two[0]);

    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(Make("c.mop", BytesOf("MOX")), kLoadOld), ColorSetLoadOutcome::Stopped);
    ExpectOnlyMessage({ "Wrong header bytes", 16, "Not a palette file" });
    EXPECT_EQ(m_sets.SetCount, 2);
}

TEST_F(ColorSetFilesTest, ListFilesSavedAndLoadedGiveTheSameNamesAndColours)
{
    Fill(3);
    m_sets.ColorSetList[1].Name = "Café €";
    for (const auto& [name, save, load] :
        { std::tuple { "list.palette", 1, kLoadOwn }, std::tuple { "list.mop", 2, kLoadOld } }) {
        const std::string path = m_folder.File(name);
        EXPECT_EQ(Save(path, save), ColorSetSaveOutcome::Saved) << name;
        auto loaded = std::make_unique<ColorSets>();
        m_prompter.ChooseFile(path, load);
        EXPECT_EQ(LoadColorSets(*loaded, m_prompter).Outcome, ColorSetLoadOutcome::Loaded);
        ASSERT_EQ(loaded->SetCount, 3) << name;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(loaded->ColorSetList[k], m_sets.ColorSetList[k]) << name << " set " << k;
    }
    // Names go out in Windows-1252.
    const std::string text = TextOf(Contents(m_folder.File("list.palette")));
    EXPECT_NE(text.find("\r\nCaf\xE9 \x80\r\n"), std::string::npos);
    const std::string old = TextOf(Contents(m_folder.File("list.mop")));
    EXPECT_NE(old.find(std::string("Caf\xE9 \x80\0", 7)), std::string::npos);
}

TEST_F(ColorSetFilesTest, AWindows1252NameComesBackByteForByteThroughAnotherFormat)
{
    ColorSetRecord set { NumberedColours(1), "" };
    const std::string name = "\x81\x8D \xE9\xFF\x80";
    const Bytes text = BytesOf(std::string("Mosak 2002 palette file\r\n1\r\n\r\n") + name + "\r\n"
        + TextOf(ColorSetTextBytes(std::vector { set })).substr(34));
    EXPECT_EQ(Load(Make("in.palette", text), kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries[0], "\u0081\u008D éÿ€");
    EXPECT_EQ(Save(m_folder.File("out.mop"), 2), ColorSetSaveOutcome::Saved);
    const std::string old = TextOf(Contents(m_folder.File("out.mop")));
    EXPECT_EQ(old.substr(0, 3 + name.size() + 1), "MOP" + name + std::string(1, '\0'));
}

TEST_F(ColorSetFilesTest, EachSingleSetFormatSavesTheSelectedSetAndLoadsItAsANewSet)
{
    struct Case {
        const char* file;
        int save, load;
        const char* name;
        int entries; // how many entries the format keeps
    };
    Fill(3);
    m_sets.Select(1);
    for (const Case& c : { Case { "a.pal", 3, kLoadRiff, "Riff palette", 256 },
             Case { "b.pal", 5, kLoadJasc, "JASC palette", 256 },
             Case { "c.gpl", 6, kLoadGimp, "GIMP palette", 256 },
             Case { "d.act", 7, kLoadAct, "Adobe color table", 256 } }) {
        const uint8_t before = m_sets.SetCount;
        EXPECT_EQ(Save(m_folder.File(c.file), c.save), ColorSetSaveOutcome::Saved) << c.file;
        EXPECT_EQ(Load(m_folder.File(c.file), c.load), ColorSetLoadOutcome::Loaded) << c.file;
        ASSERT_EQ(m_sets.SetCount, before + 1) << c.file;
        EXPECT_EQ(m_sets.ListEntries.back(), c.name);
        EXPECT_EQ(m_sets.ColorSetList[before].Colors, NumberedColours(1)) << c.file;
    }
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, TheTileLayerSaveWritesSixteenColoursOfTheSelectedSet)
{
    Fill(2);
    m_sets.Select(1);
    m_sets.SetColor(1, 0, MakeColour(128, 64, 4));
    EXPECT_EQ(Save(m_folder.File("t.pal"), 4), ColorSetSaveOutcome::Saved);
    EXPECT_EQ(
        Contents(m_folder.File("t.pal")), TileLayerPaletteBytes(m_sets.ColorSetList[1].Colors));
    EXPECT_EQ(Load(m_folder.File("t.pal"), kLoadTileLayer), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ColorSetList[2].Name, "Tile Layer palette");
    EXPECT_EQ(m_sets.ColorSetList[2].Colors[0], MakeColour(131, 65, 4));
    EXPECT_EQ(m_sets.ColorSetList[2].Colors[16], kBlack);
}

TEST_F(ColorSetFilesTest, ASingleSetImportNeedsRoomBelow255SetsAndIsRefusedSilently)
{
    const std::string riff = Make("a.pal", RiffPaletteBytes(NumberedColours(7)));
    const std::string bad = Make("bad.pal", Bytes(1051, 0));
    Fill(254);
    EXPECT_EQ(Load(riff, kLoadRiff), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_EQ(m_sets.ListEntries.back(), "Riff palette");
    // Full: not even a bad file is looked at.
    EXPECT_EQ(Load(bad, kLoadRiff), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(Load(riff, kLoadJasc), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, AFileOfTheWrongKindIsReportedAndAddsNothing)
{
    struct Case {
        const char* file;
        Bytes bytes;
        int load;
        UserMessage message;
    };
    Fill(1);
    const Case cases[] = {
        { "short.pal", Bytes(1051, 0), kLoadRiff, RiffSizeMessage() },
        { "long.pal", Bytes(5000, 0), kLoadRiff, RiffSizeMessage() },
        { "header.pal", Bytes(1052, 0), kLoadRiff, RiffHeaderMessage() },
        { "a.pal", BytesOf("JASC-PAL\r\n0100\r\nx\r\n"), kLoadJasc, JascCountMessage() },
        { "a.gpl", BytesOf("GIMP\n"), kLoadGimp, GimpHeaderMessage() },
        { "a.act", Bytes(800, 0), kLoadAct, AdobeColorTableSizeMessage() },
    };
    for (const Case& c : cases) {
        m_prompter.Messages.clear();
        m_prompter.Answer(kAnswerOk);
        EXPECT_EQ(Load(Make(c.file, c.bytes), c.load), ColorSetLoadOutcome::Stopped) << c.file;
        ExpectOnlyMessage(c.message);
        EXPECT_EQ(m_sets.SetCount, 1) << c.file;
    }
}

TEST_F(ColorSetFilesTest, ImagesAndSavestatesAreLeftToTheirOwnReaders)
{
    const std::string path = Make("a.gif", BytesOf("GIF89a"));
    m_prompter.ChooseFile(path, kLoadGif);
    const ColorSetLoadResult result = LoadColorSets(m_sets, m_prompter);
    EXPECT_EQ(result.Outcome, ColorSetLoadOutcome::OtherReader);
    EXPECT_EQ(result.Path, path);
    EXPECT_EQ(result.Kind, ColorSetFileKind::GifImage);
    EXPECT_EQ(m_sets.SetCount, 0);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, TheSaveDialogStartsInPaletteDirAndReplacesWithoutAsking)
{
    WriteProgramSetting("PaletteDir", "/start");
    Fill(1);
    const std::string path = Make("old.palette", BytesOf("something longer than the new file"));
    m_sets.SetCount = 0;
    EXPECT_EQ(Save(path, 1), ColorSetSaveOutcome::Saved);
    ASSERT_EQ(m_prompter.FileRequests.size(), 1u);
    EXPECT_EQ(m_prompter.FileRequests[0].Filter, ColorSetSaveFilter());
    EXPECT_EQ(m_prompter.FileRequests[0].InitialDir, "/start");
    EXPECT_EQ(m_prompter.FileRequests[0].FileName, "");
    EXPECT_EQ(ReadProgramSetting("PaletteDir"), m_folder.Path().string());
    EXPECT_EQ(TextOf(Contents(path)), "Mosak 2002 palette file\r\n0\r\n\r\n");
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, AFailedSaveNamesTheFileAndTheReasonAndLeavesTheOldFile)
{
    Fill(2);
    const std::string locked = Make("locked.palette", BytesOf("old"));
    ::chmod(locked.c_str(), 0444);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Save(locked, 1), ColorSetSaveOutcome::Failed);
    ExpectOnlyMessage({ "The file " + locked + " could not be saved.\r\rThe file is read-only.", 48,
        "Error while saving" });
    EXPECT_EQ(TextOf(Contents(locked)), "old");

    m_prompter.Messages.clear();
    const std::string nowhere = m_folder.File("missing/set.pal");
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Save(nowhere, 3), ColorSetSaveOutcome::Failed);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(
        m_prompter.Messages[0].Prompt.rfind("The file " + nowhere + " could not be saved.\r\r", 0),
        0u);
    EXPECT_GT(m_prompter.Messages[0].Prompt.size(),
        ("The file " + nowhere + " could not be saved.\r\r").size());
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
}

} // namespace
} // namespace mosak
