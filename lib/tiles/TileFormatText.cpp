/*
 * Reads the text form of a tile format definition and writes it back. Parse feeds the text line by
 * line to a Parser, which fills a definition along with the line number each key stood on, and
 * stops at the first problem. ParseTileFormat then has CheckTileFormat judge the definition as a
 * whole, using those line numbers, and compiles it only when both stages found nothing.
 * TileFormatText goes the other way, and relies on the parser's rules for notes, plane groups and
 * runs, so a change to the syntax has to be made on both sides.
 */
#include "lib/tiles/TileFormat.h"
#include "lib/tiles/TileFormatCheck.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace mosak {
namespace {

// No list is longer than a cell is wide or high, nor a number larger than
// the bits of the largest cell: bounds that keep hostile text cheap.
constexpr int kMaxListEntries = 64;
constexpr int64_t kMaxNumber = 8 * int64_t { kMaxTileFormatBytes };

// Dropping '\r' here is what lets files with CRLF line ends parse, since Parse splits at '\n'
// alone.
std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The words are views into the argument and live no longer than its characters do. Blank text
// gives an empty vector.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// A decimal number without sign, up to kMaxNumber.
std::optional<int> Number(std::string_view text)
{
    // Nine digits at most means 999999999, which fits a 32-bit int. Leading zeros count toward the
    // nine.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so "12x" is caught only by
    // comparing end with the end of the text.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxNumber)
        return std::nullopt;
    return value;
}

// Collects one definition: call Line for each line in order, then Finish once. Line numbers count
// from 1, so a 0 in Lines means that the key was not given. Once Problem is set, the definition
// may be half filled and must not be used.
class Parser {
public:
    std::optional<TileFormatProblem> Problem;
    TileFormatDefinition Definition;
    TileFormatLines Lines;

    void Line(std::string_view raw, int number)
    {
        m_line = number;
        const std::string_view trimmed = Trim(raw);
        // Comment lines before the first key are kept as notes; later ones are dropped. Only one
        // space after the '#' is removed, the one TileFormatText writes, so any further
        // indentation of a note survives being written and read again.
        if (!trimmed.empty() && trimmed.front() == '#') {
            if (!m_seenKey) {
                std::string_view note = trimmed.substr(1);
                if (!note.empty() && note.front() == ' ')
                    note.remove_prefix(1);
                Definition.Notes.emplace_back(note);
            }
            return;
        }
        // A '#' anywhere ends the line, even within a value: "name: A # old" gives the name "A".
        const std::string_view text = Trim(raw.substr(0, raw.find('#')));
        if (text.empty())
            return;
        m_seenKey = true;
        // The first colon splits, so a value may hold more of them: "name: a: b" gives "a: b".
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return Fail("a line is \"key: value\", and this one has no \":\"");
        Key(Trim(text.substr(0, colon)), Trim(text.substr(colon + 1)));
    }

    void Finish(int lastLine)
    {
        if (Problem)
            return;
        m_line = std::max(lastLine, 1);
        for (const char* key : { "name", "cell", "bpp", "bytes" })
            if (!m_seen[key])
                return Fail(std::string("the definition has no ") + key + ":");
        // Looking at the first group is enough: an x: or y: line can open only that one without
        // planes, and later groups are opened by a planes: line.
        if (Definition.Groups.empty() || Definition.Groups[0].Planes.empty())
            return Fail("the definition has no planes:");
        // A group without its own x: or y: takes that of the group before. Going upward lets the
        // lists carry on through several groups: if only group 0 has x:, group 1 copies it and
        // group 2 copies it from group 1.
        for (size_t g = 1; g < Definition.Groups.size(); ++g) {
            TileFormatGroup& group = Definition.Groups[g];
            if (Lines.Groups[g].X == 0)
                group.X = Definition.Groups[g - 1].X;
            if (Lines.Groups[g].Y == 0)
                group.Y = Definition.Groups[g - 1].Y;
        }
    }

private:
    int m_line = 0;
    bool m_seenKey = false;
    std::map<std::string, bool, std::less<>> m_seen;

    void Fail(std::string reason)
    {
        // The first problem is kept, as later ones may only follow from it.
        if (!Problem)
            Problem = TileFormatProblem { m_line, std::move(reason) };
    }

