#include "cli/Commands.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::cli {

int RunModes(const CliOptions& options, std::ostream& out)
{
    // The table alone: the rest of the start-up defaults (palettes, surfaces,
    // the editor) would be most of the command's time.
    const auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    FormatBitmapMode(
        *ws, options.Bitmap.Width, options.Bitmap.Height, options.Bitmap.DepthPosition);
    for (const std::string& line : ModeListing(ws->ModeTable))
        out << line << '\n';
    return kExitOk;
}

} // namespace mosak::cli
