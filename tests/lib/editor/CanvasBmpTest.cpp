/*
 * Checks that the editor canvas survives being written as a BMP file and read back, mostly against
 * file offsets spelled out as numbers. Images come from NumberedImage or, through
 * CanvasFromEditor, from a Workspace; BmpBytes makes the file, the tests compare or alter its
 * bytes, and ReadBmp answers with an image or a refusal. The round trips apply the image to a
 * second Workspace, so nothing left over from the first can pass for a result.
 */
#include "lib/editor/CanvasBmp.h"

#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak {
namespace {

// Takes size bytes, at most 4, from the highest down, so the lowest byte comes first in the file:
// 36 04 00 00 gives 0x0436, or 1078. The field must lie wholly inside bytes, as there is no bounds
// check.
uint32_t Le(ByteView bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + static_cast<size_t>(i)];
    return value;
}

// Overwrites bytes that must already exist and never grows the buffer, so the file keeps its
// length.
void PutLe(Bytes& bytes, size_t offset, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Every pixel and colour different enough that a misplaced one shows.
CanvasImage NumberedImage()
{
    CanvasImage image;
    // The term i / 128 tells the rows apart: 256 * 7 is 0 modulo 256, so without it every second
    // row would be the same. With it rows 0, 1 and 2 start with 0, 129 and 2.
    for (int i = 0; i < kCanvasPixels; ++i)
        image.Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + i / 128);
    for (int i = 0; i < 256; ++i)
        image.Palette[static_cast<size_t>(i)] = MakeColor(i, 255 - i, (i * 3) & 0xFF);
    return image;
}

TEST(CanvasBmp, TheHeaderDescribesOurOwn256ColorImage)
{
    const BmpHeader header = BuildBmpHeader();
    // The two parts are joined first because the compression field, 4 bytes at offset 30, lies
    // across their border at 32.
    Bytes all(header.Start.begin(), header.Start.end());
    all.insert(all.end(), header.Rest.begin(), header.Rest.end());
    struct Field {
        size_t Offset;
        int Size;
        uint32_t Value;
    };
    // 14 + 40 header bytes and 256 table entries of 4 bytes put the pixels at 1078; 128 * 128
    // pixel bytes more make 17462.
    const Field fields[] = {
        { 0, 2, 0x4D42 }, // "BM"
        { 2, 4, 17462 },
        { 6, 2, 0 },
        { 8, 2, 0 },
        { 10, 4, 1078 },
        { 14, 4, 40 },
        { 18, 4, 128 },
        { 22, 4, 128 },
        { 26, 2, 1 },
        { 28, 2, 8 },
        { 30, 4, 0 },
        { 34, 4, 16384 },
        { 38, 4, 0 },
        { 42, 4, 0 },
        { 46, 4, 256 },
        { 50, 4, 16 },
    };
    for (const Field& field : fields)
        EXPECT_EQ(Le(all, field.Offset, field.Size), field.Value) << "offset " << field.Offset;
}

TEST(CanvasBmp, TheFileIsTheHeaderTheColorTableAndTheRowsBottomFirst)
{
    const CanvasImage image = NumberedImage();
    const Bytes file = BmpBytes(image);

    // Must end the test on failure, since the checks below index the file without looking at its
    // length.
    ASSERT_EQ(file.size(), kBmpFileSize);
    const BmpHeader header = BuildBmpHeader();
    EXPECT_TRUE(std::equal(header.Start.begin(), header.Start.end(), file.begin()));
    EXPECT_TRUE(std::equal(header.Rest.begin(), header.Rest.end(), file.begin() + 32));
    for (int i = 0; i < 256; ++i) {
        const Color color = image.Palette[static_cast<size_t>(i)];
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        ASSERT_EQ(Bytes(file.begin() + at, file.begin() + at + 4),
            (Bytes { static_cast<uint8_t>(BlueOf(color)), static_cast<uint8_t>(GreenOf(color)),
                static_cast<uint8_t>(RedOf(color)), 0 }))
            << "colour " << i;
    }
    for (int k = 0; k < 128; ++k)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(file[1078 + static_cast<size_t>(k * 128 + x)],
                image.Pixels[static_cast<size_t>((127 - k) * 128 + x)])
                << "file row " << k << " column " << x;
}

TEST(CanvasBmp, TheCornersMapToTheFirstAndLastSlot)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    ClearAllSlots(*ws);
    ws->EditorSlots[0].Pixels[0] = 11;
    ws->EditorSlots[255].Pixels[63] = 22;
    ws->EditorSlots[15].Pixels[7] = 33; // top-right
    ws->EditorSlots[240].Pixels[56] = 44; // bottom-left

    const Bytes file = BmpBytes(CanvasFromEditor(*ws));

    // Canvas row 0 is the last file row, so it starts at 1078 + 127 * 128 = 17334. The
    // bottom-right pixel ends the first file row, at 1078 + 127 = 1205.
    EXPECT_EQ(file[17334], 11);
    EXPECT_EQ(file[1205], 22);
    EXPECT_EQ(file[17334 + 127], 33);
    EXPECT_EQ(file[1078], 44);

    auto back = std::make_unique<Workspace>();
    InitDefaults(*back);
    const auto image = ReadBmp(file);
    ASSERT_TRUE(image.Ok());
    ApplyCanvasImage(*back, image.Value());
    EXPECT_EQ(back->EditorSlots[0].Pixels[0], 11);
    EXPECT_EQ(back->EditorSlots[255].Pixels[63], 22);
    EXPECT_EQ(back->EditorSlots[15].Pixels[7], 33);
    EXPECT_EQ(back->EditorSlots[240].Pixels[56], 44);
}

