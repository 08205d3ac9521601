#include "cli/PaletteFiles.h"

#include "cli/PaletteKinds.h"

#include "cli/SafeFiles.h"
#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/core/Workspace.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/cPng.h"
#include "lib/shell/Prompter.h"

#include <memory>

namespace mosak::cli {
namespace {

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

// A ".pal" file given without a kind: read as the kind its first bytes name,
// else as a Tile Layer palette.
ReadResult<std::vector<ColorSetRecord>> ReadPalByContents(
    const std::string& path, const std::array<Colour, 64>& nesPalette)
{
    const FileContents file = ReadFileBytes(path, kPalFileLimit);
    switch (file.State) {
    case FileReadState::Loaded:
        return ReadPaletteSource({ path, PalFileKind(file.Data) }, nesPalette);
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

} // namespace

ReadResult<std::vector<ColorSetRecord>> ReadPaletteSource(
    const PaletteSource& source, const std::array<Colour, 64>& nesPalette)
{
    if (!source.Kind)
        return ReadPalByContents(source.Path, nesPalette);
    // Every kind is read as the colour-set window loads it, into a list of
    // its own.
    const auto sets = std::make_unique<ColorSets>();
    RefusalKeeper prompter;
    const ColorSetLoadResult loaded = LoadColorSetFile(*sets, prompter, source.Path, *source.Kind);
    if (loaded.Outcome == ColorSetLoadOutcome::OtherReader) {
        cPng reader;
        ImportOtherFileIntoList(*sets, prompter, loaded, reader, nesPalette);
    }
    if (prompter.Refusal)
        return *prompter.Refusal;
    return std::vector<ColorSetRecord>(
        sets->ColorSetList.begin(), sets->ColorSetList.begin() + sets->SetCount);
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
