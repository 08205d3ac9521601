/*
 * Tests copying tiles out of the editor and pasting pictures into it, without touching the system
 * clipboard. PictureToCopy and IndexedPngBytes cover the way out: a slot or the whole canvas
 * becomes indices plus palette, and then a PNG. PasteIntoSlots covers the way in: a picture is cut
 * into 8 x 8 tiles, its colours are looked up in the working palette, and the tiles fill slots
 * from the selected one onwards. The tests share one workspace layout, so the expected indices
 * follow from the palette entries set in SetUp.
 */
#include "lib/editor/ClipboardPicture.h"

#include "lib/core/Workspace.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/EditorSlots.h"

#include <gtest/gtest.h>
#include <png.h>

namespace mosak {
namespace {

class ClipboardPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets come before the palette entries below, so that whatever they write cannot
        // replace the colours the tests count on.
        InitDefaults(m_ws);
        ClearAllSlots(m_ws);
        // Entries 0 to 3 distinct; entry 9 repeats entry 2's colour.
        m_ws.Palette[0] = MakeColor(0, 0, 0);
        m_ws.Palette[1] = MakeColor(255, 0, 0);
        m_ws.Palette[2] = MakeColor(0, 255, 0);
        m_ws.Palette[3] = MakeColor(0, 0, 255);
        m_ws.Palette[9] = MakeColor(0, 255, 0);
    }

    void Select(int slot)
    {
        // The selection is held as column and row: slot 17 becomes (1, 1) and slot 20 becomes (4,
        // 1).
        m_ws.EditorSelection = { static_cast<int16_t>(slot % kSlotsPerRow),
            static_cast<int16_t>(slot / kSlotsPerRow) };
    }

    // A true-colour picture of the given size, every pixel of one colour.
    static PastedPicture Plain(int width, int height, Color color)
    {
        // OwnIndices stays empty, which is what makes the picture true-colour; a test for an
        // indexed picture fills it in afterwards.
        PastedPicture picture;
        picture.Width = width;
        picture.Height = height;
        picture.Colors.assign(static_cast<size_t>(width * height), color);
        return picture;
    }

    Workspace m_ws;
};

TEST_F(ClipboardPictureTest, CopyTakesTheSelectedSlotOrTheCanvasWhenItHoldsNothing)
{
    // Only the address and pixels of the slots are set and nothing is rendered, so the canvas
    // picture has to be built from the slots themselves.
    m_ws.EditorSlots[17].Address = 64;
    for (int i = 0; i < 64; ++i)
        m_ws.EditorSlots[17].Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 4);
    m_ws.EditorSlots[255].Address = SlotUnbound;
    // The last pixel of the last slot, which is canvas pixel (127, 127). It shows that slots with
    // pixels but no address are part of the canvas too.
    m_ws.EditorSlots[255].Pixels[63] = 3;
    Select(17);
    const CopiedPicture slot = PictureToCopy(m_ws);
    EXPECT_EQ(slot.Width, 8);
    EXPECT_EQ(slot.Height, 8);
    EXPECT_EQ(slot.Pixels,
        std::vector<uint8_t>(
            m_ws.EditorSlots[17].Pixels.begin(), m_ws.EditorSlots[17].Pixels.end()));
    EXPECT_EQ(slot.Palette, m_ws.Palette);

    Select(3); // non-copied
    const CopiedPicture canvas = PictureToCopy(m_ws);
    // Sizes are asserted, not just expected, because the lines below index into the pixels by
    // them.
    ASSERT_EQ(canvas.Width, 128);
    ASSERT_EQ(canvas.Height, 128);
    // Slot 17 is column 1, row 1: its pixel (5, 2) is canvas pixel (13, 10).
    EXPECT_EQ(canvas.Pixels[10 * 128 + 13], m_ws.EditorSlots[17].Pixels[2 * 8 + 5]);
    EXPECT_EQ(canvas.Pixels[127 * 128 + 127], 3);
}

