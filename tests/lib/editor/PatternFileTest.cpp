/*
 * Checks the address pattern file in both directions: patterns to bytes and bytes to patterns. The
 * layout is the three letters MOA, then records of a zero-ended description and 256 four-byte
 * addresses. Helpers build such files independently of the writer, so a mistake shared by writer
 * and reader cannot hide in a round trip. The rest covers damaged or overlong input: a missing
 * magic refuses the file, while a cut record is merely dropped.
 */
#include "lib/editor/PatternFile.h"

#include <gtest/gtest.h>

#include <string>

namespace mosak {
namespace {

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Shifts the low byte out first, so the result does not depend on the byte order of the machine
// running the test.
void AppendLe32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A record laid out by hand: the description bytes, 0, then 256 addresses.
Bytes HandRecord(const std::string& description, uint32_t (*address)(int slot))
{
    Bytes record = ToBytes(description);
    record.push_back(0);
    for (int slot = 0; slot < kSlotCount; ++slot)
        AppendLe32(record, address(slot));
    return record;
}

Bytes WithMagic(std::initializer_list<Bytes> records)
{
    Bytes file = ToBytes("MOA");
    for (const Bytes& record : records)
        file.insert(file.end(), record.begin(), record.end());
    return file;
}

// The callback must be a lambda without captures, since it is passed as a plain function pointer.
AddressPattern PatternOf(const std::string& description, int32_t (*address)(int slot))
{
    AddressPattern pattern;
    pattern.Description = description;
    for (int slot = 0; slot < kSlotCount; ++slot)
        pattern.Addresses[static_cast<size_t>(slot)] = address(slot);
    return pattern;
}

TEST(PatternFile, WritesMagicThenEachRecordAsDescriptionZeroAndAddresses)
{
    AddressPattern title = PatternOf("Title", [](int slot) { return slot * 32; });
    title.Addresses[0] = 70000;
    title.Addresses[1] = SlotNonCopied;
    title.Addresses[2] = SlotUnbound;
    const AddressPattern second = PatternOf("", [](int) { return SlotNonCopied; });

    const Bytes file = PatternFileBytes(std::vector { title, second });

    // The magic, then 5 + 1 + 1024 bytes for Title and 0 + 1 + 1024 for the empty description.
    ASSERT_EQ(file.size(), 3u + 1030u + 1025u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 9), std::string("MOATitle\0", 9));
    const auto addressBytes
        = [&](size_t at) { return Bytes(file.begin() + at, file.begin() + at + 4); };
    // The first address starts after 3 bytes of magic and 6 of description. 70,000 is 0x00011170,
    // stored as 0x70, 0x11, 0x01, 0x00.
    EXPECT_EQ(addressBytes(9), (Bytes { 112, 17, 1, 0 })); // 70,000
    EXPECT_EQ(addressBytes(13), (Bytes { 255, 255, 255, 255 }));
    EXPECT_EQ(addressBytes(17), (Bytes { 255, 255, 255, 255 })); // -1 too
    EXPECT_EQ(addressBytes(9 + 4 * 255), (Bytes { 0xE0, 0x1F, 0, 0 })); // 255 * 32
    // The second record begins at 3 + 1030 = 1033.
    EXPECT_EQ(file[1033], 0); // the empty description is its zero byte alone
    EXPECT_EQ(addressBytes(1034), (Bytes { 255, 255, 255, 255 }));
}

TEST(PatternFile, ReadsAFileLaidOutByHand)
{
    // The base 0x01020300 puts something different in each of the upper three bytes, so a reader
    // that mixes up their order fails.
    const Bytes file = WithMagic({
        HandRecord("Level 1", [](int slot) { return uint32_t(slot) * 64 + 0x01020300; }),
        HandRecord("Mixed",
            [](int slot) {
                // Negative in every way the fourth byte can say it.
                const uint32_t negatives[] = { 0xFFFFFFFF, 0x80000000, 0xFEFFFFFF, 0x7FFFFFFF };
                return negatives[slot % 4];
            }),
    });

    const auto read = ReadPatternFile(file);

    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(
        read.Value()[0], PatternOf("Level 1", [](int slot) { return slot * 64 + 0x01020300; }));
    EXPECT_EQ(read.Value()[1].Description, "Mixed");
    // A set top bit means no address, whatever the other bits hold, and reads as SlotNonCopied.
    // 0x7FFFFFFF is the largest value that is still an address and must pass unchanged.
    for (int slot = 0; slot < kSlotCount; ++slot)
        ASSERT_EQ(read.Value()[1].Addresses[static_cast<size_t>(slot)],
            slot % 4 == 3 ? 0x7FFFFFFF : SlotNonCopied)
            << "slot " << slot;
}

TEST(PatternFile, WrittenPatternsReadBackWithUnboundStoredAsNoAddress)
{
    AddressPattern pattern = PatternOf("Round trip", [](int slot) { return slot * 1000; });
    pattern.Addresses[7] = SlotUnbound;
    pattern.Addresses[8] = SlotNonCopied;

    const auto read = ReadPatternFile(PatternFileBytes(std::vector { pattern }));

    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read->size(), 1u);
    // The file has one mark for both kinds of missing address, so the difference between unbound
    // and non-copied is lost on the way.
    pattern.Addresses[7] = SlotNonCopied;
    EXPECT_EQ(read.Value()[0], pattern);
}

