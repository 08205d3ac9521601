/*
 * Holds a list of address patterns and moves them between the editor's slots, pattern files and
 * the window's list. Add takes a snapshot of the slots. Apply and FillFromAddress both end in
 * ApplyAddresses, which asks the user and then writes to the slots, so a computed layout behaves
 * like a stored pattern. Records in use are packed at the front of Patterns and PatternCount
 * bounds them; after a change to them, FillPatternList must rebuild the captions. That also drops
 * the selection, so a command that needs one requires a new Select first.
 */
#include "lib/editor/PatternTool.h"

#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/ArrangementFile.h"
#include "lib/editor/ChosenFiles.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <limits>
#include <span>

namespace mosak {
namespace {

// 64 records with descriptions of a quarter of a megabyte each still fit.
constexpr size_t kPatternFileLimit = 16 << 20;
// 64 patterns of 256 lines of at most 18 characters.
constexpr size_t kArrangementFileLimit = 1 << 20;

constexpr const char* kLoadAbortedTitle = "Loading process aborted";

FileDialogRequest PatternFileRequest()
{
    FileDialogRequest request;
    request.Filter = PatternTool::kFileFilter;
    return request;
}

} // namespace

// The selection is cleared because an index kept across a change could point at another record or
// past the last one.
void PatternTool::FillPatternList()
{
    m_listItems.clear();
    for (int i = 0; i < PatternCount; ++i)
        m_listItems.push_back(Patterns[static_cast<size_t>(i)].Description);
    m_selected = -1;
}

// At the limit nothing is added and no message is shown, yet the refill still clears the
// selection.
void PatternTool::Add(const Workspace& ws, std::string_view descriptionText)
{
    if (PatternCount < kAddLimit) {
        AddressPattern& pattern = Patterns[static_cast<size_t>(PatternCount)];
        pattern.Description = descriptionText.empty() ? "No description" : descriptionText;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int32_t address = ws.EditorSlots[slot].Address;
            // A pattern records file addresses or none, so a slot whose pixels have no address is
            // stored as empty; its pixels are not part of the pattern.
            pattern.Addresses[static_cast<size_t>(slot)]
                = address == SlotUnbound ? SlotNonCopied : address;
            pattern.Flips[static_cast<size_t>(slot)] = ws.EditorSlots[slot].Flip;
            pattern.PaletteRows[static_cast<size_t>(slot)] = ws.EditorSlots[slot].PaletteRow;
        }
        ++PatternCount;
    }
    FillPatternList();
}

void PatternTool::Delete()
{
    if (m_selected < 0)
        return;
    const auto first = Patterns.begin() + m_selected;
    // Closes the gap to keep the records packed. Deleting index 1 of 4 moves records 2 and 3 to
    // places 1 and 2, and place 3 is then reset.
    std::move(first + 1, Patterns.begin() + PatternCount, first);
    --PatternCount;
    Patterns[static_cast<size_t>(PatternCount)] = AddressPattern {};
    FillPatternList();
}

std::optional<std::string> PatternTool::Select(int index)
{
    // A click below the last row counts as deselecting, so m_selected is always -1 or the index of
    // a record in use.
    if (index < 0 || index >= PatternCount) {
        m_selected = -1;
        return std::nullopt;
    }
    m_selected = index;
    return Patterns[static_cast<size_t>(index)].Description;
}

void PatternTool::Rename(std::string_view text)
{
    if (m_selected >= 0)
        Patterns[static_cast<size_t>(m_selected)].Description = text;
    FillPatternList();
}

PatternTool::ApplyOutcome PatternTool::Apply(
    Workspace& ws, Prompter& prompter, EditorCanvas& canvas, const EditorOptions& options)
{
    if (m_selected < 0 || !ws.RomOpen)
        return ApplyOutcome::NotApplied;
    return ApplyAddresses(ws, prompter, canvas, options, Patterns[static_cast<size_t>(m_selected)]);
}

PatternTool::ApplyOutcome PatternTool::ApplyAddresses(Workspace& ws, Prompter& prompter,
    EditorCanvas& canvas, const EditorOptions& options, const AddressPattern& pattern) const
{
    const std::array<int32_t, kSlotCount>& addresses = pattern.Addresses;
    if (prompter.ShowMessage("Do you really want to apply the editor address pattern?",
            kMbQuestion | kMbYesNo, "Applying editor address pattern")
        != kAnswerYes)
        return ApplyOutcome::NotApplied;
    // Addresses are set in both modes. The duplicate check of LoadSlotFromFile is not made here,
    // so a pattern naming one address twice binds two slots to it.
    for (int slot = 0; slot < kSlotCount; ++slot)
        ws.EditorSlots[slot].Address = addresses[static_cast<size_t>(slot)];
    // Leaving here keeps pixels, flips and palette rows as they are: the picture on the canvas now
    // belongs to the new addresses.
    if (!m_reloadOnApply)
        return ApplyOutcome::AddressesOnly;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Flip and row go in before the pixels, because both branches below render the slot and
        // rendering uses them.
        ws.EditorSlots[slot].Flip = pattern.Flips[static_cast<size_t>(slot)];
        ws.EditorSlots[slot].PaletteRow = pattern.PaletteRows[static_cast<size_t>(slot)];
        const int32_t address = ws.EditorSlots[slot].Address;
        // Takes in any negative address. The slot is blanked by hand rather than with ClearSlot,
        // which would also reset the flip and palette row just set.
        if (address < 0) {
            ws.EditorSlots[slot].Pixels.fill(0);
            RenderSlot(ws, slot);
        } else {
            ReadSlotFromFile(ws, address, slot);
        }
    }
    RedrawEditor(ws, canvas, options);
    return ApplyOutcome::Reloaded;
}

