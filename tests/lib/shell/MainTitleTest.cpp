/*
 * Checks the main window's title against workspaces that differ in the open flag and the file
 * name. The flag decides whether a name is shown at all, and only the part after the last slash
 * appears.
 */
#include "lib/shell/MainTitle.h"

#include "lib/core/Workspace.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(MainTitle, NamesTheOpenFileWithoutItsFolder)
{
    // Spaces and ampersands in a file name reach the title unchanged; an ampersand is not doubled.
    const struct {
        bool Open;
        const char* Path;
        const char* Title;
    } cases[] = {
        { false, "", "Mosak 2002 0.64" },
        { true, "/roms/hacks/game.gb", "game.gb \u2013 Mosak 2002 0.64" },
        { true, "game.gb", "game.gb \u2013 Mosak 2002 0.64" },
        { true, "/roms/a b/Tom & Jerry.nes", "Tom & Jerry.nes \u2013 Mosak 2002 0.64" },
        // A name left after a close is not shown.
        { false, "/roms/game.gb", "Mosak 2002 0.64" },
    };
    for (const auto& c : cases) {
        Workspace ws;
        ws.RomOpen = c.Open ? VbTrue : VbFalse;
        ws.RomFileName = c.Path;
        EXPECT_EQ(MainWindowTitle(ws), c.Title) << c.Path;
    }
}

} // namespace
} // namespace mosak
