/*
 * Checks how palettes are pulled out of emulator savestates, from raw bytes in memory up to files
 * on disk. The tests build synthetic states from a constant filler, place a few colour words at
 * known offsets and compare the decoded sets with worked values. Three entry points are covered in
 * layers: decoding a buffer, loading a path (through gzip for the compressed kinds) and importing
 * into a palette list with a size limit. Refusals are compared as whole user messages, so wording,
 * icon value and title are all pinned. A shared fixture supplies the NES palette and a temporary
 * folder for the files.
 */
#include "lib/palette/Savestates.h"

#include "lib/core/Workspace.h"
#include "lib/palette/Palette.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <zlib.h>

namespace mosak {
namespace {

struct Rgb {
    int Red, Green, Blue;
};

constexpr Color ToColor(Rgb rgb)
{
    return MakeColor(rgb.Red, rgb.Green, rgb.Blue);
}

// Data of the given size filled with a byte that no check or conversion
// treats specially, so that a read at a wrong offset shows.
Bytes Filled(size_t size)
{
    return Bytes(size, 0x5A);
}

// Stores the low byte first, so 0x1234 becomes 0x34 at the offset and 0x12 after it. Nothing is
// resized or checked here: offset + 1 must lie inside the data.
void PutWord(Bytes& data, size_t offset, uint16_t word)
{
    data[offset] = static_cast<uint8_t>(word & 0xFF);
    data[offset + 1] = static_cast<uint8_t>(word >> 8);
}

// Overwrites in place without growing the data, so the text must fit behind the offset. An empty
// text changes nothing, which lets kinds without a header share the same test loop.
void PutText(Bytes& data, size_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
}

// GoogleTest builds a new fixture for each test, so file names and palette state from one test
// cannot reach another.
class SavestateTest : public ::testing::Test {
protected:
    // Runs before the test body, so the palette that Nes() refers to has had its defaults set up
    // by the time a reader uses it.
    void SetUp() override { InitDefaultPalettes(*m_ws); }
    const std::array<Color, 64>& Nes() const { return m_ws->NesPalette; }

    // Passes no separate file length, so the size of the data itself is what the length checks
    // see.
    ReadResult<std::vector<NamedPalette>> Read(SavestateKind kind, ByteView data) const
    {
        return ReadSavestatePalettes(SavestateFormatOf(kind), data, Nes());
    }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. Binary mode keeps newline bytes from being translated, which
    // would change the length and the offsets.
    std::string WriteFile(const std::string& name, ByteView data) const
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
        return path;
    }