    // Guards the keys that may appear once in a definition. The keys planes, x and y don't pass
    // through here, since they may return for another group; GroupKey has its own test for them.
    bool Once(std::string_view key)
    {
        auto [place, fresh] = m_seen.try_emplace(std::string(key), true);
        if (!fresh)
            Fail(std::string(key) + ": is given twice");
        return fresh && !Problem;
    }

    // n numbers in lo to hi.
    std::optional<std::vector<int>> Numbers(
        std::string_view key, std::string_view value, size_t n, int lo, int hi)
    {
        const std::vector<std::string_view> words = Words(value);
        if (words.size() != n) {
            Fail(std::string(key) + ": takes " + std::to_string(n)
                + (n == 1 ? " number" : " numbers"));
            return std::nullopt;
        }
        std::vector<int> numbers;
        for (const std::string_view word : words) {
            const std::optional<int> number = Number(word);
            if (!number || *number < lo || *number > hi) {
                Fail(std::string(key) + ": " + Quoted(word) + " is not a number from "
                    + std::to_string(lo) + " to " + std::to_string(hi));
                return std::nullopt;
            }
            numbers.push_back(*number);
        }
        return numbers;
    }

    // Numbers and runs "start+step*count" or "start-step*count".
    std::optional<std::vector<int>> List(std::string_view key, std::string_view value)
    {
        std::vector<int> entries;
        const std::vector<std::string_view> words = Words(value);
        if (words.empty()) {
            Fail(std::string(key) + ": lists no offsets");
            return std::nullopt;
        }
        for (const std::string_view word : words) {
            // A sign marks the word as a run: "16" is a number, "16+1*4" stands for 16 17 18 19. A
            // word that starts with a sign, such as "-5", is refused because its start is empty.
            const size_t sign = word.find_first_of("+-");
            if (sign == std::string_view::npos) {
                const std::optional<int> number = Number(word);
                if (!number) {
                    Fail(Quoted(word) + " is neither a number nor a run start+step*count");
                    return std::nullopt;
                }
                entries.push_back(*number);
            } else if (!Run(word, sign, entries)) {
                return std::nullopt;
            }
            // Tested after each word, and a run adds at most 64, so the list never grows past 128
            // entries before it is refused.
            if (entries.size() > kMaxListEntries) {
                Fail(std::string(key) + ": lists more than 64 offsets");
                return std::nullopt;
            }
        }
        return entries;
    }

    bool Run(std::string_view word, size_t sign, std::vector<int>& entries)
    {
        // The star is looked for after the sign, so "4*2+1" has none and is refused.
        const size_t star = word.find('*', sign);
        const std::optional<int> start = Number(word.substr(0, sign));
        const std::optional<int> step = star == std::string_view::npos
            ? std::nullopt
            : Number(word.substr(sign + 1, star - sign - 1));
        const std::optional<int> count
            = star == std::string_view::npos ? std::nullopt : Number(word.substr(star + 1));
        if (!start || !step || !count) {
            Fail(Quoted(word) + " is neither a number nor a run start+step*count");
            return false;
        }
        if (*count < 1 || *count > kMaxListEntries) {
            Fail("the run " + Quoted(word) + " must count 1 to 64 offsets");
            return false;
        }
        const int64_t direction = word[sign] == '-' ? -1 : 1;
        // A run moves in one direction and its start is already in range, so testing its last
        // entry covers the ones between. "7-1*8" ends at 7 - 7 = 0 and passes; "7-1*9" would end
        // at -1 and fails. A step of 0 is allowed and repeats the start.
        const int64_t last = *start + direction * *step * (*count - 1);
        if (last < 0 || last > kMaxNumber) {
            Fail("the run " + Quoted(word) + " goes "
                + (last < 0 ? std::string("below 0") : "past the largest cell"));
            return false;
        }
        for (int i = 0; i < *count; ++i)
            entries.push_back(static_cast<int>(*start + direction * *step * i));
        return true;
    }

    // The group x:, y: and planes: lines go to: a planes: line when the last
    // group has its planes starts a new one.
    TileFormatGroup& GroupFor(std::string_view key)
    {
        // An x: or y: line may come before the first planes: line, which then joins the same
        // group. Further on it must follow its planes: line, or it counts toward the group before.
        const bool newGroup = Definition.Groups.empty()
            || (key == "planes" && !Definition.Groups.back().Planes.empty());
        if (newGroup) {
            // Both lists grow together, so that index g means the same group in each; Finish
            // depends on it.
            Definition.Groups.emplace_back();
            Lines.Groups.emplace_back();
        }
        return Definition.Groups.back();
    }

