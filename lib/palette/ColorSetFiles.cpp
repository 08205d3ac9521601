#include "lib/palette/ColorSetFiles.h"

#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/palette/AdobeColorTable.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/FileKindMarks.h"
#include "lib/palette/GifPalette.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/OldColorSetFile.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/Savestates.h"
#include "lib/palette/TileLayerPalette.h"
#include "lib/palette/cPng.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace mosak {
namespace {

using Kind = ColorSetFileKind;

// The position in this table is the meaning of the dialog's filter index, so description, pattern
// and kind must stay in one row. Several rows share "*.pal"; only the chosen row tells them apart,
// not the file's extension. The save table picks rows from here by number, so inserting or moving
// a row means adjusting those numbers.
constexpr std::array<ColorSetFilterEntry, 16> kLoadFilters = { {
    { "Mosak 2002 palette (*.palette)", "*.palette", Kind::ColorSetText },
    { "old Mosak palette file (*.mop)", "*.mop", Kind::OldColorSetFile },
    { "Microsoft Riff palette file (*.pal)", "*.pal", Kind::RiffPalette },
    { "Tile Layer DOS palette file (*.pal)", "*.pal", Kind::TileLayerPalette },
    { "Gif Image (*.gif)", "*.gif", Kind::GifImage },
    { "Png Image (*.png)", "*.png", Kind::PngImage },
    { "NESticle Savestates (*.st?)", "*.st?", Kind::NesticleSavestate },
    { "VGBA 1.0 Savestate (*.sta)", "*.sta", Kind::VgbaSavestate },
    { "No$gmb Savestate (*.sna)", "*.sna", Kind::NocashSavestate },
    { "ZSnes Savestate (*.zs?)", "*.zs?", Kind::ZsnesSavestate },
    { "Boycott Advanced Savestate (*.cot)", "*.cot", Kind::BoycottSavestate },
    { "Cygne Savestate (*.wss)", "*.wss", Kind::CygneSavestate },
    { "VisualBoyAdvance Savestate (*.sgm)", "*.sgm", Kind::VisualBoyAdvanceSavestate },
    { "JASC palette (*.pal)", "*.pal", Kind::JascPalette },
    { "GIMP palette (*.gpl)", "*.gpl", Kind::GimpPalette },
    { "Adobe color table (*.act)", "*.act", Kind::AdobeColorTable },
} };

// The kinds that ColorSetFileBytes can write. Indexes differ from the load dialog's: JASC is
// filter 5 here but 14 there, so an index must be looked up in the table its dialog was built
// from.
constexpr std::array<ColorSetFilterEntry, 7> kSaveFilters = { {
    kLoadFilters[0],
    kLoadFilters[1],
    kLoadFilters[2],
    kLoadFilters[3],
    kLoadFilters[13],
    kLoadFilters[14],
    kLoadFilters[15],
} };

// Larger files than this are not palettes: 255 sets of the own format take
// less than a megabyte.
constexpr size_t kPaletteFileLimit = size_t { 16 } << 20;

UserMessage TooLargeForPalette(const std::string& path)
{
    return FileTooLargeForPaletteMessage(path);
}

// The files that hold one set. A file larger than SizeLimit is refused
// unread with TooLarge: for the formats of one fixed size, their own size
// refusal.
struct SingleSetFormat {
    Kind FileKind;
    const char* SetName;
    size_t SizeLimit;
    UserMessage (*TooLarge)(const std::string& path);
    ReadResult<SetColors> (*Read)(ByteView bytes);
    Bytes (*Write)(const ColorSetRecord& set);
};

// For Adobe tables the limit and the reader share one message: 773 bytes are refused before
// reading, 770 bytes pass the limit and are refused by the reader, and the user sees the same
// text. The lambdas around the size messages only drop the path, which those messages do not use.
constexpr std::array<SingleSetFormat, 5> kSingleSetFormats = { {
    { Kind::RiffPalette, "Riff palette", kRiffPaletteSize,
        [](const std::string&) { return RiffSizeMessage(); }, ReadRiffPalette,
        [](const ColorSetRecord& set) { return RiffPaletteBytes(set.Colors); } },
    { Kind::TileLayerPalette, "Tile Layer palette", kPaletteFileLimit, TooLargeForPalette,
        ReadTileLayerPalette,
        [](const ColorSetRecord& set) { return TileLayerPaletteBytes(set.Colors); } },
    { Kind::JascPalette, "JASC palette", kPaletteFileLimit, TooLargeForPalette, ReadJascPalette,
        [](const ColorSetRecord& set) { return JascPaletteBytes(set.Colors); } },
    { Kind::GimpPalette, "GIMP palette", kPaletteFileLimit, TooLargeForPalette, ReadGimpPalette,
        [](const ColorSetRecord& set) { return GimpPaletteBytes(set.Colors, set.Name); } },
    { Kind::AdobeColorTable, "Adobe color table", kAdobeColorTableWithCountSize,
        [](const std::string&) { return AdobeColorTableSizeMessage(); }, ReadAdobeColorTable,
        [](const ColorSetRecord& set) { return AdobeColorTableBytes(set.Colors); } },
} };

// Null for the own format, the old format, images and savestates. Callers use that to tell whether
// a kind goes through the table.
const SingleSetFormat* SingleSetFormatOf(Kind kind)
{
    for (const SingleSetFormat& format : kSingleSetFormats)
        if (format.FileKind == kind)
            return &format;
    return nullptr;
}

// Builds "description|pattern|description|pattern" with no bar at the end. Entries keep their
// table order, which KindAt relies on.
std::string JoinFilter(std::span<const ColorSetFilterEntry> entries)
{
    std::string filter;
    for (const ColorSetFilterEntry& entry : entries) {
        if (!filter.empty())
            filter += '|';
        filter += std::string(entry.Description) + '|' + entry.Pattern;
    }
    return filter;
}

// Dialog indexes start at 1: index 1 is entry 0, and for the 16 load filters both 0 and 17 give
// nothing. The range is tested before the subtraction is cast, as index 0 would otherwise wrap to
// a huge position.
std::optional<Kind> KindAt(std::span<const ColorSetFilterEntry> entries, int filterIndex)
{
    if (filterIndex < 1 || filterIndex > static_cast<int>(entries.size()))
        return std::nullopt;
    return entries[static_cast<size_t>(filterIndex - 1)].Kind;
}

// The kind a file is read as when the kind chosen for it refuses it: the one
// its first bytes name, when that is another. A file is read so at most
// once, since its bytes name the same kind again.
std::optional<Kind> OtherKindNamed(ByteView bytes, Kind refusing)
{
    const std::optional<Kind> named = KindNamedByFirstBytes(bytes);
    return named == refusing ? std::nullopt : named;
}

// A load by the chosen kind: what it did, or the kind the file is to be read
// as instead, with nothing shown and nothing changed.
struct Attempt {
    ColorSetLoadOutcome Outcome = ColorSetLoadOutcome::Stopped;
    std::optional<Kind> ReadAs;
};

// Why a file that ReadFileBytes did not load is refused, for any state but
// TooLarge, whose message depends on the kind.
UserMessage FileRefusal(const std::string& path, FileReadState state)
{
    switch (state) {
    case FileReadState::Absent:
        return FileNotFoundMessage();
    case FileReadState::NotAFile:
        return { NotAFileMessage(path), kMbExclamation, "Loading process aborted" };
    case FileReadState::Loaded:
    case FileReadState::TooLarge:
    case FileReadState::Unreadable:
        break;
    }
    return FileNotReadMessage(path);
}

// The largest file a list file or a single-set file is read from, and what a
// larger one is told: for the kinds of one size, their own size refusal.
struct FileLimit {
    size_t Size;
    UserMessage (*TooLarge)(const std::string& path);
};

FileLimit FileLimitOf(Kind kind)
{
    if (const SingleSetFormat* format = SingleSetFormatOf(kind))
        return { format->SizeLimit, format->TooLarge };
    return { kPaletteFileLimit, TooLargeForPalette };
}

// The file's bytes, or why they are not read; readAs, with nothing to show,
// when a file too large for the chosen kind names another.
ReadResult<Bytes> ReadChosenFile(const std::string& path, Kind kind, std::optional<Kind>& readAs)
{
    const FileLimit limit = FileLimitOf(kind);
    FileContents contents = ReadFileBytes(path, limit.Size);
    if (contents.State == FileReadState::Loaded)
        return std::move(contents.Data);
    if (contents.State != FileReadState::TooLarge)
        return FileRefusal(path, contents.State);
    readAs = OtherKindNamed(FirstBytesOf(path), kind);
    return limit.TooLarge(path);
}

// The own format's bytes name another kind when they are refused and begin
// with that kind's mark; they are then read as that one before anything is
// asked.
std::optional<Kind> ColorSetTextReadAs(ByteView bytes)
{
    if (ReadColorSetText(bytes, 0))
        return std::nullopt;
    return OtherKindNamed(bytes, Kind::ColorSetText);
}

// The sets the old format's or a single-set format's bytes hold, or the
// refusal of their content; readAs, with nothing to show, when the refused
// bytes name another kind.
ReadResult<std::vector<ColorSetRecord>> ReadSetsFrom(
    ByteView bytes, Kind kind, std::optional<Kind>& readAs)
{
    if (kind == Kind::OldColorSetFile) {
        auto read = ReadOldColorSetFile(bytes);
        if (!read)
            readAs = OtherKindNamed(bytes, kind);
        return read;
    }
    const SingleSetFormat* format = SingleSetFormatOf(kind);
    assert(format && "only the old list file and the single-set files are read from bytes");
    const auto colors = format->Read(bytes);
    if (!colors) {
        readAs = OtherKindNamed(bytes, kind);
        return colors.Refusal();
    }
    return std::vector<ColorSetRecord> { { colors.Value(), format->SetName } };
}

ColorSetLoadResult Result(ColorSetLoadOutcome outcome, const std::string& path, Kind kind)
{
    return { outcome, path, kind };
}

// The own format: appended or replacing, as the user answers when the list is
// not empty. A file that names another kind is read as that one before
// anything is asked.
Attempt LoadColorSetText(ColorSets& sets, Prompter& prompter, const std::string& path)
{
    std::optional<Kind> readAs;
    const auto bytes = ReadChosenFile(path, Kind::ColorSetText, readAs);
    if (!bytes) {
        if (!readAs)
            prompter.Show(bytes.Refusal());
        return { ColorSetLoadOutcome::Stopped, readAs };
    }
    if (const auto other = ColorSetTextReadAs(bytes.Value()))
        return { ColorSetLoadOutcome::Stopped, other };
    int start = 0;
    if (sets.SetCount > 0) {
        const UserMessage question = ReplaceColorSetsQuestion();
        if (prompter.Show(question) != kAnswerYes)
            start = sets.SetCount;
    }
    const auto read = ReadColorSetText(bytes.Value(), kMaxSetCount - start);
    if (!read) {
        // The list is left as it was, not even refreshed.
        prompter.Show(read.Refusal());
        return {};
    }
    for (size_t k = 0; k < read->size(); ++k)
        sets.ColorSetList[start + k] = read.Value()[k];
    sets.SetCount = static_cast<uint8_t>(start + static_cast<int>(read->size()));
    sets.RefreshSetList();
    return { ColorSetLoadOutcome::Loaded, std::nullopt };
}

// The old format always fills the list from place 0; a file without one
// complete set leaves the list as it was.
Attempt LoadOldColorSetFile(ColorSets& sets, Prompter& prompter, const std::string& path)
{
    std::optional<Kind> readAs;
    const auto bytes = ReadChosenFile(path, Kind::OldColorSetFile, readAs);
    if (!bytes) {
        if (!readAs)
            prompter.Show(bytes.Refusal());
        return { ColorSetLoadOutcome::Stopped, readAs };
    }
    const auto read = ReadSetsFrom(bytes.Value(), Kind::OldColorSetFile, readAs);
    if (!read) {
        if (readAs)
            return { ColorSetLoadOutcome::Stopped, readAs };
        prompter.Show(read.Refusal());
        sets.RefreshSetList();
        return {};
    }
    if (!read->empty()) {
        std::copy(read->begin(), read->end(), sets.ColorSetList.begin());
        sets.SetCount = static_cast<uint8_t>(read->size());
    }
    sets.RefreshSetList();
    return { ColorSetLoadOutcome::Loaded, std::nullopt };
}

// One new set at the end of the list. A full list is checked before the file
// is read, and refuses silently.
Attempt LoadSingleSet(
    ColorSets& sets, Prompter& prompter, const std::string& path, const SingleSetFormat& format)
{
    if (sets.SetCount >= kMaxSetCount) {
        sets.RefreshSetList();
        return { ColorSetLoadOutcome::Loaded, std::nullopt };
    }
    std::optional<Kind> readAs;
    const auto bytes = ReadChosenFile(path, format.FileKind, readAs);
    if (!bytes) {
        if (!readAs)
            prompter.Show(bytes.Refusal());
        return { ColorSetLoadOutcome::Stopped, readAs };
    }
    const auto read = ReadSetsFrom(bytes.Value(), format.FileKind, readAs);
    if (!read) {
        if (readAs)
            return { ColorSetLoadOutcome::Stopped, readAs };
        prompter.Show(read.Refusal());
        sets.RefreshSetList();
        return {};
    }
    sets.AddColorSet(read->front().Colors, read->front().Name);
    return { ColorSetLoadOutcome::Loaded, std::nullopt };
}

// The savestate entries of the load dialog follow one another in the order
// of their kinds: entry 7 is kind 0.
constexpr int SavestateNumber(Kind kind)
{
    return static_cast<int>(kind) - static_cast<int>(Kind::NesticleSavestate);
}
static_assert(
    SavestateNumber(Kind::NesticleSavestate) == static_cast<int>(SavestateKind::Nesticle));
static_assert(SavestateNumber(Kind::CygneSavestate) == static_cast<int>(SavestateKind::Cygne));
static_assert(SavestateNumber(Kind::VisualBoyAdvanceSavestate)
    == static_cast<int>(SavestateKind::VisualBoyAdvance));

// The error_code overload returns false instead of throwing when the path cannot be examined, so
// such a path is reported as not found. A directory counts as existing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The sets reading the file as kind adds to an empty list, or the refusal;
// readAs, with nothing to show, when the file is to be read as another kind.
ReadResult<std::vector<ColorSetRecord>> ReadSetsAs(const std::string& path, Kind kind,
    cPng& pngReader, const std::array<Color, 64>& nesPalette, std::optional<Kind>& readAs)
{
    if (kind == Kind::ColorSetText || kind == Kind::OldColorSetFile || SingleSetFormatOf(kind)) {
        const auto bytes = ReadChosenFile(path, kind, readAs);
        if (!bytes)
            return bytes.Refusal();
        if (kind != Kind::ColorSetText)
            return ReadSetsFrom(bytes.Value(), kind, readAs);
        readAs = ColorSetTextReadAs(bytes.Value());
        return ReadColorSetText(bytes.Value(), kMaxSetCount);
    }
    const PaletteImport import = ImportOtherFile(
        { ColorSetLoadOutcome::OtherReader, path, kind }, 0, pngReader, nesPalette);
    if (import.Message) {
        readAs = OtherKindNamed(FirstBytesOf(path), kind);
        return *import.Message;
    }
    std::vector<ColorSetRecord> sets;
    for (const NamedPalette& palette : import.Sets)
        sets.push_back({ palette.Colors, palette.Name });
    return sets;
}

// Whether a file's extension matches a dialog's pattern ("*.st?"), in any
// letter case, "?" standing for any one character.
bool ExtensionMatches(std::string_view extension, std::string_view pattern)
{
    if (pattern.starts_with('*'))
        pattern.remove_prefix(1);
    return std::equal(
        extension.begin(), extension.end(), pattern.begin(), pattern.end(), [](char c, char p) {
            return p == '?'
                || std::tolower(static_cast<unsigned char>(c))
                == std::tolower(static_cast<unsigned char>(p));
        });
}

// The text from the last "." of the file's name on; empty when the name has
// none.
std::string_view ExtensionOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= nameStart)
        return {};
    return path.substr(dot);
}

} // namespace