// What another program reads of the copied slot: libpng's own simplified
// reader gives an 8 x 8 picture with a colour map of the whole palette and
// the slot's indices.
TEST_F(ClipboardPictureTest, ACopiedSlotIsAnIndexedPngOfThePalette)
{
    std::vector<uint8_t> pixels(64);
    // 37 is odd, so the 64 indices are all different, and they spread over the whole palette: i =
    // 7 gives 259 % 256 = 3.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 37) % 256);
    const auto png = IndexedPngBytes(pixels, 8, 8, m_ws.Palette);
    ASSERT_TRUE(png.has_value());
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png->data(), png->size()), 0);
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_EQ(image.colormap_entries, 256u);
    // Set between the two calls to ask for one index per pixel and three bytes per map entry,
    // which is why the map holds 3 * 256 bytes.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> read(64);
    std::vector<uint8_t> map(3 * 256);
    // The 8 is the length of a row in bytes. This call also releases the reader, so no
    // png_image_free follows.
    ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 8, map.data()), 0);
    EXPECT_EQ(read, pixels);
    // Entries 2 and 9 have the same colour; finding both shows that equal entries are not merged,
    // which would shift the indices.
    for (size_t entry : { 1u, 2u, 9u, 200u }) {
        const Color color = m_ws.Palette[entry];
        EXPECT_EQ(MakeColor(map[3 * entry], map[3 * entry + 1], map[3 * entry + 2]), color)
            << entry;
    }
    // 64 indices do not fit 8 x 7 = 56 pixels.
    EXPECT_FALSE(IndexedPngBytes(pixels, 8, 7, m_ws.Palette).has_value());
    // Here the count is right, 129 * 8 = 1032, so it is the width that is turned down.
    EXPECT_FALSE(IndexedPngBytes(std::vector<uint8_t>(129 * 8), 129, 8, m_ws.Palette).has_value());
}

// A 16 x 16 picture is four tiles in reading order: top left, top right,
// bottom left, bottom right, into the selected slot and the three after it.
TEST_F(ClipboardPictureTest, TilesGoIntoTheSelectedSlotAndTheOnesAfterIt)
{
    PastedPicture picture = Plain(16, 16, m_ws.Palette[0]);
    const Color quarterColors[]
        = { m_ws.Palette[1], m_ws.Palette[2], m_ws.Palette[3], m_ws.Palette[0] };
    // The quarter is row of tiles times 2 plus column of tiles: pixel x = 9, y = 3 gives 0 * 2 + 1
    // = 1, the colour of entry 2.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.Colors[static_cast<size_t>(y * 16 + x)] = quarterColors[(y / 8) * 2 + x / 8];
    picture.Colors[0] = m_ws.Palette[3]; // pixel (0, 0) of the first tile
    m_ws.EditorSlots[21].Address = 160;
    m_ws.EditorSlots[40].Address = 160; // a partner of slot 21
    m_ws.EditorSlots[22].Address = SlotUnbound;
    Select(20);

    const auto pasted = PasteIntoSlots(m_ws, picture);

    ASSERT_TRUE(pasted.Ok()) << pasted.Refusal().Prompt;
    EXPECT_EQ(pasted->FirstSlot, 20);
    EXPECT_EQ(pasted->Slots, 4);
    EXPECT_EQ(pasted->LeftOut, 0);
    EXPECT_EQ(m_ws.EditorSlots[20].Pixels[0], 3);
    EXPECT_EQ(m_ws.EditorSlots[20].Pixels[1], 1);
    // Green is entry 2 first: a true-colour picture takes the first entry.
    EXPECT_EQ(m_ws.EditorSlots[21].Pixels[10], 2);
    EXPECT_EQ(m_ws.EditorSlots[22].Pixels[63], 3);
    // The fourth quarter has the colour of entry 0, so this tile is all zeros. It still counts as
    // pasted and its slot becomes unbound below, whereas a canvas import leaves such a slot
    // non-copied.
    EXPECT_EQ(m_ws.EditorSlots[23].Pixels[0], 0);
    // Addresses: a non-copied slot has pixels now but no address; bound and
    // unbound slots keep theirs, and a partner follows its slot.
    EXPECT_EQ(m_ws.EditorSlots[20].Address, SlotUnbound);
    EXPECT_EQ(m_ws.EditorSlots[21].Address, 160);
    EXPECT_EQ(m_ws.EditorSlots[22].Address, SlotUnbound);
    EXPECT_EQ(m_ws.EditorSlots[23].Address, SlotUnbound);
    EXPECT_EQ(m_ws.EditorSlots[40].Pixels, m_ws.EditorSlots[21].Pixels);
    // The slot right after the four tiles stays as it was.
    EXPECT_EQ(m_ws.EditorSlots[24].Address, SlotNonCopied);
    EXPECT_TRUE(pasted->Redraw.Has(Redraws::Editor));
    EXPECT_EQ(PasteText(pasted.Value()), "Pasted 4 tiles into slots 20 to 23");
}

