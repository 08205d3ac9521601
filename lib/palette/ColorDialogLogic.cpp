/*
 * Keeps three bar values and a target, and computes the labels, preview and confirmed colour from
 * them on demand. SetColor goes through SetBar, so loaded and dragged values share one clamp. The
 * Confirm that takes the sets runs the other one first; as that one writes only for target -1, a
 * confirmation never changes both palette and set.
 */
#include "lib/palette/ColorDialogLogic.h"

#include "lib/core/Workspace.h"
#include "lib/palette/ColorSets.h"

#include <algorithm>

namespace mosak {

void ColorDialogLogic::SetColor(int16_t targetSet, int16_t index, Color color)
{
    m_targetSet = targetSet;
    m_targetIndex = index;
    SetBar(0, RedOf(color));
    SetBar(1, GreenOf(color));
    SetBar(2, BlueOf(color));
}

void ColorDialogLogic::SetBar(int bar, int value)
{
    if (bar >= 0 && bar < 3)
        m_bars[bar] = std::clamp(value, 0, 255);
}

std::string ColorDialogLogic::ValueText(int label) const
{
    if (label < 0 || label > 5)
        return {};
    // A bar at 255 shows 31, and one at 7 shows 0.
    return std::to_string(label < 3 ? m_bars[label] : m_bars[label - 3] / 8);
}

Color ColorDialogLogic::PreviewColor() const
{
    return MakeColor(m_bars[0], m_bars[1], m_bars[2]);
}

Color ColorDialogLogic::PreviewTextColor() const
{
    // Blue stays 0, so black gets yellow text and white gets black.
    return MakeColor(255 - m_bars[0], 255 - m_bars[1], 0);
}

ColorConfirmation ColorDialogLogic::Confirm(Workspace& ws) const
{
    ColorConfirmation result { m_targetSet, m_targetIndex, PreviewColor(), {} };
    // Entries outside the palette have no colour to change.
    if (m_targetSet == -1 && m_targetIndex >= 0 && m_targetIndex < 256) {
        ws.Palette[m_targetIndex] = result.Chosen;
        result.Redraw = kPaletteChanged;
    }
    return result;
}

ColorConfirmation ColorDialogLogic::Confirm(Workspace& ws, ColorSets& sets) const
{
    ColorConfirmation result = Confirm(ws);
    if (result.TargetSet >= 0) {
        sets.SetColor(result.TargetSet, result.TargetIndex, result.Chosen);
        result.Redraw |= Redraws::ColorSetList;
    }
    return result;
}

} // namespace mosak
