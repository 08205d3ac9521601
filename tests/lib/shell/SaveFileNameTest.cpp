#include "lib/shell/SaveFileName.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

// The save filters of the program's own dialogs, as they are written there.
constexpr const char* kColorSets
    = "Mosak 2002 palette (*.palette)|*.palette|old Mosak palette file (*.mop)|*.mop|"
      "Microsoft Riff palette file (*.pal)|*.pal|Tile Layer DOS palette file (*.pal)|*.pal";
constexpr const char* kHeader = "C header files (*.h)|*.h";
constexpr const char* kCanvas
    = "Bitmap file 128x128x256 colors (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png";
constexpr const char* kWithAll = "Roms|*.gb;*.gbc; *.sfc|All files (*.*)|*.*|Any|*";
constexpr const char* kOdd = "Savestates|*.st?|Spaced| *.eap ;*.x|Empty|";

struct FilterCase {
    const char* Filter;
    int Index;
    const char* Extension;
};

TEST(SaveFileName, EachFilterGivesItsFirstPatternsExtension)
{
    const FilterCase cases[] = {
        { kColorSets, 1, ".palette" },
        { kColorSets, 2, ".mop" },
        { kColorSets, 3, ".pal" },
        { kColorSets, 4, ".pal" },
        { kHeader, 1, ".h" },
        { kCanvas, 2, ".png" },
        { kWithAll, 1, ".gb" },
        // Every file: nothing to add.
        { kWithAll, 2, "" },
        { kWithAll, 3, "" },
        // A wildcard in the extension names no one extension.
        { kOdd, 1, "" },
        { kOdd, 2, ".eap" },
        { kOdd, 3, "" },
        // No such entry.
        { kHeader, 0, "" },
        { kHeader, 2, "" },
        { kColorSets, 5, "" },
        { "", 1, "" },
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Filter << " #" << c.Index);
        EXPECT_EQ(FilterExtension(c.Filter, c.Index), c.Extension);
    }
}

struct PathCase {
    const char* Filter;
    int Index;
    const char* Typed;
    const char* Saved;
};

TEST(SaveFileName, ANameWithoutAnExtensionGetsTheChosenFiltersOne)
{
    const PathCase cases[] = {
        { kColorSets, 1, "/home/u/sets", "/home/u/sets.palette" },
        { kColorSets, 2, "/home/u/sets", "/home/u/sets.mop" },
        { kHeader, 1, "sprite", "sprite.h" },
        { kCanvas, 2, "/a.b/canvas", "/a.b/canvas.png" },
        // A name with an extension keeps it, whichever filter was chosen.
        { kColorSets, 1, "/home/u/sets.palette", "/home/u/sets.palette" },
        { kColorSets, 1, "/home/u/list.txt", "/home/u/list.txt" },
        { kHeader, 1, "/x/tiles.H", "/x/tiles.H" },
        { kCanvas, 1, "/x/canvas.png", "/x/canvas.png" },
        // "All files" adds nothing.
        { kWithAll, 2, "/x/game", "/x/game" },
        // A dot that starts the name begins no extension; one that ends it
        // takes the extension's place.
        { kHeader, 1, "/x/.hidden", "/x/.hidden.h" },
        { kHeader, 1, "/x/name.", "/x/name.h" },
        { kWithAll, 2, "/x/name.", "/x/name." },
        // Nothing typed, or a folder: nothing to name.
        { kHeader, 1, "", "" },
        { kHeader, 1, "/x/folder/", "/x/folder/" },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(SavePathForFilter(c.Filter, c.Index, c.Typed), c.Saved);
    }
}

} // namespace
} // namespace mosak
