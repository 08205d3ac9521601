/*
 * Builds a new workspace for one command in a fixed order, defaults before the mode and palette
 * that replace parts of them.
 */
#include "cli/CommandWorkspace.h"

#include "cli/CliModes.h"
#include "cli/CliOptions.h"
#include "cli/PaletteFiles.h"
#include "lib/core/Workspace.h"

namespace mosak::cli {

std::unique_ptr<Workspace> ModeWorkspace(const CliOptions& options, std::ostream& err)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    // ColorSheetFrom has the stream for its reason, so a null result needs no further message from
    // the caller.
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return nullptr;
    return ws;
}

std::unique_ptr<Workspace> PaletteWorkspace(const CliOptions& options, std::ostream& err)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return nullptr;
    return ws;
}

} // namespace mosak::cli
