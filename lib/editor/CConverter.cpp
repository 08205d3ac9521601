/*
 * Turns tiles from the editor's slots into C arrays of 16-bit values and writes them to a file the
 * user picks. The settings travel in a COutPutState: FormatObjSize derives the object size, limits
 * and labels from the chosen list entries, and has to run after a change and before TilesCText,
 * which relies on the derived fields. ConvertTilesToC leads from the dialog through TilesCText to
 * the file and reports progress in the state's InfoText.
 */
#include "lib/editor/CConverter.h"

#include "lib/core/Workspace.h"
#include "lib/editor/CArrayText.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/ChosenFiles.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace mosak {
namespace {

constexpr int kTilePixels = 64;

// Four pixels to a value; only the low four bits of an index count.
std::array<uint16_t, 16> Pack16Color(const std::array<uint8_t, kTilePixels>& p)
{
    std::array<uint16_t, 16> values {};
    // Pixels 1, 2, 3, 4 become 0x4321. The mask keeps an index above 15 from spilling into its
    // neighbours' bits.
    for (size_t v = 0; v < values.size(); ++v)
        values[v] = static_cast<uint16_t>((p[4 * v] & 15) | (p[4 * v + 1] & 15) << 4
            | (p[4 * v + 2] & 15) << 8 | (p[4 * v + 3] & 15) << 12);
    return values;
}

std::array<uint16_t, 32> Pack256Color(const std::array<uint8_t, kTilePixels>& p)
{
    std::array<uint16_t, 32> values {};
    // Pixels 0x12 and 0x34 become 0x3412; all eight bits of an index count here.
    for (size_t v = 0; v < values.size(); ++v)
        values[v] = static_cast<uint16_t>(p[2 * v] | p[2 * v + 1] << 8);
    return values;
}

void AppendTile(std::string& out, const EditorSlot& slot, int tileMode)
{
    if (tileMode == kTileModeGba256) {
        const auto values = Pack256Color(slot.Pixels);
        AppendCValues(out, values, 8);
    } else {
        const auto values = Pack16Color(slot.Pixels);
        AppendCValues(out, values, 4);
    }
}

std::string ConvertingText(int done, int total)
{
    return "Converting... " + std::to_string(done) + " of " + std::to_string(total)
        + " tiles done.";
}

} // namespace

COutPutState LoadCOutPut()
{
    COutPutState state;
    FormatObjSize(state);
    return state;
}

void FormatObjSize(COutPutState& state)
{
    // Both indexes go straight into the table below, so the caller must have set them within their
    // lists.
    assert(state.SizeIndex >= 0 && state.SizeIndex < static_cast<int>(kObjSizeItems.size()));
    assert(state.ShapeIndex >= 0 && state.ShapeIndex < static_cast<int>(kObjShapeItems.size()));
    const ObjectSize size
        = kObjectSizes[static_cast<size_t>(state.SizeIndex)][static_cast<size_t>(state.ShapeIndex)];
    state.ObjWidth = size.Width;
    state.ObjHeight = size.Height;
    state.RowsMax = kCanvasSide / size.Width;
    state.LinesMax = kCanvasSide / size.Height;
    // The new maxima must be known first: 10 objects across at width 8 drop to 4 when the width
    // becomes 32, as 128 / 32 = 4.
    state.Rows = std::clamp(state.Rows, 1, state.RowsMax);
    state.Lines = std::clamp(state.Lines, 1, state.LinesMax);
    state.RowsText = std::to_string(state.Rows);
    state.LinesText = std::to_string(state.Lines);
    state.InfoText = "Convert " + state.RowsText + "x" + state.LinesText + " of "
        + std::to_string(state.ObjWidth) + "x" + std::to_string(state.ObjHeight) + " = "
        + std::to_string(TilesToConvert(state)) + " tiles";
}

int TilesToConvert(const COutPutState& state)
{
    // Once FormatObjSize has clamped the bars this is 1 to 256, as the objects then fit on the
    // canvas.
    return (state.ObjWidth / 8) * (state.ObjHeight / 8) * state.Lines * state.Rows;
}

std::string TilesCText(const std::array<EditorSlot, kSlotCount>& slots, const COutPutState& state,
    const InfoShown& showInfo)
{
    const int w = state.ObjWidth / 8;
    const int h = state.ObjHeight / 8;
    const int total = TilesToConvert(state);
    int done = 0;
    std::string out;
    // 8 characters a value, 32 values a tile at most, and the array lines.
    out.reserve(
        static_cast<size_t>(total) * 300 + static_cast<size_t>(state.Rows * state.Lines) * 64);
    for (int j = 0; j < state.Lines; ++j)
        for (int k = 0; k < state.Rows; ++k) {
            // Numbered by RowsMax, not Rows: with 32-pixel-wide objects the second line starts at
            // 4 even if only 2 are taken across, so a name depends on the place alone.
            BeginCArray(out, state.SpriteName + std::to_string(j * state.RowsMax + k));
            for (int l = 0; l < h; ++l)
                for (int m = 0; m < w; ++m) {
                    // For 32x8 objects (w 4, h 1), the first tile of object k = 1 on line j = 2 is
                    // slot 2 * 16 + 4 = 36.
                    const int slot = (j * h + l) * kSlotsPerRow + k * w + m;
                    if (showInfo)
                        showInfo(ConvertingText(done, total));
                    ++done;
                    AppendTile(out, slots[static_cast<size_t>(slot)], state.TileModeIndex);
                }
            EndCArray(out);
        }
    return out;
}

std::string ChooseCHeaderFile(Prompter& prompter)
{
    FileDialogRequest request;
    request.Filter = kCHeaderFilter;
    return prompter.SaveFileDialog(request).Path;
}

bool ConvertTilesToC(
    const Workspace& ws, Prompter& prompter, COutPutState& state, const InfoShown& showInfo)
{
    const std::string path = ChooseCHeaderFile(prompter);
    // Cancelling leaves before the state is touched.
    if (path.empty())
        return false;
    // A copy, because show overwrites state.InfoText during the conversion and the earlier label
    // is needed again if writing fails.
    const COutPutState settings = state;
    const auto show = [&](const std::string& text) {
        state.InfoText = text;
        if (showInfo)
            showInfo(text);
    };
    show(settings.InfoText);
    const std::string text = TilesCText(ws.EditorSlots, settings, show);
    const bool written = SaveChosenFile(
        prompter, path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    show(written ? "Converted " + std::to_string(TilesToConvert(settings)) + " tiles"
                 : settings.InfoText);
    return written;
}

} // namespace mosak
