#include "lib/tiles/TileSource.h"

#include "lib/core/RomWrite.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"
#include "tests/lib/tiles/TileFixture.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace mosak {
namespace {

using testing::Bytes;
using testing::DecodeSetup;
using testing::EveryModeAnd;

// Tiles held in memory, as a decompressed stream would hold them: the seam
// lets ReadTiles and WriteTile reach bytes that are no file at all.
class MemorySource final : public TileSource {
public:
    explicit MemorySource(Bytes bytes)
        : Held(std::move(bytes))
    {
    }

    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override
    {
        ++Reads;
        if (offset < 0 || n < 0)
            return -1;
        const auto size = static_cast<int64_t>(Held.size());
        const auto got = static_cast<int32_t>(std::clamp<int64_t>(size - offset, 0, n));
        if (got > 0)
            std::memcpy(buffer, Held.data() + offset, static_cast<size_t>(got));
        return got;
    }

    int64_t Length() const override { return static_cast<int64_t>(Held.size()); }

    std::optional<RomWrite> Write(int64_t offset, std::span<const uint8_t> bytes) override
    {
        RomWrite record;
        record.Offset = offset;
        record.OldLength = Length();
        const auto end = offset + static_cast<int64_t>(bytes.size());
        record.Old.assign(
            Held.begin() + std::min(offset, Length()), Held.begin() + std::min(end, Length()));
        record.New.assign(bytes.begin(), bytes.end());
        if (end > Length())
            Held.resize(static_cast<size_t>(end));
        std::copy(bytes.begin(), bytes.end(), Held.begin() + offset);
        return record;
    }

    std::string Name() const override { return "memory"; }

    Bytes Held;
    mutable int Reads = 0;
};

class TileSourceTest : public testing::TileFixture {
protected:
    std::array<uint8_t, kPixelBufferSize> DecodeFromFile(
        int16_t handle, int32_t address, int16_t count)
    {
        Ws->PixelBuffer.fill(0xA7);
        ReadTilesByteByByte(*Ws, handle, address, count);
        return Ws->PixelBuffer;
    }

    std::array<uint8_t, kPixelBufferSize> DecodeFromMemory(
        const MemorySource& source, int32_t address, int16_t count)
    {
        Ws->PixelBuffer.fill(0xA7);
        ReadTiles(*Ws, source, address, count);
        return Ws->PixelBuffer;
    }
};

// The same bytes in memory and in a file decode to the same pixels, whole
// tiles, tiles cut by the end and tiles wholly past it alike; the file is read
// byte by byte, one read per byte, as the reference. The span of a call is
// read from the source at once.
TEST_F(TileSourceTest, MemoryBytesDecodeAsTheSameBytesInAFile)
{
    const std::vector<DecodeSetup> setups = EveryModeAnd({ DecodeSetup { kModeBitmap, 8, 8, 0 },
        DecodeSetup { kModeBitmap, 16, 4, 1 }, DecodeSetup { kModeBitmap, 7, 3, 3 } });
    std::mt19937 random(2002);
    for (const DecodeSetup& setup : setups) {
        UseMode(setup.Mode, setup.Width, setup.Height, setup.DepthPosition);
        const int bytesPerTile = BytesPerTile();
        SCOPED_TRACE(Ws->CurrentMode().Name + " " + std::to_string(setup.Width) + "x"
            + std::to_string(setup.Height) + " depth " + std::to_string(setup.DepthPosition));
        for (const int length : { 0, 1, 3 * bytesPerTile + bytesPerTile / 2, 300 }) {
            Bytes content(static_cast<size_t>(length));
            for (uint8_t& byte : content)
                byte = static_cast<uint8_t>(random());
            MakeFile("rom.bin", content);
            const int16_t handle = Open("rom.bin");
            const MemorySource memory(content);
            for (const int32_t address : { 0, 5, length + 40 }) {
                SCOPED_TRACE(
                    "length " + std::to_string(length) + ", address " + std::to_string(address));
                const int16_t count = 6;
                memory.Reads = 0;
                EXPECT_TRUE(DecodeFromMemory(memory, address, count)
                    == DecodeFromFile(handle, address, count));
                EXPECT_EQ(memory.Reads, 1);
                if (HasFailure())
                    return;
            }
        }
    }
}

// A tile written through a source lands in its bytes exactly where the same
// write puts it in a file of the same bytes, past its end too; Bitmap Mode
// writes nothing into either.
TEST_F(TileSourceTest, TileWritesLandInTheSourcesBytes)
{
    std::mt19937 random(2002);
    Bytes content(200);
    for (uint8_t& byte : content)
        byte = static_cast<uint8_t>(random());
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        UseMode(mode);
        SCOPED_TRACE(Ws->CurrentMode().Name);
        for (uint8_t& pixel : Ws->EditorSlots[4].Pixels)
            pixel = static_cast<uint8_t>(random());
        for (const int32_t address : { 0, 37, 190 }) {
            SCOPED_TRACE("address " + std::to_string(address));
            MakeFile("rom.bin", content);
            const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
            ASSERT_TRUE(WriteTile(*Ws, handle, address, 4));
            MemorySource memory(content);
            ASSERT_TRUE(WriteTile(*Ws, memory, address, 4));
            EXPECT_EQ(memory.Held, FileBytes("rom.bin"));
            EXPECT_EQ(memory.Held == content, mode == kModeBitmap);
        }
    }
}

