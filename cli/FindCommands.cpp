#include "cli/Commands.h"

#include "cli/CliModes.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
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
    if (size > std::numeric_limits<int32_t>::max())
        return path + " is 2 GiB or larger";
    ws.RomHandle = rom.Handle();
    ws.RomSize = static_cast<int32_t>(size);
    ws.RomOpen = VbTrue;
    return std::nullopt;
}

// The one 8 x 8 tile of the image, its pixels read by colour.
std::optional<std::string> ReadTileImage(
    const std::string& path, const std::array<Color, 256>& palette, TilePixels& tile)
{
    PngRowReader image;
    if (auto refusal = image.Open(path))
        return refusal;
    if (image.Width() != 8 || image.Height() != 8)
        return path + " is " + std::to_string(image.Width()) + " x "
            + std::to_string(image.Height()) + " pixels, not one 8 x 8 tile";
    const CutOutcome cut = CutTiles(
        image, palette, 1, [&](int64_t, std::span<const TilePixels> tiles) { tile = tiles[0]; });
    if (cut.Foreign)
        return ForeignPixelText(*cut.Foreign);
    if (cut.Problem)
        return "could not read " + path + ": " + *cut.Problem;
    return std::nullopt;
}

// "0x000003E9 1001": the offset in hexadecimal and in decimal.
std::string OffsetText(int32_t offset)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "0x%08" PRIX32 " %" PRId32, static_cast<uint32_t>(offset), offset);
    return text;
}

template <typename Place>
int Report(const SearchResult<Place>& search, std::ostream& out, std::ostream& err, auto line)
{
    for (const Place& place : search.Found)
        out << line(place) << '\n';
    if (search.Cut)
        err << "mosak-cli: only the first " << kFoundLimit << " places are listed\n";
    if (!search.Found.empty())
        return kExitOk;
    // On standard error, so that standard output stays the list of places.
    err << "mosak-cli: not found\n";
    return kExitFailure;
}

} // namespace

int RunFindTile(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return kExitFailure;
    TilePixels tile {};
    if (const auto refusal = ReadTileImage(options.InPath, ws->Palette, tile)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    FileHandle rom;
    if (const auto refusal = OpenRom(options.RomPath, *ws, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const ReadResult<TileSearch> search = FindTileInRom(*ws, tile, options.Flips);
    if (!search) {
        err << "mosak-cli: " << RefusalText(search.Refusal()) << '\n';
        return kExitFailure;
    }
    return Report(search.Value(), out, err, [](const TileFind& find) {
        return OffsetText(find.Offset) + " " + kTileVariantNames[static_cast<size_t>(find.Variant)];
    });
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
    return Report(search.Value(), out, err, OffsetText);
}

} // namespace mosak::cli