std::span<const ColorSetFilterEntry> ColorSetLoadFilters()
{
    return kLoadFilters;
}

std::span<const ColorSetFilterEntry> ColorSetSaveFilters()
{
    return kSaveFilters;
}

std::string ColorSetLoadFilter()
{
    return JoinFilter(kLoadFilters);
}

std::string ColorSetSaveFilter()
{
    return JoinFilter(kSaveFilters);
}

std::optional<ColorSetFileKind> ColorSetLoadKind(int filterIndex)
{
    return KindAt(kLoadFilters, filterIndex);
}

std::optional<ColorSetFileKind> ColorSetSaveKind(int filterIndex)
{
    return KindAt(kSaveFilters, filterIndex);
}

// "pals/a.pal" gives "pals"; a path without a slash gives an empty string.
std::string PaletteDirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Empty for kinds outside the single-set table, including both multi-set formats.
std::string ImportedSetName(ColorSetFileKind kind)
{
    const SingleSetFormat* format = SingleSetFormatOf(kind);
    return format ? format->SetName : "";
}

ColorSetFileKind PalFileKind(ByteView bytes)
{
    return KindNamedByFirstBytes(bytes).value_or(Kind::TileLayerPalette);
}

UserMessage FileNotFoundMessage()
{
    return { "Could not find the selected file.", kMbExclamation, "Loading process aborted" };
}

