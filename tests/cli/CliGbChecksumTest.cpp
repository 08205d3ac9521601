/*
 * Tests the gb-checksum command, which reports a Game Boy ROM's title and two checksums and with
 * --fix writes them back. The helpers build a small ROM with wrong checksums and work out the
 * right ones independently of the tool, so files on disk can be compared with
 * Repaired(SmallRom()). The header checksum is itself a summand of the global one, so it has to be
 * settled first. The last test calls the command line parser directly and touches no files.
 */
#include "cli/CliOptions.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"
#include "tests/cli/CliTestSupport.h"

#include <memory>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// A 32 KiB cartridge: the title "TETRIS" at 0x134, a byte 5 at 1,000, and
// both checksums zero, which is wrong for these bytes.
Bytes SmallRom()
{
    Bytes rom(32768, 0);
    const std::string title = "TETRIS";
    std::copy(title.begin(), title.end(), rom.begin() + 0x134);
    rom[1000] = 5;
    return rom;
}

// The checksums as the cartridge header documents them, worked out here
// byte by byte: x = x - byte - 1 over 0x134 to 0x14C, and the sum of every
// byte but the two at 0x14E and 0x14F.
uint8_t HeaderSum(const Bytes& rom)
{
    // The unsigned byte wraps modulo 256. For SmallRom the 25 bytes add up to 475, so x is -475 -
    // 25 = -500, which is 12, or 0x0C.
    uint8_t x = 0;
    for (size_t i = 0x134; i <= 0x14C; ++i)
        x = static_cast<uint8_t>(x - rom[i] - 1);
    return x;
}

uint16_t GlobalSum(const Bytes& rom)
{
    // The two skipped bytes hold the result itself, so counting them would make the sum depend on
    // what was stored before. The sum is kept in 32 bits and cut to its low 16 at the end.
    uint32_t sum = 0;
    for (size_t i = 0; i < rom.size(); ++i)
        if (i != 0x14E && i != 0x14F)
            sum += rom[i];
    return static_cast<uint16_t>(sum);
}

Bytes Repaired(Bytes rom)
{
    // The order matters: GlobalSum reads the byte at 0x14D. Taken before the header is stored, the
    // sum for SmallRom would be 0x1E0 instead of 0x1EC. The global checksum is stored high byte
    // first.
    rom[0x14D] = HeaderSum(rom);
    const uint16_t global = GlobalSum(rom);
    rom[0x14E] = static_cast<uint8_t>(global >> 8);
    rom[0x14F] = static_cast<uint8_t>(global & 0xFF);
    return rom;
}

class CliGbChecksum : public CliRun {
protected:
    fs::path Rom(const std::string& name, const Bytes& bytes) const
    {
        const fs::path path = Path(name);
        WriteFile(path, bytes);
        return path;
    }
};

