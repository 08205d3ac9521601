/*
 * Turns a sheet image into C source text. The image is loaded into the workspace as editor slots,
 * the tile arrays and, if asked for, the palette are joined into one string, and that string is
 * written in a single call before the report goes to out.
 */
#include "cli/Commands.h"

#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/CanvasTransfer.h"
#include "lib/palette/PaletteConverter.h"

#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// The sheet as the editor's canvas would hold it after importing the file;
// the import's refusal, for standard error, when it would refuse it.
std::optional<std::string> LoadSheet(const std::string& path, Workspace& ws)
{
    const ReadResult<CanvasImage> image = ReadCanvasImageFile(path);
    // A refused image returns before ApplyCanvasImage, so the workspace keeps its defaults.
    if (!image)
        return path + ": " + RefusalText(image.Refusal());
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
    // The braces make a byte view of the string's own memory, without its closing zero, so text
    // must stay unchanged until the call returns.
    if (auto failure = WriteOutputFile(
            csource.OutPath, { reinterpret_cast<const uint8_t*>(text.data()), text.size() })) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    // The array count is a product: 2 rows and 3 lines are reported as 6 arrays.
    out << "wrote " << TilesToConvert(state) << " tiles as " << state.Rows * state.Lines
        << " arrays";
    if (csource.Palette)
        out << " and " << kColorCountItems[static_cast<size_t>(state.ColorCountIndex)]
            << " colours";
    out << " to " << csource.OutPath << '\n';
    return kExitOk;
}

} // namespace mosak::cli
