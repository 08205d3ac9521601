#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/core/FileBytes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mosak::cli {

// Sheets go in and out of PNG files through libpng a band of rows at a time,
// so that the memory a sheet takes stays the same whatever its size: a whole
// ROM's sheet is larger than image libraries agree to hold.

// Reads the pixels of a PNG file row after row, from the top. An indexed
// image gives its palette entries, one byte a pixel; any other gives red,
// green and blue, 8 bits each (16-bit samples scaled, grey spread over the
// three, alpha dropped). An interlaced image is read whole at the first rows
// asked for, its passes spreading every row over the whole file; one of more
// than 256 MiB is refused then.
class PngRowReader {
public:
    PngRowReader();
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    // Opens path (OpenRegularFile) and reads what comes before the image
    // data; the reason for standard error when it is not a PNG it can read.
    std::optional<std::string> Open(const std::string& path);
    // The same for a PNG held in memory, which must outlive the reader.
    std::optional<std::string> Open(ByteView bytes);

    int Width() const;
    int Height() const;
    bool Indexed() const;
    // The colour of each palette entry; black past the file's palette, as
    // for a pixel whose index the palette does not reach.
    const std::array<Color, 256>& EntryColors() const;
    // The text of the first text chunk before the image data named key.
    std::optional<std::string> Text(const std::string& key) const;
    // Bytes of one row as ReadRows gives it: Width() when Indexed, else 3 x Width().
    size_t RowBytes() const;

    // The next count rows, one after another; false, with the reason in
    // Problem(), when the file is damaged or cut short.
    bool ReadRows(uint8_t* rows, int count);
    const std::string& Problem() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Writes an indexed PNG of 8 bits a pixel with the 256 colours of a palette
// a band of rows at a time into a sink (ReplaceFileFrom), with one text
// chunk before the image data.
class PngRowWriter {
public:
    PngRowWriter(const ByteSink& sink, int width, int height, const std::array<Color, 256>& palette,
        const std::string& textKey, const std::string& text);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // The next count rows of width indices each. False once anything failed.
    bool WriteRows(const uint8_t* rows, int count);
    // Ends the file once every row was written; false when anything failed.
    bool Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace mosak::cli
