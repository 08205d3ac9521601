#pragma once

namespace mosak {

// What the three toolbar toggles make of one window: shown, hidden, or left
// as it is (the browser, with its group shown but no file open).
enum class Visibility { Keep, Show, Hide };

struct WindowGroups {
    Visibility Browser = Visibility::Keep;
    Visibility BrowserControl = Visibility::Keep;
    Visibility Editor = Visibility::Keep;
    Visibility EditorControl = Visibility::Keep;
    Visibility PaletteControl = Visibility::Keep;
    Visibility TileControl = Visibility::Keep;
};

// The browser group is the browser (only while a file is open), its control
// panel and the palette panel; the editor group the editor, its control panel
// and the palette panel; the tile tool is a group of its own. The palette
// panel goes only when both of its groups do.
WindowGroups GroupsFromToggles(bool browserDown, bool editorDown, bool tileDown, bool romOpen);

// The status line's four labels across a client area of width twips, with
// one pixel (pixelTwips) between neighbours: 60 %, 20 %, 10 % and the rest.
struct StatusLabelSpan {
    int Left = 0;
    int Width = 0;
    bool operator==(const StatusLabelSpan&) const = default;
};
struct StatusLineSpans {
    StatusLabelSpan Info, Address, Position, Color;
};
StatusLineSpans LayOutStatusLine(int widthTwips, int pixelTwips);

} // namespace mosak
