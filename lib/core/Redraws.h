#pragma once

#include <cstdint>

namespace mosak {

// What an operation leaves for the windows to bring up to date. lib/
// operations return it; the application runs the redraws in one fixed order
// (see app/shell/ApplyRedraws.h), so that every view is redrawn once per event
// and always after the views it draws from.
class Redraws {
public:
    enum Bit : uint16_t {
        Browser = 1, // RedrawBrowser: the decoded cells painted again
        BrowserReload = 2, // ReloadBrowser: the file's bytes decoded again, then drawn
        Editor = 4, // RedrawEditor
        SlotImages = 8, // every slot rendered again through the palette, then the editor drawn
        PalettePanel = 16, // RedrawPalettePanel
        TileTool = 32, // the tile tool shows its slot's address again
        ColorSetList = 64, // the colour-set list and its display
        ScrollRange = 128, // the file's length or a line's size changed: the browser's scroll
                           // range follows
        EditorShown = 256, // the editor's canvas, drawn already, shown again
        FileReport = 512, // the file information window, when shown, reports the open file again
        BrowserShown = 1024, // the browser window, drawn already, shown again
    };

    constexpr Redraws() = default;
    constexpr Redraws(Bit bit)
        : m_bits(bit)
    {
    }

    constexpr bool Has(Bit bit) const { return (m_bits & bit) != 0; }
    constexpr bool None() const { return m_bits == 0; }
    constexpr Redraws& operator|=(Redraws other)
    {
        m_bits = static_cast<uint16_t>(m_bits | other.m_bits);
        return *this;
    }
    constexpr Redraws operator|(Redraws other) const { return Redraws(*this) |= other; }
    constexpr bool operator==(const Redraws&) const = default;

private:
    uint16_t m_bits = 0;
};

constexpr Redraws operator|(Redraws::Bit a, Redraws::Bit b)
{
    return Redraws(a) | Redraws(b);
}

// A change of the working palette shows in every view drawn through it.
inline constexpr Redraws kPaletteChanged
    = Redraws::Browser | Redraws::SlotImages | Redraws::PalettePanel;

} // namespace mosak
