/*
 * Streams PNG images through libpng a band of rows at a time, in both directions. PngRowReader
 * pulls blocks from a descriptor or a memory view and hands out rows from the top; PngRowWriter
 * sends index rows through libpng into a block that goes on to the caller's sink. Each keeps its
 * libpng structs, channel and error text in one State on the heap, and libpng holds pointers into
 * it. Finish must follow the last WriteRows, since the last block reaches the sink only there.
 */
#include "cli/SheetPng.h"

#include "cli/SafeFiles.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mosak::cli {
namespace {

// libpng reports an error by calling our error function, which must not
// return: it jumps back to the setjmp of the call in progress. Only plain
// data may live in the frames that jump crosses, so the functions below that
// call setjmp hold nothing with a destructor, the callbacks neither, and the
// error text goes into a fixed buffer of the state they share.
struct ErrorText {
    // Starts as zeros, so an empty text means libpng reported no error.
    std::array<char, 160> Text {};
};

// Copies the message, cut to 159 characters if longer, before jumping, since the frames that built
// it are gone afterwards. The waiting setjmp then returns 1 and its function gives false.
[[noreturn]] void RecordError(png_structp png, png_const_charp message)
{
    auto& error = *static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error.Text.data(), error.Text.size(), "%s", message);
    png_longjmp(png, 1);
}

// Warnings go nowhere: the reason of a failure is reported where it fails.
void IgnoreWarning(png_structp, png_const_charp) { }

// The file is read in blocks of this size; libpng asks for a few bytes at a time.
constexpr size_t kInputBlock = 256 << 10;
// An interlaced image is held whole: up to four times a whole ROM's sheet.
constexpr size_t kMostInterlacedBytes = size_t { 256 } << 20;

// The file through its descriptor, a block at a time; or the bytes of a PNG
// in memory, which are one block then.
struct ReadChannel {
    int Descriptor = -1;
    std::vector<uint8_t> Block;
    ByteView Memory;
    // The unread bytes are those from At up to End. Both start at 0 for a file, so the first
    // request finds the block used up and reads one.
    size_t At = 0;
    size_t End = 0;
};

// Fills all length bytes or raises a libpng error, since libpng takes a return as success. A
// request may straddle blocks: with 4 bytes left and 10 wanted, it copies 4, reads the next block
// and copies 6.
void ReadFromFile(png_structp png, png_bytep out, size_t length)
{
    ReadChannel& channel = *static_cast<ReadChannel*>(png_get_io_ptr(png));
    const uint8_t* block = channel.Descriptor < 0 ? channel.Memory.data() : channel.Block.data();
    while (length > 0) {
        if (channel.At == channel.End) {
            if (channel.Descriptor < 0)
                png_error(png, "the file ends early");
            // A read interrupted by a signal is repeated; a short one is fine, as End takes the
            // number of bytes received.
            ssize_t got = 0;
            do
                got = ::read(channel.Descriptor, channel.Block.data(), channel.Block.size());
            while (got < 0 && errno == EINTR);
            if (got < 0)
                png_error(png, "the file could not be read");
            if (got == 0)
                png_error(png, "the file ends early");
            channel.At = 0;
            channel.End = static_cast<size_t>(got);
        }
        const size_t piece = std::min(length, channel.End - channel.At);
        std::memcpy(out, block + channel.At, piece);
        channel.At += piece;
        out += piece;
        length -= piece;
    }
}

} // namespace

struct PngRowReader::State {
    FileHandle File;
    ReadChannel Channel;
    ErrorText Error;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    int Width = 0;
    int Height = 0;
    bool Indexed = false;
    bool Interlaced = false;
    size_t RowBytes = 0;
    std::array<Color, 256> Entries {};
    std::vector<std::pair<std::string, std::string>> Texts;
    std::vector<uint8_t> Whole; // an interlaced image, once read
    int NextRow = 0;
    std::string Problem;

    // The body runs before the members are destroyed, so Channel and Error still exist while
    // libpng tears down. Info is null when only the first of the two structs could be made.
    ~State()
    {
        if (Png)
            png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    }
};

