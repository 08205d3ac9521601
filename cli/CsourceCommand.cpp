#include "cli/Commands.h"

#include "cli/SafeFiles.h"
#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/CanvasTransfer.h"
#include "lib/palette/PaletteConverter.h"

#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// Far more than any 128 x 128 sheet of these formats needs; a larger file is
// refused unread.
constexpr size_t kSheetFileLimit = 4 << 20;

std::string ReadFailure(const std::string& path, FileReadState state)
{
    switch (state) {
    case FileReadState::Absent:
        return "could not open " + path + ": no such file";
    case FileReadState::NotAFile:
        return path + " is not a regular file";
    case FileReadState::TooLarge:
        return path + " is too large for a 128 x 128 sheet";
    case FileReadState::Unreadable:
    case FileReadState::Loaded:
        break;
    }
    return "could not read " + path;
}

// The sheet as the editor's canvas would hold it after importing the file.
std::optional<std::string> LoadSheet(const std::string& path, Workspace& ws)
{
    const FileContents file = ReadFileBytes(path, kSheetFileLimit);
    if (file.State != FileReadState::Loaded)
        return ReadFailure(path, file.State);
    const ReadResult<CanvasImage> image = ReadCanvasImage(file.Data);
    if (!image)
        return path + ": " + image.Refusal().Prompt;
    ApplyCanvasImage(ws, image.Value());
    return std::nullopt;
}

} // namespace

int RunCsource(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const CsourceOptions& csource = options.Csource;
    const COutPutState& state = csource.Converter;
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    if (auto refusal = LoadSheet(csource.SheetPath, *ws)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    std::string text = TilesCText(ws->EditorSlots, state);
    if (csource.Palette)
        text += PaletteCText(*ws, state);
    if (auto failure = WriteOutputFile(
            csource.OutPath, { reinterpret_cast<const uint8_t*>(text.data()), text.size() })) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    out << "wrote " << TilesToConvert(state) << " tiles as " << state.Rows * state.Lines
        << " arrays";
    if (csource.Palette)
        out << " and " << kColorCountItems[static_cast<size_t>(state.ColorCountIndex)]
            << " colours";
    out << " to " << csource.OutPath << '\n';
    return kExitOk;
}

} // namespace mosak::cli