// The workspace's source is its open file: the name titles show, the length
// the workspace keeps, its bytes, and writes that are WriteRomBytes writes,
// kept by the open journal with what they replaced.
TEST_F(TileSourceTest, TheWorkspaceSourceIsItsOpenFile)
{
    MakeFile("rom.bin", { 1, 2, 3, 4, 5, 6 });
    Ws->RomHandle = Open("rom.bin", AccessMode::ReadWrite);
    Ws->RomFileName = PathOf("rom.bin");
    Ws->RomSize = 4; // what the workspace was told, not what the file holds
    const std::unique_ptr<TileSource> source = WorkspaceSource(*Ws);
    EXPECT_EQ(source->Name(), PathOf("rom.bin"));
    EXPECT_EQ(source->Length(), 4);
    std::array<uint8_t, 8> read {};
    EXPECT_EQ(source->ReadAt(2, read.data(), 8), 4);
    EXPECT_EQ(read, (std::array<uint8_t, 8> { 3, 4, 5, 6, 0, 0, 0, 0 }));

    RomWriteJournal journal;
    const std::optional<RomWrite> write = source->Write(5, Bytes { 9, 8 });
    ASSERT_TRUE(write);
    EXPECT_EQ(write->Offset, 5);
    EXPECT_EQ(write->Old, Bytes { 6 });
    EXPECT_EQ(write->New, (Bytes { 9, 8 }));
    EXPECT_EQ(write->OldLength, 6);
    const std::vector<RomWrite> kept = journal.Take();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Old, write->Old);
    EXPECT_EQ(FileBytes("rom.bin"), (Bytes { 1, 2, 3, 4, 5, 9, 8 }));
}

// Over a bare handle the length is asked of the file, so that it follows a
// write that extends it; a write the file refuses gives no record.
TEST_F(TileSourceTest, AFileSourceOverAHandleAsksTheFileItsLength)
{
    MakeFile("rom.bin", { 1, 2, 3 });
    OpenFileSource writable(Open("rom.bin", AccessMode::ReadWrite));
    EXPECT_EQ(writable.Length(), 3);
    ASSERT_TRUE(writable.Write(3, Bytes { 4, 5 }));
    EXPECT_EQ(writable.Length(), 5);

    OpenFileSource readOnly(Open("rom.bin", AccessMode::Read));
    EXPECT_FALSE(readOnly.Write(0, Bytes { 7 }));
    EXPECT_EQ(FileBytes("rom.bin"), (Bytes { 1, 2, 3, 4, 5 }));
}

} // namespace
} // namespace mosak
