#include "app/navigation/FileInfo.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/FileReport.h"
#include "lib/navigation/GameboyChecksum.h"
#include "tests/support/TempBackupFolder.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>

#include <filesystem>

namespace mosak {
namespace {

using testing::AppFixture;

// A 32 KiB cartridge: the title "TETRIS" at 0x134, a byte 5 at 1,000, and
// both checksums zero, which is wrong for these bytes.
std::vector<uint8_t> WrongRom()
{
    // The letters of "TETRIS" add up to 475, and with the 5 the file sum is 480, or 1E0 in hex.
    // The header value is 0 - 475 - 25, one less for each of the 25 bytes from 0x134 to 0x14C;
    // -500 modulo 256 is 12, or C. The tests expect these figures.
    std::vector<uint8_t> rom(32768, 0);
    const std::string title = "TETRIS";
    std::copy(title.begin(), title.end(), rom.begin() + 0x134);
    // Lies outside the header range, so it changes the file sum but not the header checksum.
    rom[1000] = 5;
    return rom;
}

// The bytes a repair gives, worked out byte by byte as the cartridge header
// documents them: x = x - byte - 1 over 0x134 to 0x14C at 0x14D, then the sum
// of every byte but 0x14E and 0x14F there, high byte first.
std::vector<uint8_t> Repaired(std::vector<uint8_t> rom)
{
    uint8_t x = 0;
    for (size_t i = 0x134; i <= 0x14C; ++i)
        x = static_cast<uint8_t>(x - rom[i] - 1);
    // Has to be stored before the sum below, which includes this byte: for WrongRom the sum grows
    // from 1E0 to 1EC.
    rom[0x14D] = x;
    uint32_t sum = 0;
    for (size_t i = 0; i < rom.size(); ++i)
        if (i != 0x14E && i != 0x14F)
            sum += rom[i];
    // Only the low 16 bits of the sum are kept: 1EC is stored as 01 and then EC.
    rom[0x14E] = static_cast<uint8_t>(sum >> 8);
    rom[0x14F] = static_cast<uint8_t>(sum);
    return rom;
}

// The captions a label showed whenever it was painted.
class PaintedTexts : public QObject {
public:
    // The label becomes the parent and deletes this object with itself, so a test can create one
    // with new and keep a plain pointer for as long as the label lives.
    explicit PaintedTexts(QLabel* label)
        : QObject(label)
    {
        label->installEventFilter(this);
    }
    // Runs before the label handles the event, so the text recorded is the one about to be drawn.
    // Returning false passes the event on; with true the label would not be painted at all.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Texts.push_back(static_cast<QLabel*>(watched)->text().toStdString());
        return false;
    }
    std::vector<std::string> Texts;
};

class FileInfoTest : public AppFixture {
protected:
    // Opens the file and shows the window with the toolbar button.
    void OpenAndShow(const std::string& path)
    {
        // If a file is already open, the caller has to queue the answer to the question about
        // closing it before calling this.
        Ask.ChooseFile(path);
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        QTest::mouseClick(ToolbarButton("fbnFileInfo"), Qt::LeftButton);
        ASSERT_TRUE(Info()->isVisible());
        // Painted once, as a window is before the user can press its buttons.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Info()));
    }

    FileInfo* Info() { return Form->Context().FileInfo; }
    template <typename T> T* Control(const char* name)
    {
        T* widget = Info()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the file info window";
        return widget;
    }
    std::string Text(const char* label) { return Control<QLabel>(label)->text().toStdString(); }
    FlatButton* ToolbarButton(const char* name)
    {
        return Find<QWidget>("picToolbar")->findChild<FlatButton*>(name);
    }

    // Whether the label's caption is drawn in red, the marking colour: the
    // text is black otherwise, and the background grey.
    bool DrawnMarked(const char* name)
    {
        QLabel* label = Control<QLabel>(name);
        const QImage shown = label->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A single pixel is enough. Black, grey and white have equal channels and can't
                // pass, while the margins leave room for the softened edges of the letters.
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    }

