#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/tiles/TileLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {

// A tile format of the user's own: a small text file (".tileformat", UTF-8,
// one "key: value" a line, "#" starts a comment) that says where every pixel
// bit of a cell lies. Bits are counted from the cell's first byte, bit 0 being
// the most significant bit of byte 0:
//
//     bit(x, y, p) = Planes[p] + Y[y] + X[x]
//
// with the lists of the plane group that holds plane p. A list mixes numbers
// and runs "start+step*count" ("0+16*8" is 0, 16, ... 112; "6-2*4" is 6, 4,
// 2, 0). Keys:
//
//     name: Snes 4bpp           shown in the Modes list
//     cell: 8 8                 width and height, 1 to 64 each
//     bpp: 4                    1 to 8
//     bytes: 32                 the step from one cell to the next; bytes no
//                               bit lies in are gaps
//     planes: 0 8               a plane group: its planes, weights ascending
//     x: 0+1*8                  the group's column offsets (W entries)
//     y: 0+16*8                 the group's row offsets (H entries)
//     planes: 128 136           a further planes: line starts the next group;
//                               a group without x: or y: takes the previous
//                               group's
//     subcells: 2 2 step 32     optional: the cell shown as 2 x 2 browser
//                               cells, one every 32 bytes
//     reduce: lowbits           optional, lowbits (the default), saturate or
//                               nonzero: what encoding does with a pixel value
//                               the depth cannot hold (keep its low bits,
//                               clamp it at the largest, make it 1)
//     order: z                  optional: pixel (x, y) is the pixel stored at
//                               place morton(x, y) of the rows above (W and H
//                               powers of two)
//
// The planes of all groups together are the bpp planes, weight 1 first.
// When loaded, every bit must lie inside 8 x bytes bits and no bit may be
// used twice; a definition that fails is refused with its line number.

// The definition as written, and as the writer prints it back.
struct TileFormatGroup {
    std::vector<int> Planes; // bit offset of each plane of the group
    std::vector<int> X; // W entries
    std::vector<int> Y; // H entries
    bool operator==(const TileFormatGroup&) const = default;
};

struct TileFormatDefinition {
    // The comment lines before the first key, without their "#", kept so that
    // a copy keeps the document its layout comes from.
    std::vector<std::string> Notes;
    std::string Name;
    int Width = 8;
    int Height = 8;
    int BitsPerPixel = 1;
    int Bytes = 8;
    std::vector<TileFormatGroup> Groups;
    // Subcells across and down, and the bytes between consecutive browser
    // cells; 1, 1 and 0 when the cell is shown whole.
    int SubcellsAcross = 1;
    int SubcellsDown = 1;
    int SubcellStep = 0;
    Reduction Reduce = Reduction::LowBits;
    bool ZOrder = false;
    bool operator==(const TileFormatDefinition&) const = default;
};

// Where a definition went wrong: the line (1 for the first; 0 for a
// definition built in code) and the reason, which the refusal's prompt joins
// as "Line 7: x: has 7 entries; the cell is 8 pixels wide".
struct TileFormatProblem {
    int Line = 0;
    std::string Reason;
};

// The message a refused definition shows (exclamation, OK, "Tile format").
UserMessage TileFormatMessage(const TileFormatProblem& problem);

// A checked definition compiled into per-row gather tables: decoding a row of
// eight pixels is one table lookup per byte the row's bits lie in, ORed
// together; encoding walks the same entries the other way, so the two are
// inverse by construction. Copies share the compiled tables.
//
// Browser cells: a definition without subcells has one browser cell per cell,
// W x H pixels, CellStep() = bytes apart. With subcells a x d, each cell is
// shown as a * d browser cells of (W / a) x (H / d) pixels, row-major, one
// every step bytes: the browser cell at address shows subcell
// q = floor(address / step) mod (a * d) of the cell starting at
// address - q * step (as the PC Engine sprite's quadrants are shown).
class TileFormat {
public:
    const TileFormatDefinition& Definition() const;
    const std::string& Name() const;
    int BitsPerPixel() const;
    Reduction Reduce() const;

    // The browser cell: its size, its pixels, the bytes between two of them.
    int CellWidth() const;
    int CellHeight() const;
    int CellPixels() const;
    int32_t CellStep() const;
    // Browser cells per cell (a * d; 1 without subcells).
    int SubcellCount() const;

