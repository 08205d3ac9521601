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

#include <array>
#include <cassert>
#include <filesystem>

namespace mosak {
namespace {

using Kind = ColorSetFileKind;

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
    ReadResult<SetColours> (*Read)(ByteView bytes);
    Bytes (*Write)(const ColorSetRecord& set);
};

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

const SingleSetFormat* SingleSetFormatOf(Kind kind)
{
    for (const SingleSetFormat& format : kSingleSetFormats)
        if (format.FileKind == kind)
            return &format;
    return nullptr;
}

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

// The file's bytes, or nothing when the user has been told why not, or when
// a file too large for the chosen kind names another (readAs).
std::optional<Bytes> ReadChosenFile(Prompter& prompter, const std::string& path, size_t limit,
    UserMessage (*tooLarge)(const std::string&), Kind kind, std::optional<Kind>& readAs)
{
    FileContents contents = ReadFileBytes(path, limit);
    switch (contents.State) {
    case FileReadState::Loaded:
        return std::move(contents.Data);
    case FileReadState::Absent:
        prompter.Show(FileNotFoundMessage());
        break;
    case FileReadState::NotAFile:
        prompter.Show({ NotAFileMessage(path), kMbExclamation, "Loading process aborted" });
        break;
    case FileReadState::TooLarge:
        // For the kinds of one size, their own size refusal.
        readAs = OtherKindNamed(FirstBytesOf(path), kind);
        if (!readAs)
            prompter.Show(tooLarge(path));
        break;
    case FileReadState::Unreadable:
        prompter.Show(FileNotReadMessage(path));
        break;
    }
    return std::nullopt;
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
    const auto bytes = ReadChosenFile(
        prompter, path, kPaletteFileLimit, TooLargeForPalette, Kind::ColorSetText, readAs);
    if (!bytes)
        return { ColorSetLoadOutcome::Stopped, readAs };
    if (!ReadColorSetText(*bytes, 0))
        if (const auto other = OtherKindNamed(*bytes, Kind::ColorSetText))
            return { ColorSetLoadOutcome::Stopped, other };
    int start = 0;
    if (sets.SetCount > 0) {
        const UserMessage question = ReplaceColorSetsQuestion();
        if (prompter.Show(question) != kAnswerYes)
            start = sets.SetCount;
    }
    const auto read = ReadColorSetText(*bytes, kMaxSetCount - start);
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
    const auto bytes = ReadChosenFile(
        prompter, path, kPaletteFileLimit, TooLargeForPalette, Kind::OldColorSetFile, readAs);
    if (!bytes)
        return { ColorSetLoadOutcome::Stopped, readAs };
    const auto read = ReadOldColorSetFile(*bytes);
    if (!read) {
        if (const auto other = OtherKindNamed(*bytes, Kind::OldColorSetFile))
            return { ColorSetLoadOutcome::Stopped, other };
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
    const auto bytes = ReadChosenFile(
        prompter, path, format.SizeLimit, format.TooLarge, format.FileKind, readAs);
    if (!bytes)
        return { ColorSetLoadOutcome::Stopped, readAs };
    const auto colours = format.Read(*bytes);
    if (!colours) {
        if (const auto other = OtherKindNamed(*bytes, format.FileKind))
            return { ColorSetLoadOutcome::Stopped, other };
        prompter.Show(colours.Refusal());
        sets.RefreshSetList();
        return {};
    }
    sets.AddColorSet(colours.Value(), format.SetName);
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

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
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

std::string PaletteDirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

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
    const std::array<Colour, 64>& nesPalette)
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
    const ColorSetLoadResult& load, cPng& pngReader, const std::array<Colour, 64>& nesPalette)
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

ColorSetSaveOutcome SaveColorSetFile(
    const ColorSets& sets, Prompter& prompter, const std::string& path, ColorSetFileKind kind)
{
    const auto bytes = ColorSetFileBytes(sets, kind);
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