    // The yes (true) or no (false) picture an image shows.
    bool ShowsYes(const char* image)
    {
        // The labels imgYes and imgNo stay hidden in the window and serve as the patterns with
        // which the shown picture is compared.
        const QImage shown = Control<QLabel>(image)->pixmap().toImage();
        const QImage yes = Control<QLabel>("imgYes")->pixmap().toImage();
        const QImage no = Control<QLabel>("imgNo")->pixmap().toImage();
        // If both patterns were alike, or both empty, every image would count as a yes.
        EXPECT_NE(yes, no);
        EXPECT_TRUE(shown == yes || shown == no) << image << " shows neither picture";
        return shown == yes;
    }

    // The order is that of the caption: read only, hidden, system, archive.
    std::vector<bool> Attributes()
    {
        return { ShowsYes("imgReadOnly"), ShowsYes("imgHidden"), ShowsYes("imgSystem"),
            ShowsYes("imgArchive") };
    }
};

TEST_F(FileInfoTest, LabelsShowTheirDesignTextsBeforeTheFirstReport)
{
    Start();
    EXPECT_FALSE(Info()->isVisible());
    EXPECT_EQ(Info()->windowTitle().toStdString(), "File Info");
    EXPECT_EQ(Info()->minimumSize(), Info()->maximumSize()) << "the border is fixed";
    const struct {
        const char* Name;
        const char* Caption;
        bool Bold;
    } labels[] = {
        { "lblFile", "File", true },
        { "lblName", "Filename here", false },
        { "lblLenghtInfo", "Length", true },
        { "lblLength", "Length here", false },
        { "lblAttributesInfo", "Attributes", true },
        { "lblAttributes", "Read only    Hidden    System    Archive", false },
        { "lblGameboy", "Gameboy/Gameboy Color Rom Info", true },
        { "lblID", "ID:", false },
        { "lblRomName", "ID here", false },
        { "lblCrc", "Checksum stored in file:", false },
        { "lblFileChecksum", "Crc here", false },
        { "lblCalculated", "calculated:", false },
        { "lblHeaderCrc", "Header checksum stored in file:", false },
        { "lblHeaderCalculated", "calculated:", false },
        { "lblDoChecksum", "Repair checksum - Gameboy/GB Color only!", false },
    };
    for (const auto& l : labels) {
        QLabel* label = Control<QLabel>(l.Name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), l.Caption) << l.Name;
        EXPECT_EQ(label->font().bold(), l.Bold) << l.Name;
        // The whole caption fits its label, and the label the window.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << l.Name;
        EXPECT_TRUE(Info()->rect().contains(label->geometry())) << l.Name;
    }
    EXPECT_GE(Control<QLabel>("lblDoChecksum")->width(),
        Control<QLabel>("lblDoChecksum")
            ->fontMetrics()
            .horizontalAdvance(QString(kCalculatingText) + " (100%)"));
    EXPECT_EQ(Control<FlatButton>("fbnDoChecksum")->toolTip().toStdString(), "Repair checksum");
    EXPECT_EQ(Control<FlatButton>("fbnClose")->toolTip().toStdString(), "Close File Info");
    EXPECT_FALSE(Control<QLabel>("imgYes")->isVisibleTo(Info()));
    EXPECT_FALSE(Control<QLabel>("imgNo")->isVisibleTo(Info()));
}

TEST_F(FileInfoTest, BothFileInfoButtonsNeedAnOpenFile)
{
    Start();
    FlatButton* toolbar = ToolbarButton("fbnFileInfo");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->geometry(), QRect(256, 8, 36, 36));
    EXPECT_EQ(toolbar->toolTip().toStdString(), "Show File info");
    FlatButton* panel = Form->Context().BrowserControl->findChild<FlatButton*>("fbnFileInfo");
    ASSERT_NE(panel, nullptr);
    for (FlatButton* button : { toolbar, panel }) {
        Ask.Answer(kAnswerOk);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(Ask.Messages.empty());
        EXPECT_EQ(Ask.Messages.back().Title, "Tool not available");
        EXPECT_EQ(Ask.Messages.back().Flags, kMbInformation);
        EXPECT_FALSE(Info()->isVisible());
    }
    const std::string rom = MakeFile("game.gb", WrongRom());
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_TRUE(Info()->isVisible());
    EXPECT_EQ(Text("lblName"), rom);
    QTest::mouseClick(Control<FlatButton>("fbnClose"), Qt::LeftButton);
    EXPECT_FALSE(Info()->isVisible());
}

