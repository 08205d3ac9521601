// The sheets encode and find-tile read are any file named on the command
// line. Whatever the bytes, reading them band by band ends without a crash,
// gives the rows it announces, and reads no row past the image.
#include "cli/SheetPng.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::cli::PngRowReader reader;
    if (reader.Open(mosak::ByteView(data, size)))
        return 0;
    mosak::fuzz::Require(reader.Width() > 0 && reader.Height() > 0, "an image has pixels");
    mosak::fuzz::Require(
        reader.RowBytes() == static_cast<size_t>(reader.Width()) * (reader.Indexed() ? 1 : 3),
        "a row is one byte a pixel, or three");
    // Huge sides that the library accepts are not read: an interlaced image
    // would be held whole.
    if (reader.RowBytes() * static_cast<size_t>(reader.Height()) > (size_t { 16 } << 20))
        return 0;
    std::vector<uint8_t> band(reader.RowBytes() * 8);
    int row = 0;
    while (row < reader.Height()) {
        const int count = std::min(8, reader.Height() - row);
        if (!reader.ReadRows(band.data(), count))
            return 0;
        row += count;
    }
    if (row == reader.Height())
        mosak::fuzz::Require(!reader.ReadRows(band.data(), 1), "no row past the last");
    return 0;
}
