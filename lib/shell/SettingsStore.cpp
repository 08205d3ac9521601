/*
 * Keeps named settings in text files laid out like registry exports, one file for each key path
 * below a settings folder. A read parses the file and decodes one value; a write parses it,
 * changes the named values and writes the whole file again. The writers first turn their values
 * into raw data text and then meet in Replace, while reads end in ReadSettingsText. Both check the
 * folders before they touch the file, and only a write makes missing ones. Failures show as an
 * empty text or false. The free functions build a new store from the environment on each call.
 */
#include "lib/shell/SettingsStore.h"

#include "lib/core/FileBytes.h"
#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

// Far above anything the program writes (a few dozen values of at most a
// kilobyte); a bigger file is not a store and is never read into memory.
constexpr size_t kMaxStoreBytes = 8 << 20;

// The first line of each file written. Parse does not ask for it: it skips whatever stands before
// the first section.
constexpr std::string_view kFileHeading = "REGEDIT4";
constexpr const char* kFolderNoun = "settings folder";
constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kExpandPrefix = "hex(2):";

// Name is held unescaped, Data raw. Kinds of data that ReadData cannot decode therefore survive
// when a write to another value rewrites the file.
struct RegValue {
    std::string Name;
    std::string Data; // the text after "=", as it stands in the file
};

struct RegSection {
    std::string Name;
    std::vector<RegValue> Values;
};

using RegFile = std::vector<RegSection>;

// Absent and Unreadable are kept apart for Replace, which starts a new file for the first and
// refuses the second. Read answers both with an empty text.
enum class LoadState { Absent, Loaded, Unreadable };

