/*
 * Tests loading and saving palette files the way the user does it, with a scripted prompter that
 * picks the file and the filter number and answers the message boxes. Own formats are read
 * straight into the list of color sets by LoadColorSets, while images and savestates come back as
 * OtherReader and go on to an importer. The tests look at the list, the messages shown, the bytes
 * on disk and the remembered PaletteDir. Later ones compare ReadColorSetFile, which works without
 * a prompter, with what such a load gives.
 */
#include "lib/palette/ColorSetFiles.h"

#include "lib/palette/AdobeColorTable.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/OldColorSetFile.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/TileLayerPalette.h"
#include "lib/palette/cPng.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/lib/palette/ColorSetTestSupport.h"
#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <zlib.h>

namespace mosak {
namespace {

using testing::BytesOf;
using testing::NumberedColors;
using testing::NumberedSet;
using testing::TextOf;

// Each entry is a description and a pattern separated by bars, and a filter number counts the
// entries from 1. These 13 come before the three of kMoreFormats, so their order is what gives GIF
// the number 5 and the Cygne savestate the number 12.
constexpr const char* kPartLoadFilter
    = "Mosak 2002 palette (*.palette)|*.palette|old Mosak palette file (*.mop)|*.mop|Microsoft "
      "Riff palette file (*.pal)|*.pal|Tile Layer DOS palette file (*.pal)|*.pal"
      "|"
      "Gif Image (*.gif)|*.gif|Png Image (*.png)|*.png|NESticle Savestates (*.st?)|*.st?|VGBA 1.0 "
      "Savestate (*.sta)|*.sta|No$gmb Savestate (*.sna)|*.sna|ZSnes Savestate (*.zs?)|*.zs?|"
      "Boycott Advanced Savestate (*.cot)|*.cot|Cygne Savestate (*.wss)|*.wss|VisualBoyAdvance "
      "Savestate (*.sgm)|*.sgm";
// The first four entries are those of the load dialog, so 1 to 4 mean the same format in both.
// From 5 on the numbers part: JASC is 5 here but 14 when loading, as images and savestates are not
// offered for saving.
constexpr const char* kPartSaveFilter
    = "Mosak 2002 palette (*.palette)|*.palette|old Mosak palette file (*.mop)|*.mop|Microsoft "
      "Riff palette file (*.pal)|*.pal|Tile Layer DOS palette file (*.pal)|*.pal";
// Begins with a bar because it is appended to either list above, as entries 14 to 16 of the load
// dialog and 5 to 7 of the save dialog.
constexpr const char* kMoreFormats
    = "|JASC palette (*.pal)|*.pal|GIMP palette (*.gpl)|*.gpl|Adobe color table (*.act)|*.act";

// Filter numbers of the load dialog.
constexpr int kLoadOwn = 1, kLoadOld = 2, kLoadRiff = 3, kLoadTileLayer = 4, kLoadGif = 5,
              kLoadPng = 6, kLoadNesticle = 7, kLoadVgba = 8, kLoadNocash = 9, kLoadZsnes = 10,
              kLoadBoycott = 11, kLoadCygne = 12, kLoadVba = 13, kLoadJasc = 14, kLoadGimp = 15,
              kLoadAct = 16;

// Gives each test an empty list of color sets, a temporary folder and configuration, and a
// prompter that answers from a script. Answers to message boxes have to be queued before Load or
// Save is called. The messages shown pile up in m_prompter.Messages until the test clears them.
class ColorSetFilesTest : public ::testing::Test {
protected:
    // Writes the bytes unchanged, over a file of the same name if there is one, and returns the
    // full path. The stream is a temporary that closes at the end of its statement, so the file is
    // complete when the caller gets the path.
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
    // Adds sets behind those present, with colors and a name made from the number, so that a test
    // can see where each set went. It does not empty the list first, and it counts from 0 again on
    // each call. A failed ASSERT leaves this helper but not the test that called it.
    void Fill(int count)
    {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(m_sets.AddColorSet(NumberedColors(k), "Set " + std::to_string(k)));
    }
    // Queues the file choice first, because LoadColorSets asks the prompter while it runs. The
    // path and the kind in the result are dropped here; tests that need them call LoadColorSets
    // themselves.
    ColorSetLoadOutcome Load(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        return LoadColorSets(m_sets, m_prompter).Outcome;
    }
    // filterIndex is a number of the save dialog, so the kLoad constants fit it only from 1 to 4.
    ColorSetSaveOutcome Save(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        return SaveColorSets(m_sets, m_prompter);
    }
    // Expects exactly one message since Messages was last cleared, so a test with several steps
    // has to clear it in between. The ASSERT keeps the indexing below from running on an empty
    // list.
    void ExpectOnlyMessage(const UserMessage& message)
    {
        ASSERT_EQ(m_prompter.Messages.size(), 1u);
        EXPECT_EQ(m_prompter.Messages[0].Prompt, message.Prompt);
        EXPECT_EQ(m_prompter.Messages[0].Flags, message.Flags);
        EXPECT_EQ(m_prompter.Messages[0].Title, message.Title);
    }
    // Builds a file of the own format in memory: OwnFile(10, 3) holds Set 10, Set 11 and Set 12. A
    // start above the numbers used by Fill keeps loaded sets apart from those already in the list.
    Bytes OwnFile(int first, int count)
    {
        std::vector<ColorSetRecord> sets;
        for (int k = 0; k < count; ++k)
            sets.push_back(NumberedSet(first + k));
        return ColorSetTextBytes(sets);
    }

    // Writes the bytes gzip-compressed, for the savestates that are stored that way. gzwrite
    // returns the number of uncompressed bytes it took, hence the comparison with the input size.
    // gzclose writes what is still buffered, so its result counts as well.
    std::string MakeGzip(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder.File(name);
        gzFile file = gzopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
            static_cast<int>(bytes.size()));
        EXPECT_EQ(gzclose(file), Z_OK);
        return path;
    }