TEST(CanvasBmp, ExportThenImportRestoresPixelsAndPaletteWithoutAddresses)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    ClearAllSlots(*ws);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ws->EditorSlots[slot].Address = slot * 64; // bound, which import forgets
        if (slot % 3 != 0)
            for (int i = 0; i < 64; ++i)
                ws->EditorSlots[slot].Pixels[i] = static_cast<uint8_t>(slot + i);
    }
    ws->EditorSlots[3].Pixels[63] = 1; // one pixel is enough to keep a slot
    for (int i = 0; i < 256; ++i)
        ws->Palette[static_cast<size_t>(i)] = MakeColor(255 - i, i, 7);

    auto back = std::make_unique<Workspace>();
    InitDefaults(*back);
    const auto image = ReadBmp(BmpBytes(CanvasFromEditor(*ws)));
    ASSERT_TRUE(image.Ok());
    ApplyCanvasImage(*back, image.Value());

    EXPECT_EQ(back->Palette, ws->Palette);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const EditorSlot& target = back->EditorSlots[slot];
        ASSERT_EQ(target.Pixels, ws->EditorSlots[slot].Pixels) << "slot " << slot;
        // Slot 3 is the one multiple of 3 with a drawn pixel. Blank slots come back as
        // SlotNonCopied and drawn ones as SlotUnbound, so the old address slot * 64 is gone either
        // way.
        const bool blank = slot % 3 == 0 && slot != 3;
        EXPECT_EQ(target.Address, blank ? SlotNonCopied : SlotUnbound) << "slot " << slot;
        // Rendered through the new palette.
        ASSERT_EQ(target.SlotSurface.GetPixel(7, 7), back->Palette[target.Pixels[63]]);
    }
}

TEST(CanvasBmp, AnUnreadableFileOfAnotherLengthIsRefusedAsSize)
{
    const Bytes file = BmpBytes(NumberedImage());
    const UserMessage size { "Only 128x128 pixel 256 colors Bmp files can be imported.", kMbStop,
        "Invalid file size" };
    // The length settles the title, even for the 20000 zero bytes, which lack the signature too.
    // One byte too few is enough.
    const Bytes cases[] = {
        {},
        Bytes(file.begin(), file.begin() + 54),
        Bytes(file.begin(), file.end() - 1),
        Bytes(20000, 0),
    };
    for (const Bytes& bytes : cases) {
        const auto read = ReadBmp(bytes);
        ASSERT_FALSE(read.Ok()) << bytes.size();
        EXPECT_EQ(read.Refusal(), size) << bytes.size();
    }
}

TEST(CanvasBmp, AChangeInTheFirstThirtyTwoBytesIsRefusedAsHeader)
{
    const Bytes file = BmpBytes(NumberedImage());
    const UserMessage header { "Only 128x128 pixel 256 colors Bmp files can be imported.", kMbStop,
        "Invalid header" };
    struct Change {
        const char* What;
        size_t Offset;
        uint8_t Value;
    };
    // The length stays 17462 throughout, so the title must speak of the header. The last change
    // turns the pixel offset 0x0436 into 0x4436, which is 17462: the pixels would start where the
    // file ends.
    const Change changes[] = {
        { "signature", 0, 'X' },
        { "width", 18, 64 },
        { "height", 22, 127 },
        { "planes", 26, 2 },
        { "bits per pixel", 28, 24 },
        { "compression", 30, 1 },
        { "information header size", 14, 12 },
        { "pixel data beyond the end", 11, 0x44 },
    };
    for (const Change& change : changes) {
        Bytes changed = file;
        changed[change.Offset] = change.Value;
        const auto read = ReadBmp(changed);
        ASSERT_FALSE(read.Ok()) << change.What;
        EXPECT_EQ(read.Refusal(), header) << change.What;
    }
}

TEST(CanvasBmp, OffsetsThirtyTwoToFiftyThreeAreNeverLookedAt)
{
    const CanvasImage image = NumberedImage();
    Bytes file = BmpBytes(image);
    // The upper half of the compression field, the sizes, resolutions and
    // colour counts: whatever another program wrote there.
    for (size_t offset = 32; offset < 54; ++offset)
        file[offset] = static_cast<uint8_t>(0xA5 + offset);

    const auto read = ReadBmp(file);

    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), image);
}

TEST(CanvasBmp, OurOwnLayoutReadsAllColorsWhateverItsColorCountSays)
{
    const CanvasImage image = NumberedImage();
    Bytes file = BmpBytes(image);
    // The length and the first 32 bytes are still those of our own files, so entries 16 to 255
    // must come back as well. In other layouts a short table leaves the rest black, as
    // AcceptedBmpVariant checks.
    PutLe(file, 46, 16, 4); // colours used: 16

    const auto read = ReadBmp(file);

    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->Palette, image.Palette);
}

} // namespace
} // namespace mosak
