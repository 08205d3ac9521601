/*
 * Checks the two Game Boy checksums, the byte sum under them and the guess whether a file is a
 * Game Boy ROM. Plain tests call the functions on byte vectors with known results. Tests on
 * GameboyChecksumFile write a real file through the fixture, sum it by its handle and compare that
 * with the sum in memory. The helper Sum also collects the progress steps, so that one run yields
 * both.
 */
#include "lib/navigation/GameboyChecksum.h"

#include "tests/lib/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(GameboyChecksum, HeaderChecksumTakesEachByteAndOneMore)
{
    Bytes counting(25);
    std::iota(counting.begin(), counting.end(), uint8_t { 1 });
    Bytes title(25, 0);
    const std::string name = "TETRIS";
    std::copy(name.begin(), name.end(), title.begin());
    // The 25 header bytes start at file offset 0x134, so 0x14B is index 23 here.
    title[0x14B - 0x134] = 0x01;
    const struct {
        Bytes Header;
        uint8_t Checksum;
    } cases[] = {
        { Bytes(25, 0), 0xE7 }, // -25
        { counting, 0xA2 }, // -(325 + 25), modulo 256
        { Bytes(25, 0xFF), 0x00 }, // each byte subtracts 256
        { title, 0x0B }, // -(84+69+84+82+73+83 + 1 + 25)
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderChecksum(c.Header), c.Checksum);
}

TEST(GameboyChecksum, GlobalChecksumLeavesOutTheStoredBytesAndWraps)
{
    // The example's 0x12 at 335 is one of the two stored bytes, at 334 and 335, so just the 5 at
    // 1,000 counts.
    EXPECT_EQ(GlobalChecksum(testing::ExampleRom()), 0x0005);

    Bytes wrapping(1000, 0);
    // 300 bytes of 255 make 76,500, of which 16 bits keep 10,964 (0x2AD4). The two stored bytes
    // lie outside this range and would shift the result if they were added.
    std::fill(wrapping.begin() + 400, wrapping.begin() + 700, 0xFF);
    wrapping[334] = 0xAB;
    wrapping[335] = 0xCD;
    EXPECT_EQ(GlobalChecksum(wrapping), 0x2AD4); // 76,500 modulo 65,536

    // A file may end before or inside the stored pair: of 335 bytes the last one, at 334, is left
    // out, and of 10 bytes none is.
    EXPECT_EQ(GlobalChecksum(Bytes(335, 1)), 334);
    EXPECT_EQ(GlobalChecksum(Bytes(10, 1)), 10);
}

TEST(GameboyChecksum, TheSumOfBytesIsTheSumAtEveryLengthAndAlignment)
{
    std::mt19937 random(2002);
    Bytes bytes(70000);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    for (const size_t start : { 0, 1, 7, 15 })
        for (const size_t length : { 0, 1, 15, 16, 17, 255, 4097, 65536 }) {
            const ByteView view(bytes.data() + start, length);
            const uint32_t expected = std::accumulate(view.begin(), view.end(), uint32_t { 0 });
            EXPECT_EQ(SumOfBytes(view), expected) << start << " " << length;
        }
}

class GameboyChecksumFile : public testing::NavigationFixture {
protected:
    // Returns the progress steps and hands the checksum back through sum. It can be called
    // repeatedly in one test, since OpenRom closes the file before it.
    std::vector<ChecksumProgress> Sum(const Bytes& bytes, std::optional<uint16_t>& sum)
    {
        OpenRom("rom.gb", bytes);
        std::vector<ChecksumProgress> steps;
        sum = GlobalChecksumOfFile(Ws->RomHandle, Ws->RomSize,
            [&](const ChecksumProgress& step) { steps.push_back(step); });
        return steps;
    }
};

TEST_F(GameboyChecksumFile, ReadThroughTheHandleItIsTheSumOfTheWholeFile)
{
    std::mt19937 random(7);
    for (const size_t size : { 336, 32768, (1 << 20) + 17, 3 << 20 }) {
        Bytes bytes(size);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        std::optional<uint16_t> sum;
        Sum(bytes, sum);
        EXPECT_EQ(sum, GlobalChecksum(bytes)) << size;
    }
    std::optional<uint16_t> sum;
    Sum(testing::ExampleRom(), sum);
    EXPECT_EQ(sum, 0x0005);
}