UserMessage FileNotReadMessage(const std::string& path)
{
    return { "The file " + path + " could not be read.", kMbExclamation,
        "Loading process aborted" };
}

UserMessage FileTooLargeForPaletteMessage(const std::string& path)
{
    return { "The file " + path + " is too large to be a palette file.", kMbExclamation,
        "Loading process aborted" };
}

UserMessage ReplaceColorSetsQuestion()
{
    return { "Replace current list of color sets?\r\nSelect 'No' to add to the list.",
        kMbYesNo | kMbQuestion, "Replace color sets?" };
}

// A cancelled dialog and a filter index outside the table both return the default result. The
// directory is stored as soon as a path is chosen, so the next dialog opens there even if the load
// then fails.
ColorSetLoadResult LoadColorSets(ColorSets& sets, Prompter& prompter)
{
    FileDialogRequest request;
    request.Filter = ColorSetLoadFilter();
    request.InitialDir = ReadProgramSetting("PaletteDir");
    request.MustExist = true;
    const FileDialogResult answer = prompter.OpenFileDialog(request);
    if (answer.Path.empty())
        return {};
    WriteProgramSetting("PaletteDir", PaletteDirOf(answer.Path));
    const auto kind = ColorSetLoadKind(answer.FilterIndex);
    if (!kind)
        return {};
    return LoadColorSetFile(sets, prompter, answer.Path, *kind);
}