TEST(PatternFile, DescriptionsAreWindows1252AndKeepNoZeroByte)
{
    const AddressPattern pattern = PatternOf("Caf\u00E9 \u20AC 5 \u4E00", [](int) { return 0; });
    AddressPattern withZero = pattern;
    withZero.Description = std::string("a\0b", 3);

    const Bytes file = PatternFileBytes(std::vector { pattern, withZero });

    // Ten characters become ten bytes: the accented letter and the euro sign have codes of their
    // own, and the last character, which the code page lacks, turns into a question mark.
    EXPECT_EQ(Bytes(file.begin() + 3, file.begin() + 13),
        (Bytes { 'C', 'a', 'f', 0xE9, ' ', 0x80, ' ', '5', ' ', '?' }));
    const auto read = ReadPatternFile(file);
    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(read.Value()[0].Description, "Caf\u00E9 \u20AC 5 ?");
    // A zero inside the text would end the description early and shift the addresses behind it, so
    // it is replaced too.
    EXPECT_EQ(read.Value()[1].Description, "a?b");
}

TEST(PatternFile, AFileOfOnlyTheMagicHoldsNoPatterns)
{
    const auto read = ReadPatternFile(ToBytes("MOA"));
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(read->empty());
}

TEST(PatternFile, ARecordCutByTheEndOfTheFileIsDropped)
{
    const Bytes one = HandRecord("One", [](int slot) { return uint32_t(slot); });
    const Bytes two = HandRecord("Two", [](int slot) { return uint32_t(slot) + 1; });
    const Bytes full = WithMagic({ one, two });
    struct Case {
        const char* What;
        size_t Length;
        size_t Records;
    };
    // Each length cuts the same two-record file at another place; a record here is 3 + 1 + 1024 =
    // 1028 bytes. A cut costs only the record it falls in, and the file is still accepted.
    const Case cases[] = {
        { "the first description without its zero byte", 5, 0 },
        { "the first description and its zero byte only", 7, 0 },
        { "the first record's last address short of a byte", 3 + one.size() - 1, 0 },
        { "the first record complete", 3 + one.size(), 1 },
        { "the second description without its zero byte", 3 + one.size() + 3, 1 },
        { "the second record half there", 3 + one.size() + 500, 1 },
        { "both complete", full.size(), 2 },
    };
    for (const Case& c : cases) {
        const auto read = ReadPatternFile(ByteView(full).first(c.Length));
        ASSERT_TRUE(read.Ok()) << c.What;
        EXPECT_EQ(read->size(), c.Records) << c.What;
        // With no records there is no first element to look at.
        if (c.Records > 0) {
            EXPECT_EQ(read.Value()[0].Description, "One") << c.What;
        }
    }
}

TEST(PatternFile, ReadingStopsAfterSixtyFourRecords)
{
    Bytes file = ToBytes("MOA");
    // Two records more than the reader takes, so the last one kept is P63 and not P65.
    for (int i = 0; i < 66; ++i) {
        const Bytes record
            = HandRecord("P" + std::to_string(i), [](int slot) { return uint32_t(slot); });
        file.insert(file.end(), record.begin(), record.end());
    }
    file.push_back(1); // stray bytes after the last record

    const auto read = ReadPatternFile(file);

    ASSERT_TRUE(read.Ok());
    ASSERT_EQ(read->size(), 64u);
    EXPECT_EQ(read->back().Description, "P63");
}

TEST(PatternFile, WithoutTheMagicTheFileIsRefused)
{
    const UserMessage refusal { "Wrong header bytes", kMbStop,
        "Not an editor address pattern file" };
    // Empty, too short, wrong in the last letter, and lower case. The last text goes on with 1025
    // zero bytes, a complete record with an empty description, so only the case of the magic can
    // be the reason for refusing it.
    for (const std::string& text : { std::string(), std::string("MO"), std::string("MOB"),
             std::string("moa") + std::string(1025, '\0') }) {
        const auto read = ReadPatternFile(ToBytes(text));
        ASSERT_FALSE(read.Ok()) << text;
        EXPECT_EQ(read.Refusal(), refusal);
    }
}

} // namespace
} // namespace mosak