TEST_F(GameboyChecksumFile, AFileShorterThanItsSizeIsSummedAsFarAsItGoesAndABadHandleGivesNothing)
{
    OpenRom("rom.gb", Bytes(1000, 2));
    // The size promises 5,000 bytes but 1,000 can be read, less the stored pair.
    EXPECT_EQ(GlobalChecksumOfFile(Ws->RomHandle, 5000), 2 * 998);
    EXPECT_EQ(GlobalChecksumOfFile(-1, 5000), std::nullopt);
}

TEST_F(GameboyChecksumFile, ProgressMovesInOnePercentStepsAtTheMarks)
{
    std::optional<uint16_t> sum;
    // The last byte is at 99,999: the mark at 100,000 is never met.
    const std::vector<ChecksumProgress> steps = Sum(Bytes(100000, 0), sum);
    ASSERT_EQ(steps.size(), 99u);
    for (size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k].Percent, static_cast<int>(k + 1));
        EXPECT_EQ(steps[k].Offset, static_cast<int64_t>(1000 * (k + 1)));
        EXPECT_EQ(steps[k].Text, "Calculating, please wait... (" + std::to_string(k + 1) + "%)");
    }
}

TEST_F(GameboyChecksumFile, ProgressBeforeTheStoredBytesHasNoBlankAndAMarkOnThemStopsIt)
{
    std::optional<uint16_t> sum;
    // Step 10: 33 marks before 334, then from 340 on.
    std::vector<ChecksumProgress> steps = Sum(Bytes(1000, 0), sum);
    ASSERT_EQ(steps.size(), 99u);
    EXPECT_EQ(steps[0].Text, "Calculating, please wait...(1%)");
    EXPECT_EQ(steps[32].Text, "Calculating, please wait...(33%)");
    EXPECT_EQ(steps[33].Text, "Calculating, please wait... (34%)");
    EXPECT_EQ(steps[33].Offset, 340);

    // Marks are multiples of Size / 100 rounded down, so the percent can pass 100: 1,099 gives
    // step 10 and 109 marks. At 33,400 the mark on 334 ends the progress, and the later marks from
    // 668 on are not reported either.
    const struct {
        size_t Size;
        size_t Steps;
        int LastPercent;
    } cases[] = {
        { 33400, 0, 0 }, // step 334: the first mark is a stored byte
        { 33500, 0, 0 }, // step 335
        { 33600, 99, 99 }, { 33650, 100, 100 }, { 1099, 109, 109 }, // step 10 reaches offset 1,090
        { 50, 1, 1 }, // step 0: one mark, at offset 0
    };
    for (const auto& c : cases) {
        steps = Sum(Bytes(c.Size, 0), sum);
        EXPECT_EQ(steps.size(), c.Steps) << c.Size;
        if (!steps.empty()) {
            EXPECT_EQ(steps.back().Percent, c.LastPercent) << c.Size;
        }
    }
}

TEST(GameboyChecksum, AGameboyRomByItsExtensionInAnyCaseOrByARightHeader)
{
    // Either sign is enough: the extension, or a right header under another extension. A dot in a
    // folder name does not count as an extension.
    const struct {
        const char* Path;
        bool HeaderRight;
        bool Looks;
    } cases[] = {
        { "/roms/game.gb", false, true },
        { "/roms/game.GBC", false, true },
        { "/roms/game.cgb", false, true },
        { "/roms/game.Sgb", false, true },
        { "/roms/game.gba", false, false },
        { "/roms/game.bin", false, false },
        { "/roms/game", false, false },
        { "/roms.gb/game", false, false },
        { "/roms/game.bin", true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeGameboyRom(c.Path, c.HeaderRight), c.Looks) << c.Path;
}

} // namespace
} // namespace mosak