ColorSetLoadResult LoadColorSetFile(
    ColorSets& sets, Prompter& prompter, const std::string& path, ColorSetFileKind kind)
{
    if (!Exists(path)) {
        prompter.Show(FileNotFoundMessage());
        return Result(ColorSetLoadOutcome::Stopped, path, kind);
    }
    Attempt attempt { ColorSetLoadOutcome::OtherReader, std::nullopt };
    if (kind == Kind::ColorSetText)
        attempt = LoadColorSetText(sets, prompter, path);
    else if (kind == Kind::OldColorSetFile)
        attempt = LoadOldColorSetFile(sets, prompter, path);
    else if (const SingleSetFormat* format = SingleSetFormatOf(kind))
        attempt = LoadSingleSet(sets, prompter, path, *format);
    if (attempt.ReadAs)
        return LoadColorSetFile(sets, prompter, path, *attempt.ReadAs);
    return Result(attempt.Outcome, path, kind);
}

PaletteImport ImportOtherFile(const ColorSetLoadResult& load, int setCount, cPng& pngReader,
    const std::array<Color, 64>& nesPalette)
{
    if (load.Outcome != ColorSetLoadOutcome::OtherReader)
        return { std::nullopt, {}, false };
    if (load.Kind == Kind::GifImage)
        return ImportGif(load.Path, setCount);
    if (load.Kind == Kind::PngImage)
        return ImportPng(pngReader, load.Path, setCount);
    const int savestate = SavestateNumber(load.Kind);
    if (savestate < 0 || savestate >= kSavestateKindCount)
        return { std::nullopt, {}, false };
    return ImportSavestate(static_cast<SavestateKind>(savestate), load.Path, setCount, nesPalette);
}