TEST_F(FileInfoTest, ReportShowsTheFileAndMarksWrongChecksums)
{
    Start();
    const std::string rom = MakeFile("game.gb", WrongRom());
    OpenAndShow(rom);
    EXPECT_EQ(Text("lblName"), rom);
    EXPECT_EQ(Control<QLabel>("lblName")->toolTip().toStdString(), rom);
    // 32768 / 1048576 is 0.03125, shown with two decimals.
    EXPECT_EQ(Text("lblLength"), "0.03 MB (32768 bytes)");
    EXPECT_EQ(Attributes(), (std::vector<bool> { false, false, false, false }));
    EXPECT_EQ(Text("lblRomName"), "TETRIS");
    // Checksums appear in hex without prefix or leading zeros; a stored zero is a plain 0.
    EXPECT_EQ(Text("lblFileChecksum"), "0");
    EXPECT_EQ(Text("lblFileChecksumCalculated"), "1E0");
    EXPECT_EQ(Text("lblHeaderChecksum"), "0");
    EXPECT_EQ(Text("lblHeaderChecksumCalculated"), "C");
    for (const char* value : { "lblFileChecksum", "lblFileChecksumCalculated", "lblHeaderChecksum",
             "lblHeaderChecksumCalculated" })
        EXPECT_TRUE(DrawnMarked(value)) << value;
    // A counter-check: a label that holds no checksum stays black, so the red found above is not
    // the colour of the whole report.
    EXPECT_FALSE(DrawnMarked("lblRomName"));

    // A right pair is not marked: here the header checksum alone.
    std::vector<uint8_t> bytes = WrongRom();
    // Takes over the one header byte and leaves 0x14E and 0x14F at zero. The calculated file sum
    // is then 1EC against a stored 0, so that pair remains marked.
    bytes[0x14D] = Repaired(bytes)[0x14D];
    const std::string half = MakeFile("half.gb", bytes);
    Ask.Answer(kAnswerYes); // close the open file
    OpenAndShow(half);
    EXPECT_EQ(Text("lblHeaderChecksum"), "C");
    EXPECT_FALSE(DrawnMarked("lblHeaderChecksum"));
    EXPECT_FALSE(DrawnMarked("lblHeaderChecksumCalculated"));
    EXPECT_TRUE(DrawnMarked("lblFileChecksum"));
}

TEST_F(FileInfoTest, AttributesShowTheYesPicture)
{
    Start();
    // The leading dot makes the file hidden and the missing write permission makes it read only,
    // which accounts for the two yes pictures expected below.
    const std::string rom = MakeFile(".hidden.gb", WrongRom());
    std::filesystem::permissions(rom, std::filesystem::perms::owner_read);
    OpenAndShow(rom);
    EXPECT_EQ(Attributes(), (std::vector<bool> { true, true, false, false }));
    // The pictures are on the window where the report put them.
    const QLabel* image = Control<QLabel>("imgReadOnly");
    // Grabs that part of the window itself, which shows that the picture is really drawn there and
    // not merely set on the label.
    const QImage shown = Info()->grab(image->geometry()).toImage();
    // Images of different formats never compare equal, so the pattern is converted to the format
    // of the grab first.
    EXPECT_EQ(shown, Control<QLabel>("imgYes")->pixmap().toImage().convertToFormat(shown.format()));
}

TEST_F(FileInfoTest, RepairWritesOnlyTheChecksumBytesWithProgressOnTheWay)
{
    Start();
    const std::string rom = MakeFile("game.gb", WrongRom());
    OpenAndShow(rom);
    // Installed before the click, because the whole repair runs inside it and the progress texts
    // are gone by the time it returns.
    auto* painted = new PaintedTexts(Control<QLabel>("lblDoChecksum"));
    QTest::mouseClick(Control<FlatButton>("fbnDoChecksum"), Qt::LeftButton);
    EXPECT_TRUE(Ask.Messages.empty());

    const std::vector<uint8_t> after = ReadFile(rom);
    const std::vector<uint8_t> before = WrongRom();
    ASSERT_EQ(after.size(), before.size());
    // All three checksum bytes are zero before and become 0C, 01 and EC, so each of them has to
    // turn up as a difference, and no other offset may.
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed.push_back(i);
    EXPECT_EQ(changed, (std::vector<size_t> { 0x14D, 0x14E, 0x14F }));
    EXPECT_EQ(after, Repaired(before));

    // The progress line was painted while the sum ran, step by step.
    const std::vector<std::string>& texts = painted->Texts;
    // Looks for the whole text, spaces included; other steps may lie between those asked for.
    const auto seen = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(seen(kCalculatingText));
    EXPECT_TRUE(seen("Calculating, please wait...(1%)"));
    EXPECT_TRUE(seen("Calculating, please wait... (50%)"));
    EXPECT_TRUE(seen("Calculating, please wait... (100%)"));

    // The report afterwards shows the new checksums, unmarked.
    EXPECT_EQ(Text("lblDoChecksum"), kRepairCaption);
    // The stored sum now includes the new header byte: 1E0 + C = 1EC.
    EXPECT_EQ(Text("lblFileChecksum"), "1EC");
    EXPECT_EQ(Text("lblFileChecksumCalculated"), "1EC");
    EXPECT_EQ(Text("lblHeaderChecksum"), "C");
    EXPECT_EQ(Text("lblHeaderChecksumCalculated"), "C");
    EXPECT_FALSE(DrawnMarked("lblFileChecksum"));
    EXPECT_FALSE(DrawnMarked("lblHeaderChecksum"));
}

