/*
 * Lists the mode table of a default workspace, after applying the bitmap size and depth from the
 * command line so that the listing can reflect them.
 */
#include "cli/Commands.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::cli {

int RunModes(const CliOptions& options, std::ostream& out)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    FormatBitmapMode(
        *ws, options.Bitmap.Width, options.Bitmap.Height, options.Bitmap.DepthPosition);
    for (const std::string& line : ModeListing(ws->ModeTable))
        out << line << '\n';
    return kExitOk;
}

} // namespace mosak::cli