namespace {

// Everything before the image data, and the transformations that give rows
// as PngRowReader promises them.
template <typename State> bool StartReading(State& s)
{
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.Error, RecordError, IgnoreWarning);
    if (!s.Png)
        return false;
    s.Info = png_create_info_struct(s.Png);
    if (!s.Info)
        return false;
    // An error in the libpng calls below comes back here with a nonzero value. Each such function
    // sets its own target, because jumping into one that has already returned is undefined.
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    png_set_read_fn(s.Png, &s.Channel, ReadFromFile);
    // Bounds for what ancillary chunks may make the library allocate.
    png_set_chunk_malloc_max(s.Png, 8 << 20);
    png_set_chunk_cache_max(s.Png, 1000);
    png_read_info(s.Png, s.Info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(s.Png, s.Info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // libpng's own limits keep both sides far below 2^31.
    s.Width = static_cast<int>(width);
    s.Height = static_cast<int>(height);
    s.Indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (s.Indexed) {
        png_colorp colors = nullptr;
        int count = 0;
        if (png_get_PLTE(s.Png, s.Info, &colors, &count) != 0)
            for (int i = 0; i < std::min(count, 256); ++i)
                s.Entries[static_cast<size_t>(i)]
                    = MakeColor(colors[i].red, colors[i].green, colors[i].blue);
        // Packed pixels are spread to one byte each with their values unchanged: a 4-bit row of 10
        // pixels grows from 5 bytes to 10. Expanding instead would turn the indices into colours.
        if (depth < 8)
            png_set_packing(s.Png);
    } else {
        png_set_expand(s.Png);
        png_set_scale_16(s.Png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(s.Png);
        png_set_strip_alpha(s.Png);
    }
    // libpng gives 7 passes for an interlaced image and 1 for any other. This has to be asked
    // before png_read_update_info, which fixes the row format.
    s.Interlaced = png_set_interlace_handling(s.Png) > 1;
    png_read_update_info(s.Png, s.Info);
    s.RowBytes = png_get_rowbytes(s.Png, s.Info);
    // Buffers are laid out by this size, so a row of another length is refused before any pixel is
    // read. A width of 10 must give 10 bytes when indexed and 30 otherwise.
    return s.RowBytes == static_cast<size_t>(s.Width) * (s.Indexed ? 1 : 3);
}

// A template because State is a private member type: a free function cannot name it, but can have
// it deduced.
template <typename State> bool ReadRowsInto(State& s, uint8_t* rows, int count)
{
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    for (int r = 0; r < count; ++r)
        png_read_row(s.Png, rows + static_cast<size_t>(r) * s.RowBytes, nullptr);
    return true;
}

// libpng runs the passes itself and returns to rows it has partly filled, so it needs a pointer to
// each row of the image at once.
template <typename State> bool ReadWholeImage(State& s, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    png_read_image(s.Png, rows);
    return true;
}

} // namespace

namespace {

// Gives an empty string when the failure left no libpng message, as when the row size did not
// match.
std::string ReasonOf(const ErrorText& error)
{
    return error.Text[0] ? std::string(" (") + error.Text.data() + ")" : "";
}

template <typename State> void KeepTexts(State& s)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(s.Png, s.Info, &texts, &count);
    for (int i = 0; i < count; ++i)
        s.Texts.emplace_back(texts[i].key, texts[i].text ? texts[i].text : "");
}

} // namespace

PngRowReader::PngRowReader()
    : m_state(std::make_unique<State>())
{
}

PngRowReader::~PngRowReader() = default;

std::optional<std::string> PngRowReader::Open(const std::string& path)
{
    m_state = std::make_unique<State>();
    State& s = *m_state;
    if (auto refusal = OpenRegularFile(path, FileUse::Read, s.File))
        return refusal;
    s.Channel.Descriptor = s.File.Descriptor();
    s.Channel.Block.resize(kInputBlock);
    if (!StartReading(s))
        return "could not read " + path + " as a PNG image" + ReasonOf(s.Error);
    KeepTexts(s);
    return std::nullopt;
}

std::optional<std::string> PngRowReader::Open(ByteView bytes)
{
    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.Channel.Memory = bytes;
    s.Channel.End = bytes.size();
    if (!StartReading(s))
        return "could not read the image as a PNG image" + ReasonOf(s.Error);
    KeepTexts(s);
    return std::nullopt;
}

int PngRowReader::Width() const
{
    return m_state->Width;
}

int PngRowReader::Height() const
{
    return m_state->Height;
}

bool PngRowReader::Indexed() const
{
    return m_state->Indexed;
}

const std::array<Color, 256>& PngRowReader::EntryColors() const
{
    return m_state->Entries;
}

std::optional<std::string> PngRowReader::Text(const std::string& key) const
{
    for (const auto& [name, text] : m_state->Texts)
        if (name == key)
            return text;
    return std::nullopt;
}

size_t PngRowReader::RowBytes() const
{
    return m_state->RowBytes;
}

bool PngRowReader::ReadRows(uint8_t* rows, int count)
{
    State& s = *m_state;
    // The subtraction cannot overflow as a sum could: with 16 rows and 8 given out, a count of 9
    // is refused. Before Open there is no Png, so the call fails here too.
    if (!s.Png || count < 0 || count > s.Height - s.NextRow) {
        s.Problem = "the image has no more rows";
        return false;
    }
    if (s.Interlaced && s.Whole.empty() && s.Height > 0) {
        // The limit is on unpacked bytes: 10000 x 10000 pixels take 100,000,000 when indexed and
        // pass, but 300,000,000 in colour, above 268,435,456.
        if (s.RowBytes * static_cast<size_t>(s.Height) > kMostInterlacedBytes) {
            s.Problem = "the image is interlaced and too large to be read whole";
            return false;
        }
        std::vector<png_bytep> pointers;
        try {
            s.Whole.resize(s.RowBytes * static_cast<size_t>(s.Height));
            pointers.resize(static_cast<size_t>(s.Height));
        } catch (const std::bad_alloc&) {
            s.Problem = "not enough memory for the interlaced image";
            return false;
        }
        for (int y = 0; y < s.Height; ++y)
            pointers[static_cast<size_t>(y)] = s.Whole.data() + static_cast<size_t>(y) * s.RowBytes;
        if (!ReadWholeImage(s, pointers.data())) {
            s.Problem = std::string("the image is damaged (") + s.Error.Text.data() + ")";
            return false;
        }
    }
    if (s.Interlaced) {
        std::memcpy(rows, s.Whole.data() + static_cast<size_t>(s.NextRow) * s.RowBytes,
            static_cast<size_t>(count) * s.RowBytes);
    } else if (!ReadRowsInto(s, rows, count)) {
        s.Problem = std::string("the image is damaged (") + s.Error.Text.data() + ")";
        return false;
    }
    s.NextRow += count;
    return true;
}

const std::string& PngRowReader::Problem() const
{
    return m_state->Problem;
}

namespace {

// Written out to the sink in pieces of this size.
constexpr size_t kOutputBlock = 1 << 20;

// Collects libpng's pieces so that the sink is called with about 1 MiB at a time. Failed is
// sticky: once the sink refuses a block, later ones are dropped without calling it.
struct WriteChannel {
    const ByteSink* Sink = nullptr;
    std::vector<uint8_t> Block;
    bool Failed = false;

