#include "lib/editor/CanvasPng.h"

#include "lib/shell/Prompter.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace mosak {
namespace {

// libpng reports an error by calling our error function, which must not
// return: it jumps back to the setjmp of the call in progress. Only plain
// data may live in the frames that jump crosses, so the functions below that
// call setjmp hold nothing with a destructor, the callbacks neither, and the
// error text goes into a fixed buffer.
struct PngChannel {
    ByteView Input;
    size_t Offset = 0;
    Bytes* Output = nullptr;
    bool OutputFailed = false;
    std::array<char, 160> Error {};
};

PngChannel& ChannelOf(png_structp png)
{
    return *static_cast<PngChannel*>(png_get_io_ptr(png));
}

[[noreturn]] void RecordError(png_structp png, png_const_charp message)
{
    auto& channel = *static_cast<PngChannel*>(png_get_error_ptr(png));
    std::snprintf(channel.Error.data(), channel.Error.size(), "%s", message);
    png_longjmp(png, 1);
}

// Warnings go nowhere: a program with windows has no console to print them.
void IgnoreWarning(png_structp, png_const_charp) { }

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
    PngChannel& channel = ChannelOf(png);
    if (length > channel.Input.size() - channel.Offset)
        png_error(png, "the file ends early");
    std::memcpy(out, channel.Input.data() + channel.Offset, length);
    channel.Offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, size_t length)
{
    PngChannel& channel = ChannelOf(png);
    try {
        channel.Output->insert(channel.Output->end(), data, data + length);
    } catch (...) {
        // An exception must not unwind through the library's C frames.
        channel.OutputFailed = true;
    }
}

void FlushNothing(png_structp) { }

enum class PngVerdict { Read, Damaged, WrongSize, NotIndexed };

PngVerdict DecodeIndexed(PngChannel& channel, CanvasImage& image)
{
    png_structp png
        = png_create_read_struct(PNG_LIBPNG_VER_STRING, &channel, RecordError, IgnoreWarning);
    if (!png)
        return PngVerdict::Damaged;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngVerdict::Damaged;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngVerdict::Damaged;
    }
    png_set_read_fn(png, &channel, ReadFromMemory);
    // Bounds for what ancillary chunks may make the library allocate; the
    // image itself never exceeds 128 rows of 128 bytes, checked before a row
    // is read.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_set_chunk_cache_max(png, 64);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    PngVerdict verdict = PngVerdict::Read;
    if (width != kCanvasSide || height != kCanvasSide)
        verdict = PngVerdict::WrongSize;
    else if (colorType != PNG_COLOR_TYPE_PALETTE)
        verdict = PngVerdict::NotIndexed;
    if (verdict != PngVerdict::Read) {
        png_destroy_read_struct(&png, &info, nullptr);
        return verdict;
    }

    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colors, &count) != 0)
        for (int i = 0; i < std::min(count, 256); ++i)
            image.Palette[static_cast<size_t>(i)]
                = MakeColor(colors[i].red, colors[i].green, colors[i].blue);
    if (bitDepth < 8)
        png_set_packing(png); // one byte per pixel, whatever the depth
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != kCanvasSide) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngVerdict::Damaged;
    }
    std::array<png_bytep, kCanvasSide> rows {};
    for (int y = 0; y < kCanvasSide; ++y)
        rows[static_cast<size_t>(y)] = image.Pixels.data() + y * kCanvasSide;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return PngVerdict::Read;
}

bool EncodeIndexed(PngChannel& channel, const uint8_t* pixels, int width, int height,
    const std::array<Color, 256>& palette)
{
    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, &channel, RecordError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &channel, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> colors {};
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = { static_cast<png_byte>(RedOf(palette[i])),
            static_cast<png_byte>(GreenOf(palette[i])), static_cast<png_byte>(BlueOf(palette[i])) };
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_write_info(png, info);
    std::array<png_bytep, kCanvasSide> rows {};
    for (int y = 0; y < height; ++y)
        // The library copies each row before it changes anything.
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels + y * width);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<Bytes> IndexedPngBytes(
    ByteView pixels, int width, int height, const std::array<Color, 256>& palette)
{
    if (width < 1 || height < 1 || width > kCanvasSide || height > kCanvasSide
        || pixels.size() != static_cast<size_t>(width * height))
        return std::nullopt;
    Bytes out;
    // An 8-bit canvas compresses to well below this; the buffer rarely grows.
    out.reserve(2 * pixels.size() + 1024);
    PngChannel channel;
    channel.Output = &out;
    if (!EncodeIndexed(channel, pixels.data(), width, height, palette) || channel.OutputFailed)
        return std::nullopt;
    return out;
}

std::optional<Bytes> CanvasPngBytes(const CanvasImage& image)
{
    return IndexedPngBytes(image.Pixels, kCanvasSide, kCanvasSide, image.Palette);
}

ReadResult<CanvasImage> ReadCanvasPng(ByteView bytes)
{
    PngChannel channel;
    channel.Input = bytes;
    CanvasImage image;
    switch (DecodeIndexed(channel, image)) {
    case PngVerdict::Read:
        return image;
    case PngVerdict::WrongSize:
        return UserMessage { kPngOnlyPrompt, kMbStop, "Invalid image size" };
    case PngVerdict::NotIndexed:
        return UserMessage { kPngOnlyPrompt, kMbStop, "Invalid color type" };
    case PngVerdict::Damaged:
        break;
    }
    const std::string reason
        = channel.Error[0] ? std::string(" (") + channel.Error.data() + ")" : "";
    return UserMessage { std::string(kPngOnlyPrompt) + "\r\r" + "This file could not be read"
            + reason + ".",
        kMbStop, "Invalid Png file" };
}

bool LooksLikePng(ByteView bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

} // namespace mosak
