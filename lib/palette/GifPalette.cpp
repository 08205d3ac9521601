#include "lib/palette/GifPalette.h"

#include "lib/core/ByteReader.h"
#include "lib/core/FileBytes.h"
#include "lib/palette/ImageFiles.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace mosak {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
// Left, top, width, height (two bytes each) and the packed byte.
constexpr size_t kImageDescriptorSize = 9;
constexpr size_t kPackedInDescriptor = 8;

UserMessage GifRefusal(const std::string& prompt)
{
    return { prompt, kMbExclamation, kGifReadErrorTitle };
}

// The six signature bytes as text, each byte below 32 as a blank.
std::string SignatureText(ByteView bytes)
{
    std::string text;
    for (const uint8_t byte : bytes)
        text.push_back(byte < 32 ? ' ' : static_cast<char>(byte));
    return text;
}

// Bit 7 of a packed byte says a colour table follows; its low three bits give
// its size, 2^(bits + 1) entries.
bool HasColorTable(uint8_t packed)
{
    return (ShiftRight(packed, 7) & 1) != 0;
}

GifPalette ReadColorTable(ByteReader& reader, uint8_t packed)
{
    const size_t entries = size_t { 1 } << ((packed % 8) + 1);
    Bytes table(entries * 3, 0);
    const size_t present = std::min(table.size(), reader.Left());
    const ByteView bytes = *reader.Take(present);
    std::copy(bytes.begin(), bytes.end(), table.begin());
    GifPalette palette;
    palette.GifLastIndex = static_cast<uint16_t>(entries - 1);
    for (size_t j = 0; j < entries; ++j)
        palette.GifColorTable.push_back(
            MakeColor(table[3 * j], table[3 * j + 1], table[3 * j + 2]));
    return palette;
}

// Extensions are data sub-blocks, each led by its length, ended by an empty
// one. False when the file ends first.
bool SkipSubBlocks(ByteReader& reader)
{
    for (;;) {
        const std::optional<uint8_t> length = reader.U8();
        if (!length)
            return false;
        if (*length == 0)
            return true;
        if (!reader.Skip(*length))
            return false;
    }
}

// Walks the extensions that come before the first image to its descriptor;
// every step consumes bytes, so the walk ends with the file.
std::optional<GifPalette> FirstImageTable(ByteReader& reader)
{
    while (const std::optional<uint8_t> introducer = reader.U8()) {
        if (*introducer == kExtensionIntroducer) {
            if (!reader.U8() || !SkipSubBlocks(reader))
                return std::nullopt;
            continue;
        }
        if (*introducer != kImageSeparator)
            return std::nullopt;
        const std::optional<ByteView> descriptor = reader.Take(kImageDescriptorSize);
        if (!descriptor || !HasColorTable((*descriptor)[kPackedInDescriptor]))
            return std::nullopt;
        return ReadColorTable(reader, (*descriptor)[kPackedInDescriptor]);
    }
    return std::nullopt;
}

} // namespace

int32_t ShiftRight(int32_t value, int n)
{
    if (n < 1)
        return value;
    if (n > 31)
        return 0;
    static constexpr std::array<int32_t, 32> powers = PowersOfTwo();
    // Division alone would bring the sign bit back in from the left: bit 31
    // is taken off first and put back n places lower.
    if (value < 0)
        return ((value & INT32_MAX) / powers[static_cast<size_t>(n)])
            + powers[static_cast<size_t>(31 - n)];
    return value / powers[static_cast<size_t>(n)];
}

ReadResult<GifPalette> ReadGifPalette(ByteView bytes)
{
    ByteReader reader(bytes);
    const std::optional<ByteView> signature = reader.Take(6);
    if (!signature)
        return GifRefusal("Not a valid Gif file!");
    const std::string text = SignatureText(*signature);
    if (text != "GIF89a" && text != "GIF87a")
        return GifRefusal("Not a valid Gif file!");
    // Width and height (two bytes each), packed byte, background index and
    // aspect ratio.
    const std::optional<ByteView> screen = reader.Take(7);
    if (screen && HasColorTable((*screen)[4]))
        return ReadColorTable(reader, (*screen)[4]);
    if (screen) {
        if (std::optional<GifPalette> local = FirstImageTable(reader))
            return std::move(*local);
    }
    return GifRefusal("Gif must have a global palette!");
}

PaletteImport ImportGif(const std::string& path, int setCount)
{
    PaletteImport import;
    if (setCount >= kSetListFull)
        return import;
    const FileContents file = ReadFileBytes(path, kImageFileLimit);
    ReadResult<GifPalette> read = file.State == FileReadState::Loaded
        ? ReadGifPalette(file.Data)
        : ReadResult<GifPalette>(GifRefusal(CannotOpenImageText(file.State)));
    if (!read) {
        import.Message = read.Refusal();
        import.RefreshList = false;
        return import;
    }
    NamedPalette palette { std::filesystem::path(path).filename().string(), {} };
    const std::vector<Color>& table = read->GifColorTable;
    std::copy_n(
        table.begin(), std::min(table.size(), palette.Colors.size()), palette.Colors.begin());
    import.Sets.push_back(std::move(palette));
    return import;
}

} // namespace mosak