ColorSetLoadOutcome ImportOtherFileIntoList(ColorSets& sets, Prompter& prompter,
    const ColorSetLoadResult& load, cPng& pngReader, const std::array<Color, 64>& nesPalette)
{
    PaletteImport import = ImportOtherFile(load, sets.SetCount, pngReader, nesPalette);
    if (load.Outcome == ColorSetLoadOutcome::OtherReader && import.Message) {
        if (const auto other = OtherKindNamed(FirstBytesOf(load.Path), load.Kind)) {
            // The lists' own files and the single-set files are read here; an
            // image or a savestate comes back for its importer.
            const ColorSetLoadResult again = LoadColorSetFile(sets, prompter, load.Path, *other);
            if (again.Outcome != ColorSetLoadOutcome::OtherReader)
                return again.Outcome;
            import = ImportOtherFile(again, sets.SetCount, pngReader, nesPalette);
        }
    }
    return AddPaletteImport(sets, prompter, import);
}

ReadResult<std::vector<ColorSetRecord>> ReadColorSetFile(const std::string& path,
    ColorSetFileKind kind, cPng& pngReader, const std::array<Color, 64>& nesPalette)
{
    if (!Exists(path))
        return FileNotFoundMessage();
    std::optional<Kind> readAs;
    auto read = ReadSetsAs(path, kind, pngReader, nesPalette, readAs);
    if (readAs)
        return ReadColorSetFile(path, *readAs, pngReader, nesPalette);
    return read;
}

