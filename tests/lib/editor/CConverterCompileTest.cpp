// The converters' text is compiled by the system's C compiler together with
// a small program that checks every value against the pixels and colours it
// was made from: valid C, 16-bit elements, and the packing the hardware reads.
#include "lib/core/Workspace.h"
#include "lib/editor/CConverter.h"
#include "lib/editor/EditorSlots.h"
#include "lib/palette/PaletteConverter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace mosak {
namespace {

// The same rules in C and here: the pixel of slot s at index i, and the
// colour of palette entry i.
constexpr const char* kRules = R"(
static int Pixel(int slot, int i) { return (slot * 13 + i * 7) & 255; }
static int Red(int i) { return i; }
static int Green(int i) { return (i * 3) & 255; }
static int Blue(int i) { return 255 - i; }
)";
// Must stay in step with the C text above, or the check program fails on correct output. The mask
// wraps the sum into a byte: slot 17 at index 5 gives 221 + 35 = 256, so 0.
int Pixel(int slot, int i)
{
    return (slot * 13 + i * 7) & 255;
}

// The program includes both headers itself, so the arrays are in scope and sizeof can measure
// them. Each failure is counted but only the first five are printed, and the exit code tells the
// test the result. Colours are cut to five bits a channel with blue highest: entry 1 is red 1,
// green 3, blue 254, which gives 0, 0 and 31, so 0x7C00.
constexpr const char* kChecks = R"(
#include <stdio.h>
#include "tiles.h"
#include "palette.h"

static int failures = 0;

static void Expect(int ok, const char* what, int index)
{
    if (!ok && failures++ < 5)
        printf("%s %d\n", what, index);
}

/* tiles16_N: 16 values a tile, four pixels a value, the leftmost lowest. */
static void Check16(const unsigned short* values, const int* slots, int tiles)
{
    int t, i;
    for (t = 0; t < tiles; ++t)
        for (i = 0; i < 64; ++i)
            Expect(((values[t * 16 + i / 4] >> (4 * (i % 4))) & 15) == (Pixel(slots[t], i) & 15),
                "16-colour pixel", t * 64 + i);
}

/* tiles256_N: 32 values a tile, two pixels a value, the left one low. */
static void Check256(const unsigned short* values, const int* slots, int tiles)
{
    int t, i;
    for (t = 0; t < tiles; ++t)
        for (i = 0; i < 64; ++i)
            Expect(((values[t * 32 + i / 2] >> (8 * (i % 2))) & 255) == Pixel(slots[t], i),
                "256-colour pixel", t * 64 + i);
}

int main(void)
{
    static const int first16[] = { 0, 1, 16, 17 };
    static const int second16[] = { 2, 3, 18, 19 };
    static const int first256[] = { 0, 1 };
    static const int second256[] = { 16, 17 };
    int i;

    Expect(sizeof tiles16_0[0] == 2, "element size", 0);
    Expect(sizeof tiles16_0 == 4 * 16 * 2, "16-colour array size", 0);
    Expect(sizeof tiles256_8 == 2 * 32 * 2, "256-colour array size", 0);
    Expect(sizeof pal == 256 * 2, "palette size", 0);
    Check16(tiles16_0, first16, 4);
    Check16(tiles16_1, second16, 4);
    Check256(tiles256_0, first256, 2);
    Check256(tiles256_8, second256, 2);
    for (i = 0; i < 256; ++i)
        Expect(pal[i] == ((Blue(i) / 8) << 10 | (Green(i) / 8) << 5 | Red(i) / 8), "colour", i);
    return failures == 0 ? 0 : 1;
}
)";

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the converter's line ends as they are. The temporary stream closes the
    // file at the end of the statement, before the compiler reads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CConverterCompile, TheTextIsValidCHoldingTheExpectedValues)
{
    if (std::system("command -v cc > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no C compiler";
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (int i = 0; i < 64; ++i)
            ws->EditorSlots[slot].Pixels[i] = static_cast<uint8_t>(Pixel(slot, i));
    // The same three formulas as Red, Green and Blue in the C rules.
    for (int i = 0; i < 256; ++i)
        ws->Palette[static_cast<size_t>(i)] = MakeColor(i, (i * 3) & 255, 255 - i);

    COutPutState state = LoadCOutPut();
    state.SizeIndex = 1; // "16", "Square": 2 x 1 objects of 4 tiles
    state.Rows = 2;
    state.SpriteName = "tiles16_";
    // Must follow the changes of size and count, because the object's width and height are derived
    // here.
    FormatObjSize(state);
    std::string tiles = TilesCText(ws->EditorSlots, state);
    // An object 16 pixels wide allows 8 a row, so the second line's object is number 8 and starts
    // at slot 16.
    state.SizeIndex = 0; // "8", "Wide": 1 x 2 objects of 2 tiles, numbered 0 and 8
    state.ShapeIndex = 1;
    state.Rows = 1;
    state.Lines = 2;
    state.TileModeIndex = kTileModeGba256;
    state.SpriteName = "tiles256_";
    FormatObjSize(state);
    // Both texts go into one header, so the two sprite names must differ or the arrays numbered 0
    // would clash.
    tiles += TilesCText(ws->EditorSlots, state);
    state.PaletteName = "pal";
    // Selects the 256-colour palette that the size check expects.
    state.ColorCountIndex = 1;

    const testing::TempFolder folder;
    WriteText(folder.File("tiles.h"), tiles);
    WriteText(folder.File("palette.h"), PaletteCText(*ws, state));
    // The rules come first because the checks call them. Each rule has to be used there, since an
    // unused static function is a warning and warnings stop the build.
    WriteText(folder.File("check.c"), std::string(kRules) + kChecks);
    const std::string dir = "'" + folder.Path().string() + "'";
    // The cd comes first, so the headers, the program and the log all lie in the temporary folder.
    const std::string compile = "cd " + dir
        + " && cc -std=c99 -pedantic -Wall -Wextra -Werror -o check check.c > build.log 2>&1";
    // The log is read only when the assertion fails. A failed build ends the test here, as there
    // would be no program to run.
    ASSERT_EQ(std::system(compile.c_str()), 0) << [&] {
        std::ifstream log(folder.File("build.log"));
        return std::string(std::istreambuf_iterator<char>(log), {});
    }();
    const std::string run = "cd " + dir + " && ./check > run.log 2>&1";
    // A non-zero exit means at least one value differed, and the log then names the first of them.
    EXPECT_EQ(std::system(run.c_str()), 0) << [&] {
        std::ifstream log(folder.File("run.log"));
        return std::string(std::istreambuf_iterator<char>(log), {});
    }();
}

} // namespace
} // namespace mosak