    // Checks with EXPECT rather than ASSERT, because ASSERT can only be used in functions
    // returning void. For empty data gzwrite returns 0, which equals the size, so that case passes
    // too.
    std::string WriteGzip(const std::string& name, ByteView data) const
    {
        const std::string path = m_folder.File(name);
        gzFile file = gzopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(gzwrite(file, data.data(), static_cast<unsigned>(data.size())),
            static_cast<int>(data.size()));
        // Closing flushes the compressed data and writes the gzip trailer; before this the file is
        // not a complete stream.
        EXPECT_EQ(gzclose(file), Z_OK);
        return path;
    }

    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
    testing::TempFolder m_folder;
};

// The numeric value of a kind has to equal its row in the table, so adding or moving a kind means
// changing the enum and the table together.
TEST_F(SavestateTest, TableFollowsTheLoadDialogOrder)
{
    const auto& formats = SavestateFormats();
    for (size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(formats[i].Kind), i);
    EXPECT_EQ(SavestateFormatOf(SavestateKind::Cygne).Kind, SavestateKind::Cygne);
}

// One worked example per kind of fixed length: values placed at the kind's
// offset, every byte around them a filler that would show a misplaced read.
TEST_F(SavestateTest, EachUncompressedKindReadsItsValuesAtItsOffset)
{
    // A value to plant in the filler: Offset counts from the start of the file, and with Byte set
    // just the low byte of Word is written.
    struct Value {
        size_t Offset;
        uint16_t Word;
        bool Byte; // one byte instead of a word
    };
    // A colour to find after reading: Set is the position in the returned list, Entry the index
    // within that set's 256 colours.
    struct Expect {
        size_t Set;
        size_t Entry;
        Rgb Color;
    };
    // The rows pin the channel order of each kind. 0x001F gives blue for VGBA and No$gmb but red
    // for ZSnes. Cygne uses four bits a channel: 0x0F84 splits into F, 8 and 4, which times 16 are
    // 240, 128 and 64, and the top digit of 0xF0F0 has no effect. Offsets step by two bytes an
    // entry, so entry 63 lies at 1628 + 126 and the second VGBA set at 312536 + 512. NESticle
    // instead stores one byte an entry, an index into the NES palette.
    const struct {
        SavestateKind Kind;
        size_t Length;
        std::string_view Header;
        std::vector<Value> Values;
        std::vector<std::string> Names;
        size_t Filled; // entries per set taken from the file
        std::vector<Expect> Expected;
    } cases[] = {
        { SavestateKind::Nesticle, 22992, "",
            { { 22791, 0x30, true }, { 22792, 0x4D, true }, { 22822, 0x01, true } },
            { "NESticle Sta palette" }, 32,
            { { 0, 0, { 255, 255, 255 } }, { 0, 1, { 0, 0, 0 } }, { 0, 31, { 0, 0, 255 } } } },
        { SavestateKind::Vgba, 509144, "",
            { { 312536, 0x001F, false }, { 312538, 0xFC00, false },
                { 312536 + 512, 0x03E0, false } },
            { "VGBA Obj palette", "VGBA BG palette" }, 256,
            { { 0, 0, { 0, 0, 248 } }, { 0, 1, { 248, 0, 0 } }, { 1, 0, { 0, 248, 0 } } } },
        { SavestateKind::NocashGmb, 5000, "no$gmb snapshot",
            { { 1628, 0x7C00, false }, { 1628 + 126, 0x001F, false } }, { "No$gmb Sna palette" },
            64, { { 0, 0, { 248, 0, 0 } }, { 0, 63, { 0, 0, 248 } } } },
        { SavestateKind::Zsnes, 274047, "",
            { { 52243, 0x001F, false }, { 52243 + 510, 0x7C00, false } }, { "ZSnes palette" }, 256,
            { { 0, 0, { 248, 0, 0 } }, { 0, 255, { 0, 0, 248 } } } },
        { SavestateKind::Cygne, 135674, "", { { 66120, 0x0F84, false }, { 66122, 0xF0F0, false } },
            { "Cygne palette" }, 256, { { 0, 0, { 240, 128, 64 } }, { 0, 1, { 0, 240, 0 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        // This calls the free function; the member of the same name in the case struct is reached
        // only through c.
        Bytes data = Filled(c.Length);
        PutText(data, 0, c.Header);
        for (const Value& value : c.Values) {
            if (value.Byte)
                data[value.Offset] = static_cast<uint8_t>(value.Word);
            else
                PutWord(data, value.Offset, value.Word);
        }
        const auto read = Read(c.Kind, data);
        // Has to be an ASSERT, since the lines below index into the result, which holds no sets
        // after a refusal.
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), c.Names.size());
        for (size_t set = 0; set < c.Names.size(); ++set) {
            EXPECT_EQ(read.Value()[set].Name, c.Names[set]);
            // Past the entries the kind fills, the set is black although the
            // file goes on.
            for (size_t entry = c.Filled; entry < 256; ++entry)
                ASSERT_EQ(read.Value()[set].Colors[entry], kBlack) << "entry " << entry;
            // An entry in the middle of the filled range still holds filler and must not be black,
            // which shows that the range was really read. For NESticle this is entry 16 with the
            // byte 0x5A, or 90, past the 64 NES colours yet still expected to yield a colour.
            EXPECT_NE(read.Value()[set].Colors[c.Filled / 2], kBlack);
        }
        for (const Expect& e : c.Expected)
            EXPECT_EQ(read.Value()[e.Set].Colors[e.Entry], ToColor(e.Color))
                << "set " << e.Set << " entry " << e.Entry;
    }
}

// 0x9234 is 0x1234 with bit 15 set, so the two buffers differ in that bit alone and must decode to
// the same first colour.
TEST_F(SavestateTest, FifteenBitKindsIgnoreBitFifteen)
{
    for (const SavestateKind kind : { SavestateKind::Vgba, SavestateKind::Zsnes }) {
        const SavestateFormat& format = SavestateFormatOf(kind);
        // Both kinds demand an exact length, so filler of precisely that length passes the check
        // and the colour is the only thing under test.
        Bytes plain = Filled(static_cast<size_t>(format.ExactLength));
        Bytes marked = plain;
        PutWord(plain, format.Blocks.Offset, 0x1234);
        PutWord(marked, format.Blocks.Offset, 0x9234);
        EXPECT_EQ(Read(kind, plain)->front().Colors[0], Read(kind, marked)->front().Colors[0]);
    }
}

TEST_F(SavestateTest, RefusalsNameTheKindAndItsCheck)
{
    const auto header = [](size_t length, std::string_view text) {
        Bytes data = Filled(length);
        PutText(data, 0, text);
        return data;
    };
    // Lengths are probed one byte off the required size. For No$gmb, 1756 bytes is exactly 1628
    // plus 64 two-byte colours and is still refused, although the header is right. The two header
    // cases alter the first and the last letter, so the comparison must respect case and cover the
    // whole text. Empty data reports the size, so length is judged before the header.
    const struct {
        SavestateKind Kind;
        Bytes Data;
        std::string Prompt;
    } cases[] = {
        { SavestateKind::Nesticle, Filled(22991),
            "Not a NESticle savestate. Filesize must be 22992 bytes." },
        { SavestateKind::Nesticle, Filled(22993),
            "Not a NESticle savestate. Filesize must be 22992 bytes." },
        { SavestateKind::Vgba, Filled(509143),
            "Not a VGBA 1.0 savestate. Filesize must be 509144 bytes." },
        { SavestateKind::NocashGmb, header(1756, "no$gmb snapshot"),
            "Not a No$gmb savestate.\rFilesize is too small." },
        { SavestateKind::NocashGmb, Bytes(), "Not a No$gmb savestate.\rFilesize is too small." },
        { SavestateKind::NocashGmb, header(1757, "No$gmb snapshot"),
            "Not a no$gmb palette file. Wrong header bytes." },
        { SavestateKind::NocashGmb, header(1757, "no$gmb snapshoT"),
            "Not a no$gmb palette file. Wrong header bytes." },
        { SavestateKind::Zsnes, Filled(274046),
            "Not a ZSnes savestate. Filesize must be 274047 bytes." },
        { SavestateKind::Cygne, Filled(135675),
            "Not a Cygne savestate. Filesize must be 135674 bytes." },
    };
    for (const auto& c : cases) {
        const auto read = Read(c.Kind, c.Data);
        ASSERT_FALSE(read) << c.Prompt;
        // Compares the complete message, so a change to the icon value or the title fails here as
        // well as a change to the prompt.
        EXPECT_EQ(read.Refusal(), (UserMessage { c.Prompt, 16, "Wrong file format" }));
    }
    // The smallest No$gmb file that passes holds its palette and one byte more.
    EXPECT_TRUE(Read(SavestateKind::NocashGmb, header(1757, "no$gmb snapshot")));
}

// The same leading bytes are refused when their own size counts as the file length and accepted
// when the fourth argument gives 1 << 20, or 1048576. A caller that reads just the start of a file
// must therefore pass the real length.
TEST_F(SavestateTest, TheLengthExaminedIsTheWholeFilesNotTheBytesHandedOver)
{
    const SavestateFormat& format = SavestateFormatOf(SavestateKind::NocashGmb);
    Bytes leading = Filled(SavestateBytesRead(format));
    PutText(leading, 0, "no$gmb snapshot");
    EXPECT_FALSE(ReadSavestatePalettes(format, leading, Nes()));
    EXPECT_TRUE(ReadSavestatePalettes(format, leading, Nes(), 1 << 20));
}

// A savestate of the compressed kinds, its palette blocks where the kind
// reads them.
Bytes CompressedState(uint32_t version, size_t palettesAt, size_t length)
{
    Bytes data = Filled(length);
    data[0] = static_cast<uint8_t>(version);
    data[1] = data[2] = data[3] = 0;
    PutWord(data, palettesAt, 0x801F); // red; bit 15 is not part of the colour
    PutWord(data, palettesAt + 2, 0x03E0);
    PutWord(data, palettesAt + 512, 0x7C00);
    return data;
}

TEST_F(SavestateTest, CompressedKindsReadTheirBlocksThroughGzip)
{
    const struct {
        SavestateKind Kind;
        uint32_t Version;
        size_t Offset;
        std::string First;
        std::string Second;
    } cases[] = {
        { SavestateKind::BoycottAdvance, 9, 297421, "Boycott Advance Obj palette",
            "Boycott Advance BG palette" },
        { SavestateKind::VisualBoyAdvance, 8, 33239, "VisualBoyAdvance Obj palette",
            "VisualBoyAdvance BG palette" },
        // Version 9 keeps the background palette first, eight bytes later.
        { SavestateKind::VisualBoyAdvance, 9, 33247, "VisualBoyAdvance BG palette",
            "VisualBoyAdvance Obj palette" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.First + " version " + std::to_string(c.Version));
        // Each round reuses the same file name, which works because opening with "wb" truncates
        // the old file. The 2000 bytes after the offset leave room for both blocks of 512 bytes.
        const std::string path
            = WriteGzip("state.gz", CompressedState(c.Version, c.Offset, c.Offset + 2000));
        const auto read = LoadSavestatePalettes(SavestateFormatOf(c.Kind), path, Nes());
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), 2u);
        EXPECT_EQ(read.Value()[0].Name, c.First);
        EXPECT_EQ(read.Value()[1].Name, c.Second);
        EXPECT_EQ(read.Value()[0].Colors[0], MakeColor(248, 0, 0));
        EXPECT_EQ(read.Value()[0].Colors[1], MakeColor(0, 248, 0));
        EXPECT_EQ(read.Value()[1].Colors[0], MakeColor(0, 0, 248));
    }
}

// With a second byte of 1 the version is 0x109, or 265, though its low byte is still 9. Treating
// it as version 9 would mean that only the low byte was compared. The expected result is the older
// layout, with the Obj palette first.
TEST_F(SavestateTest, TheVersionSwitchTakesOnlyVersionNine)
{
    const SavestateFormat& format = SavestateFormatOf(SavestateKind::VisualBoyAdvance);
    Bytes data = CompressedState(9, 33247, 40000);
    data[1] = 1; // version 0x109
    const auto read = ReadSavestatePalettes(format, data, Nes());
    ASSERT_TRUE(read);
    // The colours were planted at 33247, eight bytes past the older offset; at two bytes an entry
    // that is four entries on.
    EXPECT_EQ(read.Value()[0].Name, "VisualBoyAdvance Obj palette");
    // Read at 33,239, the first colour of the version 9 block is entry 4.
    EXPECT_EQ(read.Value()[0].Colors[4], MakeColor(248, 0, 0));
}

// A compressed savestate that is no sound gzip stream reaching past its
// palette blocks holds no palette: refused, where the stream as zlib hands it
// over would have given black or made-up sets.
TEST_F(SavestateTest, ADamagedCompressedSavestateIsRefusedAndAddsNothing)
{
    // The fixed seed makes the noise the same in every run, so a failure can be repeated.
    std::mt19937 random(2002);
    Bytes noise(300000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // At 300000 bytes the state reaches past both blocks at 297421, which end at 298445. The
    // uncompressed copy of it is therefore long enough, and its refusal has to come from the
    // missing gzip format. zlib by itself passes such data through unchanged.
    const Bytes whole = CompressedState(0, 297421, 300000);
    const std::string packed = WriteGzip("whole.gz", whole);
    const uintmax_t packedSize = std::filesystem::file_size(packed);
    // Needs the packed file to be finished already, and a new name on each call, because copy_file
    // fails when the target exists.
    const auto cutTo = [&](const std::string& name, uintmax_t size) {
        const std::string path = m_folder.File(name);
        std::filesystem::copy_file(packed, path);
        std::filesystem::resize_file(path, size);
        return path;
    };
    Bytes shortData = whole;
    shortData.resize(33239 + 200); // not even the first block of either kind
    // The trailer case is the subtle one: a gzip stream ends with a four-byte CRC and a four-byte
    // length, so dropping 8 bytes leaves all the compressed data in place. A reader that stops
    // once it has the palette bytes would accept it; the stream has to be followed to its end.
    const struct {
        const char* Case;
        std::string Path;
    } cases[] = {
        { "an empty file", WriteFile("empty.sgm", {}) },
        { "a gzip stream of nothing", WriteGzip("nothing.sgm", {}) },
        { "random bytes", WriteFile("random.sgm", noise) },
        { "savestate data not compressed", WriteFile("plain.sgm", whole) },
        { "a stream cut in half", cutTo("half.sgm", packedSize / 2) },
        { "a stream without its check value and length", cutTo("trailer.sgm", packedSize - 8) },
        { "data ending before the palette blocks", WriteGzip("short.sgm", shortData) },
    };
    const UserMessage expected { "The savestate could not be read.", kMbStop,
        "Loading process aborted" };
    for (const SavestateKind kind :
        { SavestateKind::BoycottAdvance, SavestateKind::VisualBoyAdvance }) {
        // The sound stream reads.
        ASSERT_TRUE(LoadSavestatePalettes(SavestateFormatOf(kind), packed, Nes()));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Case) + ", kind " + std::to_string(static_cast<int>(kind)));
            const auto read = LoadSavestatePalettes(SavestateFormatOf(kind), c.Path, Nes());
            ASSERT_FALSE(read);
            EXPECT_EQ(read.Refusal(), expected);
            // The count of 0 keeps the list limit out of play, so the message must come from the
            // failed load, and it has to arrive unchanged.
            const PaletteImport import = ImportSavestate(kind, c.Path, 0, Nes());
            EXPECT_EQ(import.Message, expected);
            EXPECT_TRUE(import.Sets.empty());
        }
    }
}

