#include "cli/CliUsage.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mosak::cli {
namespace {

// Paragraphs: the label column, and the place their lines start after it.
constexpr size_t kLabelWidth = 10;

// A piece of a synopsis kept on one line when it fits there: an option with
// its value, or a bracketed option with those it brings. One that fits
// nowhere whole is laid out part by part, the parts after its first indented
// inside its bracket.
struct Unit {
    std::string Text; // a leaf's
    std::vector<Unit> Parts; // none for a leaf
    size_t Inset = 0;
};

Unit Leaf(std::string text)
{
    return { std::move(text), {}, 0 };
}

std::string Flat(const Unit& unit)
{
    if (unit.Parts.empty())
        return unit.Text;
    std::string text;
    for (const Unit& part : unit.Parts)
        text += (text.empty() ? "" : " ") + Flat(part);
    return text;
}

Unit& FirstLeaf(Unit& unit)
{
    return unit.Parts.empty() ? unit : FirstLeaf(unit.Parts.front());
}

Unit& LastLeaf(Unit& unit)
{
    return unit.Parts.empty() ? unit : LastLeaf(unit.Parts.back());
}

Unit Bracketed(Unit unit, std::string_view open, std::string_view close)
{
    FirstLeaf(unit).Text.insert(0, open);
    LastLeaf(unit).Text += close;
    unit.Inset = open.size();
    return unit;
}

class SynopsisBuilder {
public:
    explicit SynopsisBuilder(const CommandRow& command)
        : m_options(command.Options)
    {
    }

    // The units of the options under parent (empty: the command's own), in
    // the table's order, adjacent OneOf rows as one group.
    std::vector<Unit> UnitsUnder(std::string_view parent) const
    {
        std::vector<Unit> units;
        for (size_t i = 0; i < m_options.size(); ++i) {
            const OptionRow& row = m_options[i];
            if (Parent(row) != parent)
                continue;
            if (row.Use != OptionUse::OneOf) {
                Unit unit = WithItsOwn(row);
                units.push_back(row.Use == OptionUse::Optional
                        ? Bracketed(std::move(unit), "[", "]")
                        : std::move(unit));
                continue;
            }
            Unit group;
            for (; i < m_options.size() && m_options[i].Use == OptionUse::OneOf
                 && Parent(m_options[i]) == parent;
                 ++i) {
                Unit choice = WithItsOwn(m_options[i]);
                if (!group.Parts.empty())
                    FirstLeaf(choice).Text.insert(0, "| ");
                // A choice's parts stand beside the others' inside the
                // parentheses; the group is broken between any of them.
                if (choice.Parts.empty())
                    group.Parts.push_back(std::move(choice));
                else
                    for (Unit& part : choice.Parts)
                        group.Parts.push_back(std::move(part));
            }
            --i;
            units.push_back(Bracketed(std::move(group), "(", ")"));
        }
        return units;
    }

private:
    static std::string_view Parent(const OptionRow& row)
    {
        return row.Under == nullptr ? std::string_view() : row.Under;
    }

    // The option with its value, followed by the options under it.
    Unit WithItsOwn(const OptionRow& row) const
    {
        Unit own = Leaf(row.Value == nullptr ? row.Name : std::string(row.Name) + " " + row.Value);
        std::vector<Unit> under = UnitsUnder(row.Name);
        if (under.empty())
            return own;
        Unit unit;
        unit.Parts.push_back(std::move(own));
        for (Unit& part : under)
            unit.Parts.push_back(std::move(part));
        return unit;
    }

    const std::vector<OptionRow>& m_options;
};

// Lines filled word by word or unit by unit.
class LineFiller {
public:
    explicit LineFiller(size_t width)
        : m_width(width)
    {
    }

    // A line that holds text; what follows goes after a space.
    void Start(std::string text)
    {
        m_lines.push_back(std::move(text));
        m_fresh = false;
    }

    // A line of indent columns, label at its start; what follows starts
    // after them.
    void Break(size_t indent, std::string_view label = {})
    {
        m_lines.emplace_back(std::max(indent, label.size()), ' ');
        m_lines.back().replace(0, label.size(), label);
        m_fresh = true;
    }

    // text on the line, or on a new one that starts indent columns in.
    void Put(const std::string& text, size_t indent)
    {
        if (!Fits(text))
            BreakUnlessFresh(indent);
        Append(text);
    }

    // The unit on the line, or whole on a new one when it fits there, else
    // part by part.
    void PutUnit(const Unit& unit, size_t indent)
    {
        const std::string flat = Flat(unit);
        if (Fits(flat)) {
            Append(flat);
            return;
        }
        if (unit.Parts.empty() || indent + flat.size() <= m_width) {
            BreakUnlessFresh(indent);
            Append(flat);
            return;
        }
        // Its parts start together, on a line of their own.
        BreakUnlessFresh(indent);
        for (size_t i = 0; i < unit.Parts.size(); ++i)
            PutUnit(unit.Parts[i], i == 0 ? indent : indent + unit.Inset);
    }

    std::string Text() const
    {
        std::string text;
        for (const std::string& line : m_lines)
            text += line + '\n';
        return text;
    }

private:
    bool Fits(const std::string& text) const
    {
        return m_lines.back().size() + (m_fresh ? 0 : 1) + text.size() <= m_width;
    }

    // A line that holds nothing yet is where text goes when it fits no line.
    void BreakUnlessFresh(size_t indent)
    {
        if (!m_fresh)
            Break(indent);
    }

    void Append(const std::string& text)
    {
        if (!m_fresh)
            m_lines.back() += ' ';
        m_lines.back() += text;
        m_fresh = false;
    }

    size_t m_width;
    std::vector<std::string> m_lines;
    bool m_fresh = false; // the last line holds its indent only
};

std::string Synopsis(const CommandRow& command, size_t width)
{
    const std::string start = std::string("  mosak-cli ") + command.Word;
    const size_t indent = start.size() + 1;
    LineFiller lines(width);
    lines.Start(start);
    if (command.Operand != nullptr)
        lines.Put(command.Operand, indent);
    for (const Unit& unit : SynopsisBuilder(command).UnitsUnder({}))
        lines.PutUnit(unit, indent);
    return lines.Text();
}

std::string Paragraph(const char* label, std::string_view text, size_t width)
{
    LineFiller lines(width);
    const size_t indent = label == nullptr ? 0 : kLabelWidth;
    if (label == nullptr) {
        lines.Break(0);
    } else if (std::string_view(label).size() < kLabelWidth) {
        lines.Break(indent, label);
    } else {
        // A label that fills the column stands on a line of its own.
        lines.Start(label);
        lines.Break(indent);
    }
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word(text.substr(at, end - at));
        if (!word.empty())
            lines.Put(word, indent);
        at = end + 1;
    }
    return lines.Text();
}

std::string Notes(std::span<const UsageNote> notes, size_t width)
{
    std::string text;
    for (const UsageNote& note : notes)
        text += (note.GapBefore ? "\n" : "") + Paragraph(note.Label, note.Text, width);
    return text;
}

} // namespace

std::string MakeUsage(
    std::span<const CommandRow> commands, std::span<const UsageNote> closing, size_t width)
{
    std::string text = "usage:\n";
    for (const CommandRow& command : commands)
        text += Synopsis(command, width);
    text += '\n';
    for (const CommandRow& command : commands)
        text += Paragraph(command.Word, command.Description, width)
            + Notes(command.NotesAfter, width);
    return text + Notes(closing, width);
}

} // namespace mosak::cli