    void GroupKey(std::string_view key, std::string_view value)
    {
        // GroupFor may append a group, so it has to run before Lines.Groups.back() is taken.
        TileFormatGroup& group = GroupFor(key);
        GroupLines& lines = Lines.Groups.back();
        std::vector<int>& list = key == "planes" ? group.Planes : key == "x" ? group.X : group.Y;
        int& line = key == "planes" ? lines.Planes : key == "x" ? lines.X : lines.Y;
        // In effect this catches x: and y:, as a second planes: line has already opened a new
        // group.
        if (line != 0)
            return Fail(std::string(key) + ": is given twice for one plane group");
        line = m_line;
        if (std::optional<std::vector<int>> entries = List(key, value))
            list = std::move(*entries);
    }

    // Keys are matched exactly, case included. The line number is stored before the value is read,
    // and a value that fails leaves its fields untouched.
    void Key(std::string_view key, std::string_view value)
    {
        if (key == "planes" || key == "x" || key == "y")
            return GroupKey(key, value);
        if (key == "name") {
            if (!Once(key))
                return;
            Lines.Name = m_line;
            Definition.Name = std::string(value);
        } else if (key == "cell") {
            if (!Once(key))
                return;
            Lines.Cell = m_line;
            if (const auto size = Numbers(key, value, 2, 1, kMaxTileFormatSide)) {
                Definition.Width = (*size)[0];
                Definition.Height = (*size)[1];
            }
        } else if (key == "bpp") {
            if (!Once(key))
                return;
            Lines.Bpp = m_line;
            if (const auto bpp = Numbers(key, value, 1, 1, 8))
                Definition.BitsPerPixel = (*bpp)[0];
        } else if (key == "bytes") {
            if (!Once(key))
                return;
            Lines.Bytes = m_line;
            if (const auto bytes = Numbers(key, value, 1, 1, kMaxTileFormatBytes))
                Definition.Bytes = (*bytes)[0];
        } else if (key == "subcells") {
            if (Once(key))
                Subcells(value);
        } else if (key == "reduce") {
            if (!Once(key))
                return;
            if (value == "lowbits")
                Definition.Reduce = Reduction::LowBits;
            else if (value == "saturate")
                Definition.Reduce = Reduction::Saturate;
            else if (value == "nonzero")
                Definition.Reduce = Reduction::NonZero;
            else
                Fail("reduce: is lowbits, saturate or nonzero, not " + Quoted(value));
        } else if (key == "order") {
            if (!Once(key))
                return;
            Lines.Order = m_line;
            // "rows" sets nothing and so relies on ZOrder being false by default.
            if (value == "z")
                Definition.ZOrder = true;
            else if (value != "rows")
                Fail("order: is z or rows, not " + Quoted(value));
        } else {
            Fail("there is no key " + Quoted(key));
        }
    }

