/*
 * Checks how favorites lists are written and read in two formats: a text file with a header line,
 * a count line and one line per entry, and a binary bookmark file that starts with MOB. The
 * helpers build the bytes of either format in memory, pass them to the reader and compare the list
 * that comes back, so no file on disk is needed. A wrong start is refused with a message, while
 * damaged or missing entries after it are left out without one. The last tests cover the choice of
 * format by file name and the limit of 256 entries when a list is replaced.
 */
#include "lib/navigation/FavoriteFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosak {
namespace {

using Favorites = std::vector<Favorite>;

const std::string kHeader = "Mosak 2002 favorites file\r\n\r\n";
const std::string kCountTail
    = " favorites   <- update this number if you change the file manually!\r\n\r\n";

Bytes BytesOf(const std::string& text)
{
    // The bytes are copied one by one without decoding, so values from 0x80 up pass unchanged.
    return { text.begin(), text.end() };
}

std::string TextOf(const Bytes& bytes)
{
    return { bytes.begin(), bytes.end() };
}

// A text file with the given count line and entry lines.
Bytes TextFile(const std::string& count, const std::vector<std::string>& entries)
{
    // The count is taken as text and need not match the entries, so tests can give a wrong or
    // unreadable one.
    std::string text = kHeader + count + kCountTail;
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return BytesOf(text);
}

Favorites ReadText(const Bytes& bytes)
{
    const ReadResult<Favorites> read = ReadFavoritesFile(bytes);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The text
    // after it is evaluated only on failure, so Refusal is not asked for after a good read.
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    return read ? read.Value() : Favorites {};
}

TEST(FavoritesTextFile, IsWrittenLineByLineWithCarriageReturnAndLineFeed)
{
    // The second entry has a negative address and a semicolon in its name. Neither is escaped, as
    // the reader splits at the first semicolon.
    EXPECT_EQ(TextOf(FavoritesFileBytes({ { 4096, "Intro" }, { -2, "Boss; hard" } })),
        "Mosak 2002 favorites file\r\n"
        "\r\n"
        "2 favorites   <- update this number if you change the file manually!\r\n"
        "\r\n"
        "4096; Intro\r\n"
        "-2; Boss; hard\r\n");
}

TEST(FavoritesTextFile, AnEmptyListWritesTheHeaderAndTheCountZero)
{
    EXPECT_EQ(TextOf(FavoritesFileBytes({})), kHeader + "0" + kCountTail);
    // The reader takes a count of 0 as 1, but no entry line follows, so the list still comes back
    // empty.
    EXPECT_EQ(ReadText(FavoritesFileBytes({})), Favorites {});
}

TEST(FavoritesTextFile, NamesAreWindows1252AndEveryByteSurvives)
{
    // In Windows-1252 the e with acute is E9 and the euro sign 80. The bytes 81 and 9D have no
    // character there and stand for the code points of the same number, so they survive the way
    // out and back.
    const Favorites favorites { { 1, "caf\u00E9 \u20AC" }, { 2, "\u0081\u009D" }, { 3, ";;" } };
    const Bytes bytes = FavoritesFileBytes(favorites);
    EXPECT_NE(TextOf(bytes).find("1; caf\xE9 \x80\r\n"), std::string::npos);
    EXPECT_NE(TextOf(bytes).find("2; \x81\x9D\r\n"), std::string::npos);
    EXPECT_EQ(ReadText(bytes), favorites);
}

TEST(FavoritesTextFile, ALineBreakInANameIsWrittenAsABlank)
{
    const Bytes bytes = FavoritesFileBytes({ { 5, "two\r\nlines" }, { 6, "b" } });
    // Each of the two characters becomes a blank, so there are two between the words. Left in, the
    // break would split the entry, and the count of 2 would be used up by "5; two" and "lines",
    // losing the entry "b".
    EXPECT_EQ(ReadText(bytes), (Favorites { { 5, "two  lines" }, { 6, "b" } }));
}

TEST(FavoritesTextFile, TheFirstLineMustBeTheHeaderExactly)
{
    const UserMessage refusal { "This is no valid Mosak 2002 favorites file.", kMbExclamation,
        "Invalid favorites file" };
    // In turn: an empty file, a blank after the header, a small first letter, the start of a
    // bookmark file, and a UTF-8 byte order mark before an otherwise good file.
    for (const std::string& text : { std::string(), std::string("Mosak 2002 favorites file \r\n"),
             std::string("mosak 2002 favorites file\r\n"), std::string("MOB"),
             "\xEF\xBB\xBF" + kHeader + "1" + kCountTail + "1; a\r\n" }) {
        const ReadResult<Favorites> read = ReadFavoritesFile(BytesOf(text));
        ASSERT_FALSE(read.Ok()) << text;
        EXPECT_EQ(read.Refusal(), refusal);
    }
}

TEST(FavoritesTextFile, TheCountLineSaysHowManyLinesAreRead)
{
    std::vector<std::string> many;
    // Addresses run from 1, so that each entry read can be checked against its place in the list
    // below. 300 is more than the 256 a list can hold.
    for (int k = 0; k < 300; ++k)
        many.push_back(std::to_string(k + 1) + "; n");
    const struct {
        const char* Count;
        std::vector<std::string> Entries;
        size_t Read;
    } cases[] = {
        { "2", { "1; a", "2; b", "3; c" }, 2 },
        { "300", many, 256 },
        // Below 1 counts as 1, and an empty list saved reads back empty.
        { "0", { "1; a", "2; b" }, 1 },
        { "0", {}, 0 },
        { "-5", { "1; a", "2; b" }, 1 },
        { "abc", { "1; a", "2; b" }, 1 },
        // The number at the start of the line, read as stored numbers are.
        { "2.5", { "1; a", "2; b", "3; c" }, 2 },
        { "3.5", { "1; a", "2; b", "3; c", "4; d" }, 4 },
        // Fewer lines than the count: the complete entries are kept.
        { "5", { "1; a", "2; b" }, 2 },
    };
    // Halves go to the even number, which is why a count of 2.5 reads 2 lines but 3.5 reads 4. The
    // address check also shows that the lines are taken from the top without a gap.
    for (const auto& c : cases) {
        const Favorites read = ReadText(TextFile(c.Count, c.Entries));
        EXPECT_EQ(read.size(), c.Read) << c.Count;
        for (size_t k = 0; k < read.size(); ++k)
            EXPECT_EQ(read[k].Address, static_cast<int32_t>(k + 1));
    }
}

TEST(FavoritesTextFile, LinesWithoutASemicolonAreLeftOutAndStillCount)
{
    // The four counted lines are "1; a", "junk", the empty one and "4; d". Two of them have no
    // semicolon and give no entry, and "5; e" is past the count.
    const Favorites read = ReadText(TextFile("4", { "1; a", "junk", "", "4; d", "5; e" }));
    EXPECT_EQ(read, (Favorites { { 1, "a" }, { 4, "d" } }));
}

TEST(FavoritesTextFile, AFileEndingEarlyKeepsWhatItHolds)
{
    // The texts end after the blank line, inside the header line, inside the count line and inside
    // the first of three entries. None is refused, and an entry that is read must be whole.
    for (const std::string& text : { kHeader, std::string("Mosak 2002 favorites file"),
             kHeader + "3 favorites", kHeader + "3" + kCountTail + "1; a" }) {
        const Favorites read = ReadText(BytesOf(text));
        EXPECT_LE(read.size(), 1u);
        if (!read.empty()) {
            EXPECT_EQ(read[0], (Favorite { 1, "a" }));
        }
    }
}

TEST(FavoritesTextFile, TheAddressIsBeforeTheFirstSemicolonAndTheNameTwoCharactersAfterIt)
{
    // The character right after the semicolon is skipped whatever it is, so "1234;Boss" loses its
    // B. In the address, blanks are dropped, &H starts a hexadecimal number, text without a number
    // gives 0, halves go to the even number, and values out of range stop at the limits of 32
    // bits.
    const struct {
        const char* Line;
        Favorite Read;
    } cases[] = {
        { "1234; Boss", { 1234, "Boss" } },
        { "1234;Boss", { 1234, "oss" } },
        { "1234;", { 1234, "" } },
        { "1234; ", { 1234, "" } },
        { "7; a; b", { 7, "a; b" } },
        { "12.5; x", { 12, "x" } },
        { "13.5; x", { 14, "x" } },
        { " 1 2 ; x", { 12, "x" } },
        { "&H10; x", { 16, "x" } },
        { "-40; x", { -40, "x" } },
        { "name; x", { 0, "x" } },
        { "99999999999; x", { 2147483647, "x" } },
        { "-99999999999; x", { -2147483647 - 1, "x" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(TextFile("1", { c.Line })), Favorites { c.Read }) << c.Line;
}

TEST(FavoritesTextFile, LinesEndedByALoneLineFeedOrCarriageReturnRead)
{
    const Favorites expected { { 1, "a" }, { 2, "b" } };
    for (const std::string end : { "\n", "\r" }) {
        const std::string text = "Mosak 2002 favorites file" + end + end + "2 favorites" + end + end
            + "1; a" + end + "2; b" + end;
        EXPECT_EQ(ReadText(BytesOf(text)), expected);
    }
}

Bytes Bookmark(const std::vector<std::pair<std::string, uint32_t>>& records, bool magic = true)
{
    Bytes bytes = magic ? BytesOf("MOB") : Bytes {};
    for (const auto& [name, address] : records) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        // The lowest byte goes first: 0x00012345 is written as 45 23 01 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(address >> shift));
    }
    return bytes;
}

Favorites ReadBookmarks(const Bytes& bytes)
{
    const ReadResult<Favorites> read = ReadBookmarkFile(bytes);
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    return read ? read.Value() : Favorites {};
}

TEST(FavoritesBookmarkFile, RecordsAreNamesEndedByZeroAndLittleEndianAddresses)
{
    // Addresses are read as signed, so 0xFFFFFFFF comes back as -1 and 0x80000000 as the lowest
    // 32-bit number. An empty name is a valid record, and names are Windows-1252 here too.
    EXPECT_EQ(ReadBookmarks(Bookmark({ { "Intro", 0x00012345 }, { "", 7 }, { "end", 0xFFFFFFFF },
                  { "caf\xE9\x80", 0x80000000 } })),
        (Favorites { { 0x12345, "Intro" }, { 7, "" }, { -1, "end" },
            { -2147483647 - 1, "caf\u00E9\u20AC" } }));
    EXPECT_EQ(ReadBookmarks(BytesOf("MOB")), Favorites {});
}

TEST(FavoritesBookmarkFile, ARecordCutShortByTheEndIsDropped)
{
    const Bytes whole = Bookmark({ { "a", 1 }, { "b", 2 } });
    // A record here is 6 bytes: one for the name, the zero and four for the address. Cuts of 1 to
    // 5 bytes leave part of the second record, and 6 removes it whole.
    for (size_t cut = 1; cut <= 6; ++cut) {
        const Bytes bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(ReadBookmarks(bytes), (Favorites { { 1, "a" } })) << cut;
    }
    Bytes nameOnly = Bookmark({ { "a", 1 } });
    const std::string unended = "no zero";
    // A name that runs to the end of the file without its zero is dropped as well.
    nameOnly.insert(nameOnly.end(), unended.begin(), unended.end());
    EXPECT_EQ(ReadBookmarks(nameOnly), (Favorites { { 1, "a" } }));
}

TEST(FavoritesBookmarkFile, AtMost256RecordsAreRead)
{
    std::vector<std::pair<std::string, uint32_t>> records;
    for (uint32_t k = 0; k < 300; ++k)
        records.push_back({ "n" + std::to_string(k), k });
    const Favorites read = ReadBookmarks(Bookmark(records));
    ASSERT_EQ(read.size(), 256u);
    // Records are numbered from 0, so the 256th is n255 and the 44 after it are not read.
    EXPECT_EQ(read.back(), (Favorite { 255, "n255" }));
}

TEST(FavoritesBookmarkFile, WithoutMobTheFileIsRefused)
{
    const UserMessage refusal { "Wrong header bytes", kMbExclamation, "Not a Favorite file" };
    // The capitals count, and both "MO" and a text favorites file, which starts with "Mos", fail
    // on the third byte.
    for (const Bytes& bytes : { Bytes {}, BytesOf("MO"), BytesOf("mob"),
             Bookmark({ { "a", 1 } }, false), FavoritesFileBytes({ { 1, "a" } }) }) {
        const ReadResult<Favorites> read = ReadBookmarkFile(bytes);
        ASSERT_FALSE(read.Ok());
        EXPECT_EQ(read.Refusal(), refusal);
    }
}

TEST(FavoritesFormat, TheTextAfterTheLastDotMustBeFavoritesInSmallLetters)
{
    // In the last case the dot belongs to a folder, so the text after it is "favorites/list" and
    // does not match.
    const struct {
        const char* Path;
        FavoritesFormat Format;
    } cases[] = {
        { "/home/u/list.favorites", FavoritesFormat::Text },
        { "/home/u/list.FAVORITES", FavoritesFormat::Bookmark },
        { "/home/u/list.Favorites", FavoritesFormat::Bookmark },
        { "/home/u/list.bmk", FavoritesFormat::Bookmark },
        { "/home/u/list.favorites.old", FavoritesFormat::Bookmark },
        { "/home/u/list", FavoritesFormat::Bookmark },
        { "/home/u.favorites/list", FavoritesFormat::Bookmark },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FavoritesFormatOf(c.Path), c.Format) << c.Path;
}

TEST(FavoritesFormat, ReplacingTheListTakesAtMost256)
{
    FavoritesState state;
    // The old count differs from both new ones, so the checks show that it is replaced and not
    // added to.
    state.FavoriteCount = 3;
    Favorites many(300, Favorite { 9, "x" });
    // Index 255 is the last entry that fits. Its own name shows that the first 256 are kept and
    // the rest cut off.
    many[255].Name = "last";
    ReplaceFavorites(state, many);
    EXPECT_EQ(state.FavoriteCount, 256);
    EXPECT_EQ(FavoritesInList(state).back(), (Favorite { 9, "last" }));
    ReplaceFavorites(state, {});
    EXPECT_EQ(state.FavoriteCount, 0);
    EXPECT_TRUE(FavoritesInList(state).empty());
}

} // namespace
} // namespace mosak
