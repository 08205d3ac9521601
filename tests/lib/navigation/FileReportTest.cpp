/*
 * Checks the report on the open ROM file: its length as text, its attributes, the title and the
 * two checksums of the Game Boy header. The first tests call the text functions directly; the
 * others write a ROM through the navigation fixture, open it and look at what DoReport returns.
 * The report describes the file at the time of the call, so a test that opens another ROM asks for
 * a new one. Stored checksums come from the file and are compared with computed ones where the
 * file is long enough.
 */
#include "lib/navigation/FileReport.h"

#include "lib/navigation/GameboyChecksum.h"
#include "tests/lib/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(FileReportLength, MegabytesCutToHundredthsWithoutTrailingZeros)
{
    // The hundredths are cut off, never rounded: 5000000 bytes are 4.768 MB and show as 4.76.
    // 10485 bytes lie just below a hundredth and 10486 just above it, and 1048575 bytes, one short
    // of a megabyte, must not show as 1 MB.
    const struct {
        int64_t Bytes;
        const char* Text;
    } cases[] = {
        { 32768, "0.03 MB (32768 bytes)" },
        { 1572864, "1.5 MB (1572864 bytes)" },
        { 5000000, "4.76 MB (5000000 bytes)" },
        { 0, "0 MB (0 bytes)" },
        { 10485, "0 MB (10485 bytes)" },
        { 10486, "0.01 MB (10486 bytes)" },
        { 1048576, "1 MB (1048576 bytes)" },
        { 1048575, "0.99 MB (1048575 bytes)" },
        { 2202009, "2.09 MB (2202009 bytes)" },
        { 67108864, "64 MB (67108864 bytes)" },
        // 100 times the largest length passes 32 bits.
        { 2147483647, "2047.99 MB (2147483647 bytes)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LengthText(c.Bytes), c.Text);
}

TEST(FileReportLength, HexadecimalInCapitalsWithoutLeadingZeros)
{
    // Zero must still give one digit and not an empty text.
    EXPECT_EQ(HexText(0x3A7F), "3A7F");
    EXPECT_EQ(HexText(0x0005), "5");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(0xABCDEF), "ABCDEF");
}

// A 32 KiB ROM with a title, a right header checksum and a global checksum
// stored as given.
Bytes RomWithHeader(const std::string& title, uint16_t stored)
{
    Bytes bytes(32768, 0);
    // The copy has no limit of its own, so a title must not exceed 15 characters, or it runs into
    // the header bytes behind it.
    std::copy(title.begin(), title.end(), bytes.begin() + kTitleOffset);
    // Has to be set before the next step, since it is one of the 25 bytes, 0x134 to 0x14C, that
    // the header checksum covers.
    bytes[0x147] = 0x01;
    bytes[kHeaderChecksumOffset] = HeaderChecksum(ByteView(bytes.data() + kTitleOffset, 25));
    // The global checksum is stored with its high byte first, so 0x3A7F becomes 3A 7F.
    bytes[kGlobalChecksumOffset] = static_cast<uint8_t>(stored >> 8);
    bytes[kGlobalChecksumOffset + 1] = static_cast<uint8_t>(stored);
    return bytes;
}

// Adds nothing of its own; the workspace Ws and the opening and closing of ROMs come from
// NavigationFixture.
class FileReportTest : public testing::NavigationFixture { };

TEST_F(FileReportTest, ReportsNameLengthTitleAndStoredChecksum)
{
    Bytes bytes = RomWithHeader("ZELDA", 0x3A7F);
    // Lies behind the header, so the header checksum stays right while the file has content beyond
    // it.
    bytes[0x200] = 0x10;
    OpenRom("zelda.gb", bytes);
    const FileReport report = DoReport(*Ws);
    EXPECT_EQ(report.NameText, Ws->RomFileName);
    EXPECT_EQ(report.LengthText, "0.03 MB (32768 bytes)");
    EXPECT_FALSE(report.ReadOnly);
    EXPECT_FALSE(report.Hidden);
    EXPECT_FALSE(report.System);
    EXPECT_FALSE(report.Archive);
    EXPECT_EQ(report.RomName, "ZELDA");
    EXPECT_EQ(report.GlobalChecksum.StoredText, "3A7F");
    EXPECT_EQ(report.RepairText, "Repair checksum - Gameboy/GB Color only!");
}

TEST_F(FileReportTest, ComputedChecksumsStandBesideTheStoredOnesAndDifferencesAreMarked)
{
    Bytes bytes = RomWithHeader("ABC", 0);
    // Can be computed while its own two bytes are still zero, because the sum leaves them out; the
    // report must find the same value after they are filled in.
    const uint16_t right = GlobalChecksum(bytes);
    bytes[kGlobalChecksumOffset] = static_cast<uint8_t>(right >> 8);
    bytes[kGlobalChecksumOffset + 1] = static_cast<uint8_t>(right);
    OpenRom("right.gb", bytes);
    FileReport report = DoReport(*Ws);
    EXPECT_EQ(report.GlobalChecksum.Computed, right);
    EXPECT_EQ(report.GlobalChecksum.ComputedText, report.GlobalChecksum.StoredText);
    EXPECT_FALSE(report.GlobalChecksum.Differs);
    ASSERT_TRUE(report.HeaderChecksum);
    EXPECT_FALSE(report.HeaderChecksum->Differs);

    // Flipping all bits makes the stored byte wrong for certain. The computed value stays the old
    // one, as the byte is not among those it is made from. The flip also changes the byte by an
    // odd amount, so the global sum cannot stay the same by chance.
    bytes[kHeaderChecksumOffset] ^= 0xFF;
    OpenRom("wrong.gb", bytes);
    report = DoReport(*Ws);
    ASSERT_TRUE(report.HeaderChecksum);
    EXPECT_TRUE(report.HeaderChecksum->Differs);
    EXPECT_EQ(report.HeaderChecksum->Stored, bytes[kHeaderChecksumOffset]);
    EXPECT_EQ(report.HeaderChecksum->Computed, bytes[kHeaderChecksumOffset] ^ 0xFF);
    EXPECT_EQ(report.HeaderChecksum->StoredText, HexText(bytes[kHeaderChecksumOffset]));
    // The wrong header byte is part of the sum too.
    EXPECT_TRUE(report.GlobalChecksum.Differs);
    EXPECT_EQ(report.GlobalChecksum.Computed, GlobalChecksum(bytes));
}

TEST_F(FileReportTest, AttributesOfTheFileShowAsYesOrNo)
{
    // The leading dot makes the file hidden, and the last argument makes it read-only.
    OpenRom(".hidden.gb", Bytes(400, 0), true);
    const FileReport report = DoReport(*Ws);
    EXPECT_TRUE(report.ReadOnly);
    EXPECT_TRUE(report.Hidden);
    EXPECT_FALSE(report.System);
    EXPECT_FALSE(report.Archive);
}

TEST_F(FileReportTest, TheTitleIsWindows1252UpToItsFirstZero)
{
    Bytes bytes = RomWithHeader("POK\xC9MON\x80", 0);
    OpenRom("a.gb", bytes);
    EXPECT_EQ(DoReport(*Ws).RomName, "POK\u00C9MON\u20AC");

    // Fills all 15 title bytes so that no zero ends the title. The Y behind them would show if the
    // reader went one byte too far.
    std::fill(bytes.begin() + kTitleOffset, bytes.begin() + kTitleOffset + 15, 'X');
    bytes[kTitleOffset + 15] = 'Y'; // the colour flag after the title
    OpenRom("b.gb", bytes);
    EXPECT_EQ(DoReport(*Ws).RomName, "XXXXXXXXXXXXXXX");
}

TEST_F(FileReportTest, AShortFileShowsWhatByteByByteReadsLeave)
{
    // Every byte from the title on has its own value, counting up from 'A', so the result tells
    // which position was read.
    const auto shortFile = [](size_t size) {
        Bytes bytes(size, 0);
        for (size_t k = kTitleOffset; k < size; ++k)
            bytes[k] = static_cast<uint8_t>('A' + (k - kTitleOffset));
        return bytes;
    };
    // A read past the end leaves the byte of the last successful read in place. With 310 bytes
    // only A and B of the title exist, so B is repeated, and the stored checksum is 0x42 twice.
    // With 335 bytes the first checksum byte is read as 0x5B and the second, missing one repeats
    // it.
    const struct {
        size_t Size;
        const char* Title;
        uint32_t Stored;
    } cases[] = {
        { 0, "", 0 },
        { 300, "", 0 },
        { 310, "ABBBBBBBBBBBBBB", 0x4242 },
        // The title ends at 322; 323 to 333 are never read.
        { 330, "ABCDEFGHIJKLMNO", 0x4F4F },
        { 335, "ABCDEFGHIJKLMNO", 0x5B5B },
    };
    for (const auto& c : cases) {
        OpenRom("short.gb", shortFile(c.Size));
        const FileReport report = DoReport(*Ws);
        EXPECT_EQ(report.RomName, c.Title) << c.Size;
        EXPECT_EQ(report.GlobalChecksum.Stored, c.Stored) << c.Size;
        // Each of these files ends before the last header byte at 335, so nothing is computed, and
        // without a computed value there is no difference to mark.
        EXPECT_FALSE(report.GlobalChecksum.Computed) << c.Size;
        EXPECT_EQ(report.GlobalChecksum.ComputedText, "") << c.Size;
        EXPECT_FALSE(report.GlobalChecksum.Differs) << c.Size;
        EXPECT_FALSE(report.HeaderChecksum) << c.Size;
    }
}

TEST_F(FileReportTest, WithNoFileOpenNothingIsRead)
{
    // The ROM is opened before it is closed, so a title or the checksum 1234 left over from it
    // would show in the report.
    OpenRom("closed.gb", RomWithHeader("TITLE", 0x1234));
    CloseRom();
    const FileReport report = DoReport(*Ws);
    EXPECT_EQ(report.RomName, "");
    EXPECT_EQ(report.GlobalChecksum.StoredText, "0");
    EXPECT_FALSE(report.HeaderChecksum);
}

} // namespace
} // namespace mosak
