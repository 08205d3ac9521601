#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/core/Progress.h"
#include "lib/core/ReadResult.h"
#include "lib/core/Redraws.h"
#include "lib/core/Workspace.h"
#include "lib/palette/RomPalette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mosak {

class TileSource;

// Bytes read from the file at once while searching.
constexpr size_t kSearchBlockSize = size_t { 1 } << 20;

// Places kept of one search, the lowest offsets: an all-zero tile or a black
// palette matches almost everywhere in a file full of zeros, and nobody reads
// a list of millions.
constexpr size_t kFoundLimit = 1000;

// Calls visit with the bytes of the source from offset 0 to size, in
// blocks of at most overlap + blockSize bytes. Every block after the first
// starts with the last overlap bytes of the one before, so that any run of
// overlap + 1 bytes lies whole in exactly one block; a pattern of that length
// thus is found once, also across a block boundary. visit gets the block and
// the offset of its first byte and returns false to stop. False when a read
// failed; a source shorter than size ends the blocks early.
using BlockVisitor = std::function<bool(ByteView block, int64_t blockOffset)>;
bool ForEachBlock(const TileSource& source, int64_t size, size_t overlap, size_t blockSize,
    const BlockVisitor& visit);
// The same over the open file behind handle.
bool ForEachBlock(
    int16_t handle, int64_t size, size_t overlap, size_t blockSize, const BlockVisitor& visit);

// A tile as drawn and its three reflections. The order is the order they are
// searched and reported in.
enum class TileVariant : uint8_t {
    AsDrawn,
    Mirrored, // left and right exchanged
    Flipped, // top and bottom exchanged
    MirroredFlipped,
};
constexpr std::array<const char*, 4> kTileVariantNames
    = { "as drawn", "mirrored", "flipped", "mirrored and flipped" };

// 64 row-major pixels as the variant shows them.
std::array<uint8_t, 64> VariantPixels(const std::array<uint8_t, 64>& pixels, TileVariant variant);

struct TileFind {
    int32_t Offset = 0; // the tile's address: the browser shows it in a cell starting there
    TileVariant Variant = TileVariant::AsDrawn;
    bool operator==(const TileFind&) const = default;
};

// Places found, by ascending offset; Cut when more were there than kFoundLimit
// and only the lowest kFoundLimit are kept.
template <typename Place> struct SearchResult {
    std::vector<Place> Found;
    bool Cut = false;
    bool Cancelled = false; // the user stopped the search: nothing is listed
};
using TileSearch = SearchResult<TileFind>;
using PaletteSearch = SearchResult<int32_t>;

// Messages of the searches.
constexpr const char* kTileSearchInBitmapMode = "The tile search is not available in Bitmap Mode.";
constexpr const char* kSearchReadFailed
    = "The file could not be read to its end. Nothing was found.";
constexpr const char* kPaletteTooShort = "Choose at least 2 colors to search for a palette.";
constexpr const char* kFindTileTitle = "Find tile";
constexpr const char* kFindPaletteTitle = "Find palette";

// Every byte offset of the workspace's tile source where the 64 pixels,
// encoded in the current mode, are stored; with allVariants also their
// mirrored, flipped and mirrored-and-flipped encodings. A variant whose bytes
// equal an earlier variant's is searched once and reported under the earlier
// one. Offsets need not be tile-aligned. Refused with a message with no file
// open and in Bitmap Mode, whose cells are never written. With a format of the
// user's own current, FindTileWithFormat searches its workspace's source.
// The search reports its progress after each block and stops when asked to.
ReadResult<TileSearch> FindTileInRom(const Workspace& ws, const std::array<uint8_t, 64>& pixels,
    bool allVariants = true, size_t blockSize = kSearchBlockSize, Progress& progress = Unwatched());

// Every byte offset of the open file where the colours are stored one after
// the other in the palette format (0 "15 bpc RGB", 1 "15 bpc BGR (SNES)", 2
// "6 bpc NES"), as a palette write would store them: a 15-bit word matches
// whatever its bit 15 holds; an NES byte matches by its low six bits, which
// are all a read takes, and every NesPalette entry of the colour the write
// would store matches (the master palette holds black many times). Refused with a message with no
// file open and for fewer than 2 colours.
ReadResult<PaletteSearch> FindPaletteInRom(const Workspace& ws, std::span<const Color> colors,
    uint8_t format, size_t blockSize = kSearchBlockSize, Progress& progress = Unwatched());

// How the browser shows a found tile: the shift that puts a cell start on the
// offset, the scroll position, the address of the first cell and the cell
// that holds the offset. Where the scroll bar's coarse steps on a large file
// cannot reach a page that holds the offset, the browser starts at the
// offset's line and the bar stands at the nearest position before it.
struct BrowserJump {
    uint8_t Shift = 0;
    int32_t ScrollValue = 0;
    int32_t Address = 0;
    CellPosition Selection;
};
BrowserJump JumpToOffset(const Workspace& ws, int32_t offset, int32_t scrollMaximum);

// The browser at the jump's address with the jump's cell selected (the window
// sets the shift and the scroll bar); the cells are then read again there.
Redraws TakeJump(Workspace& ws, const BrowserJump& jump);

constexpr const char* kEmptySlotPrompt = "The selected editor slot holds no tile.";

// "Find tile in ROM": the editor's selected slot, in every variant. Refused
// as FindTileInRom refuses, and for an empty slot.
ReadResult<TileSearch> FindSelectedTile(const Workspace& ws, Progress& progress = Unwatched());

// What the find-tile window shows of a search: a line per place, the
// address in hexadecimal and decimal and the variant ("000003E9h  1001  as
// drawn"), and the caption above the list.
struct FoundList {
    std::vector<std::string> Lines;
    std::string Caption;
};
FoundList TileFoundList(const TileSearch& search);

// fbnPalSearch: the selected set's first colours, as many as the colour
// count box says, in the format of the type box. The entries for the address
// box's list (offsets in decimal, as the box reads them) and what the user
// is told: a refusal, that nothing was found, or that the list was cut.
struct PaletteFoundList {
    bool Searched = false; // false when refused: the list stays as it was
    std::vector<std::string> Entries;
    std::optional<UserMessage> Message;
};
// A search the user stopped is not Searched and says nothing.
PaletteFoundList SearchRomPalette(const Workspace& ws, const PaletteTransferControls& controls,
    const std::array<Color, 256>& colors, Progress& progress = Unwatched());

} // namespace mosak
