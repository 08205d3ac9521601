#include "cli/PaletteFiles.h"

#include "cli/PaletteKinds.h"

#include "cli/SafeFiles.h"
#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/core/Workspace.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/GifPalette.h"
#include "lib/palette/Savestates.h"
#include "lib/palette/cPng.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <memory>

namespace mosak::cli {
namespace {

using Kind = ColorSetFileKind;

struct SavestateOfKind {
    Kind FileKind;
    SavestateKind Savestate;
};

constexpr std::array<SavestateOfKind, kSavestateKindCount> kSavestates = { {
    { Kind::NesticleSavestate, SavestateKind::Nesticle },
    { Kind::VgbaSavestate, SavestateKind::Vgba },
    { Kind::NocashSavestate, SavestateKind::NocashGmb },
    { Kind::ZsnesSavestate, SavestateKind::Zsnes },
    { Kind::BoycottSavestate, SavestateKind::BoycottAdvance },
    { Kind::CygneSavestate, SavestateKind::Cygne },
    { Kind::VisualBoyAdvanceSavestate, SavestateKind::VisualBoyAdvance },
} };

// The colour-set window reads no palette file larger than this either.
constexpr size_t kPalFileLimit = size_t { 16 } << 20;

// The file has been read by the time anything is shown, and with an empty
// list the load asks no question: every message it shows is its refusal.
class RefusalKeeper final : public Prompter {
public:
    int ShowMessage(const std::string& prompt, int flags, const std::string& title) override
    {
        if (!Refusal)
            Refusal = UserMessage { prompt, flags, title };
        return kAnswerOk;
    }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<Colour> ChooseColor(Colour) override { return std::nullopt; }
    bool OpenDocument(const std::string&) override { return false; }

    std::optional<UserMessage> Refusal;
};

ReadResult<std::vector<ColorSetRecord>> ReadPalByContents(const std::string& path)
{
    const FileContents file = ReadFileBytes(path, kPalFileLimit);
    switch (file.State) {
    case FileReadState::Loaded:
        return std::vector<ColorSetRecord> { ReadPalFile(file.Data).Set };
    case FileReadState::Absent:
        return FileNotFoundMessage();
    case FileReadState::NotAFile:
        return UserMessage { NotAFileMessage(path), kMbExclamation, "Loading process aborted" };
    case FileReadState::TooLarge:
        return FileTooLargeForPaletteMessage(path);
    case FileReadState::Unreadable:
        break;
    }
    return FileNotReadMessage(path);
}

// The readers the colour-set window hands a chosen GIF, PNG or savestate to.
PaletteImport ImportWithOwnReader(
    Kind kind, const std::string& path, const std::array<Colour, 64>& nesPalette)
{
    if (kind == Kind::GifImage)
        return ImportGif(path, 0);
    if (kind == Kind::PngImage) {
        cPng reader;
        return ImportPng(reader, path, 0);
    }
    const auto savestate = std::find_if(kSavestates.begin(), kSavestates.end(),
        [&](const SavestateOfKind& entry) { return entry.FileKind == kind; });
    assert(savestate != kSavestates.end() && "every other kind is read by the load itself");
    return ImportSavestate(savestate->Savestate, path, 0, nesPalette);
}

} // namespace

ReadResult<std::vector<ColorSetRecord>> ReadPaletteSource(
    const PaletteSource& source, const std::array<Colour, 64>& nesPalette)
{
    if (!source.Kind)
        return ReadPalByContents(source.Path);
    // The list's own files and the single-set formats are read as the
    // colour-set window loads them, into a list of its own.
    const auto sets = std::make_unique<ColorSets>();
    RefusalKeeper prompter;
    const ColorSetLoadResult loaded = LoadColorSetFile(*sets, prompter, source.Path, *source.Kind);
    if (prompter.Refusal)
        return *prompter.Refusal;
    if (loaded.Outcome != ColorSetLoadOutcome::OtherReader)
        return std::vector<ColorSetRecord>(
            sets->ColorSetList.begin(), sets->ColorSetList.begin() + sets->SetCount);
    PaletteImport import = ImportWithOwnReader(*source.Kind, source.Path, nesPalette);
    if (import.Message)
        return *import.Message;
    std::vector<ColorSetRecord> records;
    for (NamedPalette& palette : import.Sets)
        records.push_back({ palette.Colors, std::move(palette.Name) });
    return records;
}

std::optional<std::string> ReadFirstSet(
    const PaletteSource& source, const std::array<Colour, 64>& nesPalette, SetColours& colours)
{
    const auto read = ReadPaletteSource(source, nesPalette);
    if (!read)
        return RefusalText(read.Refusal());
    if (read->empty())
        return source.Path + " holds no colour set";
    colours = read->front().Colors;
    return std::nullopt;
}

bool ColourSheetFrom(const std::optional<PaletteSource>& source, Workspace& ws, std::ostream& err)
{
    if (!source)
        return true;
    if (const auto failure = ReadFirstSet(*source, ws.NesPalette, ws.Palette)) {
        err << "mosak-cli: " << *failure << '\n';
        return false;
    }
    return true;
}

std::string RefusalText(const UserMessage& refusal)
{
    std::string text;
    const std::string& prompt = refusal.Prompt;
    for (size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] != '\r') {
            text += prompt[i];
            continue;
        }
        text += '\n';
        if (i + 1 < prompt.size() && prompt[i + 1] == '\n')
            ++i;
    }
    return text;
}

std::optional<std::string> WriteColorSetFile(
    const std::string& path, std::span<const ColorSetRecord> sets)
{
    return WriteOutputFile(path, ColorSetTextBytes(sets));
}

} // namespace mosak::cli
