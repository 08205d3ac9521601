/*
 * Keeps the colour sets in a fixed array of places, with a count, a selected place and copies of
 * what the window shows. Operations change the array or the count first and then refresh, so the
 * list entries, name text and display follow from the stored sets. The selected place changes only
 * in Select; adding or deleting leaves it alone, even when it then lies past the list.
 */
#include "lib/palette/ColorSets.h"

#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

namespace mosak {
namespace {

constexpr const char* kEditorPaletteName = "Editor palette";
constexpr const char* kRandomPaletteName = "Random palette";

// A draw of 0.999 gives 255.744, which rounds to 256, hence the cap.
int RandomComponent(double draw)
{
    return std::min(RoundToInt32(draw * 256), 255);
}

} // namespace

UniformSource TimeSeededUniform()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Copies of the returned function share this engine, so they continue one sequence instead of
    // each repeating it.
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(ticks));
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

ColorSets::ColorSets()
{
    RefreshSetList();
}

void ColorSets::RefreshSetList()
{
    ListEntries.clear();
    for (int place = 0; place < SetCount; ++place)
        ListEntries.push_back(ColorSetList[place].Name);
    if (SetCount > 0)
        RedrawSetDisplay();
}

int ColorSets::SquareSide() const
{
    // At least 1, because EditAt divides by it.
    return std::max(RoundToInt32(Display.Width() / 16.0), 1);
}

void ColorSets::RedrawSetDisplay()
{
    if (SetCount == 0)
        return;
    const ColorSetRecord& set = ColorSetList[SelectedSet];
    const int side = SquareSide();
    // Each square includes its right and bottom edge, which the next square
    // in reading order paints over.
    for (int i = 0; i < 256; ++i) {
        const int left = side * (i % 16);
        const int top = side * (i / 16);
        Display.FillRect(left, top, left + side + 1, top + side + 1, set.Colors[i]);
    }
    NameText = set.Name;
}

bool ColorSets::AddColorSet(const SetColors& colors, const std::string& name)
{
    // Also keeps the one-byte SetCount from wrapping to 0.
    if (SetCount >= kMaxSetCount)
        return false;
    ColorSetList[SetCount] = { colors, name };
    ++SetCount;
    RefreshSetList();
    return true;
}

void ColorSets::SetColor(int set, int index, Color color)
{
    // Checked against the places, not SetCount, so a place past the list can be changed too.
    if (set < 0 || set >= kColorSetPlaces || index < 0 || index >= 256)
        return;
    ColorSetList[set].Colors[index] = color;
    RedrawSetDisplay();
}

void ColorSets::Select(int position)
{
    if (position < 0 || position >= SetCount)
        return;
    SelectedSet = static_cast<uint8_t>(position);
    RedrawSetDisplay();
}

void ColorSets::Apply(Workspace& ws) const
{
    ws.Palette = ColorSetList[SelectedSet].Colors;
}

bool ColorSets::AddWorkingPalette(const Workspace& ws)
{
    if (SetCount >= kMaxSetCount)
        return false;
    return AddColorSet(ws.Palette, NameText.empty() ? kEditorPaletteName : NameText);
}

bool ColorSets::AddRandomPalette(const UniformSource& draw)
{
    if (SetCount >= kMaxSetCount)
        return false;
    SetColors colors {};
    for (Color& color : colors) {
        // Separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified.
        const int red = RandomComponent(draw());
        const int green = RandomComponent(draw());
        const int blue = RandomComponent(draw());
        color = MakeColor(red, green, blue);
    }
    return AddColorSet(colors, kRandomPaletteName);
}

void ColorSets::Rename()
{
    // Must come before the refresh, which overwrites NameText with the stored name.
    ColorSetList[SelectedSet].Name = NameText;
    RefreshSetList();
}

void ColorSets::MakeEmpty()
{
    SetCount = 0;
    ColorSetList[0].Colors.fill(kBlack);
    NameText.clear();
}

bool ColorSets::DeleteOrClear(Prompter& prompter, int button)
{
    if (SetCount == 0)
        return false;
    if (button == kLeftButton) {
        if (SelectedSet + 1 < SetCount) {
            const auto first = ColorSetList.begin() + SelectedSet;
            // With A B C D and B selected, this gives A C D B; the smaller count then drops B, and
            // the selection falls on C.
            std::rotate(first, first + 1, ColorSetList.begin() + SetCount);
        }
        --SetCount;
        if (SetCount == 0)
            MakeEmpty();
    } else if (prompter.ShowMessage(
                   "Really clear all entries?", kMbYesNo | kMbQuestion, "Please confirm")
        == kAnswerYes) {
        MakeEmpty();
    }
    RefreshSetList();
    // True after a No as well: it tells that the list had sets, not that one was removed.
    return true;
}

std::optional<ColorSetEdit> ColorSets::EditAt(double x, double y) const
{
    if (SetCount == 0)
        return std::nullopt;
    const int side = SquareSide();
    const auto squareOf = [side](double position) {
        // Limits are tested before the cast, so NaN and huge values stay in range. With side 8, x
        // 20.5 rounds to 20, column 2; y 9 is row 1, so the index is 18.
        const double rounded = RoundHalfEven(position);
        if (!(rounded > 0))
            return 0;
        return rounded >= 16.0 * side ? 15 : static_cast<int>(rounded) / side;
    };
    const int index = 16 * squareOf(y) + squareOf(x);
    return ColorSetEdit { SelectedSet, static_cast<int16_t>(index),
        ColorSetList[SelectedSet].Colors[index] };
}

} // namespace mosak