// The window on show follows the open file: what it reports is what its
// repair writes into.
TEST_F(FileInfoTest, TheWindowFollowsTheOpenFileAndRepairsOnlyWhatItShows)
{
    Start();
    const std::string first = MakeFile("first.gb", WrongRom());
    std::vector<uint8_t> secondBytes = WrongRom();
    const std::string title = "METROID";
    std::copy(title.begin(), title.end(), secondBytes.begin() + 0x134);
    const std::string second = MakeFile("second.bin", secondBytes);
    OpenAndShow(first);
    ASSERT_EQ(Text("lblRomName"), "TETRIS");

    Ask.Answer(kAnswerYes); // close the open file first
    Ask.ChooseFile(second);
    Form->OpenRom(0);
    ASSERT_EQ(Ws->RomFileName, second);
    ASSERT_TRUE(Info()->isVisible());
    EXPECT_EQ(Text("lblName"), second);
    EXPECT_EQ(Text("lblRomName"), "METROID");
    EXPECT_EQ(Text("lblLength"), "0.03 MB (32768 bytes)");

    // Not a Game Boy name and a wrong header checksum: the repair asks, and
    // writes into the file it shows.
    Ask.Answer(kAnswerYes);
    QTest::mouseClick(Control<FlatButton>("fbnDoChecksum"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Title, "Repair checksum");
    EXPECT_EQ(ReadFile(second), Repaired(secondBytes));
    EXPECT_EQ(ReadFile(first), WrongRom());

    // With the file closed the window shows no file, and its repair writes
    // nothing and says so.
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    ASSERT_FALSE(Ws->RomOpen);
    EXPECT_EQ(Text("lblName"), "");
    EXPECT_EQ(Text("lblRomName"), "");
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Control<FlatButton>("fbnDoChecksum"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 4u);
    EXPECT_EQ(Ask.Messages[3].Prompt, "No file is open. No checksum was written.");
    EXPECT_EQ(Ask.Messages[3].Title, "Checksum not repaired");
    EXPECT_EQ(Ask.Messages[3].Flags, kMbExclamation);
    EXPECT_EQ(ReadFile(second), Repaired(secondBytes));
    EXPECT_EQ(ReadFile(first), WrongRom());
}

TEST_F(FileInfoTest, ReadOnlyFileShowsTheFailureAndKeepsItsBytes)
{
    const testing::TempBackupFolder backups;
    Start();
    const std::string rom = MakeFile("locked.gb", WrongRom());
    std::filesystem::permissions(rom, std::filesystem::perms::owner_read);
    OpenAndShow(rom);
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Control<FlatButton>("fbnDoChecksum"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Could not write checksum to file.");
    EXPECT_EQ(Ask.Messages[0].Title, "Error while saving");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(ReadFile(rom), WrongRom());
    // A write that must fail is not preceded by a backup.
    EXPECT_FALSE(std::filesystem::exists(backups.Folder()));
    EXPECT_EQ(Text("lblDoChecksum"), kRepairCaption);
    EXPECT_EQ(Text("lblFileChecksum"), "0");
    EXPECT_TRUE(DrawnMarked("lblFileChecksum"));
    EXPECT_TRUE(DrawnMarked("lblHeaderChecksum"));
}

} // namespace
} // namespace mosak