TEST_F(SavestateTest, LoadingReadsTheFileOnDisk)
{
    Bytes data = Filled(22992);
    data[22791] = 0x30;
    const std::string path = WriteFile("game.st0", data);
    const auto read
        = LoadSavestatePalettes(SavestateFormatOf(SavestateKind::Nesticle), path, Nes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->front().Colors[0], kWhite);

    // One byte too long must give the size message, so the loader has to judge the length of the
    // file on disk.
    const std::string longer = WriteFile("long.st0", Filled(22993));
    EXPECT_EQ(LoadSavestatePalettes(SavestateFormatOf(SavestateKind::Nesticle), longer, Nes())
                  .Refusal()
                  .Prompt,
        "Not a NESticle savestate. Filesize must be 22992 bytes.");
}

TEST_F(SavestateTest, AFileThatCannotBeReadIsReported)
{
    const UserMessage expected { "The savestate could not be read.", kMbStop,
        "Loading process aborted" };
    // One uncompressed and one compressed kind, so that both ways of loading are tried, first with
    // a path that was never created and then with a folder in place of a file.
    for (const SavestateKind kind : { SavestateKind::Zsnes, SavestateKind::BoycottAdvance }) {
        EXPECT_EQ(
            LoadSavestatePalettes(SavestateFormatOf(kind), m_folder.File("none"), Nes()).Refusal(),
            expected);
        EXPECT_EQ(LoadSavestatePalettes(SavestateFormatOf(kind), m_folder.Path().string(), Nes())
                      .Refusal(),
            expected);
    }
    // A gzip stream whose first deflate block is of the reserved type.
    const std::string path = WriteFile(
        "broken.sgm", Bytes { 0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0x07, 0x12, 0x34, 0x56 });
    EXPECT_EQ(LoadSavestatePalettes(SavestateFormatOf(SavestateKind::VisualBoyAdvance), path, Nes())
                  .Refusal(),
        expected);
}