ReadResult<std::vector<ColorSetRecord>> ReadPalFile(
    const std::string& path, cPng& pngReader, const std::array<Color, 64>& nesPalette)
{
    const FileContents file = ReadFileBytes(path, kPaletteFileLimit);
    if (file.State == FileReadState::TooLarge)
        return FileTooLargeForPaletteMessage(path);
    if (file.State != FileReadState::Loaded)
        return FileRefusal(path, file.State);
    return ReadColorSetFile(path, PalFileKind(file.Data), pngReader, nesPalette);
}

std::vector<ColorSetFileKind> ColorSetLoadKindsNamedBy(const std::string& path)
{
    const std::string_view extension = ExtensionOf(path);
    std::vector<Kind> matching;
    std::vector<Kind> exact;
    if (extension.empty())
        return matching;
    for (const ColorSetFilterEntry& entry : kLoadFilters) {
        const std::string_view pattern = entry.Pattern;
        if (!ExtensionMatches(extension, pattern))
            continue;
        matching.push_back(entry.Kind);
        if (pattern.find('?') == std::string_view::npos)
            exact.push_back(entry.Kind);
    }
    return exact.empty() ? matching : exact;
}

ColorSetLoadOutcome AddPaletteImport(
    ColorSets& sets, Prompter& prompter, const PaletteImport& import)
{
    if (import.Message)
        prompter.Show(*import.Message);
    for (const NamedPalette& palette : import.Sets)
        sets.AddColorSet(palette.Colors, palette.Name);
    if (import.RefreshList)
        sets.RefreshSetList();
    return import.Message ? ColorSetLoadOutcome::Stopped : ColorSetLoadOutcome::Loaded;
}

ColorSetSaveOutcome SaveColorSets(const ColorSets& sets, Prompter& prompter)
{
    FileDialogRequest request;
    request.Filter = ColorSetSaveFilter();
    request.InitialDir = ReadProgramSetting("PaletteDir");
    const FileDialogResult answer = prompter.SaveFileDialog(request);
    if (answer.Path.empty())
        return ColorSetSaveOutcome::Cancelled;
    WriteProgramSetting("PaletteDir", PaletteDirOf(answer.Path));
    const auto kind = ColorSetSaveKind(answer.FilterIndex);
    if (!kind)
        return ColorSetSaveOutcome::Cancelled;
    return SaveColorSetFile(sets, prompter, answer.Path, *kind);
}

// The complete contents are built in memory before the file is replaced, so a kind without a
// writer never touches the file on disk.
ColorSetSaveOutcome SaveColorSetFile(
    const ColorSets& sets, Prompter& prompter, const std::string& path, ColorSetFileKind kind)
{
    const auto bytes = ColorSetFileBytes(sets, kind);
    // Where asserts are compiled out, the test below still ends the save as Cancelled.
    assert(bytes && "the save dialog offers only kinds that are written");
    if (!bytes)
        return ColorSetSaveOutcome::Cancelled;
    const WriteStatus status = ReplaceFileBytes(path, *bytes);
    if (!status) {
        prompter.Show(SaveFailedMessage(path, status.Reason));
        return ColorSetSaveOutcome::Failed;
    }
    return ColorSetSaveOutcome::Saved;
}

// The own and old formats store the first SetCount records, not the whole array behind them.
// Single-set formats store just the selected set, and a kind that cannot be written gives nothing.
std::optional<Bytes> ColorSetFileBytes(const ColorSets& sets, ColorSetFileKind kind)
{
    const std::span<const ColorSetRecord> list(sets.ColorSetList.data(), sets.SetCount);
    if (kind == Kind::ColorSetText)
        return ColorSetTextBytes(list);
    if (kind == Kind::OldColorSetFile)
        return OldColorSetFileBytes(list);
    if (const SingleSetFormat* format = SingleSetFormatOf(kind))
        return format->Write(sets.ColorSetList[sets.SelectedSet]);
    return std::nullopt;
}

} // namespace mosak