TEST_F(ClipboardPictureTest, AnIndexedPictureKeepsItsOwnIndexWhereThePaletteHoldsItsColour)
{
    // All pixels are green, held by entries 2 and 9. A pixel's own index is kept only if the
    // palette has the pixel's colour there; otherwise the colour is searched from entry 0.
    PastedPicture picture = Plain(8, 8, m_ws.Palette[2]);
    picture.OwnIndices.assign(64, 9); // entry 9 holds green too
    picture.OwnIndices[1] = 5; // entry 5 does not hold green: the first that does
    Select(0);
    ASSERT_TRUE(PasteIntoSlots(m_ws, picture).Ok());
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 9);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[1], 2);
}

TEST_F(ClipboardPictureTest, TilesPastTheLastSlotAreLeftOut)
{
    Select(254);
    // Four tiles starting at slot 254: two fit into 254 and 255, two are left over.
    const auto pasted = PasteIntoSlots(m_ws, Plain(32, 8, m_ws.Palette[1]));
    ASSERT_TRUE(pasted.Ok());
    EXPECT_EQ(pasted->Slots, 2);
    EXPECT_EQ(pasted->LeftOut, 2);
    EXPECT_EQ(m_ws.EditorSlots[255].Pixels[0], 1);
    // A tile that wrapped round to the first slot would have put a 1 here.
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 0);
    EXPECT_EQ(PasteText(pasted.Value()),
        "Pasted 2 tiles into slots 254 to 255; 2 more did not fit after the last slot");
}

TEST_F(ClipboardPictureTest, RefusalsNameTheFaultAndChangeNothing)
{
    PastedPicture foreign = Plain(8, 16, m_ws.Palette[1]);
    const Color orange = MakeColor(255, 128, 1);
    // The foreign colour lies in the second of two tiles. Were slots written tile by tile while
    // colours are looked up, the first tile would already be in slot 5 when the refusal comes, and
    // the comparison below would catch it.
    foreign.Colors[9 * 8 + 3] = orange; // pixel (3, 9)
    const struct {
        const char* Name;
        PastedPicture Picture;
        std::string Prompt;
    } cases[] = {
        { "a colour the palette lacks", foreign,
            "The picture has a colour the palette lacks: red 255, green 128, blue 1 (pixel 3, "
            "9).\r\rPaste takes only colours of the working palette; import the picture to take "
            "its colours as well." },
        { "a side not a multiple of 8", Plain(12, 8, m_ws.Palette[1]),
            "The picture on the clipboard is 12 x 8 pixels. Only pictures made of whole 8 x 8 "
            "tiles can be pasted." },
        { "no picture", PastedPicture {},
            "The picture on the clipboard is 0 x 0 pixels. Only pictures made of whole 8 x 8 "
            "tiles can be pasted." },
    };
    // The empty picture among the cases needs a check of its own in the code under test, because 0
    // passes as a multiple of 8.
    Select(5);
    // A full copy, compared after each case. As every refusal must leave the slots alone, all
    // cases start from the same state.
    const Workspace before = m_ws;
    for (const auto& c : cases) {
        const auto pasted = PasteIntoSlots(m_ws, c.Picture);
        ASSERT_FALSE(pasted.Ok()) << c.Name;
        EXPECT_EQ(pasted.Refusal(), (UserMessage { c.Prompt, kMbExclamation, "Paste" })) << c.Name;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EXPECT_EQ(m_ws.EditorSlots[slot].Pixels, before.EditorSlots[slot].Pixels) << c.Name;
            EXPECT_EQ(m_ws.EditorSlots[slot].Address, before.EditorSlots[slot].Address) << c.Name;
        }
    }
}

} // namespace
} // namespace mosak
