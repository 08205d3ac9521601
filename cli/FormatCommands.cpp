/*
 * Checks, decodes, encodes and searches with a tile format read from a definition file. Each
 * command loads the format first and stops if that fails; all but the check then build a palette
 * workspace and open the ROM. Decoding streams cells through DecodeFormatInChunks, a chunk at a
 * time. Encoding gathers all tiles, plans every write in memory with PlanFormatWrites and only
 * then changes the file through WriteInOneStep.
 */
#include "cli/Commands.h"

#include "cli/CommandWorkspace.h"
#include "cli/EncodeSteps.h"
#include "cli/FoundPlaces.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/FormatTileSearch.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileFormat.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

// The commands with a tile format of the user's own in place of a mode. The
// definition's codec does the work; what is the command line's (sheets,
// files, journals) is the same as for a mode.

namespace mosak::cli {
namespace {

// The bytes a run of encoded cells may hold in memory at once.
constexpr int64_t kMaxRunBytes = int64_t { 256 } << 20;

// The refusal is printed here, so a caller that gets no value only has to return its exit code.
std::optional<TileFormat> LoadFormat(const std::string& path, std::ostream& err)
{
    ReadResult<TileFormat> format = ReadTileFormatFile(path);
    if (!format) {
        err << "mosak-cli: " << RefusalText(format.Refusal()) << '\n';
        return std::nullopt;
    }
    return std::move(format).Value();
}

// The file's bytes that count cells from address on may cover: every cell's
// bits lie within one cell's bytes of its address.
ByteRange RunBytes(const TileFormat& format, int64_t address, int64_t count)
{
    // One cell's bytes are added on both sides and the start is held at 0. With 32 bytes a cell
    // and a step of 32, 4 cells at address 64 give 32 to 224, and at address 0 they give 0 to 160.
    // The end may lie past the file's, which the reader has to allow for.
    const int64_t bytes = format.Definition().Bytes;
    return { std::max<int64_t>(address - bytes, 0), address + count * format.CellStep() + bytes };
}

// Decodes count cells from offset in chunks that PixelBuffer's size keeps
// small, handing each to visit; gives the number of cells the file ends in
// or before.
int64_t DecodeFormatInChunks(const TileFormat& format, int16_t handle, int64_t offset,
    int64_t count, const std::function<void(int64_t, int, const uint8_t*)>& visit)
{
    const OpenFileSource rom(handle);
    const int chunk = TilesPerChunk(format.CellPixels());
    std::vector<uint8_t> pixels(static_cast<size_t>(chunk) * format.CellPixels());
    // A plain array, because DecodeCells is handed the flags through a bool pointer, which the
    // packed std::vector<bool> cannot give.
    std::unique_ptr<bool[]> complete(new bool[static_cast<size_t>(chunk)]);
    int64_t incomplete = 0;
    for (int64_t first = 0; first < count; first += chunk) {
        // The last chunk may be short: 600 cells in chunks of 256 go as 256, 256 and 88.
        const int cells = static_cast<int>(std::min<int64_t>(chunk, count - first));
        const int64_t address = offset + first * format.CellStep();
        const ByteRange span = RunBytes(format, address, cells);
        Bytes bytes(static_cast<size_t>(span.End - span.First));
        // A failed read counts as 0 bytes got. Cutting bytes to what was read lets DecodeCells
        // tell from their size where the file ended, so a cell beyond it is flagged incomplete
        // instead of stopping the run.
        const int32_t got
            = std::max(rom.ReadAt(span.First, bytes.data(), static_cast<int32_t>(bytes.size())), 0);
        bytes.resize(static_cast<size_t>(got));
        format.DecodeCells(bytes, span.First, address, cells, pixels.data(), complete.get());
        // Only the flags of this chunk's cells are counted; in a short last chunk those after them
        // are left over from the chunk before.
        incomplete += std::count(complete.get(), complete.get() + cells, false);
        visit(first, cells, pixels.data());
    }
    return incomplete;
}

// The writes of the tiles in order, each cell encoded over the file's bytes
// as the cells before it left them (cells of one sprite share its bytes).
std::optional<std::string> PlanFormatWrites(const TileFormat& format, const FileHandle& rom,
    int64_t offset, const std::vector<TilePixels>& tiles, bool extend,
    std::vector<PlannedWrite>& writes)
{
    // Runs in two passes: the first finds the bytes the cells span together, the second encodes
    // over a copy of them. Nothing reaches the file here; the planned writes go back to the caller
    // in the order they must be made, as a later one may carry bits set by an earlier one.
    const auto count = static_cast<int64_t>(tiles.size());
    int64_t first = INT64_MAX;
    int64_t end = INT64_MIN;
    for (int64_t k = 0; k < count; ++k) {
        const ByteRange cell = format.CellSpan(offset + k * format.CellStep());
        first = std::min(first, cell.First);
        end = std::max(end, cell.End);
    }
    if (auto refusal = TileRunRefusal(end, rom.Size(), extend))
        return refusal;
    // The limit also keeps the size within the 32 bits that ReadAt's length is cast to.
    if (end - first > kMaxRunBytes)
        return std::string("the tiles cover more than 256 MiB of the file");
    // Zeros stand where the file gives nothing, as when the run extends it, so a short read is
    // accepted and only a negative count is a failure.
    Bytes bytes(static_cast<size_t>(end - first), 0);
    const int32_t got = OpenFileSource(rom.Handle())
                            .ReadAt(first, bytes.data(), static_cast<int32_t>(bytes.size()));
    if (got < 0)
        return std::string("the file could not be read");
    for (int64_t k = 0; k < count; ++k) {
        const int64_t address = offset + k * format.CellStep();
        for (PlannedWrite& write :
            format.CellWrites(address, tiles[static_cast<size_t>(k)].data(), bytes, first)) {
            // The copy has to come before the move, which may empty write.New, and before the next
            // cell is encoded, which reads these bytes. With first at 100, a write at offset 116
            // lands at index 16.
            std::copy(write.New.begin(), write.New.end(), bytes.begin() + (write.Offset - first));
            writes.push_back(std::move(write));
        }
    }
    return std::nullopt;
}

// The bytes the first count writes carry.
int64_t BytesOf(const std::vector<PlannedWrite>& writes, size_t count)
{
    int64_t bytes = 0;
    for (size_t k = 0; k < count; ++k)
        bytes += static_cast<int64_t>(writes[k].New.size());
    return bytes;
}

} // namespace

int RunFormatCheck(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<TileFormat> format = LoadFormat(options.FormatPath, err);
    if (!format)
        return kExitFailure;
    out << options.FormatPath << ": \"" << format->Name() << "\" loads: " << format->CellWidth()
        << " x " << format->CellHeight() << " pixels a cell, " << format->BitsPerPixel()
        << " bits a pixel, a cell every " << format->CellStep() << " bytes\n";
    return kExitOk;
}

int RunDecodeWithFormat(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<TileFormat> format = LoadFormat(options.FormatPath, err);
    if (!format)
        return kExitFailure;
    // Checked before the ROM is opened, from the offset, count and step alone, and answered as a
    // usage error. options.Count must hold a value here, as it is dereferenced untested.
    if (!TileAddressesFit(options.Offset, *options.Count, format->CellStep())) {
        err << "mosak-cli: " << kPastLargestOffset << '\n';
        return kExitUsage;
    }
    const std::unique_ptr<Workspace> ws = PaletteWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    FileHandle rom;
    if (const auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    int64_t incomplete = 0;
    if (options.Text) {
        incomplete = DecodeFormatInChunks(*format, rom.Handle(), options.Offset, *options.Count,
            [&](int64_t, int cells, const uint8_t* pixels) {
                PrintCells(out, cells, format->CellPixels(), pixels);
            });
    } else {
        const SheetLayout layout = LayoutSheet(
            *options.Count, options.Columns, format->CellWidth(), format->CellHeight());
        if (const auto refusal = SheetSizeRefusal(layout)) {
            err << "mosak-cli: " << *refusal << '\n';
            return kExitFailure;
        }
        // A row of cells at a time, decoded as the row is painted.
        const auto failure = WriteSheetPng(
            options.OutPath, layout, ws->Palette, *options.Count, [&](int64_t row, uint8_t* band) {
                // The last row may be short: 20 cells in 16 columns leave row 1 with first 16 and
                // 4 cells.
                const int64_t first = row * layout.Columns;
                const int64_t cells = std::min(layout.Columns, *options.Count - first);
                incomplete += DecodeFormatInChunks(*format, rom.Handle(),
                    options.Offset + first * format->CellStep(), cells,
                    [&](int64_t chunkFirst, int chunkCells, const uint8_t* pixels) {
                        // chunkFirst counts from the start of this row, not of the sheet, since
                        // decoding began at the row's first cell; so chunkFirst + n is the cell's
                        // column in the band.
                        for (int n = 0; n < chunkCells; ++n)
                            PaintCell(band, layout, chunkFirst + n,
                                pixels + static_cast<size_t>(n) * format->CellPixels());
                    });
            });
        if (failure) {
            err << "mosak-cli: " << *failure << '\n';
            return kExitFailure;
        }
    }
    // Cells past the end are a warning only: the output has been written and the exit code stays
    // kExitOk.
    if (incomplete > 0)
        err << "mosak-cli: " << incomplete << (incomplete == 1 ? " cell reaches" : " cells reach")
            << " past the end of " << options.RomPath << "; the bits it lacks read as 0\n";
    return kExitOk;
}

int RunEncodeWithFormat(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<TileFormat> format = LoadFormat(options.FormatPath, err);
    if (!format)
        return kExitFailure;
    const std::unique_ptr<Workspace> ws = PaletteWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    // For use up to WriteInOneStep only, as its message promises that the file is untouched.
    const auto refuse = [&](const std::string& why) {
        err << "mosak-cli: " << why << ": nothing was written\n";
        return kExitFailure;
    };
    if (format->CellWidth() != 8 || format->CellHeight() != 8)
        return refuse("encode cuts 8 x 8 tiles, and the cells of " + format->Name() + " are "
            + std::to_string(format->CellWidth()) + " x " + std::to_string(format->CellHeight()));
    FileHandle rom;
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::ReadWrite, rom))
        return refuse(*refusal);
    std::vector<TilePixels> tiles;
    if (auto refusal = ReadEncodeTiles(options.InPath, options.Count, ws->Palette,
            [&](int64_t, std::span<const TilePixels> band) {
                // Bands are appended as they arrive and their first index is ignored, so the tiles
                // keep the image's order only if the bands come in order.
                tiles.insert(tiles.end(), band.begin(), band.end());
            }))
        return refuse(*refusal);
    // PlanFormatWrites hands the size on unchecked, so a negative one has to stop here.
    if (rom.Size() < 0)
        return refuse("could not tell the length of " + options.RomPath);
    if (!TileAddressesFit(options.Offset, static_cast<int64_t>(tiles.size()), format->CellStep()))
        return refuse(kPastLargestOffset);
    std::vector<PlannedWrite> writes;
    if (auto refusal
        = PlanFormatWrites(*format, rom, options.Offset, tiles, options.Extend, writes))
        return refuse(*refusal);
    if (auto refusal = InterruptedRefusal(rom.Handle()))
        return refuse(*refusal);
    std::unique_ptr<TileSource> file = std::make_unique<OpenFileSource>(rom.Handle());
    const int status = WriteInOneStep(
        options.RomPath, rom, file, writes,
        [&](TileSource& into) -> std::optional<std::string> {
            // WriteRuns gives the number of writes done, which is also the index of the one that
            // failed.
            const size_t done = WriteRuns(into, writes);
            if (done == writes.size())
                return std::nullopt;
            return "writing " + std::to_string(writes[done].New.size()) + " bytes at offset "
                + std::to_string(writes[done].Offset) + " failed; "
                + std::to_string(BytesOf(writes, done)) + " bytes were written before it";
        },
        err);
    if (status != kExitOk)
        return status;
    out << "wrote " << tiles.size() << " tiles (" << BytesOf(writes, writes.size())
        << " bytes) at offset " << options.Offset << '\n';
    return kExitOk;
}

int RunFindTileWithFormat(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<TileFormat> format = LoadFormat(options.FormatPath, err);
    if (!format)
        return kExitFailure;
    const std::unique_ptr<Workspace> ws = PaletteWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    TilePixels tile {};
    if (const auto refusal = ReadOneTile(options.InPath, ws->Palette, tile)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    FileHandle rom;
    if (const auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    // Found offsets are printed as 32-bit numbers, so a larger file could hold places that cannot
    // be told.
    if (rom.Size() > std::numeric_limits<int32_t>::max()) {
        err << "mosak-cli: " << options.RomPath << " is 2 GiB or larger\n";
        return kExitFailure;
    }
    const ReadResult<TileSearch> search
        = FindTileWithFormat(OpenFileSource(rom.Handle()), *format, tile, options.Flips);
    if (!search) {
        err << "mosak-cli: " << RefusalText(search.Refusal()) << '\n';
        return kExitFailure;
    }
    return ReportFound(search.Value(), out, err, TileFindText);
}

} // namespace mosak::cli