    void Subcells(std::string_view value)
    {
        Lines.Subcells = m_line;
        const std::vector<std::string_view> words = Words(value);
        if (words.size() != 4 || words[2] != "step")
            return Fail("subcells: is \"across down step bytes\", as in \"2 2 step 32\"");
        const std::optional<int> across = Number(words[0]);
        const std::optional<int> down = Number(words[1]);
        const std::optional<int> step = Number(words[3]);
        // The bounds in these messages are written out, so they have to follow the constants when
        // those change.
        if (!across || !down || *across < 1 || *down < 1 || *across > kMaxTileFormatSide
            || *down > kMaxTileFormatSide)
            return Fail("subcells: counts 1 to 64 cells across and down");
        if (!step || *step < 1 || *step > kMaxTileFormatBytes)
            return Fail("subcells: steps 1 to 65536 bytes");
        // Set together once all three are valid. The step is at least 1 here, and TileFormatText
        // takes a step above 0 as the sign that there are subcells.
        Definition.SubcellsAcross = *across;
        Definition.SubcellsDown = *down;
        Definition.SubcellStep = *step;
    }
};

Parser Parse(std::string_view text)
{
    // A UTF-8 byte order mark would otherwise become part of the first key or hide a leading '#'.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Parser parser;
    int number = 0;
    size_t at = 0;
    while (at < text.size() && !parser.Problem) {
        // The last line may lack its '\n': find then gives npos and min turns it into the end of
        // the text. A final '\n' adds no empty line to the count, so "a\nb\n" has two lines.
        const size_t end = std::min(text.find('\n', at), text.size());
        parser.Line(text.substr(at, end - at), ++number);
        at = end + 1;
    }
    parser.Finish(number);
    return parser;
}

// The list as numbers and runs: a run wherever three or more entries step
// evenly.
std::string ListText(const std::vector<int>& list)
{
    std::string text;
    size_t i = 0;
    while (i < list.size()) {
        size_t end = i + 1;
        // With fewer than three entries left no run is possible, and end stays at i + 1.
        if (i + 2 < list.size()) {
            const int64_t step = int64_t { list[i + 1] } - list[i];
            end = i + 2;
            while (end < list.size() && int64_t { list[end] } - list[end - 1] == step)
                ++end;
            // Any two entries step evenly, so a pair proves nothing. Only the first is written,
            // leaving the second free to start a run: 0 5 6 7 becomes "0 5+1*3".
            if (end - i < 3)
                end = i + 1;
        }
        if (!text.empty())
            text += ' ';
        if (end - i >= 3) {
            const int64_t step = int64_t { list[i + 1] } - list[i];
            // The sign stands between start and step, and the step is written as a magnitude,
            // because that is how Run reads it: 7 6 5 4 becomes "7-1*4".
            text += std::to_string(list[i]) + (step < 0 ? "-" : "+")
                + std::to_string(step < 0 ? -step : step) + "*" + std::to_string(end - i);
        } else {
            text += std::to_string(list[i]);
        }
        i = end;
    }
    return text;
}

} // namespace

UserMessage TileFormatMessage(const TileFormatProblem& problem)
{
    // The period is added here, so reasons are worded without one.
    return { "Line " + std::to_string(problem.Line) + ": " + problem.Reason + ".", kMbExclamation,
        "Tile format" };
}

std::optional<TileFormatProblem> ParseTileFormatProblem(std::string_view text)
{
    // Takes the same two stages in the same order as ParseTileFormat, so both report the same
    // problem for a text.
    const Parser parser = Parse(text);
    if (parser.Problem)
        return parser.Problem;
    return CheckTileFormat(parser.Definition, parser.Lines);
}

ReadResult<TileFormat> ParseTileFormat(std::string_view text)
{
    const Parser parser = Parse(text);
    if (std::optional<TileFormatProblem> problem
        = parser.Problem ? parser.Problem : CheckTileFormat(parser.Definition, parser.Lines))
        return TileFormatMessage(*problem);
    return CompileTileFormat(parser.Definition);
}

std::string TileFormatText(const TileFormatDefinition& definition)
{
    std::string text;
    // Notes have to come first, because the parser keeps comment lines only until it meets a key.
    for (const std::string& note : definition.Notes)
        text += "# " + note + "\n";
    text += "name: " + definition.Name + "\n";
    text += "cell: " + std::to_string(definition.Width) + " " + std::to_string(definition.Height)
        + "\n";
    text += "bpp: " + std::to_string(definition.BitsPerPixel) + "\n";
    text += "bytes: " + std::to_string(definition.Bytes) + "\n";
    const TileFormatGroup* previous = nullptr;
    for (const TileFormatGroup& group : definition.Groups) {
        // The planes: line has to lead its group: an x: line written before it would be read as a
        // second x: for the previous group.
        text += "planes: " + ListText(group.Planes) + "\n";
        // Lists equal to the previous group's are left out, and Finish fills them in again on
        // reading. The first group has none to inherit from, so both of its lists are written.
        if (!previous || group.X != previous->X)
            text += "x: " + ListText(group.X) + "\n";
        if (!previous || group.Y != previous->Y)
            text += "y: " + ListText(group.Y) + "\n";
        previous = &group;
    }
    if (definition.SubcellStep > 0)
        text += "subcells: " + std::to_string(definition.SubcellsAcross) + " "
            + std::to_string(definition.SubcellsDown) + " step "
            + std::to_string(definition.SubcellStep) + "\n";
    // LowBits and row order are not written, so reading the text back gives them only while they
    // are the defaults of TileFormatDefinition.
    if (definition.Reduce == Reduction::Saturate)
        text += "reduce: saturate\n";
    else if (definition.Reduce == Reduction::NonZero)
        text += "reduce: nonzero\n";
    if (definition.ZOrder)
        text += "order: z\n";
    return text;
}

} // namespace mosak