TEST_F(CliGbChecksum, ReportsTitleAndBothChecksumsAndExitsByWhetherTheyAreRight)
{
    // "TETRIS" gives the header checksum 0x0C; the sum is then 475 + 5 + 12.
    const Bytes right = Repaired(SmallRom());
    // Holds the helpers to the values worked out by hand before the tool is compared with them: 1
    // * 256 + 0xEC is 492, or 0x1EC.
    ASSERT_EQ(right[0x14D], 0x0C);
    ASSERT_EQ(right[0x14E] * 256 + right[0x14F], 0x1EC);
    RunResult result = Run({ "gb-checksum", Rom("right.gb", right).string() });
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out,
        "title: TETRIS\n"
        "header checksum: stored C, computed C\n"
        "global checksum: stored 1EC, computed 1EC\n");
    EXPECT_EQ(result.Err, "");

    // The global sum is computed over the file as it stands, with 0 still at 0x14D, so it comes to
    // 475 + 5 = 480, or 0x1E0, and not the 0x1EC of the repaired ROM.
    const fs::path wrong = Rom("wrong.gb", SmallRom());
    result = Run({ "gb-checksum", wrong.string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out,
        "title: TETRIS\n"
        "header checksum: stored 0, computed C (wrong)\n"
        "global checksum: stored 0, computed 1E0 (wrong)\n");
    EXPECT_EQ(FirstDifference(ReadFile(wrong), SmallRom()), "") << "a check wrote";

    // Only the global checksum wrong.
    Bytes global = right;
    // Flipping the lowest bit turns the stored EC into ED and leaves the header checksum right, so
    // one wrong checksum is enough for status 1.
    global[0x14F] ^= 1;
    result = Run({ "gb-checksum", Rom("global.gb", global).string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(
        result.Out.find("global checksum: stored 1ED, computed 1EC (wrong)"), std::string::npos)
        << result.Out;
}

TEST_F(CliGbChecksum, FixWritesExactlyTheThreeChecksumBytesAndSaysWhat)
{
    const fs::path rom = Rom("game.gb", SmallRom());
    RunResult result = Run({ "gb-checksum", rom.string(), "--fix" });
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The report shows the state before the repair, hence 1E0, while the value written is 01 EC
    // because the new header byte 0C has been added. The report drops leading zeros; the lines
    // about writing show two digits a byte.
    EXPECT_EQ(result.Out,
        "title: TETRIS\n"
        "header checksum: stored 0, computed C (wrong)\n"
        "global checksum: stored 0, computed 1E0 (wrong)\n"
        "wrote 0C at 0x14D (it held 00)\n"
        "wrote 01 EC at 0x14E (it held 00 00)\n");
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(FirstDifference(ReadFile(rom), Repaired(SmallRom())), "");
    EXPECT_EQ(Run({ "gb-checksum", rom.string() }).Status, 0);

    // A right header is left alone; the global checksum is written again as it is.
    result = Run({ "gb-checksum", rom.string(), "--fix" });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("wrote 01 EC at 0x14E (it held 01 EC)\n"), std::string::npos);
    EXPECT_EQ(result.Out.find("0x14D"), std::string::npos) << result.Out;
    EXPECT_EQ(FirstDifference(ReadFile(rom), Repaired(SmallRom())), "");
}

TEST_F(CliGbChecksum, FileThatDoesNotLookLikeAGameBoyRomIsWrittenOnlyWithForce)
{
    // Neither the extension nor the header checksum speaks for a Game Boy ROM here, so --fix alone
    // must leave the file as it was.
    const fs::path rom = Rom("data.bin", SmallRom());
    RunResult result = Run({ "gb-checksum", rom.string(), "--fix" });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("does not look like a Game Boy ROM"), std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("--force"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out.find("wrote"), std::string::npos) << result.Out;
    EXPECT_EQ(FirstDifference(ReadFile(rom), SmallRom()), "");

    result = Run({ "gb-checksum", rom.string(), "--fix", "--force" });
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(FirstDifference(ReadFile(rom), Repaired(SmallRom())), "");

    // A right header checksum is Game Boy enough, whatever the name.
    Bytes headerRight = SmallRom();
    headerRight[0x14D] = HeaderSum(headerRight);
    const fs::path named = Rom("cart.rom", headerRight);
    result = Run({ "gb-checksum", named.string(), "--fix" });
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(FirstDifference(ReadFile(named), Repaired(SmallRom())), "");
}

TEST_F(CliGbChecksum, FailuresGoToStandardErrorAndNeverCountAsFixed)
{
    const fs::path readOnly = Rom("locked.gb", SmallRom());
    // This replaces all permissions, leaving the owner's read bit, so the tool can still read the
    // ROM and the test can compare it afterwards.
    fs::permissions(readOnly, fs::perms::owner_read);
    RunResult result = Run({ "gb-checksum", readOnly.string(), "--fix" });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("read-only"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out.find("wrote"), std::string::npos) << result.Out;
    EXPECT_EQ(FirstDifference(ReadFile(readOnly), SmallRom()), "");

    // Writes at 0x14E and beyond fail as on a full disk: the header byte
    // reached the file and is reported, the global checksum did not.
    const fs::path rom = Rom("full.gb", SmallRom());
    // With the size limited to 0x14E, offset 0x14D is the last one that can be written. The two
    // writes thus fall on either side of the limit, and a half-finished repair must still end with
    // status 1.
    result = Run({ "gb-checksum", rom.string(), "--fix" }, LimitFileSize(0x14E));
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Out.find("wrote 0C at 0x14D"), std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.find("0x14E"), std::string::npos) << result.Out;
    EXPECT_NE(result.Err.find("Could not write checksum to file."), std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("not repaired"), std::string::npos) << result.Err;
    Bytes expected = SmallRom();
    expected[0x14D] = 0x0C;
    EXPECT_EQ(FirstDifference(ReadFile(rom), expected), "");

    // Shorter than the header: nothing to check, nothing written.
    const Bytes shortBytes(0x14F, 0);
    const fs::path shortRom = Rom("short.gb", shortBytes);
    for (const bool fix : { false, true }) {
        std::vector<std::string> args = { "gb-checksum", shortRom.string() };
        if (fix)
            args.push_back("--fix");
        result = Run(args);
        EXPECT_EQ(result.Status, 1) << fix;
        EXPECT_NE(result.Err.find("336 bytes"), std::string::npos) << result.Err;
        EXPECT_EQ(FirstDifference(ReadFile(shortRom), shortBytes), "");
    }

    result = Run({ "gb-checksum", Path("missing.gb").string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("missing.gb"), std::string::npos) << result.Err;
}

TEST(CliGbChecksumOptions, TakesOneRomAndForceOnlyWithFix)
{
    const auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    // Fix and Force are compared for right lines only. The third row puts --force ahead of both
    // the ROM and --fix, so the rule that ties the two together cannot depend on their order.
    const struct {
        std::vector<std::string> Args;
        const char* Error; // "" when the line is right
        bool Fix;
        bool Force;
    } cases[] = {
        { { "gb-checksum", "a.gb" }, "", false, false },
        { { "gb-checksum", "a.gb", "--fix" }, "", true, false },
        { { "gb-checksum", "--force", "a.gb", "--fix" }, "", true, true },
        { { "gb-checksum", "a.gb", "--force" }, "--force applies to --fix only", false, false },
        { { "gb-checksum" }, "missing ROM file", false, false },
        { { "gb-checksum", "a.gb", "b.gb" }, "one ROM file only: b.gb", false, false },
        { { "gb-checksum", "a.gb", "--fix", "--fix" }, "--fix is given twice", false, false },
        { { "gb-checksum", "a.gb", "--mode", "gb" }, "unknown option for gb-checksum: --mode",
            false, false },
        { { "decode", "a.gb", "--fix" }, "unknown option for decode: --fix", false, false },
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(ws->ModeTable, c.Args);
        EXPECT_EQ(parsed.Error, c.Error) << c.Args.back();
        // Stops here for refused lines, and also when Options is empty, since reading through an
        // empty optional is undefined.
        if (*c.Error != '\0' || !parsed.Options)
            continue;
        EXPECT_EQ(parsed.Options->Command, CliCommand::GbChecksum);
        EXPECT_EQ(parsed.Options->RomPath, "a.gb");
        EXPECT_EQ(parsed.Options->Fix, c.Fix);
        EXPECT_EQ(parsed.Options->Force, c.Force);
    }
}

} // namespace
} // namespace mosak::cli
