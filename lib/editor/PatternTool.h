#pragma once

#include "lib/editor/PatternFile.h"
#include "lib/editor/SlotLayouts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {

struct Workspace;
struct EditorCanvas;
struct EditorOptions;
class Prompter;

// The Pattern window's logic ("Editor Address Pattern"). The window shows
// ListItems() in lstPat with SelectedIndex() selected (none: -1), keeps
// fbnRedraw and fbnBmp down as RedrawDown() and BmpDown() say, and after
// every command refreshes the list from here.
class PatternTool {
public:
    PatternTool() = default;

    // Records 0 to PatternCount - 1 are in use, shown in that order.
    std::array<AddressPattern, kPatternCapacity> Patterns {};
    int16_t PatternCount = 0;

    // Adding stops here; a loaded file may hold one more.
    static constexpr int kAddLimit = 63;

    const std::vector<std::string>& ListItems() const { return m_listItems; }
    int SelectedIndex() const { return m_selected; }

    // fbnAddPat: below 63 patterns, a new one from the editor's addresses
    // (-1 kept as -2) named after the description box, "No description" when
    // it is empty. The list is refilled in every case.
    void Add(const Workspace& ws, std::string_view descriptionText);
    // fbnDelPat: removes the selected pattern; nothing without a selection.
    void Delete();
    // lstPat Click with the row clicked: the description for txtDescription,
    // nothing when no entry is selected.
    std::optional<std::string> Select(int index);
    // txtDescription DblClick: the selected pattern takes the text, empty or
    // not; the list is refilled in any case.
    void Rename(std::string_view text);

    // fbnRedraw and lblRedraw, fbnBmp and lblBmp: one of the pair is down.
    void ChooseRedraw() { m_reloadOnApply = true; }
    void ChooseBmp() { m_reloadOnApply = false; }
    bool RedrawDown() const { return m_reloadOnApply; }
    bool BmpDown() const { return !m_reloadOnApply; }

    enum class ApplyOutcome {
        NotApplied, // no selection, no file open, or not Yes
        AddressesOnly, // fbnBmp down: the slots have new addresses, nothing else changed
        Reloaded, // the tiles were read from the file and the editor redrawn
    };
    // fbnLoadPat Click and lstPat DblClick: with a selection and a file open,
    // asks, then gives every slot the pattern's address; with fbnRedraw down
    // the tiles are read again (slots without an address become blank) and
    // the editor is redrawn.
    ApplyOutcome Apply(
        Workspace& ws, Prompter& prompter, EditorCanvas& canvas, const EditorOptions& options);

    // "Fill from address": the slot addresses a layout rule gives from the
    // start address in the current mode (its bytes per tile the step),
    // applied as a pattern is, with the same question and the same choice of
    // reloading. With no file open nothing happens; a start that is no
    // address or sizes the rule cannot take are refused with a message.
    struct FillRequest {
        std::string StartText; // as typed, read as an address box reads it
        int RuleIndex = 0; // in FillRuleCaptions()
        std::string SizeText; // "N" or "WxH" for the rules that take sizes
    };
    ApplyOutcome FillFromAddress(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
        const EditorOptions& options, const FillRequest& request);
    // The rules in the order the window lists them.
    static const std::vector<std::string>& FillRuleCaptions();

    // fbnSave: the save dialog (cancel ends it), then the patterns in use as
    // a pattern file, an existing one replaced without a question, and, when
    // a slot of them is flipped or in a palette row, their arrangement file
    // beside it. True when written; a failed write has been reported.
    bool Save(Prompter& prompter);
    // fbnLoad: the open dialog (cancel ends it), then the file's patterns
    // replace the list, with the flips and rows of the arrangement file
    // beside it when there is one. A missing or unreadable file leaves the list as it
    // was; a file without the magic empties it. True when patterns were read.
    bool Load(Prompter& prompter);

    static constexpr const char* kFileFilter
        = "Mosak editor patterns file (*.eap)|*.eap|All files (*.*)|*.*";

private:
    void FillPatternList();
    ApplyOutcome ApplyAddresses(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
        const EditorOptions& options, const AddressPattern& pattern) const;

    std::vector<std::string> m_listItems;
    int m_selected = -1;
    bool m_reloadOnApply = true;
};

} // namespace mosak