const std::vector<std::string>& PatternTool::FillRuleCaptions()
{
    // The order must match LayoutKind, since FillFromAddress casts a position in this list
    // straight to that enum.
    static const std::vector<std::string> captions = {
        "Rows of N tiles",
        "8 x 16 pairs",
        "SNES 16 x 16 objects",
        "GBA objects, 1-D",
        "GBA objects, 2-D",
        "Mega Drive sprites",
        "Columns of N tiles",
    };
    return captions;
}

PatternTool::ApplyOutcome PatternTool::FillFromAddress(Workspace& ws, Prompter& prompter,
    EditorCanvas& canvas, const EditorOptions& options, const FillRequest& request)
{
    const auto rules = static_cast<int>(FillRuleCaptions().size());
    if (!ws.RomOpen || request.RuleIndex < 0 || request.RuleIndex >= rules)
        return ApplyOutcome::NotApplied;
    constexpr const char* kTitle = "Fill from address";
    const double start = RoundHalfEven(ReadTypedNumber(request.StartText));
    // The range is checked while the number is still a double; converting one that does not fit to
    // int32_t would be undefined.
    if (start < 0 || start > std::numeric_limits<int32_t>::max()) {
        prompter.ShowMessage("The start address must be 0 or more.", kMbExclamation, kTitle);
        return ApplyOutcome::NotApplied;
    }
    std::string error;
    // The rule and the typed sizes are first joined into a layout word, so ParseLayoutRule judges
    // the sizes and supplies the reason shown on refusal.
    const auto rule = ParseLayoutRule(
        LayoutWordOf(static_cast<LayoutKind>(request.RuleIndex), request.SizeText), error);
    if (!rule) {
        prompter.ShowMessage(
            "The sizes do not suit the rule: " + error + ".", kMbExclamation, kTitle);
        return ApplyOutcome::NotApplied;
    }
    const ModeRecord& mode = ws.CurrentMode();
    // Flips and palette rows start at 0, so a fill that reloads also shows every slot unflipped
    // and in row 0.
    AddressPattern filled;
    filled.Addresses = LayoutSlotAddresses(
        *rule, static_cast<int32_t>(start), mode.BytesPerTile, mode.BitsPerPixel);
    return ApplyAddresses(ws, prompter, canvas, options, filled);
}

bool PatternTool::Save(Prompter& prompter)
{
    const std::string path = prompter.SaveFileDialog(PatternFileRequest()).Path;
    if (path.empty())
        return false;
    // Only the places in use are passed on; what lies beyond PatternCount may be left from an
    // earlier, longer list.
    const std::span<const AddressPattern> held(Patterns.data(), static_cast<size_t>(PatternCount));
    if (!SaveChosenFile(prompter, path, PatternFileBytes(held)))
        return false;
    // The pattern file stays as it always was; flips and rows go beside it.
    if (HasArrangement(held))
        return SaveChosenFile(prompter, ArrangementPath(path), ArrangementBytes(held));
    return true;
}

bool PatternTool::Load(Prompter& prompter)
{
    const std::string path = prompter.OpenFileDialog(PatternFileRequest()).Path;
    if (path.empty())
        return false;
    const ChosenFileMessages messages {
        { "Could not find the selected file.", kMbExclamation, kLoadAbortedTitle },
        { "The file " + path + " is too large for an editor address pattern file.", kMbExclamation,
            kLoadAbortedTitle },
    };
    // Reading and parsing finish before Patterns is touched, so a file that cannot be read leaves
    // the list intact.
    const ReadResult<Bytes> bytes = ReadChosenFile(path, kPatternFileLimit, messages);
    if (!bytes) {
        prompter.Show(bytes.Refusal());
        return false;
    }
    const auto read = ReadPatternFile(bytes.Value());
    if (!read) {
        const UserMessage& refusal = read.Refusal();
        prompter.Show(refusal);
        // Setting the count to 0 is enough to empty the list, as the records behind it are no
        // longer counted.
        PatternCount = 0;
        FillPatternList();
        return false;
    }
    // Later places keep what they held: only the first PatternCount count.
    std::copy(read->begin(), read->end(), Patterns.begin());
    // The reader stops at 64 records, the size of Patterns, so the copy above fits and so does the
    // int16_t. At 64 or 63 records Add does nothing until enough are deleted.
    PatternCount = static_cast<int16_t>(read->size());
    const std::span<AddressPattern> loaded(Patterns.data(), static_cast<size_t>(PatternCount));
    // The arrangement is optional: if it is missing or cannot be read, the patterns still load and
    // no message is shown. It is applied after the copy because it fills in records already in
    // place.
    const FileContents arrangement = ReadFileBytes(ArrangementPath(path), kArrangementFileLimit);
    if (arrangement.State == FileReadState::Loaded)
        ReadArrangement(arrangement.Data, loaded);
    FillPatternList();
    return true;
}

} // namespace mosak