    testing::TempConfigDir m_config;
    testing::TempFolder m_folder;
    // Has to be declared before m_sets: members are initialized in the order of declaration, and
    // the reference binds to the object held here.
    std::unique_ptr<ColorSets> m_owner = std::make_unique<ColorSets>();
    ColorSets& m_sets = *m_owner;
    testing::ScriptedPrompter m_prompter;
};

TEST(ColorSetFilters, TheDialogsListTheFormatsInTheirOrderWithTheNewOnesLast)
{
    EXPECT_EQ(ColorSetLoadFilter(), std::string(kPartLoadFilter) + kMoreFormats);
    EXPECT_EQ(ColorSetSaveFilter(), std::string(kPartSaveFilter) + kMoreFormats);
    // 13 + 3 entries for loading and 4 + 3 for saving.
    EXPECT_EQ(ColorSetLoadFilters().size(), 16u);
    EXPECT_EQ(ColorSetSaveFilters().size(), 7u);
}

// Whatever the file is called, the save dialog's filter number decides what
// is written: the whole list in the own formats, the selected set in the
// others, each as the programs of its format read it.
TEST_F(ColorSetFilesTest, TheSaveFilterNumberChoosesTheFormatWritten)
{
    Fill(3);
    // The middle set is selected, so a writer that took the first or the last one would give the
    // wrong colors.
    m_sets.Select(1);
    const SetColors& selected = m_sets.ColorSetList[1].Colors;
    // Gives what a Tile Layer file can keep of a set: the first 16 entries, with each component
    // divided by 4 to fit 0 to 63 and widened again by TileLayerComponent. The other 240 entries
    // stay black.
    const auto sixteenOf = [](const SetColors& colors) {
        SetColors kept {};
        for (size_t i = 0; i < 16; ++i)
            kept[i] = MakeColor(TileLayerComponent(static_cast<uint8_t>(RedOf(colors[i]) / 4)),
                TileLayerComponent(static_cast<uint8_t>(GreenOf(colors[i]) / 4)),
                TileLayerComponent(static_cast<uint8_t>(BlueOf(colors[i]) / 4)));
        return kept;
    };
    const struct {
        int Filter;
        std::string Start; // the file's first bytes
        size_t Size; // 0: any
        // Runs the reader of the format on the saved bytes and gives the colors to compare, or
        // nothing when the reader refuses them. For the two list formats it also wants all three
        // sets and gives the second, which is the selected one.
        std::function<std::optional<SetColors>(ByteView)> ReadBack;
    } cases[] = {
        { 1, "Mosak 2002 palette file\r\n3\r\n", 0,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto sets = ReadColorSetText(bytes, 255);
                return sets && sets->size() == 3 ? std::optional(sets.Value()[1].Colors)
                                                 : std::nullopt;
            } },
        { 2, "MOP", 0,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto sets = ReadOldColorSetFile(bytes);
                return sets && sets->size() == 3 ? std::optional(sets.Value()[1].Colors)
                                                 : std::nullopt;
            } },
        { 3, "RIFF", 1052,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto colors = ReadRiffPalette(bytes);
                return colors ? std::optional(colors.Value()) : std::nullopt;
            } },
        { 4, "", 48,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto colors = ReadTileLayerPalette(bytes);
                return colors ? std::optional(colors.Value()) : std::nullopt;
            } },
        { 5, "JASC-PAL\r\n", 0,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto colors = ReadJascPalette(bytes);
                return colors ? std::optional(colors.Value()) : std::nullopt;
            } },
        { 6, "GIMP Palette", 0,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto colors = ReadGimpPalette(bytes);
                return colors ? std::optional(colors.Value()) : std::nullopt;
            } },
        { 7, "", 768,
            [](ByteView bytes) -> std::optional<SetColors> {
                const auto colors = ReadAdobeColorTable(bytes);
                return colors ? std::optional(colors.Value()) : std::nullopt;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("save filter " + std::to_string(c.Filter));
        // The path ends in .palette for each format, so the name cannot be what chooses the
        // writer.
        const std::string path = m_folder.File("saved" + std::to_string(c.Filter) + ".palette");
        ASSERT_EQ(Save(path, c.Filter), ColorSetSaveOutcome::Saved);
        const Bytes bytes = Contents(path);
        // Formats without a marker have an empty Start, for which this holds with any file. For
        // them the size and the reading back decide.
        EXPECT_EQ(TextOf(bytes).substr(0, c.Start.size()), c.Start);
        // Sizes are given where the test expects a fixed one, such as 16 * 3 = 48 bytes for Tile
        // Layer and 256 * 3 = 768 for the Adobe table.
        if (c.Size != 0) {
            EXPECT_EQ(bytes.size(), c.Size);
        }
        const std::optional<SetColors> read = c.ReadBack(bytes);
        ASSERT_TRUE(read) << "not read back as its format";
        EXPECT_EQ(*read, c.Filter == 4 ? sixteenOf(selected) : selected);
    }
    EXPECT_TRUE(m_prompter.Messages.empty());

    // A number past the dialog's entries saves nothing.
    const std::string beyond = m_folder.File("beyond.palette");
    // The save dialog has 7 entries, so 8 is the first number past them. It ends like a cancelled
    // dialog.
    EXPECT_EQ(Save(beyond, 8), ColorSetSaveOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(beyond));
}

