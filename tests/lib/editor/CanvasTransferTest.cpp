/*
 * Runs the export and import commands of the canvas against real files in a temporary folder. Each
 * test first scripts m_prompter with the file choice and the answers the command will ask for,
 * then calls ExportBmp or ImportBmp, and finally checks the file, the recorded messages and the
 * workspace. The fixture fills m_ws with known tiles and colours; the round trip imports into a
 * second workspace, so that nothing left over from the first can pass for imported data.
 */
#include "lib/editor/CanvasTransfer.h"

#include "lib/core/FileBytes.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasPng.h"
#include "tests/lib/editor/EditorFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace mosak {
namespace {

// Every fifth slot, starting with slot 0, is non-copied; each other slot gets its own address,
// such as 64 for slot 1 and 448 for slot 7, so no two of them share one.
class CanvasTransferTest : public testing::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EditorSlot& target = m_ws.EditorSlots[slot];
            target.Address = slot % 5 == 0 ? SlotNonCopied : slot * 64;
            // The 64 values run on by one and wrap at 256, so slot 100 starts at 300 - 256 = 44.
            // No such tile is all zero, which the round trip relies on: a tile of zeros comes back
            // as non-copied.
            if (slot % 5 != 0)
                for (int i = 0; i < 64; ++i)
                    target.Pixels[i] = static_cast<uint8_t>(slot * 3 + i);
            RenderSlot(m_ws, slot);
        }
        for (int i = 0; i < 256; ++i)
            m_ws.Palette[static_cast<size_t>(i)] = MakeColor(i, i / 2, 255 - i);
    }

    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a command opens it. Binary mode keeps bytes equal to a line feed from being changed
    // on Windows.
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }

    Bytes FileAt(const std::string& path) { return ReadFileBytes(path, 1 << 20).Data; }

    // A workspace at its start-up values, to import into.
    std::unique_ptr<Workspace> m_otherOwner = std::make_unique<Workspace>();
    // Has to stay below m_otherOwner: members are initialised in the order of their declaration,
    // and this reference needs the object to exist.
    Workspace& m_other = *m_otherOwner;
    testing::TempFolder m_folder;
};

TEST_F(CanvasTransferTest, ExportWritesTheCanvasAsBmpAndChangesNothing)
{
    const std::string path = m_folder.File("canvas.bmp");
    m_prompter.ChooseFile(path);
    // Slot 7 is a bound slot, so a lost address would show.
    const auto addressBefore = m_ws.EditorSlots[7].Address;

    ASSERT_TRUE(ExportBmp(m_ws, m_prompter));

    EXPECT_EQ(FileAt(path), BmpBytes(CanvasFromEditor(m_ws)));
    ASSERT_EQ(m_prompter.FileRequests.size(), 1u);
    EXPECT_EQ(m_prompter.FileRequests[0].Filter,
        "Bitmap file 128x128x256 colors (*.bmp)|*.bmp|Png file 128x128x256 colors (*.png)|*.png");
    EXPECT_EQ(m_prompter.FileRequests[0].FileName, "");
    EXPECT_EQ(m_ws.EditorSlots[7].Address, addressBefore);
}

TEST_F(CanvasTransferTest, ExportAsksBeforeReplacingAFile)
{
    const std::string path = m_folder.File("canvas.bmp");
    const Bytes old(100, 7);
    WriteFile(path, old);

    m_prompter.ChooseFile(path);
    // Answers the overwrite question. The first test scripts no answer because its path is new and
    // nothing is asked.
    m_prompter.Answer(kAnswerNo);
    EXPECT_FALSE(ExportBmp(m_ws, m_prompter));
    EXPECT_EQ(FileAt(path), old);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt, "Overwrite existing file?");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(m_prompter.Messages[0].Title, "File already exists");
    // The dialog does not ask a second time.
    ASSERT_EQ(m_prompter.FileRequests.size(), 1u);
    EXPECT_TRUE(m_prompter.FileRequests[0].CallerAsksToReplace);

    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerYes);
    EXPECT_TRUE(ExportBmp(m_ws, m_prompter));
    // The old file had 100 bytes, so the size shows that it was replaced and not kept or added to.
    EXPECT_EQ(FileAt(path).size(), kBmpFileSize);
}

