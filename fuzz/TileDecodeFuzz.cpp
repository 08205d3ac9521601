// The tile decoder reads whatever file the user opens, at any offset the
// browser, a shift or a typed address gives, and the file may end anywhere,
// mid-tile included. The fast path must give exactly what the byte-by-byte
// reference gives for every mode and Bitmap Mode geometry, write every entry
// of the cells it decodes and nothing after them, and leave the handle where
// it was. Where the whole run lies in the file, the vector decoder must also
// equal the table decoder that machines without vector instructions use.
#include "fuzz/FuzzSupport.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/MemoryDecoder.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unistd.h>

namespace {

using mosak::fuzz::Require;

// Offsets are drawn near the places where decoding changes its course: inside
// the file, across its end, before its start, or anywhere at all.
int32_t ChooseAddress(uint8_t kind, uint32_t raw, int64_t length)
{
    switch (kind & 3) {
    case 0:
        return static_cast<int32_t>(raw);
    case 1:
        return static_cast<int32_t>(raw % static_cast<uint64_t>(length + 1));
    case 2:
        return static_cast<int32_t>(length - static_cast<int64_t>(raw % 1024));
    default:
        return -static_cast<int32_t>(raw % 300);
    }
}

// Counts from -2 up to a few more cells than 2,048 pixels or bytes hold: enough
// to carry the working buffer over several cells on either side of the file's
// end, and few enough to keep runs fast, as reading byte by byte costs a
// system call a byte. (The limit PixelBuffer puts on a count has its tests.)
int16_t ChooseCount(uint16_t raw, const mosak::CellFormat& format)
{
    const int cellCost = std::max({ format.CellPixels, static_cast<int>(format.Step), 1 });
    const int cells = 2048 / cellCost + 3;
    return static_cast<int16_t>(raw % (cells + 2) - 2);
}

void ReadTilesFrom(mosak::Workspace& ws, int16_t handle, int64_t position, int32_t address,
    int16_t count, uint8_t fill)
{
    Require(mosak::Seek(handle, position, mosak::SeekFromStart) == position, "the handle seeks");
    ws.PixelBuffer.fill(fill);
    mosak::ReadTiles(ws, handle, address, count);
    Require(mosak::Seek(handle, 0, mosak::SeekFromCurrent) == position,
        "ReadTiles leaves the handle's position as it was");
}

void CompareMemoryDecoders(const mosak::CellFormat& format, std::string_view rom, int32_t address,
    int cells, const std::array<uint8_t, mosak::kPixelBufferSize>& fast)
{
    const mosak::ByteRange span = mosak::CallSpan(format, address, cells);
    if (cells == 0 || span.First < 0 || span.End > static_cast<int64_t>(rom.size()))
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(rom.data());
    const auto end = static_cast<ptrdiff_t>(cells) * format.CellPixels;
    static std::array<uint8_t, mosak::kPixelBufferSize> other;
    // The widest set decoded the fast result; every narrower one the
    // processor runs must agree with it.
    for (const mosak::Instructions set :
        { mosak::Instructions::Tables, mosak::Instructions::Sse2 }) {
        if (set > mosak::AvailableInstructions())
            continue;
        mosak::DecodeCellsFromMemoryWith(set, format, bytes, 0, address, 0, cells, other.data());
        Require(std::equal(fast.begin(), fast.begin() + end, other.begin()),
            "every decoder path gives the same pixels");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzInput input(data, size);
    const auto mode = static_cast<uint8_t>(input.Take<uint8_t>() % mosak::kModeCount);
    const int bitmapWidth = input.Take<uint8_t>() % 32 + 1;
    const int bitmapHeight = input.Take<uint8_t>() % 32 + 1;
    const auto kinds = input.Take<uint8_t>();
    const auto rawAddress = input.Take<uint32_t>();
    const auto rawCount = input.Take<uint16_t>();
    const auto fill = input.Take<uint8_t>();
    const auto rawPosition = input.Take<uint16_t>();
    const std::string_view rom = input.Rest();
    const auto length = static_cast<int64_t>(rom.size());

    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        return workspace;
    }();
    mosak::SelectMode(*ws, mosak::ModeListPosition(mode), bitmapWidth, bitmapHeight, kinds & 3);
    const int32_t address = ChooseAddress(static_cast<uint8_t>(kinds >> 2), rawAddress, length);
    const mosak::CellFormat format = mosak::ResolveCellFormat(*ws);
    const int16_t count = ChooseCount(rawCount, format);
    const int64_t position = rawPosition % (length + 1);

    const int16_t handle = mosak::fuzz::RomHandleHolding(rom);

    ReadTilesFrom(*ws, handle, position, address, count, fill);
    const auto fast = ws->PixelBuffer;
    const int cells = mosak::CellsToDecode(format, count);
    const auto decodedEnd = fast.begin() + static_cast<ptrdiff_t>(cells) * format.CellPixels;
    Require(std::all_of(decodedEnd, fast.end(), [fill](uint8_t p) { return p == fill; }),
        "entries after the decoded cells keep their content");
    Require(format.Depth >= 8
            || std::all_of(
                fast.begin(), decodedEnd, [&format](uint8_t p) { return p < (1 << format.Depth); }),
        "every decoded pixel lies within the mode's depth");

    ReadTilesFrom(*ws, handle, position, address, count, static_cast<uint8_t>(~fill));
    Require(std::equal(fast.begin(), decodedEnd, ws->PixelBuffer.begin()),
        "every entry of a decoded cell is written, whatever PixelBuffer held");

    CompareMemoryDecoders(format, rom, address, cells, fast);

    ws->PixelBuffer.fill(fill);
    mosak::ReadTilesByteByByte(*ws, handle, address, count);
    Require(ws->PixelBuffer == fast, "the fast path equals byte-by-byte reading");
    return 0;
}
