/*
 * Turns editor slots into a picture for the clipboard and a clipboard picture into slots. A copy
 * takes one slot or the whole canvas, depending on whether the selected slot holds anything. A
 * paste first checks the size and maps every pixel to a palette index, and only then writes tiles,
 * starting at the selected slot. The outcome it returns carries the counts that the status text is
 * built from.
 */
#include "lib/editor/ClipboardPicture.h"

#include "lib/core/PaletteIndexer.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/EditorSlots.h"

namespace mosak {
namespace {

constexpr int kTileSide = 8;

std::string ColorText(Color color)
{
    return "red " + std::to_string(RedOf(color)) + ", green " + std::to_string(GreenOf(color))
        + ", blue " + std::to_string(BlueOf(color));
}

UserMessage SizeRefusal(const PastedPicture& picture)
{
    return { "The picture on the clipboard is " + std::to_string(picture.Width) + " x "
            + std::to_string(picture.Height)
            + " pixels. Only pictures made of whole 8 x 8 tiles can be pasted.",
        kMbExclamation, kPasteTitle };
}

UserMessage ColorRefusal(Color color, int x, int y)
{
    return { "The picture has a colour the palette lacks: " + ColorText(color) + " (pixel "
            + std::to_string(x) + ", " + std::to_string(y)
            + ").\r\rPaste takes only colours of the working palette; import the picture "
              "to take its colours as well.",
        kMbExclamation, kPasteTitle };
}

} // namespace

CopiedPicture PictureToCopy(const Workspace& ws)
{
    CopiedPicture picture;
    picture.Palette = ws.Palette;
    const EditorSlot& selected = ws.EditorSlots[SelectedSlot(ws)];
    // The selected slot's address decides what is copied: only the non-copied marker selects the
    // whole canvas, so a slot without a file address is still copied alone.
    if (selected.Address != SlotNonCopied) {
        picture.Width = picture.Height = kTileSide;
        picture.Pixels.assign(selected.Pixels.begin(), selected.Pixels.end());
        return picture;
    }
    const CanvasImage canvas = CanvasFromEditor(ws);
    picture.Width = picture.Height = kCanvasSide;
    picture.Pixels.assign(canvas.Pixels.begin(), canvas.Pixels.end());
    return picture;
}

std::string CopyText(const CopiedPicture& picture, int slot)
{
    // The width tells the two kinds of copy apart: one tile is 8 pixels wide, the canvas is wider.
    return picture.Width == kTileSide ? "Copied slot " + std::to_string(slot) + " to the clipboard"
                                      : std::string("Copied the whole canvas to the clipboard");
}

UserMessage NoPictureMessage()
{
    return { "The clipboard holds no picture to paste.", kMbInformation, kPasteTitle };
}

ReadResult<PasteOutcome> PasteIntoSlots(Workspace& ws, const PastedPicture& picture)
{
    // A negative side gives a meaningless count here, but the sign checks below refuse it before
    // the count is used.
    const size_t count = static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height);
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width % kTileSide != 0
        || picture.Height % kTileSide != 0 || picture.Colors.size() != count)
        return SizeRefusal(picture);
    // Own indices count only when there is one for each pixel; otherwise every pixel is looked up
    // by colour alone.
    const bool indexed = picture.OwnIndices.size() == count;

    // Every pixel is mapped before a slot changes: a refusal changes nothing.
    const PaletteIndexer indexer(ws.Palette);
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; ++i) {
        const int own = indexed ? picture.OwnIndices[i] : PaletteIndexer::kNoOwnIndex;
        const std::optional<uint8_t> index = indexer.IndexOf(picture.Colors[i], own);
        // The position comes from the running index: in a picture 16 pixels wide, i = 20 is pixel
        // (4, 1).
        if (!index)
            return ColorRefusal(picture.Colors[i], static_cast<int>(i % picture.Width),
                static_cast<int>(i / picture.Width));
        indices[i] = *index;
    }

    PasteOutcome outcome;
    outcome.FirstSlot = SelectedSlot(ws);
    const int columns = picture.Width / kTileSide;
    const int tiles = columns * (picture.Height / kTileSide);
    for (int tile = 0; tile < tiles; ++tile) {
        const int slot = outcome.FirstSlot + tile;
        // Counts this tile and all after it: with 10 tiles and room for 4, the loop stops at tile
        // 4 and LeftOut is 6.
        if (slot >= kSlotCount) {
            outcome.LeftOut = tiles - tile;
            break;
        }
        EditorSlot& target = ws.EditorSlots[slot];
        // In a picture 32 pixels wide there are 4 columns, so tile 5 has left 8 and top 8, and its
        // first pixel is index 8 * 32 + 8 = 264.
        const int left = (tile % columns) * kTileSide;
        const int top = (tile / columns) * kTileSide;
        for (int y = 0; y < kTileSide; ++y)
            for (int x = 0; x < kTileSide; ++x)
                target.Pixels[static_cast<size_t>(y * kTileSide + x)]
                    = indices[static_cast<size_t>((top + y) * picture.Width + left + x)];
        // A slot still marked non-copied would count as empty, and PictureToCopy would then take
        // the whole canvas instead of the pasted tile.
        if (target.Address == SlotNonCopied)
            target.Address = SlotUnbound;
        ++outcome.Slots;
    }
    // The slots bound to a pasted slot's address show what was pasted there;
    // where the picture gave one address twice, the later tile wins.
    for (int tile = 0; tile < outcome.Slots; ++tile) {
        const EditorSlot& pasted = ws.EditorSlots[outcome.FirstSlot + tile];
        if (pasted.Address < 0)
            continue;
        for (EditorSlot& partner : ws.EditorSlots)
            if (partner.Address == pasted.Address)
                partner.Pixels = pasted.Pixels;
    }
    // All slots are rendered, since slots outside the pasted run may have changed too.
    for (int slot = 0; slot < kSlotCount; ++slot)
        RenderSlot(ws, slot);
    outcome.Redraw = Redraws::Editor;
    outcome.Redraw |= Redraws::TileTool;
    return outcome;
}

std::string PasteText(const PasteOutcome& outcome)
{
    // Both ends are inclusive: 3 tiles from slot 5 on give "slots 5 to 7".
    const int last = outcome.FirstSlot + outcome.Slots - 1;
    std::string text = outcome.Slots == 1
        ? "Pasted 1 tile into slot " + std::to_string(outcome.FirstSlot)
        : "Pasted " + std::to_string(outcome.Slots) + " tiles into slots "
            + std::to_string(outcome.FirstSlot) + " to " + std::to_string(last);
    if (outcome.LeftOut > 0)
        text += "; " + std::to_string(outcome.LeftOut) + " more did not fit after the last slot";
    return text;
}

} // namespace mosak
