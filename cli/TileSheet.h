#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mosak::cli {

// Where the cells of a decoded run lie in one image: cell k at column
// k mod Columns and row k div Columns, each CellWidth x CellHeight pixels.
struct SheetLayout {
    int64_t Columns = 0;
    int64_t Rows = 0;
    int CellWidth = 8;
    int CellHeight = 8;
    int64_t Width() const { return Columns * CellWidth; }
    int64_t Height() const { return Rows * CellHeight; }
};

// Image sides above this are refused: other tools and our own reader give up
// on larger images.
constexpr int64_t kMaxSheetSide = 65535;

// count cells, at most columns to a row; fewer columns when count is smaller.
SheetLayout LayoutSheet(int64_t count, int64_t columns, int cellWidth, int cellHeight);

// The 8 x 8 tiles an image of these sides is cut into, row by row.
SheetLayout SheetOfImage(int width, int height);

struct CellOrigin {
    int64_t X = 0;
    int64_t Y = 0;
    bool operator==(const CellOrigin&) const = default;
};
CellOrigin CellAt(const SheetLayout& layout, int64_t cell);

// Why the sheet cannot be made, for standard error; no value when it can.
std::optional<std::string> SheetSizeRefusal(const SheetLayout& layout);

// Why an image cannot be encoded, for standard error; no value when it can.
std::optional<std::string> EncodeImageRefusal(int width, int height);

// Tiles encode writes without --count: the count stored in a sheet decode
// made, when the image still holds that many, else every tile of the image.
int64_t DefaultEncodeCount(int64_t available, std::optional<int64_t> stored);

// Whether every tile of a run starts at an offset a 32-bit signed file offset
// can hold: offset + (count - 1) * bytesPerTile.
bool TileAddressesFit(int64_t offset, int64_t count, int bytesPerTile);
// Why a run of tiles whose addresses do not fit is refused, for standard error.
constexpr const char* kPastLargestOffset
    = "the tiles would reach past the largest file offset, 2 GiB";

// Why a run of tiles that needs the file to be end bytes long may not be
// written to a file of fileSize bytes, for standard error; no value when it
// may. Tiles lie wholly inside the file unless extend lets the file grow, and
// no file grows to 2 GiB: the editor could not open it any more.
std::optional<std::string> TileRunRefusal(int64_t end, int64_t fileSize, bool extend);

// Tiles per ReadTiles call: its count is 16-bit and PixelBuffer holds 65,536
// decoded pixels.
int TilesPerChunk(int cellPixels);

} // namespace mosak::cli
