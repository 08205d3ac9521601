#include "lib/browser/BrowserView.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/support/app/AppFixture.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace mosak {
namespace {

class FileNamesShownTest : public testing::AppFixture {
protected:
    std::string OpenNew(const std::string& name)
    {
        const std::string rom = MakeRom(name, 2048);
        if (Ws->RomOpen)
            Ask.Answer(kAnswerYes);
        Ask.ChooseFile(rom);
        Form->OpenRom(0);
        EXPECT_EQ(Ws->RomFileName, rom);
        return rom;
    }

    void Restart()
    {
        Form.reset();
        Ws = std::make_unique<Workspace>();
        Start();
    }

    // A menu shows "&&" as one "&" and takes a lone "&" for a shortcut mark.
    static QString MenuCaption(const std::string& path)
    {
        return QString::fromStdString(path).replace('&', "&&");
    }
};

TEST_F(FileNamesShownTest, RecentMenuShowsEveryAmpersandAndOpensTheExactPath)
{
    Start();
    const std::string tom = OpenNew("Tom & Jerry.nes");
    const std::string pair = OpenNew("R&&D &amp; co.gb");
    // Not UTF-8: the name's bytes must still reach the file.
    const std::string latin = OpenNew("caf\xe9.gb");
    for (const bool restarted : { false, true }) {
        if (restarted)
            Restart(); // the menu now comes from the store
        const QList<QAction*> items = Form->RecentMenu()->actions();
        EXPECT_EQ(items[0]->text(), MenuCaption(latin)) << restarted;
        EXPECT_EQ(items[1]->text(), MenuCaption(pair)) << restarted;
        EXPECT_EQ(items[2]->text(), MenuCaption(tom)) << restarted;
        EXPECT_TRUE(items[1]->text().endsWith("R&&&&D &&amp; co.gb")) << restarted;
        EXPECT_FALSE(items[3]->isEnabled()) << restarted;
    }

    Form->RecentMenu()->actions()[2]->trigger();
    EXPECT_EQ(Ws->RomFileName, tom);
    Ask.Answer(kAnswerYes);
    Form->RecentMenu()->actions()[2]->trigger();
    EXPECT_EQ(Ws->RomFileName, pair);
    Ask.Answer(kAnswerYes);
    Form->RecentMenu()->actions()[2]->trigger();
    EXPECT_EQ(Ws->RomFileName, latin);
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), latin);
    EXPECT_EQ(ReadProgramSetting("LastOpen2"), pair);
    EXPECT_EQ(ReadProgramSetting("LastOpen3"), tom);
}

TEST_F(FileNamesShownTest, StatusLineShowsMarkupInANameAsItIs)
{
    Start();
    const std::string rom = OpenNew("<b>bold &lt;.gb");
    QLabel* info = Status("lblInfo");
    EXPECT_EQ(info->text().toStdString(), "Opened " + rom + " (2048 bytes)");
    for (const char* name : { "lblInfo", "lblAddress", "lblPosition", "lblColor" })
        EXPECT_EQ(Status(name)->textFormat(), Qt::PlainText) << name;
    // Read as markup, the tags would vanish and the label would need less room.
    EXPECT_GE(info->sizeHint().width(), info->fontMetrics().horizontalAdvance(info->text()));
}

// The title bar as drawn, which is all that tells a shown title apart.
QImage TitleBar(QMdiSubWindow* window)
{
    return window->grab(QRect(0, 0, window->width(), 20)).toImage();
}

TEST_F(FileNamesShownTest, BrowserTitleKeepsAPlaceholderLikeName)
{
    Start();
    // Wide enough for the whole title to show.
    Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbRows")->setValue(32);
    OpenNew("a[*]b.gb");
    QMdiSubWindow* browser = Form->BrowserWindow();
    QApplication::processEvents();
    const QString title = QString::fromStdString(BrowserTitle(*Ws));
    ASSERT_GT(browser->width() - 60, browser->fontMetrics().horizontalAdvance(title));
    const QImage shown = TitleBar(browser);
    // What the title bar shows when it takes "[*]" for its modified mark.
    browser->setWindowTitle(QString(title).remove("[*]"));
    QApplication::processEvents();
    EXPECT_NE(TitleBar(browser), shown);
}

} // namespace
} // namespace mosak
