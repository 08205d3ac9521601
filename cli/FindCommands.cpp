/*
 * Searches a ROM for a tile or a palette and lists the offsets where it occurs. Each command fills
 * a Workspace, has OpenRom attach the file to it, runs the search over that workspace and passes
 * the result to ReportFound, which prints and picks the exit code. A tile search with a format
 * file leaves for RunFindTileWithFormat before any of this.
 */
#include "cli/Commands.h"

#include "cli/CliModes.h"
#include "cli/CommandWorkspace.h"
#include "cli/FoundPlaces.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"

#include <limits>
#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// The ROM as the search reads it: open through the workspace's handle.
std::optional<std::string> OpenRom(const std::string& path, Workspace& ws, FileHandle& rom)
{
    if (auto refusal = OpenRegularFile(path, FileUse::Read, rom))
        return refusal;
    const int64_t size = rom.Size();
    if (size < 0)
        return "could not tell the length of " + path;
    // RomSize is given 32 bits, so the largest file taken is 2147483647 bytes; one byte more is
    // refused before the cast below could wrap.
    if (size > std::numeric_limits<int32_t>::max())
        return path + " is 2 GiB or larger";
    // The workspace gets only the handle, so rom has to stay open until the search is done.
    ws.RomHandle = rom.Handle();
    ws.RomSize = static_cast<int32_t>(size);
    ws.RomOpen = VbTrue;
    return std::nullopt;
}

} // namespace

int RunFindTile(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (!options.FormatPath.empty())
        return RunFindTileWithFormat(options, out, err);
    const std::unique_ptr<Workspace> ws = ModeWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    TilePixels tile {};
    if (const auto refusal = ReadOneTile(options.InPath, ws->Palette, tile)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    FileHandle rom;
    if (const auto refusal = OpenRom(options.RomPath, *ws, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const ReadResult<TileSearch> search = FindTileInRom(*ws, tile, options.Flips);
    // No value here means the search was refused; a search that ran and found nothing goes on to
    // ReportFound, which also ends in kExitFailure.
    if (!search) {
        err << "mosak-cli: " << RefusalText(search.Refusal()) << '\n';
        return kExitFailure;
    }
    return ReportFound(search.Value(), out, err, TileFindText);
}

int RunFindPalette(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    FileHandle rom;
    if (const auto refusal = OpenRom(options.RomPath, *ws, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const ReadResult<PaletteSearch> search
        = FindPaletteInRom(*ws, options.Colors, options.PaletteFormat);
    if (!search) {
        err << "mosak-cli: " << RefusalText(search.Refusal()) << '\n';
        return kExitFailure;
    }
    return ReportFound(search.Value(), out, err, OffsetText);
}

} // namespace mosak::cli
