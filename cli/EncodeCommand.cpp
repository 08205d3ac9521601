#include "cli/Commands.h"

#include "cli/SheetImage.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"

#include <QFile>

#include <memory>
#include <optional>
#include <string>

namespace mosak::cli {
namespace {

std::optional<std::string> RomRefusal(const std::string& path)
{
    if (OpenForAccess(path, AccessMode::ExistTest) != 0)
        return "could not open " + path;
    if ((FileAttributes(path) & kAttributeReadOnly) != 0)
        return path + " is read-only: nothing was written";
    return std::nullopt;
}

// The tiles to write, or the reason there are none.
std::optional<std::string> ReadTilesOfImage(const CliOptions& options,
    const std::array<Colour, 256>& palette, int bytesPerTile, std::vector<TilePixels>& tiles)
{
    QImage image;
    if (!image.load(QFile::decodeName(options.InPath.c_str()), "PNG"))
        return "could not read " + options.InPath + " as a PNG image";
    if (auto refusal = EncodeImageRefusal(image.width(), image.height()))
        return *refusal + ": nothing was written";
    const SheetLayout sheet = SheetOfImage(image.width(), image.height());
    const int64_t available = sheet.Columns * sheet.Rows;
    const int64_t count
        = options.Count.value_or(DefaultEncodeCount(available, StoredTileCount(image)));
    if (count > available)
        return "the image holds " + std::to_string(available) + " tiles, not "
            + std::to_string(count) + ": nothing was written";
    if (!TileAddressesFit(options.Offset, count, bytesPerTile))
        return std::string("the tiles would reach past the largest file offset, 2 GiB: "
                           "nothing was written");
    CutTilesResult cut = CutTiles(image, palette, count);
    if (cut.Foreign)
        return ForeignPixelText(*cut.Foreign) + ": nothing was written";
    tiles = std::move(cut.Tiles);
    return std::nullopt;
}

} // namespace

int RunEncode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    if (ws->ModeIndex == kModeBitmap) {
        err << "mosak-cli: tiles are not written in Bitmap Mode: nothing was written\n";
        return kExitFailure;
    }
    std::vector<TilePixels> tiles;
    const int bytesPerTile = ws->CurrentMode().BytesPerTile;
    auto refusal = RomRefusal(options.RomPath);
    if (!refusal)
        refusal = ReadTilesOfImage(options, ws->Palette, bytesPerTile, tiles);
    if (refusal) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const int16_t handle = OpenForAccess(options.RomPath, AccessMode::ReadWrite);
    if (handle < 0) {
        err << "mosak-cli: could not open " << options.RomPath << " for writing\n";
        return kExitFailure;
    }
    const size_t written = WriteTiles(*ws, handle, options.Offset, tiles);
    CloseFile(handle);
    if (written < tiles.size()) {
        err << "mosak-cli: writing tile " << written << " at offset "
            << options.Offset + static_cast<int64_t>(written) * bytesPerTile << " failed; "
            << written << " of " << tiles.size() << " tiles were written before it\n";
        return kExitFailure;
    }
    out << "wrote " << tiles.size() << " tiles (" << tiles.size() * bytesPerTile
        << " bytes) at offset " << options.Offset << '\n';
    return kExitOk;
}

} // namespace mosak::cli