struct LoadedFile {
    LoadState State = LoadState::Absent;
    std::string Content;
};

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldCase(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Takes the carriage return too, so files with "\r\n" line ends parse like those with "\n".
std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimStart(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The inverse of Unquote. Line breaks must be escaped because the file is read line by line: a raw
// one would cut the value in two. The text C:\a becomes "C:\\a", and a byte of value 1 becomes
// \x01.
std::string Quote(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += kDigits[byte >> 4];
            quoted += kDigits[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Reads the quoted text at the start of line; consumed tells how many
// characters it took. Nothing when the quotes or an escape are broken.
std::optional<std::string> Unquote(std::string_view line, size_t& consumed)
{
    if (line.empty() || line[0] != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            consumed = i + 1;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the line escapes
        // nothing.
        if (++i == line.size())
            return std::nullopt;
        switch (line[i]) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            // Both digits must lie within the line before they are read.
            if (i + 2 >= line.size())
                return std::nullopt;
            const int high = HexValue(line[i + 1]);
            const int low = HexValue(line[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The lines are views into content, which must outlive them. A line feed at the very end adds no
// empty last line.
std::vector<std::string_view> SplitLines(std::string_view content)
{
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        lines.push_back(TrimEnd(content.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

// A value line: "name"=data. Binary data may go on over lines that end in "\".
std::optional<RegValue> ParseValue(const std::vector<std::string_view>& lines, size_t& index)
{
    const std::string_view line = lines[index];
    size_t consumed = 0;
    auto name = Unquote(line, consumed);
    if (!name || consumed >= line.size() || line[consumed] != '=')
        return std::nullopt;
    RegValue value { *name, std::string(line.substr(consumed + 1)) };
    while (!value.Data.empty() && value.Data[0] != '"' && value.Data.back() == '\\'
        && index + 1 < lines.size()) {
        value.Data.pop_back();
        value.Data += TrimStart(lines[++index]);
    }
    return value;
}

// Lenient on purpose of reading on: a line that is neither a section heading nor a well-formed
// value is dropped, as is a value before the first section. Since writes go through here, such
// lines are gone from the file after the next write.
RegFile Parse(std::string_view content)
{
    RegFile file;
    const auto lines = SplitLines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            file.push_back({ std::string(line.substr(1, line.size() - 2)), {} });
        } else if (!file.empty() && !line.empty() && line.front() == '"') {
            if (auto value = ParseValue(lines, i))
                file.back().Values.push_back(std::move(*value));
        }
    }
    return file;
}

// A "\\" at the end of unquoted data would join the next value's line to it.
std::string_view WithoutContinuation(std::string_view data)
{
    if (data.empty() || data[0] == '"')
        return data;
    while (!data.empty() && data.back() == '\\')
        data.remove_suffix(1);
    return data;
}

// Names are quoted anew but data goes out as held, so data that was spread over several lines
// comes out on one.
std::string Serialise(const RegFile& file)
{
    std::string content(kFileHeading);
    content += "\n";
    for (const RegSection& section : file) {
        content += "\n[" + section.Name + "]\n";
        for (const RegValue& value : section.Values)
            content
                += Quote(value.Name) + "=" + std::string(WithoutContinuation(value.Data)) + "\n";
    }
    return content;
}

std::optional<uint32_t> ParseDword(std::string_view digits)
{
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    return number;
}

// "41,42,00" as bytes; blanks between them are allowed.
std::optional<std::string> ParseHexBytes(std::string_view list)
{
    std::string bytes;
    list = TrimStart(list);
    // Each byte needs exactly two digits: "414" fails at the missing comma. A comma after the last
    // byte is accepted, and an empty list gives no bytes rather than a failure.
    while (!list.empty()) {
        if (list.size() < 2 || HexValue(list[0]) < 0 || HexValue(list[1]) < 0)
            return std::nullopt;
        bytes += static_cast<char>(HexValue(list[0]) * 16 + HexValue(list[1]));
        list = TrimStart(list.substr(2));
        if (list.empty())
            break;
        if (list[0] != ',')
            return std::nullopt;
        list = TrimStart(list.substr(1));
    }
    return bytes;
}

// The readers' buffer must take the text and a terminating zero; the text
// ends at its first zero byte.
std::string FitReadBuffer(const std::string& bytes)
{
    // A zero already at the end counts as the terminator. With a limit of N, a text of N - 1 bytes
    // without one fits, and so do N bytes that end in one. Longer data gives an empty text, not a
    // shortened one.
    const bool terminated = !bytes.empty() && bytes.back() == '\0';
    if (bytes.size() + (terminated ? 0 : 1) > kSettingReadLimit)
        return "";
    return bytes.substr(0, bytes.find('\0'));
}

std::string HexText(uint32_t number)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    // The body runs at least once, so 0 gives "&h0"; 255 gives "&hFF".
    do {
        digits.insert(digits.begin(), kDigits[number & 15]);
        number >>= 4;
    } while (number != 0);
    return "&h" + digits;
}

std::string ReadData(std::string_view data)
{
    data = TrimEnd(data);
    if (!data.empty() && data[0] == '"') {
        size_t consumed = 0;
        auto text = Unquote(data, consumed);
        // Anything left after the closing quote makes the whole value unreadable.
        return text && consumed == data.size() ? FitReadBuffer(*text) : "";
    }
    if (StartsWithNoCase(data, kDwordPrefix)) {
        auto number = ParseDword(data.substr(kDwordPrefix.size()));
        return number ? HexText(*number) : "";
    }
    if (StartsWithNoCase(data, kExpandPrefix)) {
        auto bytes = ParseHexBytes(data.substr(kExpandPrefix.size()));
        return bytes ? FitReadBuffer(*bytes) : "";
    }
    return "";
}

// A file that is there but is not a regular file, is implausibly large or
// cannot be read is no store to read, and never one to replace.
LoadedFile Load(const fs::path& path)
{
    FileContents contents = ReadFileBytes(path.string(), kMaxStoreBytes);
    switch (contents.State) {
    case FileReadState::Loaded:
        return { LoadState::Loaded, std::string(contents.Data.begin(), contents.Data.end()) };
    case FileReadState::Absent:
        return { LoadState::Absent, {} };
    default:
        return { LoadState::Unreadable, {} };
    }
}

// The pointer goes into the file's vector, so adding a section makes it invalid. Of several
// sections with the same name the first is used.
RegSection* FindSection(RegFile& file, std::string_view name)
{
    for (RegSection& section : file) {
        if (SameName(section.Name, name))
            return &section;
    }
    return nullptr;
}

// The first value of that name takes the data; later ones of the same name
// (only a hand-edited file has them) go, so the name means one value again.
void SetValue(RegSection& section, const std::string& name, const std::string& data)
{
    auto& values = section.Values;
    auto same = [&](const RegValue& value) { return SameName(value.Name, name); };
    auto first = std::find_if(values.begin(), values.end(), same);
    if (first == values.end()) {
        values.push_back({ name, data });
        return;
    }
    // Only the data changes; the name keeps the spelling it has in the file.
    first->Data = data;
    values.erase(std::remove_if(first + 1, values.end(), same), values.end());
}

std::string SectionName(std::string_view root, std::string_view keyPath)
{
    return std::string(root) + "\\" + std::string(keyPath);
}

// Empty content, as from an absent file, parses to no sections and so leads to a new file. Values
// are set in turn, so when a name comes twice the later one stays.
std::string ContentWith(std::string_view content, std::string_view root, std::string_view keyPath,
    const std::vector<std::pair<std::string, std::string>>& rawValues)
{
    RegFile file = Parse(content);
    const std::string sectionName = SectionName(root, keyPath);
    RegSection* section = FindSection(file, sectionName);
    if (!section) {
        file.push_back({ sectionName, {} });
        // Taken after the push_back, which may move the sections in memory.
        section = &file.back();
    }
    for (const auto& [name, data] : rawValues)
        SetValue(*section, name, data);
    return Serialise(file);
}

// The first usable source wins: the program's own variable, then XDG_CONFIG_HOME, then .config in
// the home folder. Without any the path is empty, which makes KeyFile give no file, so that reads
// find nothing and writes fail.
fs::path ConfigFolderOfEnvironment()
{
    const char* configDir = std::getenv(kConfigDirVariable);
    if (configDir && *configDir)
        return configDir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG base directory rules ask.
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // HOME may be unset or empty; the user database then names the home folder.
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && *home ? fs::path(home) / ".config" : fs::path();
}

std::vector<std::pair<std::string, std::string>> QuotedValues(
    const std::vector<std::pair<std::string, std::string>>& values)
{
    std::vector<std::pair<std::string, std::string>> raw;
    raw.reserve(values.size());
    // An empty text is stored as one blank and so reads back as a blank.
    for (const auto& [name, text] : values)
        raw.emplace_back(name, Quote(text.empty() ? " " : text));
    return raw;
}

std::string DwordData(uint32_t number)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string data(kDwordPrefix);
    // Goes from the highest four bits to the lowest, so there are always eight digits: 10 becomes
    // dword:0000000a.
    for (int shift = 28; shift >= 0; shift -= 4)
        data += kDigits[(number >> shift) & 15];
    return data;
}

} // namespace

// Touches no file or folder; an empty folder is accepted here and shows up later, when KeyFile
// gives no path.
SettingsStore::SettingsStore(std::filesystem::path folder, ReplaceFault fault, uid_t user)
    : m_folder(std::move(folder))
    , m_fault(std::move(fault))
    , m_user(user)
{
}

// Only looks and makes nothing. A folder that does not exist yet is no problem.
std::string SettingsStore::Problem(std::string_view keyPath) const
{
    return FolderProblem(keyPath, false);
}

// Every folder from the store's own down to the key file's: whoever may write
// one of them may put a folder, a file or a link of theirs below it. Each is
// looked at before anything is made in it; a missing one ends the check,
// unless make, which makes it.
std::string SettingsStore::FolderProblem(std::string_view keyPath, bool make) const
{
    const fs::path keyFile = KeyFile(keyPath);
    if (keyFile.empty())
        return m_folder.empty() ? "there is no settings folder"
                                : "the settings key " + std::string(keyPath) + " names no file";
    // The key file is the store's folder followed by a folder for each part
    // of the key but the last.
    std::vector<fs::path> folders { keyFile.parent_path() };
    // Gathers the folders from the deepest up, one step for each backslash. For key A\B the file
    // is A/B.reg in the store's folder, so the list holds the folder A and then the store's own;
    // the loop below walks it backwards to start at the top.
    for (char c : keyPath)
        if (c == '\\')
            folders.push_back(folders.back().parent_path());
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        struct stat info { };
        std::string problem;
        // lstat looks at a link itself, not at its target, so a link to nowhere counts as present
        // and goes to OwnFolderProblem. Errors other than a missing entry go there as well.
        if (::lstat(folder->c_str(), &info) != 0 && errno == ENOENT) {
            if (!make)
                return {};
            problem = MakeOwnFolder(folder->string(), kFolderNoun, m_user);
        } else {
            problem = OwnFolderProblem(folder->string(), kFolderNoun, m_user);
        }
        if (!problem.empty())
            return problem;
    }
    return {};
}

SettingsStore SettingsStore::FromEnvironment()
{
    return SettingsStore(ConfigFolderOfEnvironment());
}

// Turns each part of the key but the last into a folder and the last into a file name: A\B gives
// A/B.reg below the store's folder. An empty path means there is no such file, and callers must
// test for it.
std::filesystem::path SettingsStore::KeyFile(std::string_view keyPath) const
{
    if (m_folder.empty())
        return {};
    fs::path file = m_folder;
    while (true) {
        const size_t end = keyPath.find('\\');
        const std::string_view part = keyPath.substr(0, end);
        // Such parts could lead out of the store's folder or cut the name short. The view needs
        // its explicit length, or it would end before the zero byte.
        if (part.empty() || part == "." || part == ".."
            || part.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
            return {};
        // The ending is added to the text, so a last part with a dot keeps it: v1.0 becomes
        // v1.0.reg.
        if (end == std::string_view::npos)
            return file / (std::string(part) + ".reg");
        file /= std::string(part);
        keyPath.remove_prefix(end + 1);
    }
}

std::string SettingsStore::Read(
    std::string_view root, std::string_view keyPath, std::string_view name) const
{
    const fs::path path = KeyFile(keyPath);
    if (path.empty())
        return "";
    // Checked before the file is opened; with false, a read never makes a folder.
    if (!FolderProblem(keyPath, false).empty())
        return "";
    const LoadedFile loaded = Load(path);
    if (loaded.State != LoadState::Loaded)
        return "";
    return ReadSettingsText(loaded.Content, root, keyPath, name);
}

bool SettingsStore::Write(std::string_view root, std::string_view keyPath, std::string_view name,
    std::string_view text) const
{
    return WriteMany(root, keyPath, { { std::string(name), std::string(text) } });
}

// All the values go into one Replace, so the file is parsed and replaced once however many there
// are.
bool SettingsStore::WriteMany(std::string_view root, std::string_view keyPath,
    const std::vector<std::pair<std::string, std::string>>& values) const
{
    return Replace(root, keyPath, QuotedValues(values));
}

// Stored as a number, the value comes back from Read in hex form: 10 reads as "&hA".
bool SettingsStore::WriteDword(
    std::string_view root, std::string_view keyPath, std::string_view name, uint32_t number) const
{
    return Replace(root, keyPath, { { std::string(name), DwordData(number) } });
}

bool SettingsStore::WriteRawData(std::string_view root, std::string_view keyPath,
    std::string_view name, std::string_view data) const
{
    // The data is written unquoted, so a line break in it would start a line of its own, which
    // could pass for another value or section.
    if (data.find_first_of("\r\n") != std::string_view::npos)
        return false;
    return Replace(root, keyPath, { { std::string(name), std::string(data) } });
}

// Every writer ends here. The folders are checked and made before the file is loaded, and the new
// content is built from what the file holds now, so its other values are carried over.
bool SettingsStore::Replace(std::string_view root, std::string_view keyPath,
    const std::vector<std::pair<std::string, std::string>>& rawValues) const
{
    const fs::path path = KeyFile(keyPath);
    if (path.empty())
        return false;
    if (!FolderProblem(keyPath, true).empty())
        return false;
    const LoadedFile loaded = Load(path);
    // A store that exists but cannot be read is kept rather than replaced by
    // one that would lack all its other values.
    if (loaded.State == LoadState::Unreadable)
        return false;
    // The replacement keeps a key file its owner may not write, replaces a
    // link rather than the file it names, and removes temporaries that killed
    // writes left beside it.
    const std::string content = ContentWith(loaded.Content, root, keyPath, rawValues);
    const ByteView bytes(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    return ReplaceOwnFileBytes(path.string(), bytes, m_fault).Ok;
}

// Needs no store or file, only the content. When a name occurs more than once the first one
// counts, the same that SetValue keeps.
std::string ReadSettingsText(std::string_view content, std::string_view root,
    std::string_view keyPath, std::string_view name)
{
    RegFile file = Parse(content);
    const RegSection* section = FindSection(file, SectionName(root, keyPath));
    if (!section)
        return "";
    for (const RegValue& value : section->Values) {
        if (SameName(value.Name, name))
            return ReadData(value.Data);
    }
    return "";
}

// The text-only counterpart of WriteMany, with the same quoting.
std::string SettingsTextWith(std::string_view content, std::string_view root,
    std::string_view keyPath, const std::vector<std::pair<std::string, std::string>>& values)
{
    return ContentWith(content, root, keyPath, QuotedValues(values));
}

// The environment is looked up on each call, so a changed variable counts from the next read.
std::string ReadSetting(std::string_view root, std::string_view keyPath, std::string_view name)
{
    return SettingsStore::FromEnvironment().Read(root, keyPath, name);
}

bool WriteSetting(
    std::string_view root, std::string_view keyPath, std::string_view name, std::string_view text)
{
    return SettingsStore::FromEnvironment().Write(root, keyPath, name, text);
}

int16_t SettingTextToInt(std::string_view text)
{
    // Clamping comes first, so the rounded number fits the cast: 40000 gives 32767. Halves go to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double number = std::clamp(ReadNumber(text), -32768.0, 32767.0);
    return static_cast<int16_t>(RoundHalfEven(number));
}

// Limits the number to the range SettingTextToInt can return: 70000 is stored as 32767.
std::string IntToSettingText(int value)
{
    return IntegerText(std::clamp(value, -32768, 32767));
}

int16_t ReadSettingInt(std::string_view root, std::string_view keyPath, std::string_view name)
{
    return SettingTextToInt(ReadSetting(root, keyPath, name));
}

bool WriteSettingInt(
    std::string_view root, std::string_view keyPath, std::string_view name, int value)
{
    return WriteSetting(root, keyPath, name, IntToSettingText(value));
}

// Takes the full 32 bits, without the clamping of WriteSettingInt.
bool WriteSettingDword(
    std::string_view root, std::string_view keyPath, std::string_view name, uint32_t number)
{
    return SettingsStore::FromEnvironment().WriteDword(root, keyPath, name, number);
}

bool WriteSettingRawData(
    std::string_view root, std::string_view keyPath, std::string_view name, std::string_view data)
{
    return SettingsStore::FromEnvironment().WriteRawData(root, keyPath, name, data);
}

} // namespace mosak