// At the limit the import ends without a message and without sets, yet still asks for the list to
// be refreshed. One below the limit it goes on to the file.
TEST_F(SavestateTest, AFullListRefusesSilentlyAtEachKindsLimit)
{
    // The limits do not follow from the number of sets a kind yields: ZSnes and Cygne give one set
    // but stop at 254, like the kinds that give two.
    const struct {
        SavestateKind Kind;
        int Limit;
    } cases[] = {
        { SavestateKind::Nesticle, 255 },
        { SavestateKind::Vgba, 254 },
        { SavestateKind::NocashGmb, 255 },
        { SavestateKind::Zsnes, 254 },
        { SavestateKind::BoycottAdvance, 254 },
        { SavestateKind::Cygne, 254 },
        { SavestateKind::VisualBoyAdvance, 254 },
    };
    // Not a savestate of any kind: where the import goes on, it says so.
    const std::string path = WriteFile("empty.bin", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        // The file is unusable, so the absence of a message shows that the limit is tested before
        // any complaint about the file.
        const PaletteImport refused = ImportSavestate(c.Kind, path, c.Limit, Nes());
        EXPECT_FALSE(refused.Message);
        EXPECT_TRUE(refused.Sets.empty());
        EXPECT_TRUE(refused.RefreshList);
        const PaletteImport tried = ImportSavestate(c.Kind, path, c.Limit - 1, Nes());
        EXPECT_TRUE(tried.Message.has_value());
        EXPECT_TRUE(tried.Sets.empty());
        EXPECT_TRUE(tried.RefreshList);
    }
}

// The successful path through the import: no message, and both sets in the order the reader
// returned them, Obj before BG.
TEST_F(SavestateTest, ImportHandsOverTheSetsInOrder)
{
    Bytes data = Filled(509144);
    PutWord(data, 312536, 0x001F);
    const std::string path = WriteFile("game.sta", data);
    const PaletteImport import = ImportSavestate(SavestateKind::Vgba, path, 0, Nes());
    EXPECT_FALSE(import.Message);
    ASSERT_EQ(import.Sets.size(), 2u);
    EXPECT_EQ(import.Sets[0].Name, "VGBA Obj palette");
    EXPECT_EQ(import.Sets[0].Colors[0], MakeColor(0, 0, 248));
    EXPECT_EQ(import.Sets[1].Name, "VGBA BG palette");
}

} // namespace
} // namespace mosak