TEST_F(CanvasTransferTest, ACancelledDialogEndsEitherCommand)
{
    // One scripted cancel serves one dialog, hence a second one before the import.
    m_prompter.CancelFile();
    EXPECT_FALSE(ExportBmp(m_ws, m_prompter));
    m_prompter.CancelFile();
    const auto before = m_ws.EditorSlots[1].Pixels;
    EXPECT_FALSE(ImportBmp(m_ws, m_prompter));
    EXPECT_EQ(m_ws.EditorSlots[1].Pixels, before);
    // Cancelling is silent: neither command follows it with a message.
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(CanvasTransferTest, AFailedExportIsReportedWithTheFilesName)
{
    // The folder is never created, so the file cannot be opened for writing. The scripted OK is
    // for the error message that follows.
    const std::string path = m_folder.File("no-such-folder/canvas.bmp");
    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(ExportBmp(m_ws, m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
    // Only the start is compared, as the text after the blank line may vary with the system.
    EXPECT_EQ(
        m_prompter.Messages[0].Prompt.rfind("The file " + path + " could not be saved.\r\r", 0),
        0u);
}

TEST_F(CanvasTransferTest, TheNamesExtensionOrElseTheFilterChoosesTheFormat)
{
    struct Case {
        const char* Path;
        int FilterIndex;
        CanvasFileFormat Format;
    };
    // An extension of bmp or png wins over the filter in any letter case, so "a.Bmp" with filter 2
    // is still a Bmp. Without one the filter decides, counted from 1 in the order of the dialog's
    // list. A bare "png" has no dot and so no extension.
    const Case cases[] = {
        { "a.bmp", 1, CanvasFileFormat::Bmp },
        { "a.png", 1, CanvasFileFormat::Png },
        { "a.PNG", 1, CanvasFileFormat::Png },
        { "a.Bmp", 2, CanvasFileFormat::Bmp },
        { "a", 1, CanvasFileFormat::Bmp },
        { "a", 2, CanvasFileFormat::Png },
        { "png", 1, CanvasFileFormat::Bmp },
        { "a.png.txt", 2, CanvasFileFormat::Png },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFormatFor(c.Path, c.FilterIndex), c.Format)
            << c.Path << " " << c.FilterIndex;
}

TEST_F(CanvasTransferTest, ExportAndImportRoundTripThroughEitherFormat)
{
    for (const char* name : { "canvas.bmp", "canvas.png" }) {
        const std::string path = m_folder.File(name);
        m_prompter.ChooseFile(path);
        ASSERT_TRUE(ExportBmp(m_ws, m_prompter)) << name;
        // Resets the target between the formats; otherwise the second pass could succeed on what
        // the first one had imported.
        InitDefaults(m_other);

        m_prompter.ChooseFile(path);
        ASSERT_TRUE(ImportBmp(m_other, m_prompter)) << name;

        EXPECT_EQ(m_other.Palette, m_ws.Palette) << name;
        // The files carry pixels and colours but no addresses, so slot 1, bound to 64 before the
        // export, comes back as SlotUnbound.
        for (int slot = 0; slot < kSlotCount; ++slot) {
            ASSERT_EQ(m_other.EditorSlots[slot].Pixels, m_ws.EditorSlots[slot].Pixels)
                << name << " slot " << slot;
            // Slot 0 holds 0 everywhere and comes back non-copied; the rest
            // hold pixels but no address.
            EXPECT_EQ(
                m_other.EditorSlots[slot].Address, slot % 5 == 0 ? SlotNonCopied : SlotUnbound);
        }
    }
    // Matching pixels do not show which format was written, so the file's signature is checked as
    // well.
    EXPECT_TRUE(LooksLikePng(FileAt(m_folder.File("canvas.png"))));
}

TEST_F(CanvasTransferTest, APngWithTheFilterOfBmpButTheNameOfPngIsPng)
{
    const std::string path = m_folder.File("picture.png");
    // Filter 1 is the bitmap entry, in conflict with the name on purpose.
    m_prompter.ChooseFile(path, 1);
    ASSERT_TRUE(ExportBmp(m_ws, m_prompter));
    EXPECT_TRUE(LooksLikePng(FileAt(path)));
}

TEST_F(CanvasTransferTest, ImportShowsTheRefusalAndChangesNothing)
{
    const std::string path = m_folder.File("small.bmp");
    WriteFile(path, Bytes(100, 0));
    // Copies, not references, so that they keep the state before the import.
    const auto palette = m_ws.Palette;
    const auto pixels = m_ws.EditorSlots[1].Pixels;
    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(ImportBmp(m_ws, m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(
        m_prompter.Messages[0].Prompt, "Only 128x128 pixel 256 colors Bmp files can be imported.");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbStop);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Invalid file size");
    EXPECT_EQ(m_ws.Palette, palette);
    EXPECT_EQ(m_ws.EditorSlots[1].Pixels, pixels);
    // The address SetUp gave slot 1: 1 * 64.
    EXPECT_EQ(m_ws.EditorSlots[1].Address, 64);
}

TEST_F(CanvasTransferTest, ImportOfAFileTooLargeForAnyCanvasIsRefusedBySize)
{
    const std::string path = m_folder.File("huge.bmp");
    // 5 MiB, far above kBmpFileSize. The refusal has the same title as for a file that is too
    // short, not the one for files that cannot be opened.
    WriteFile(path, Bytes(5 << 20, 0));
    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(ImportBmp(m_ws, m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Invalid file size");
}

// Two imports in a row, each with its own choice and answer. The messages add up in m_prompter, so
// they are checked together at the end, in the order of the calls.
TEST_F(CanvasTransferTest, ImportOfAMissingFileOrAFolderSaysSo)
{
    m_prompter.ChooseFile(m_folder.File("gone.bmp"));
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ImportBmp(m_ws, m_prompter));
    m_prompter.ChooseFile(m_folder.Path().string());
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ImportBmp(m_ws, m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt,
        "The file " + m_folder.File("gone.bmp") + " could not be opened.\r\rIt does not exist.");
    EXPECT_EQ(m_prompter.Messages[1].Prompt,
        m_folder.Path().string()
            + " is not a file.\r\rFolders, named pipes and devices cannot be opened.");
    for (const auto& message : m_prompter.Messages) {
        EXPECT_EQ(message.Title, "Could not open file");
        EXPECT_EQ(message.Flags, kMbExclamation);
    }
}

} // namespace
} // namespace mosak