    // The file bytes the bits of the browser cell at address lie in: the span
    // to read before decoding, and to read, change and write when encoding.
    ByteRange CellSpan(int64_t address) const;

    // Decodes the browser cell at address into out (CellPixels() entries,
    // row-major) from data, the file's bytes from offset dataFirst on. True
    // when every byte the cell's bits lie in was in data; false when the cell
    // is incomplete (the file ends inside it), its missing bits then read as
    // 0: such a cell is shown in the non-copied colour.
    bool DecodeCell(ByteView data, int64_t dataFirst, int64_t address, uint8_t* out) const;

    // count browser cells from address on, cell n at address + n * CellStep()
    // into out + n * CellPixels(). complete, when given, gets count flags,
    // as DecodeCell returns them. The fast path of the browser.
    void DecodeCells(ByteView data, int64_t dataFirst, int64_t address, int count, uint8_t* out,
        bool* complete = nullptr) const;

    // Encodes the browser cell at address from pixels (CellPixels() entries)
    // into data, the file's bytes from dataFirst on, changing only the bits
    // the cell's pixels cover: gap bytes and the bits of other cells keep what
    // data held. Pixel values the depth cannot hold are reduced first. False
    // when some covered byte lies outside data (those bits are then skipped).
    bool EncodeCell(
        int64_t address, const uint8_t* pixels, std::span<uint8_t> data, int64_t dataFirst) const;

    // The writes that put pixels into the browser cell at address, given the
    // file's bytes old from oldFirst on (they must cover CellSpan(address)):
    // one per run of consecutive bytes the cell's bits lie in, in ascending
    // order, gaps not written.
    std::vector<PlannedWrite> CellWrites(
        int64_t address, const uint8_t* pixels, ByteView old, int64_t oldFirst) const;

    struct Compiled;

private:
    friend ReadResult<TileFormat> CompileTileFormat(const TileFormatDefinition& definition);
    std::shared_ptr<const Compiled> m_compiled;
};

// Reads a definition from its text and checks it. The refusal's prompt names
// the line and the reason; ParseTileFormatProblem gives the two apart.
ReadResult<TileFormat> ParseTileFormat(std::string_view text);

// The problem with the text, or nothing when it loads.
std::optional<TileFormatProblem> ParseTileFormatProblem(std::string_view text);

// Checks and compiles a definition built in code (problems then name line 0).
ReadResult<TileFormat> CompileTileFormat(const TileFormatDefinition& definition);

// The definition as text that reads back to the same definition; lists are
// written with runs where three or more entries step evenly.
std::string TileFormatText(const TileFormatDefinition& definition);

// Definition files are small: anything larger is refused unread.
constexpr size_t kTileFormatFileLimit = 64 * 1024;

// Reads and checks the definition file at path.
ReadResult<TileFormat> ReadTileFormatFile(const std::string& path);

// The file name a definition of this name is saved as ("Snes 4bpp" ->
// "Snes 4bpp.tileformat"), characters a file name cannot hold replaced by "_".
std::string TileFormatFileName(const std::string& name);

// The user's folder of definitions: $XDG_DATA_HOME/mosak/formats, with
// ~/.local/share for an unset or relative XDG_DATA_HOME; "" when neither
// that nor HOME is set.
std::string UserTileFormatsFolder();

// The folder of the definitions shipped with the program, found from the
// path of the running executable: "tileformats" beside it, else
// "../share/mosak/tileformats" from its folder (the install prefix, and the
// build tree, which copies them there); "" when neither exists.
std::string ShippedTileFormatsFolder(const std::string& executablePath);

struct TileFormatFile {
    std::string Path;
    TileFormat Format;
};

struct RefusedTileFormatFile {
    std::string Path;
    UserMessage Refusal;
};

struct TileFormatCatalog {
    std::vector<TileFormatFile> Formats; // sorted by name
    std::vector<RefusedTileFormatFile> Refused; // in the order of the paths
};

// Every "*.tileformat" file of the folders, sorted by name (byte order); a
// definition of a later folder replaces one of the same name from an earlier
// folder, so pass the shipped folder first and the user's after it. Folders
// that do not exist add nothing.
TileFormatCatalog LoadTileFormats(const std::vector<std::string>& folders);

// The shipped definitions and the user's, as the Modes list shows them.
TileFormatCatalog LoadAllTileFormats(const std::string& executablePath);

} // namespace mosak