// The load dialog's filter number, not the file, decides which reader takes
// it first: one RIFF palette read as a RIFF and as a Tile Layer palette, which
// refuses no file. A reader that refuses it hands it to the kind its first
// bytes name.
TEST_F(ColorSetFilesTest, TheLoadFilterNumberChoosesTheReader)
{
    const Bytes riff = RiffPaletteBytes(NumberedColors(4));
    const std::string path = Make("sky.pal", riff);
    EXPECT_EQ(Load(path, kLoadRiff), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(Load(path, kLoadTileLayer), ColorSetLoadOutcome::Loaded);
    ASSERT_EQ(m_sets.SetCount, 2);
    EXPECT_EQ(m_sets.ColorSetList[0], (ColorSetRecord { NumberedColors(4), "Riff palette" }));
    EXPECT_EQ(m_sets.ColorSetList[1],
        (ColorSetRecord { ReadTileLayerPalette(riff).Value(), "Tile Layer palette" }));
    EXPECT_NE(m_sets.ColorSetList[1].Colors, m_sets.ColorSetList[0].Colors);
    // The JASC reader cannot take a RIFF file, and the marker passes it on to the RIFF reader. The
    // new set therefore equals the first one, name included, and the refusal in between is not
    // shown.
    EXPECT_EQ(Load(path, kLoadJasc), ColorSetLoadOutcome::Loaded);
    ASSERT_EQ(m_sets.SetCount, 3);
    EXPECT_EQ(m_sets.ColorSetList[2], m_sets.ColorSetList[0]);
    EXPECT_TRUE(m_prompter.Messages.empty());
    // A file that names no kind gets the chosen reader's refusal.
    m_prompter.Answer(kAnswerOk);
    // A Tile Layer file has no marker that could name another reader, so the message of the JASC
    // reader reaches the user.
    EXPECT_EQ(Load(Make("dos.pal", TileLayerPaletteBytes(NumberedColors(5))), kLoadJasc),
        ColorSetLoadOutcome::Stopped);
    ExpectOnlyMessage(JascHeaderMessage());
    EXPECT_EQ(m_sets.SetCount, 3);

    // Numbers outside the dialog's entries read nothing and ask nothing.
    m_prompter.Messages.clear();
    // Valid numbers run from 1 to 16, which makes 0 and 17 the nearest ones outside.
    for (const int outside : { 0, -1, 17 }) {
        EXPECT_EQ(Load(path, outside), ColorSetLoadOutcome::Cancelled) << outside;
        EXPECT_EQ(m_sets.SetCount, 3) << outside;
    }
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST(ColorSetFilters, PaletteDirIsTheTextBeforeTheLastSlash)
{
    EXPECT_EQ(PaletteDirOf("/home/ann/palettes/sky.pal"), "/home/ann/palettes");
    // The last slash is the first character here, so the text before it is empty, just as for a
    // name without a slash.
    EXPECT_EQ(PaletteDirOf("/sky.pal"), "");
    EXPECT_EQ(PaletteDirOf("sky.pal"), "");
    // A path that ends in a slash loses that slash and nothing else.
    EXPECT_EQ(PaletteDirOf("a/b/"), "a/b");
}

TEST(PalFile, IsReadAsTheKindItsFirstBytesNameElseAsATileLayerPalette)
{
    Bytes longRiff = RiffPaletteBytes(NumberedColors(1));
    longRiff.push_back(0);
    Bytes badJasc = JascPaletteBytes(NumberedColors(2));
    // Byte 20 lies behind the marker line JASC-PAL, so the file still names its kind although its
    // contents are damaged. PalFileKind goes by the marker and leaves the rest to the reader of
    // that kind.
    badJasc[20] = 'x';
    const struct {
        const char* Case;
        Bytes File;
        ColorSetFileKind Kind;
    } cases[] = {
        { "RIFF", RiffPaletteBytes(NumberedColors(1)), ColorSetFileKind::RiffPalette },
        // Named, so refused by its own reader rather than read as another kind.
        { "RIFF of the wrong size", longRiff, ColorSetFileKind::RiffPalette },
        { "JASC", JascPaletteBytes(NumberedColors(2)), ColorSetFileKind::JascPalette },
        { "JASC with a bad line", badJasc, ColorSetFileKind::JascPalette },
        { "GIMP", GimpPaletteBytes(NumberedColors(3), "sea"), ColorSetFileKind::GimpPalette },
        { "Tile Layer", Bytes(48, 10), ColorSetFileKind::TileLayerPalette },
        { "empty", Bytes(), ColorSetFileKind::TileLayerPalette },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PalFileKind(c.File), c.Kind) << c.Case;
}

TEST_F(ColorSetFilesTest, TheLoadDialogStartsInPaletteDirAndTheChoiceUpdatesIt)
{
    // This folder need not exist, as the request just carries the text of the setting. The choice
    // then replaces it with the folder of the chosen file.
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
    // Each CancelFile answers one dialog, so it is called again before the save. PaletteDir has to
    // survive both, since only a chosen path may change it.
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
    // A refresh of the list puts the name of a set into NameText, so typed text that is still
    // there afterwards shows that no refresh took place.
    m_sets.NameText = "typed";
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(m_folder.File("gone.palette"), kLoadOwn), ColorSetLoadOutcome::Stopped);
    ExpectOnlyMessage(
        { "Could not find the selected file.", kMbExclamation, "Loading process aborted" });

    m_prompter.Messages.clear();
    m_prompter.Answer(kAnswerOk);
    // The path is the folder itself, which exists but is no file. The prompt may hold more than
    // the sentence looked for below, so the test searches in it instead of comparing the whole.
    EXPECT_EQ(Load(m_folder.Path().string(), kLoadRiff), ColorSetLoadOutcome::Stopped);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_NE(m_prompter.Messages[0].Prompt.find(m_folder.Path().string() + " is not a file."),
        std::string::npos);
    EXPECT_EQ(m_sets.SetCount, 1);
    EXPECT_EQ(m_sets.NameText, "typed"); // not refreshed
}

TEST_F(ColorSetFilesTest, TheOwnFormatFillsAnEmptyListWithoutAsking)
{
    // With an empty list there is nothing to replace, so no question comes and no answer is
    // queued. After the load the first set is the one shown, which is why NameText is Set 10.
    EXPECT_EQ(Load(Make("a.palette", OwnFile(10, 3)), kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 10", "Set 11", "Set 12" }));
    EXPECT_EQ(m_sets.ColorSetList[2].Colors, NumberedColors(12));
    EXPECT_EQ(m_sets.NameText, "Set 10");
}

TEST_F(ColorSetFilesTest, TheOwnFormatReplacesOrAppendsAsTheUserAnswers)
{
    const std::string path = Make("a.palette", OwnFile(10, 2));
    Fill(3);
    // No puts the two sets of the file behind the three present, 3 + 2 = 5. Yes, further down,
    // drops all five and leaves the two from the file.
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    ExpectOnlyMessage({ "Replace current list of color sets?\r\nSelect 'No' to add to the list.",
        kMbQuestion | kMbYesNo, "Replace color sets?" });
    EXPECT_EQ(m_sets.ListEntries,
        (std::vector<std::string> { "Set 0", "Set 1", "Set 2", "Set 10", "Set 11" }));

    m_prompter.Answer(kAnswerYes);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 10", "Set 11" }));
}

TEST_F(ColorSetFilesTest, AnOwnFormatFileWithADamagedCountLineReplacesTheListWithItsSets)
{
    std::string text = TextOf(OwnFile(10, 1));
    // Both texts are 5 bytes long and differ in the count digit alone. The set behind the count
    // line is still found, and with Yes it takes the place of the two sets present.
    text.replace(text.find("\r\n1\r\n"), 5, "\r\n?\r\n");
    Fill(2);
    m_prompter.Answer(kAnswerYes);
    EXPECT_EQ(Load(Make("a.palette", BytesOf(text)), kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_prompter.Messages.size(), 1u); // the question only
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 10" }));
    EXPECT_EQ(m_sets.ColorSetList[0].Colors, NumberedColors(10));
}

TEST_F(ColorSetFilesTest, TheOwnFormatStopsAt255Sets)
{
    const std::string path = Make("ten.palette", OwnFile(100, 10));
    // 250 sets leave room for 5 of the 10 in the file, so Set 100 to Set 104 are added and the
    // rest are dropped. The load still counts as Loaded.
    Fill(250);
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Load(path, kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_EQ(m_sets.ListEntries.back(), "Set 104");
    // The array has a place behind the 255th set, and the load must not write to it.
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
    // The case of the first letter is enough to make the header wrong.
    file[0] = 'm';
    Fill(2);
    m_sets.NameText = "typed";
    // The answers are queued in the order of the boxes, first the question about replacing and
    // then the error. A Yes must not empty the list before the header has been accepted, or a
    // wrong file would cost the user the sets already there.
    m_prompter.Answer(kAnswerYes);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(Make("a.palette", file), kLoadOwn), ColorSetLoadOutcome::Stopped);
    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    EXPECT_EQ(m_prompter.Messages[1].Prompt, "This is not a valid Mosak2002 palette file");
    EXPECT_EQ(m_prompter.Messages[1].Flags, kMbExclamation);
    EXPECT_EQ(m_prompter.Messages[1].Title, "Error on opening file");
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Set 1" }));
    EXPECT_EQ(m_sets.NameText, "typed"); // the list was not even refreshed
}

TEST_F(ColorSetFilesTest, TheOldFormatReplacesTheListFromPlace0WithoutAsking)
{
    const std::vector<ColorSetRecord> two = { NumberedSet(20), NumberedSet(21) };
    Fill(4);
    // The two sets go into places 0 and 1 and the count falls from 4 to 2, so the former Set 2 and
    // Set 3 are no longer listed either.
    EXPECT_EQ(
        Load(Make("a.mop", OldColorSetFileBytes(two)), kLoadOld), ColorSetLoadOutcome::Loaded);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 20", "Set 21" }));

    // Without one complete set the list stays as it was.
    Bytes cut = OldColorSetFileBytes(two);
    // The cut leaves the MOP marker in place but ends inside the first set. This counts as Loaded
    // with nothing taken over, unlike a wrong marker, which stops the load with a message.
    cut.resize(500);
    EXPECT_EQ(Load(Make("b.mop", cut), kLoadOld), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 20", "Set 21" }));
    EXPECT_EQ(m_sets.ColorSetList[0], two[0]);

    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Load(Make("c.mop", BytesOf("MOX")), kLoadOld), ColorSetLoadOutcome::Stopped);
    ExpectOnlyMessage({ "Wrong header bytes", kMbStop, "Not a palette file" });
    EXPECT_EQ(m_sets.SetCount, 2);
}

TEST_F(ColorSetFilesTest, ListFilesSavedAndLoadedGiveTheSameNamesAndColors)
{
    Fill(3);
    // In the list é and € take several bytes each as UTF-8, but in Windows-1252 they are the
    // single bytes 0xE9 and 0x80. The name therefore shows that saving and loading both convert.
    m_sets.ColorSetList[1].Name = "Café €";
    for (const auto& [name, save, load] :
        { std::tuple { "list.palette", 1, kLoadOwn }, std::tuple { "list.mop", 2, kLoadOld } }) {
        const std::string path = m_folder.File(name);
        EXPECT_EQ(Save(path, save), ColorSetSaveOutcome::Saved) << name;
        // A fresh list keeps the question about replacing away and leaves m_sets unchanged for the
        // second format.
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
    // The length 7 is given because the text ends in a zero byte, which would otherwise be taken
    // as the end of the string and not be searched for.
    EXPECT_NE(old.find(std::string("Caf\xE9 \x80\0", 7)), std::string::npos);
}

TEST_F(ColorSetFilesTest, AWindows1252NameComesBackByteForByteThroughAnotherFormat)
{
    ColorSetRecord set { NumberedColors(1), "" };
    // 0x81 and 0x8D have no character in Windows-1252. In the list they become U+0081 and U+008D,
    // and saving turns them back into the same bytes, so the name loses nothing.
    const std::string name = "\x81\x8D \xE9\xFF\x80";
    const Bytes text = BytesOf(std::string("Mosak 2002 palette file\r\n1\r\n\r\n") + name + "\r\n"
        + TextOf(ColorSetTextBytes(std::vector { set })).substr(34));
    EXPECT_EQ(Load(Make("in.palette", text), kLoadOwn), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ListEntries[0], "\u0081\u008D éÿ€");
    EXPECT_EQ(Save(m_folder.File("out.mop"), 2), ColorSetSaveOutcome::Saved);
    const std::string old = TextOf(Contents(m_folder.File("out.mop")));
    // The old format has the name right behind its 3-byte marker and ends it with a zero, so 3 + 6
    // + 1 = 10 bytes are compared.
    EXPECT_EQ(old.substr(0, 3 + name.size() + 1), "MOP" + name + std::string(1, '\0'));
}

TEST_F(ColorSetFilesTest, EachSingleSetFormatSavesTheSelectedSetAndLoadsItAsANewSet)
{
    // save and load are numbers of two different dialogs, which is why JASC has 5 and 14. name is
    // what the load calls the new set: it follows from the format and not from the name of the set
    // that was saved.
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
        // The count before the load is also the index of the set that the load adds.
        const uint8_t before = m_sets.SetCount;
        EXPECT_EQ(Save(m_folder.File(c.file), c.save), ColorSetSaveOutcome::Saved) << c.file;
        EXPECT_EQ(Load(m_folder.File(c.file), c.load), ColorSetLoadOutcome::Loaded) << c.file;
        ASSERT_EQ(m_sets.SetCount, before + 1) << c.file;
        EXPECT_EQ(m_sets.ListEntries.back(), c.name);
        EXPECT_EQ(m_sets.ColorSetList[before].Colors, NumberedColors(1)) << c.file;
    }
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(ColorSetFilesTest, TheTileLayerSaveWritesSixteenColorsOfTheSelectedSet)
{
    Fill(2);
    m_sets.Select(1);
    // Traced through the format, 128 / 4 = 32 comes back as 131, 64 / 4 = 16 as 65 and 4 / 4 = 1
    // as 4, so a color may change on the way. Entry 16 is the first one the file does not hold,
    // and it loads as black.
    m_sets.SetColor(1, 0, MakeColor(128, 64, 4));
    EXPECT_EQ(Save(m_folder.File("t.pal"), 4), ColorSetSaveOutcome::Saved);
    EXPECT_EQ(
        Contents(m_folder.File("t.pal")), TileLayerPaletteBytes(m_sets.ColorSetList[1].Colors));
    EXPECT_EQ(Load(m_folder.File("t.pal"), kLoadTileLayer), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.ColorSetList[2].Name, "Tile Layer palette");
    EXPECT_EQ(m_sets.ColorSetList[2].Colors[0], MakeColor(131, 65, 4));
    EXPECT_EQ(m_sets.ColorSetList[2].Colors[16], kBlack);
}

TEST_F(ColorSetFilesTest, ASingleSetImportNeedsRoomBelow255SetsAndIsRefusedSilently)
{
    const std::string riff = Make("a.pal", RiffPaletteBytes(NumberedColors(7)));
    const std::string bad = Make("bad.pal", Bytes(1051, 0));
    // 254 sets leave one place, which the first load fills. After that a load still answers Loaded
    // but adds and reports nothing, so the outcome does not tell whether a set was added; SetCount
    // does.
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
    // 1051 and 5000 bytes fail the RIFF reader's check of the size, while 1052 zeros pass it and
    // fail at the header. In the JASC file the x stands where the count of colors belongs.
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
    // Six bytes hold no palette, yet nothing is refused at this stage. LoadColorSets just hands
    // back the path and the kind, and judging the image is up to the importer.
    m_prompter.ChooseFile(path, kLoadGif);
    const ColorSetLoadResult result = LoadColorSets(m_sets, m_prompter);
    EXPECT_EQ(result.Outcome, ColorSetLoadOutcome::OtherReader);
    EXPECT_EQ(result.Path, path);
    EXPECT_EQ(result.Kind, ColorSetFileKind::GifImage);
    EXPECT_EQ(m_sets.SetCount, 0);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

// A NES master palette whose entry k is red k, so that an index shows.
std::array<Color, 64> IndexedNesPalette()
{
    std::array<Color, 64> nes {};
    for (int k = 0; k < 64; ++k)
        nes[static_cast<size_t>(k)] = MakeColor(k, 0, 0);
    return nes;
}

// Builds a GIF cut down to what a palette needs: signature, a 1 x 1 screen, the packed byte, two
// zeros and the global color table, with no image behind it. Bit 7 of packed says that a table
// follows, and its low three bits n stand for 2 to the power n + 1 colors. 0x80 thus goes with two
// colors, a table of 6 bytes.
Bytes Gif(std::initializer_list<uint8_t> table, uint8_t packed)
{
    Bytes bytes = BytesOf("GIF89a");
    bytes.insert(bytes.end(), { 1, 0, 1, 0, packed, 0, 0 });
    bytes.insert(bytes.end(), table);
    return bytes;
}

// Appends one chunk: the length with the high byte first, the four letters of the type, the data
// and four bytes in place of the CRC. The length counts the data alone, so 2000 bytes of it give
// 00 00 07 D0.
void PutChunk(Bytes& png, std::string_view type, const Bytes& data)
{
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(length >> shift));
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    png.insert(png.end(), 4, 0); // the reader does not check CRCs
}

// A 1 x 1 PNG of the colour type given, with a PLTE chunk when given one.
Bytes Png(uint8_t colorType, const Bytes& plte)
{
    Bytes png = { 137, 80, 78, 71, 13, 10, 26, 10 };
    // Width 1 and height 1 take four bytes each, then come the bit depth 8, the color type and
    // zeros for compression, filter and interlace. Color type 3 is indexed color and needs a PLTE
    // chunk, which has to stand before IDAT; type 0 is greyscale and has none.
    PutChunk(png, "IHDR", { 0, 0, 0, 1, 0, 0, 0, 1, 8, colorType, 0, 0, 0 });
    if (!plte.empty())
        PutChunk(png, "PLTE", plte);
    // Two bytes of zlib header and no pixels, which is enough where just the palette is wanted.
    PutChunk(png, "IDAT", { 0x78, 0x9C });
    PutChunk(png, "IEND", {});
    return png;
}

// Savestate data of a length, holding a 16-bit value at an offset.
Bytes Savestate(size_t length, size_t offset = 0, uint16_t value = 0)
{
    Bytes bytes(length, 0);
    // The value is stored with its low byte first. With the default arguments a zero is written
    // over a zero, and an offset that leaves no room for both bytes writes nothing.
    if (offset + 1 < length) {
        bytes[offset] = static_cast<uint8_t>(value & 0xFF);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    return bytes;
}

// Adds the second half of a load, the importers for images and savestates, together with the cPng
// object and the NES palette they are given. LoadWithImporters expects LoadColorSets to pass the
// file on and then runs the import and the adding as separate steps. LoadAsTheWindowDoes also
// takes files that LoadColorSets finishes by itself.
class OtherReaderTest : public ColorSetFilesTest {
protected:
    // Loads the file through the dialog as the window does: LoadColorSets,
    // then the importer for what it leaves to the other readers.
    ColorSetLoadOutcome LoadWithImporters(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        const ColorSetLoadResult load = LoadColorSets(m_sets, m_prompter);
        EXPECT_EQ(load.Outcome, ColorSetLoadOutcome::OtherReader);
        // ImportOtherFile is given the count of sets and not the list, so it can judge the room
        // left but changes nothing. AddPaletteImport then adds the sets it found or shows its
        // message.
        return AddPaletteImport(
            m_sets, m_prompter, ImportOtherFile(load, m_sets.SetCount, m_png, m_nes));
    }

    // Returns at once when LoadColorSets has dealt with the file. Just an OtherReader result goes
    // on to ImportOtherFileIntoList, which may still read the file as another kind if the chosen
    // importer refuses it.
    ColorSetLoadOutcome LoadAsTheWindowDoes(const std::string& path, int filterIndex)
    {
        m_prompter.ChooseFile(path, filterIndex);
        const ColorSetLoadResult load = LoadColorSets(m_sets, m_prompter);
        if (load.Outcome != ColorSetLoadOutcome::OtherReader)
            return load.Outcome;
        return ImportOtherFileIntoList(m_sets, m_prompter, load, m_png, m_nes);
    }

    cPng m_png;
    const std::array<Color, 64> m_nes = IndexedNesPalette();
};

TEST_F(OtherReaderTest, EachImageAndSavestateEntryRunsItsOwnImporter)
{
    struct Case {
        const char* file;
        int load;
        bool compressed;
        Bytes bytes;
        std::vector<std::string> names; // of the sets added, in order
        Color first; // entry 0 of the first set added
    };
    // In palette format 0 the low five bits are blue.
    Bytes nocash = Savestate(1800, 1628, 0x001F);
    // Copies the 15 characters without the terminating zero. The value 0x001F stored above has all
    // five blue bits set, and 31 * 8 = 248 is the blue expected for this file.
    std::copy_n("no$gmb snapshot", 15, nocash.begin());
    Bytes nesticle = Savestate(22992);
    // 0x70 is 112, and 112 - 64 = 48 picks the entry of m_nes whose red is 48.
    nesticle[22791] = 0x70; // index 48, taken mod 64
    // Images give a set named after the file, savestates fixed names, and three of the savestates
    // give two sets with Obj before BG. In the Cygne case 0x0F84 holds four bits each for red,
    // green and blue: 15 * 16 = 240, 8 * 16 = 128 and 4 * 16 = 64.
    const Case cases[] = {
        { "sky.gif", kLoadGif, false, Gif({ 10, 20, 30, 40, 50, 60 }, 0x80), { "sky.gif" },
            MakeColor(10, 20, 30) },
        { "sea.png", kLoadPng, false, Png(3, { 1, 2, 3, 4, 5, 6 }), { "sea.png" },
            MakeColor(1, 2, 3) },
        { "game.sta", kLoadNesticle, false, nesticle, { "NESticle Sta palette" },
            MakeColor(48, 0, 0) },
        { "game.vgba", kLoadVgba, false, Savestate(509144),
            { "VGBA Obj palette", "VGBA BG palette" }, kBlack },
        { "game.sna", kLoadNocash, false, nocash, { "No$gmb Sna palette" }, MakeColor(0, 0, 248) },
        { "game.zst", kLoadZsnes, false, Savestate(274047), { "ZSnes palette" }, kBlack },
        { "game.cot", kLoadBoycott, true, Savestate(297421 + 1024),
            { "Boycott Advance Obj palette", "Boycott Advance BG palette" }, kBlack },
        { "game.wss", kLoadCygne, false, Savestate(135674, 66120, 0x0F84), { "Cygne palette" },
            MakeColor(240, 128, 64) },
        { "game.sgm", kLoadVba, true, Savestate(33239 + 1024),
            { "VisualBoyAdvance Obj palette", "VisualBoyAdvance BG palette" }, kBlack },
    };
    for (const Case& c : cases) {
        // One place counts as taken, so the new sets start at index 1 in each case. The entries of
        // the list box are cleared to show that the import fills them again.
        m_sets.SetCount = 1;
        m_sets.ListEntries.clear();
        const std::string path = c.compressed ? MakeGzip(c.file, c.bytes) : Make(c.file, c.bytes);
        EXPECT_EQ(LoadWithImporters(path, c.load), ColorSetLoadOutcome::Loaded) << c.file;
        ASSERT_EQ(m_sets.SetCount, 1 + c.names.size()) << c.file;
        // The first entry belongs to the set in place 0, so the comparison starts behind it.
        EXPECT_EQ(
            std::vector<std::string>(m_sets.ListEntries.begin() + 1, m_sets.ListEntries.end()),
            c.names)
            << c.file;
        EXPECT_EQ(m_sets.ColorSetList[1].Colors[0], c.first) << c.file;
        // The two-color images define no entry 255, and what an image does not define stays black.
        EXPECT_EQ(m_sets.ColorSetList[1].Colors[255], kBlack) << c.file;
    }
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(OtherReaderTest, ARefusedFileShowsItsMessageAndRefreshesTheListAsItsImporterSays)
{
    // refreshed tells whether the list box is filled again although no set was added, which
    // differs between the importers.
    struct Case {
        const char* file;
        int load;
        Bytes bytes;
        UserMessage message;
        bool refreshed;
    };
    const Case cases[] = {
        // A refused GIF leaves even the list box as it was.
        { "bad.gif", kLoadGif, BytesOf("GIF88a......."),
            { "Not a valid Gif file!", kMbExclamation, "Gif Read Error" }, false },
        { "grey.png", kLoadPng, Png(0, {}),
            { "Png files in True Color are not supported.", kMbStop, "Wrong Png file format" },
            true },
        // The filter entry decides: a Cygne-sized file is no ZSNES savestate.
        { "game.zst", kLoadZsnes, Savestate(135674),
            { "Not a ZSnes savestate. Filesize must be 274047 bytes.", kMbStop,
                "Wrong file format" },
            true },
    };
    Fill(2);
    for (const Case& c : cases) {
        m_prompter.Messages.clear();
        // No set has this name, so it stays if the list box is left alone and gives way to Set 0
        // and Set 1 if it is filled again.
        m_sets.ListEntries = { "stale" };
        m_prompter.Answer(kAnswerOk);
        EXPECT_EQ(LoadWithImporters(Make(c.file, c.bytes), c.load), ColorSetLoadOutcome::Stopped)
            << c.file;
        ExpectOnlyMessage(c.message);
        EXPECT_EQ(m_sets.SetCount, 2) << c.file;
        const std::vector<std::string> list = c.refreshed
            ? std::vector<std::string> { "Set 0", "Set 1" }
            : std::vector<std::string> { "stale" };
        EXPECT_EQ(m_sets.ListEntries, list) << c.file;
    }
}

TEST_F(OtherReaderTest, EachImporterChecksTheRoomLeftInTheList)
{
    Fill(254);
    // One more set fits; the kinds that may add two are refused silently.
    EXPECT_EQ(LoadWithImporters(Make("game.sta", Savestate(22992)), kLoadNesticle),
        ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    // Sets the count back to try another kind with the same single place free. This Cygne file
    // would not fit, because its kind asks for room for two sets and 254 + 2 is above 255. Nothing
    // is added, and the outcome is Loaded all the same.
    m_sets.SetCount = 254;
    EXPECT_EQ(LoadWithImporters(Make("game.wss", Savestate(135674)), kLoadCygne),
        ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 254);
    // Now there is no room even for the one set of a GIF.
    m_sets.SetCount = 255;
    const std::string gif = Make("sky.gif", Gif({ 1, 2, 3, 4, 5, 6 }, 0x80));
    EXPECT_EQ(LoadWithImporters(gif, kLoadGif), ColorSetLoadOutcome::Loaded);
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

// A file refused by the kind chosen for it, whose first bytes name another
// kind, is read as that kind without a word of the refusal; the window's
// whole load: LoadColorSets, then the importer of an image or a savestate.
TEST_F(OtherReaderTest, AFileRefusedByTheChosenKindIsReadAsTheKindItsFirstBytesName)
{
    // A text chunk makes it longer than any RIFF palette, which the RIFF
    // reader refuses by the size alone.
    Bytes bigPng = Png(3, { 1, 2, 3, 4, 5, 6 });
    // A chunk without data takes 12 bytes, 4 each for length, type and CRC. The end chunk is taken
    // off so that the text chunk can go before it, and is then put back. With 2000 bytes of text
    // the file is well above the 1052 bytes of a RIFF palette.
    bigPng.resize(bigPng.size() - 12); // without its IEND chunk
    PutChunk(bigPng, "tEXt", Bytes(2000, 'a'));
    PutChunk(bigPng, "IEND", {});
    struct Case {
        const char* file;
        Bytes bytes;
        int load;
        std::vector<std::string> added;
        Color first; // entry 0 of the first set added
    };
    // In each case the filter number asks for one kind and the contents are of another, and the
    // names in added show which reader took the file in the end. An image gives its file name to
    // the set whatever the extension is, as old.mop shows.
    const Case cases[] = {
        { "sea.png", Png(3, { 1, 2, 3, 4, 5, 6 }), kLoadOwn, { "sea.png" }, MakeColor(1, 2, 3) },
        { "old.mop", Png(3, { 7, 8, 9 }), kLoadOld, { "old.mop" }, MakeColor(7, 8, 9) },
        { "big.pal", bigPng, kLoadRiff, { "big.pal" }, MakeColor(1, 2, 3) },
        { "sky.gif", JascPaletteBytes(NumberedColors(3)), kLoadGif, { "JASC palette" },
            NumberedColors(3)[0] },
        { "game.wss", Gif({ 10, 20, 30, 40, 50, 60 }, 0x80), kLoadCygne, { "game.wss" },
            MakeColor(10, 20, 30) },
        { "sets.png", OwnFile(20, 2), kLoadPng, { "Set 20", "Set 21" }, NumberedColors(20)[0] },
        { "a.act", RiffPaletteBytes(NumberedColors(4)), kLoadAct, { "Riff palette" },
            NumberedColors(4)[0] },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_sets.SetCount = 0;
        // There has to be a set in the list, or the own format would not ask its question and the
        // count of messages below would be wrong for sets.png.
        Fill(1);
        // The own format asks whether to replace the list only when it reads the file.
        if (c.load == kLoadPng)
            m_prompter.Answer(kAnswerNo);
        m_prompter.Messages.clear();
        EXPECT_EQ(LoadAsTheWindowDoes(Make(c.file, c.bytes), c.load), ColorSetLoadOutcome::Loaded);
        // Just sets.png shows a box, the question about replacing. Elsewhere an empty list of
        // messages proves that the refusal by the chosen reader was kept from the user.
        EXPECT_EQ(m_prompter.Messages.size(), c.load == kLoadPng ? 1u : 0u);
        ASSERT_EQ(m_sets.SetCount, 1 + c.added.size());
        EXPECT_EQ(
            std::vector<std::string>(m_sets.ListEntries.begin() + 1, m_sets.ListEntries.end()),
            c.added);
        EXPECT_EQ(m_sets.ColorSetList[1].Colors[0], c.first);
    }
}

TEST_F(OtherReaderTest, AFileOfNoKindGetsTheChosenKindsRefusalAndANamedKindsFileItsOwn)
{
    Bytes cutPng = Png(3, { 1, 2, 3 });
    // 20 bytes hold the signature and the length, type and width of IHDR, 8 + 4 + 4 + 4. The file
    // still says that it is a PNG but can no longer be read as one.
    cutPng.resize(20);
    struct Case {
        const char* file;
        Bytes bytes;
        int load;
        UserMessage message;
    };
    // The two noise files name no kind, so the chosen reader speaks. The other two name one, and
    // its message is shown instead of that of the chosen reader. In bad.pal the x is on the fourth
    // line, behind marker, version and count, hence the 4.
    const Case cases[] = {
        { "noise.palette", BytesOf("not a palette of any kind"), kLoadOwn,
            NotAColorSetTextMessage() },
        { "noise.png", BytesOf("not a palette of any kind"), kLoadPng,
            { "This is no valid Png file.", kMbStop, "Error reading Png file" } },
        // Read as what it says it is, and refused as that.
        { "cut.palette", cutPng, kLoadOwn,
            { "This is no valid Png file.", kMbStop, "Error reading Png file" } },
        { "bad.pal", BytesOf("JASC-PAL\r\n0100\r\n1\r\nx\r\n"), kLoadRiff,
            JascColorLineMessage(4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // With an empty list the own format asks nothing, so the refusal is the one message to
        // expect.
        m_sets.SetCount = 0;
        m_prompter.Messages.clear();
        m_prompter.Answer(kAnswerOk);
        EXPECT_EQ(LoadAsTheWindowDoes(Make(c.file, c.bytes), c.load), ColorSetLoadOutcome::Stopped);
        ExpectOnlyMessage(c.message);
        EXPECT_EQ(m_sets.SetCount, 0);
    }
}

TEST_F(OtherReaderTest, AResultOfTheOwnReadersImportsNothing)
{
    // The kind says GIF, but the outcome says that the load is finished. ImportOtherFile goes by
    // the outcome and gives an import without message, sets or refresh, so a file already loaded
    // is not imported a second time.
    const ColorSetLoadResult loaded { ColorSetLoadOutcome::Loaded, Make("sky.gif", Bytes()),
        ColorSetFileKind::GifImage };
    const PaletteImport none = ImportOtherFile(loaded, 0, m_png, m_nes);
    EXPECT_FALSE(none.Message.has_value());
    EXPECT_TRUE(none.Sets.empty());
    EXPECT_FALSE(none.RefreshList);
}

TEST_F(ColorSetFilesTest, TheSaveDialogStartsInPaletteDirAndReplacesWithoutAsking)
{
    WriteProgramSetting("PaletteDir", "/start");
    Fill(1);
    // The old content is longer than the 30 bytes of the new file, so a save that did not cut the
    // file would leave a remainder behind.
    const std::string path = Make("old.palette", BytesOf("something longer than the new file"));
    // An empty list is saved too, as a file with the count 0 and no sets.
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
    // The file is made read-only next. The save has to fail without touching it, so old must still
    // be its whole content afterwards.
    const std::string locked = Make("locked.palette", BytesOf("old"));
    ::chmod(locked.c_str(), 0444);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Save(locked, 1), ColorSetSaveOutcome::Failed);
    ExpectOnlyMessage({ "The file " + locked + " could not be saved.\r\rThe file is read-only.",
        kMbExclamation, "Error while saving" });
    EXPECT_EQ(TextOf(Contents(locked)), "old");

    m_prompter.Messages.clear();
    // There is no folder of this name inside the temporary one, so the file cannot be created.
    const std::string nowhere = m_folder.File("missing/set.pal");
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Save(nowhere, 3), ColorSetSaveOutcome::Failed);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    // rfind with position 0 finds the text at the very start or not at all, so this tests for a
    // prefix. The wording of the reason behind it is left open, and the size check below just
    // wants it not to be empty.
    EXPECT_EQ(
        m_prompter.Messages[0].Prompt.rfind("The file " + nowhere + " could not be saved.\r\r", 0),
        0u);
    EXPECT_GT(m_prompter.Messages[0].Prompt.size(),
        ("The file " + nowhere + " could not be saved.\r\r").size());
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
}

// The reader for a file already chosen gives, with no prompter, what the
// window's load into an empty list adds, or the one message it shows.
TEST_F(OtherReaderTest, TheReaderGivesWhatLoadingIntoAnEmptyListGivesOrItsRefusal)
{
    Bytes nocash = Savestate(1800, 1628, 0x001F);
    std::copy_n("no$gmb snapshot", 15, nocash.begin());
    Bytes cutPng = Png(3, { 1, 2, 3 });
    cutPng.resize(20);
    // An empty list of names marks a file that both ways must refuse, with the same message.
    // Otherwise the names are those of the sets in their order.
    const struct Case {
        const char* file;
        Bytes bytes;
        int load;
        std::vector<std::string> names; // empty: refused
    } cases[] = {
        { "two.palette", OwnFile(5, 2), kLoadOwn, { "Set 5", "Set 6" } },
        { "other.palette", BytesOf("Another header\r\n1\r\n\r\n"), kLoadOwn, {} },
        { "old.mop", OldColorSetFileBytes(std::vector { NumberedSet(2) }), kLoadOld, { "Set 2" } },
        { "short.pal", Bytes(10, 0), kLoadRiff, {} },
        { "riff.pal", RiffPaletteBytes(NumberedColors(1)), kLoadRiff, { "Riff palette" } },
        { "tl.pal", TileLayerPaletteBytes(NumberedColors(3)), kLoadTileLayer,
            { "Tile Layer palette" } },
        { "jasc.pal", JascPaletteBytes(NumberedColors(4)), kLoadJasc, { "JASC palette" } },
        { "bad.pal", BytesOf("JASC-PAL\r\n0100\r\n1\r\nx\r\n"), kLoadRiff, {} },
        { "sea.png", Png(3, { 1, 2, 3, 4, 5, 6 }), kLoadPng, { "sea.png" } },
        { "grey.png", Png(0, {}), kLoadPng, {} },
        { "sky.gif", JascPaletteBytes(NumberedColors(3)), kLoadGif, { "JASC palette" } },
        { "cut.palette", cutPng, kLoadOwn, {} },
        { "game.sna", nocash, kLoadNocash, { "No$gmb Sna palette" } },
        { "sets.png", OwnFile(20, 2), kLoadPng, { "Set 20", "Set 21" } },
        { "noise.png", BytesOf("not a palette of any kind"), kLoadPng, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Make(c.file, c.bytes);
        // The reader is compared with a load into an empty list, where the own format asks
        // nothing. That is why an answer is queued below for refused files alone.
        m_sets.SetCount = 0;
        m_prompter.Messages.clear();
        if (c.names.empty())
            m_prompter.Answer(kAnswerOk);
        LoadAsTheWindowDoes(path, c.load);
        // ColorSetLoadKind turns the dialog's number into a kind. Its result is dereferenced
        // unchecked, so each load in the table has to be one of the valid numbers 1 to 16.
        const auto read = ReadColorSetFile(path, *ColorSetLoadKind(c.load), m_png, m_nes);
        if (c.names.empty()) {
            ASSERT_FALSE(read.Ok());
            ExpectOnlyMessage(read.Refusal());
            continue;
        }
        ASSERT_TRUE(read.Ok()) << read.Refusal().Prompt;
        EXPECT_TRUE(m_prompter.Messages.empty());
        std::vector<std::string> names;
        for (const ColorSetRecord& set : read.Value())
            names.push_back(set.Name);
        EXPECT_EQ(names, c.names);
        // Compares whole sets, colors included. Just the first SetCount places are taken, as the
        // array behind them may still hold sets from earlier cases.
        EXPECT_EQ(read.Value(),
            std::vector<ColorSetRecord>(
                m_sets.ColorSetList.begin(), m_sets.ColorSetList.begin() + m_sets.SetCount));
    }
}

TEST_F(OtherReaderTest, TheReaderRefusesWhatIsNoFileAsTheLoadDoes)
{
    const std::string gone = m_folder.File("gone.palette");
    const std::string folder = m_folder.Path().string();
    const std::string big = Make("big.pal", {});
    // Gives the empty file a length of 16 * 1024 * 1024 + 1 = 16777217 bytes without writing any
    // data, one byte more than 16 MiB.
    std::filesystem::resize_file(big, (size_t { 16 } << 20) + 1);
    // The folder is tried with RIFF, which LoadColorSets reads itself, and with GIF, which belongs
    // to the importers, so both ways must refuse it alike. The large file is refused even as a
    // Tile Layer palette, although that reader has no size of its own to insist on.
    const struct Case {
        std::string path;
        int load;
    } cases[] = {
        { gone, kLoadOwn },
        { folder, kLoadRiff },
        { folder, kLoadGif },
        { big, kLoadTileLayer },
        { big, kLoadRiff },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.load));
        m_sets.SetCount = 0;
        m_prompter.Messages.clear();
        m_prompter.Answer(kAnswerOk);
        LoadAsTheWindowDoes(c.path, c.load);
        const auto read = ReadColorSetFile(c.path, *ColorSetLoadKind(c.load), m_png, m_nes);
        ASSERT_FALSE(read.Ok());
        ExpectOnlyMessage(read.Refusal());
    }
}

TEST_F(OtherReaderTest, APalFileIsReadAsItsFirstBytesSayOrRefusedAsTheLoadRefusesIt)
{
    // ReadPalFile is given no filter number, so the marker in the file alone leads to the JASC
    // reader.
    const auto jasc = ReadPalFile(Make("j.pal", JascPaletteBytes(NumberedColors(2))), m_png, m_nes);
    ASSERT_TRUE(jasc.Ok());
    ASSERT_EQ(jasc->size(), 1u);
    EXPECT_EQ(jasc->front(), (ColorSetRecord { NumberedColors(2), "JASC palette" }));

    // 48 bytes of 7 carry no marker and fall to the Tile Layer reader, as 16 colors of three
    // bytes.
    const auto unmarked = ReadPalFile(Make("t.pal", Bytes(48, 7)), m_png, m_nes);
    ASSERT_TRUE(unmarked.Ok());
    ASSERT_EQ(unmarked->size(), 1u);
    EXPECT_EQ(unmarked->front().Name, "Tile Layer palette");

    const std::string big = Make("big.pal", {});
    std::filesystem::resize_file(big, (size_t { 16 } << 20) + 1);
    const std::string folder = m_folder.Path().string();
    const struct Case {
        std::string path;
        UserMessage refusal;
    } cases[] = {
        { m_folder.File("gone.pal"), FileNotFoundMessage() },
        { big, FileTooLargeForPaletteMessage(big) },
    };
    for (const Case& c : cases) {
        const auto read = ReadPalFile(c.path, m_png, m_nes);
        ASSERT_FALSE(read.Ok()) << c.path;
        EXPECT_EQ(read.Refusal(), c.refusal) << c.path;
    }
    // The prompt is searched for the sentence and not compared whole. The title is the one that a
    // load shows for a file that is gone.
    const auto notAFile = ReadPalFile(folder, m_png, m_nes);
    ASSERT_FALSE(notAFile.Ok());
    EXPECT_NE(notAFile.Refusal().Prompt.find(folder + " is not a file."), std::string::npos);
    EXPECT_EQ(notAFile.Refusal().Title, "Loading process aborted");
}

TEST(ColorSetFilters, AFileNameNamesTheKindsWhosePatternsItMatches)
{
    using Kind = ColorSetFileKind;
    // The patterns are held against the name behind the last slash, without regard to case, so
    // dir.pal/name matches nothing. Three kinds share *.pal and come in the order of the dialog.
    // a.sta fits both *.st? and *.sta, and the pattern without a wildcard wins. a.st fits neither,
    // because the question mark stands for one character that has to be there.
    const struct Case {
        const char* path;
        std::vector<Kind> kinds;
    } cases[] = {
        { "a.palette", { Kind::ColorSetText } },
        { "dir.d/A.MOP", { Kind::OldColorSetFile } },
        { "a.pal", { Kind::RiffPalette, Kind::TileLayerPalette, Kind::JascPalette } },
        { "a.gpl", { Kind::GimpPalette } },
        { "a.Act", { Kind::AdobeColorTable } },
        { "a.gif", { Kind::GifImage } },
        { "a.png", { Kind::PngImage } },
        { "a.sta", { Kind::VgbaSavestate } },
        { "a.st1", { Kind::NesticleSavestate } },
        { "a.sna", { Kind::NocashSavestate } },
        { "a.zs2", { Kind::ZsnesSavestate } },
        { "a.cot", { Kind::BoycottSavestate } },
        { "a.wss", { Kind::CygneSavestate } },
        { "a.sgm", { Kind::VisualBoyAdvanceSavestate } },
        { "a.st", {} },
        { "a.pall", {} },
        { "palette", {} },
        { "dir.pal/name", {} },
        { ".pal/", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorSetLoadKindsNamedBy(c.path), c.kinds) << c.path;
}

} // namespace
} // namespace mosak
