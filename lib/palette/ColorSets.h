#pragma once

#include "lib/browser/Surface.h"
#include "lib/core/KeyCodes.h"
#include "lib/palette/ColorSetRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mosak {

struct Workspace;
class Prompter;

// picColor's inner area: 128 pixels square, 8 to a colour.
constexpr int kSetDisplaySide = 128;

// Where the colour dialog opened from the display is placed: this far right
// of and below the ColorSet window's top-left corner.
constexpr int kColorDialogOffsetXTwips = 75;
constexpr int kColorDialogOffsetYTwips = 300;

// A colour of a set to edit: the window calls the colour dialog's
// SetColor(TargetSet, Index, Current) and shows it.
struct ColorSetEdit {
    int16_t TargetSet = 0;
    int16_t Index = 0;
    Color Current = kBlack;
    bool operator==(const ColorSetEdit&) const = default;
};

// Uniform numbers in [0, 1), one per call.
using UniformSource = std::function<double()>;

// A generator seeded from the time of day, as each random palette is.
UniformSource TimeSeededUniform();

// The ColorSet window's state and what its controls do. The window shows
// ListEntries in lstSets (no entry highlighted), NameText in txtName and
// Display in picColor, and puts what the user types into txtName back into
// NameText. Every operation that changes what is shown refreshes these
// itself.
class ColorSets {
public:
    // The window's load: an empty list, place 0 selected.
    ColorSets();

    // Places 0 to SetCount - 1 form the list; the other places keep what they
    // last held and are not shown.
    std::array<ColorSetRecord, kColorSetPlaces> ColorSetList {};
    uint8_t SetCount = 0;
    // Set only by a click on a list entry, so it may point past the list.
    uint8_t SelectedSet = 0;

    std::vector<std::string> ListEntries; // lstSets
    std::string NameText; // txtName
    Surface Display { kSetDisplaySide, kSetDisplaySide }; // picColor

    // lstSets becomes the names of the list; then, with sets in the list,
    // the display is redrawn.
    void RefreshSetList();
    // With sets in the list: the 256 colours of SelectedSet as squares of a
    // sixteenth of the display, and its name in txtName. Nothing otherwise.
    void RedrawSetDisplay();

    // The one way new palettes enter the list: the set goes into place
    // SetCount and the list is refreshed. Every caller checks its own limit
    // first; a full list (255 sets) takes nothing whatever the caller
    // checked: false then.
    bool AddColorSet(const SetColors& colors, const std::string& name);

    // ColorSet.SetColor, from the colour dialog: one colour of one place,
    // then the display is redrawn.
    void SetColor(int set, int index, Color color);

    // lstSets Click: the clicked entry becomes the selected set.
    void Select(int position);

    // fbnApplySet Click, lstSets DblClick: Palette takes the 256 colours of
    // place SelectedSet, whatever the list holds. The window then runs
    // RedrawBrowser, RepaintAfterPaletteChange and RedrawPalettePanel.
    void Apply(Workspace& ws) const;

    // fbnAddSet Click: the working palette, named after txtName or
    // "Editor palette" when it is empty. False (nothing added) at 255 sets.
    bool AddWorkingPalette(const Workspace& ws);

    // fbnRandomPal Click: 256 colours, three draws each in the order red,
    // green, blue, each draw * 256 rounded halves to even and capped at 255,
    // named "Random palette". False (nothing drawn or added) at 255 sets.
    bool AddRandomPalette(const UniformSource& draw);

    // txtName DblClick: the selected set takes NameText as its name.
    void Rename();

    // fbnDeleteSet MouseDown. Left button: the selected set leaves the list,
    // those after it move up one place and it goes to the place after the
    // shortened list; with SelectedSet at or after the last set, the last
    // set leaves. Other buttons: asks, and on Yes empties the list. Either
    // way an emptied list leaves place 0 black and txtName empty. Nothing
    // happens with an empty list (false); otherwise the list is refreshed.
    bool DeleteOrClear(Prompter& prompter, int button);

    // picColor MouseDown at a display point: the colour under it, with sets
    // in the list. A point outside the 16 x 16 squares counts as the nearest
    // square.
    std::optional<ColorSetEdit> EditAt(double x, double y) const;

    // Pixels of one square's side: the display's width / 16, rounded.
    int SquareSide() const;

private:
    void MakeEmpty();
};

} // namespace mosak