    bool Flush()
    {
        if (!Failed && !Block.empty())
            Failed = !(*Sink)(Block);
        Block.clear();
        return !Failed;
    }
};

void WriteToSink(png_structp png, png_bytep data, size_t length)
{
    WriteChannel& channel = *static_cast<WriteChannel*>(png_get_io_ptr(png));
    try {
        channel.Block.insert(channel.Block.end(), data, data + length);
        if (channel.Block.size() >= kOutputBlock)
            channel.Flush();
    } catch (...) {
        // An exception must not unwind through the library's C frames.
        channel.Failed = true;
    }
    // Raised outside the handler above, as a jump out of a catch block would leave the caught
    // exception unfinished.
    if (channel.Failed)
        png_error(png, "the file could not be written");
}

// libpng needs some flush function: given none it uses its own, which takes the I/O pointer for a
// FILE.
void FlushNothing(png_structp) { }

} // namespace

struct PngRowWriter::State {
    WriteChannel Channel;
    ErrorText Error;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    int Width = 0;
    int Height = 0;
    int Written = 0;
    bool Failed = false;
    std::array<png_color, 256> Colors {};
    std::string Key;
    std::string Text;

    // Sends nothing to the sink: without Finish, the bytes still in Block are lost.
    ~State()
    {
        if (Png)
            png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    }
};

namespace {

template <typename State> bool StartWriting(State& s)
{
    s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.Error, RecordError, IgnoreWarning);
    if (!s.Png)
        return false;
    s.Info = png_create_info_struct(s.Png);
    if (!s.Info)
        return false;
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    png_set_write_fn(s.Png, &s.Channel, WriteToSink, FlushNothing);
    png_set_compression_buffer_size(s.Png, 1 << 17);
    png_set_IHDR(s.Png, s.Info, static_cast<png_uint_32>(s.Width),
        static_cast<png_uint_32>(s.Height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(s.Png, s.Info, s.Colors.data(), static_cast<int>(s.Colors.size()));
    png_text text {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = s.Key.data();
    text.text = s.Text.data();
    text.text_length = s.Text.size();
    // Set before png_write_info, so the text chunk goes out ahead of the image data, where
    // PngRowReader::Text can find it.
    png_set_text(s.Png, s.Info, &text, 1);
    png_write_info(s.Png, s.Info);
    return true;
}

template <typename State> bool WriteRowsFrom(State& s, const uint8_t* rows, int count)
{
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    for (int r = 0; r < count; ++r)
        // The library copies each row before it changes anything.
        png_write_row(s.Png, const_cast<png_bytep>(rows + static_cast<size_t>(r) * s.Width));
    return true;
}

template <typename State> bool EndWriting(State& s)
{
    if (setjmp(png_jmpbuf(s.Png)))
        return false;
    png_write_end(s.Png, s.Info);
    return true;
}

} // namespace

PngRowWriter::PngRowWriter(const ByteSink& sink, int width, int height,
    const std::array<Color, 256>& palette, const std::string& textKey, const std::string& text)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    // Kept as a pointer, so the sink must outlive the writer's last call.
    s.Channel.Sink = &sink;
    s.Channel.Block.reserve(kOutputBlock + (64 << 10));
    s.Width = width;
    s.Height = height;
    for (size_t i = 0; i < palette.size(); ++i)
        s.Colors[i] = { static_cast<png_byte>(RedOf(palette[i])),
            static_cast<png_byte>(GreenOf(palette[i])), static_cast<png_byte>(BlueOf(palette[i])) };
    s.Key = textKey;
    s.Text = text;
    // A constructor gives no result, so a failed start shows at the first WriteRows or at Finish.
    s.Failed = !StartWriting(s);
}

PngRowWriter::~PngRowWriter() = default;

bool PngRowWriter::WriteRows(const uint8_t* rows, int count)
{
    State& s = *m_state;
    // Too many rows fail the writer for good: with 16 rows and 8 written, a count of 9 makes this
    // and all later calls give false, Finish included.
    if (s.Failed || count < 0 || count > s.Height - s.Written) {
        s.Failed = true;
        return false;
    }
    s.Failed = !WriteRowsFrom(s, rows, count);
    s.Written += count;
    return !s.Failed;
}

bool PngRowWriter::Finish()
{
    State& s = *m_state;
    // An image with rows missing is not ended. png_write_end puts its last bytes into Block, so
    // the flush must come after it.
    if (s.Failed || s.Written != s.Height || !EndWriting(s))
        return false;
    return s.Channel.Flush();
}

} // namespace mosak::cli
