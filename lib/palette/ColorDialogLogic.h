#pragma once

#include "lib/core/Redraws.h"

#include "lib/core/Color.h"

#include <array>
#include <cstdint>
#include <string>

namespace mosak {

struct Workspace;
class ColorSets;

// Where a confirmed colour went.
struct ColorConfirmation {
    int16_t TargetSet = -1; // -1: the working palette; else a colour set
    int16_t TargetIndex = 0;
    Color Chosen = kBlack;
    // kPaletteChanged when Palette changed; ColorSetList when a colour set
    // took the colour.
    Redraws Redraw;
};

// The ColorDialog window's logic: three 0..255 bars for red, green and blue
// (vsbColor 0 to 2), their labels and the preview, and the target the
// confirmed colour goes to. Labels and preview follow the bars.
class ColorDialogLogic {
public:
    // Loads the dialog with a colour and remembers where the result goes.
    void SetColor(int16_t targetSet, int16_t index, Color color);
    // vsbColor(bar) Change or Scroll; values are kept within 0..255.
    void SetBar(int bar, int value);
    int Bar(int bar) const { return m_bars[bar]; }

    // lblColorValue(0..2): the bar values; (3..5): the values div 8, the
    // 5-bit components the consoles store.
    std::string ValueText(int label) const;
    // lblColorPreview's background, the colour of the bars, and its text
    // colour, which keeps "OK" readable on it.
    Color PreviewColor() const;
    Color PreviewTextColor() const;

    // lblColorPreview Click. For the working palette, Palette[TargetIndex]
    // takes the colour; colour sets are the window's to update. The window
    // hides the dialog afterwards.
    ColorConfirmation Confirm(Workspace& ws) const;
    // The same, and for a TargetSet of 0 or more the set takes the colour
    // (ColorSets::SetColor): the colour-set list and its display are redrawn.
    ColorConfirmation Confirm(Workspace& ws, ColorSets& sets) const;

    int16_t TargetSet() const { return m_targetSet; }
    int16_t TargetIndex() const { return m_targetIndex; }

private:
    std::array<int, 3> m_bars {};
    int16_t m_targetSet = -1;
    int16_t m_targetIndex = 0;
};

} // namespace mosak
