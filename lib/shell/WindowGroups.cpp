/*
 * Works out window visibilities from the toolbar toggles, and label positions from a client width.
 * Neither function keeps state or touches a window: each result depends on the arguments alone.
 */
#include "lib/shell/WindowGroups.h"

#include "lib/core/Rounding.h"

namespace mosak {

WindowGroups GroupsFromToggles(bool browserDown, bool editorDown, bool tileDown, bool romOpen)
{
    WindowGroups groups;
    if (browserDown) {
        if (romOpen)
            groups.Browser = Visibility::Show;
        groups.BrowserControl = Visibility::Show;
        groups.PaletteControl = Visibility::Show;
    } else {
        groups.Browser = Visibility::Hide;
        groups.BrowserControl = Visibility::Hide;
    }
    const Visibility editor = editorDown ? Visibility::Show : Visibility::Hide;
    groups.Editor = editor;
    groups.EditorControl = editor;
    if (editorDown)
        groups.PaletteControl = Visibility::Show;
    groups.TileControl = tileDown ? Visibility::Show : Visibility::Hide;
    // Neither branch above has set PaletteControl when both toggles are up, so without this step
    // it would stay at Keep.
    if (!browserDown && !editorDown)
        groups.PaletteControl = Visibility::Hide;
    return groups;
}

StatusLineSpans LayOutStatusLine(int widthTwips, int pixelTwips)
{
    StatusLineSpans spans;
    // With widthTwips 1000 and pixelTwips 15, Info covers 0 to 600, Address starts at 615 with
    // width 200, and Position starts at 830 with width 100.
    spans.Info = { 0, RoundToInt32(widthTwips * 0.6) };
    spans.Address = { spans.Info.Width + pixelTwips, RoundToInt32(widthTwips * 0.2) };
    spans.Position
        = { spans.Address.Left + spans.Address.Width + pixelTwips, RoundToInt32(widthTwips * 0.1) };
    spans.Color = { spans.Position.Left + spans.Position.Width + pixelTwips,
        widthTwips - spans.Info.Width - spans.Address.Width - spans.Position.Width };
    return spans;
}

} // namespace mosak
