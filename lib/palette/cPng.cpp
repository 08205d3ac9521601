#include "lib/palette/cPng.h"

#include "lib/core/ByteReader.h"
#include "lib/core/FileBytes.h"
#include "lib/core/Rounding.h"
#include "lib/palette/ImageFiles.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mosak {
namespace {

constexpr std::array<uint8_t, 8> kSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };

// The last three are verdicts rather than chunk types: passed over, malformed, and required but
// unknown.
enum class Chunk { Ihdr, Iend, Idat, Gama, Sbit, Plte, Bkgd, Skipped, Invalid, Unsupported };

// A known type with an unfit length is Invalid and never falls through to the letter test, so the
// readers may index their data without checking sizes again. A gAMA chunk of 5 bytes is Invalid,
// an unknown tEXt is Skipped, and an unknown type starting with a capital is Unsupported.
Chunk Classify(std::string_view type, uint32_t length)
{
    const struct {
        std::string_view Type;
        Chunk Kind;
        bool (*LengthFits)(uint32_t);
    } known[] = {
        { "IHDR", Chunk::Ihdr, [](uint32_t n) { return n == 13; } },
        { "IEND", Chunk::Iend, [](uint32_t) { return true; } },
        { "IDAT", Chunk::Idat, [](uint32_t) { return true; } },
        { "gAMA", Chunk::Gama, [](uint32_t n) { return n == 4; } },
        { "sBIT", Chunk::Sbit, [](uint32_t) { return true; } },
        // An empty palette holds no colour: not a palette.
        { "PLTE", Chunk::Plte, [](uint32_t n) { return n > 0 && n % 3 == 0; } },
        { "bKGD", Chunk::Bkgd, [](uint32_t n) { return n == 1 || n == 2 || n == 6; } },
    };
    for (const auto& entry : known) {
        if (entry.Type == type)
            return entry.LengthFits(length) ? entry.Kind : Chunk::Invalid;
    }
    // The case of the first letter tells whether a decoder may skip a chunk it
    // does not know.
    return type[0] >= 'A' && type[0] <= 'Z' ? Chunk::Unsupported : Chunk::Skipped;
}

// The first byte ends up highest: 00 00 01 00 gives 256. Callers pass two or four bytes; more than
// four would lose the leading ones.
uint32_t BigEndian(ByteView bytes)
{
    uint32_t value = 0;
    for (const uint8_t byte : bytes)
        value = (value << 8) | byte;
    return value;
}

bool DepthFitsColorType(uint8_t depth, uint8_t colorType)
{
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

bool ReadHeader(ByteView data, PngInfo& info)
{
    info.Width = static_cast<int32_t>(BigEndian(data.subspan(0, 4)));
    info.Height = static_cast<int32_t>(BigEndian(data.subspan(4, 4)));
    info.BitDepth = data[8];
    info.ColorMode = data[9];
    info.CompressionMethod = data[10];
    info.FilterMethod = data[11];
    info.InterlaceMethod = data[12];
    return info.Width > 0 && info.Height > 0 && DepthFitsColorType(info.BitDepth, info.ColorMode)
        && info.CompressionMethod == 0 && info.FilterMethod == 0 && info.InterlaceMethod <= 1;
}

bool ReadPalette(ByteView data, PngInfo& info)
{
    const size_t entries = data.size() / 3;
    const bool typeHasPalette = info.ColorMode == 2 || info.ColorMode == 3 || info.ColorMode == 6;
    // 2^16 at most: the depth is 16 or less once the header was accepted.
    if (!typeHasPalette || entries > (size_t { 1 } << info.BitDepth))
        return false;
    info.ColorTable.clear();
    for (size_t j = 0; j < entries; ++j)
        info.ColorTable.push_back(MakeColor(data[3 * j], data[3 * j + 1], data[3 * j + 2]));
    return true;
}

// A sample of the image's depth scaled to 0..255; nothing when the sample
// lies above the depth's largest value.
std::optional<int> ScaledSample(ByteView sample, uint8_t depth)
{
    // At depth 4 the largest sample is 15, so 10 becomes 10 / 15 * 255 = 170. A stored 16 is
    // refused, although the two-byte field could hold it.
    const uint32_t largest = (uint32_t { 1 } << depth) - 1;
    const uint32_t value = BigEndian(sample);
    if (value > largest)
        return std::nullopt;
    return RoundToInt32(static_cast<double>(value) / largest * 255);
}

bool ReadBackground(ByteView data, PngInfo& info)
{
    const uint8_t type = info.ColorMode;
    if ((type == 0 || type == 4) && data.size() == 2) {
        const std::optional<int> grey = ScaledSample(data, info.BitDepth);
        if (!grey)
            return false;
        info.Background = { PngBackgroundKind::Grey, *grey };
        return true;
    }
    if ((type == 2 || type == 6) && data.size() == 6) {
        const std::optional<int> red = ScaledSample(data.subspan(0, 2), info.BitDepth);
        const std::optional<int> green = ScaledSample(data.subspan(2, 2), info.BitDepth);
        const std::optional<int> blue = ScaledSample(data.subspan(4, 2), info.BitDepth);
        if (!red || !green || !blue)
            return false;
        info.Background = { PngBackgroundKind::Color, MakeColor(*red, *green, *blue) };
        return true;
    }
    if (type == 3 && data.size() == 1 && data[0] < info.ColorTable.size()) {
        info.Background = { PngBackgroundKind::Index, data[0] };
        return true;
    }
    return false;
}

// The first byte of a zlib stream names its method: 8 (deflate) in the low
// four bits, and a window of at most 32 KiB above them.
bool IsZlibMethodByte(uint8_t byte)
{
    // A first byte of 0x78 passes: its low half is 8 and 120 is below 128. 0x88 has the same low
    // half but is 136, and fails.
    return (byte & 15) == 8 && byte < 128;
}

// What one walk has met so far, used to refuse repeated and misplaced chunks. IEND needs no flag
// because it ends the walk.
struct ChunksSeen {
    bool Ihdr = false;
    bool Plte = false;
    bool Idat = false;
    bool Gama = false;
    bool Sbit = false;
    bool Bkgd = false;
};

} // namespace

namespace {

// How far the walk goes: to the end of the file, or to the first IDAT, where
// everything the palette import takes is known.
enum class WalkEnd { FileEnd, ImageData };

struct Walk {
    PngReadResult Result;
    bool NeedsMore = false; // the bytes ended before the walk's end
};

Walk WalkChunks(ByteView bytes, WalkEnd end)
{
    const auto invalid = [end](bool endedEarly) {
        return Walk { { kPngInvalid, {} }, end == WalkEnd::ImageData && endedEarly };
    };
    ByteReader reader(bytes);
    const std::optional<ByteView> signature = reader.Take(kSignature.size());
    if (!signature || !std::equal(signature->begin(), signature->end(), kSignature.begin()))
        return invalid(!signature);
    PngInfo info;
    ChunksSeen seen;
    bool previousWasIdat = false;
    // Every chunk consumes at least its twelve bytes of length, type and CRC,
    // so the walk ends with the bytes. Image data is skipped over, never
    // copied or inflated.
    for (;;) {
        const std::optional<uint32_t> length = reader.U32Be();
        const std::optional<ByteView> typeBytes = reader.Take(4);
        if (!length || !typeBytes)
            return invalid(true);
        if (*length > INT32_MAX)
            return invalid(false);
        const std::optional<ByteView> data = reader.Take(*length);
        if (!data || !reader.Skip(4))
            return invalid(true);
        const std::string_view type(reinterpret_cast<const char*>(typeBytes->data()), 4);
        const Chunk kind = Classify(type, *length);
        if (kind == Chunk::Invalid)
            return invalid(false);
        if (kind == Chunk::Unsupported)
            return { { kPngUnsupported, {} } };
        if (!seen.Ihdr && kind != Chunk::Ihdr)
            return invalid(false);
        bool valid = true;
        switch (kind) {
        case Chunk::Ihdr:
            valid = !seen.Ihdr && ReadHeader(*data, info);
            seen.Ihdr = true;
            break;
        case Chunk::Idat:
            if (seen.Idat)
                valid = previousWasIdat;
            else
                valid = !data->empty() && IsZlibMethodByte((*data)[0]);
            if (valid && !seen.Idat && end == WalkEnd::ImageData)
                return { { kPngRead, std::move(info) } };
            seen.Idat = true;
            break;
        case Chunk::Gama:
            valid = !seen.Gama && !seen.Plte && !seen.Idat;
            info.Gamma = static_cast<float>(BigEndian(*data) / 100000.0);
            seen.Gama = true;
            break;
        case Chunk::Sbit:
            valid = !seen.Sbit && !seen.Plte && !seen.Idat;
            seen.Sbit = true;
            break;
        case Chunk::Plte:
            valid = !seen.Plte && !seen.Idat && ReadPalette(*data, info);
            seen.Plte = true;
            break;
        case Chunk::Bkgd:
            valid = !seen.Bkgd && ReadBackground(*data, info);
            seen.Bkgd = true;
            break;
        case Chunk::Iend:
            if (!reader.AtEnd())
                return invalid(false);
            return { { kPngRead, std::move(info) } };
        case Chunk::Skipped:
        case Chunk::Invalid:
        case Chunk::Unsupported:
            break;
        }
        if (!valid)
            return invalid(false);
        previousWasIdat = kind == Chunk::Idat;
    }
}

// Files up to this size are read whole and walked to their end.
constexpr int64_t kWholeReadUpTo = int64_t { 1 } << 20;
// The head of a larger file is read in pieces from this size on, doubling.
constexpr size_t kFirstHead = size_t { 8 } << 10;

// An IEND chunk of no data, its CRC whatever it is.
bool IsEmptyIend(ByteView tail)
{
    constexpr std::array<uint8_t, 8> kIend = { 0, 0, 0, 0, 'I', 'E', 'N', 'D' };
    return tail.size() == 12 && std::equal(kIend.begin(), kIend.end(), tail.begin());
}

// A large image, as a whole ROM's sheet is, holds its palette before its
// image data: its head is read up to the first IDAT and its last twelve
// bytes, which must be an empty IEND, and the chunks between are taken as
// read. Nothing when that does not settle it: the whole file is walked then.
std::optional<PngReadResult> ReadHeadAndTail(const FileParts& file)
{
    if (file.Size() <= kWholeReadUpTo)
        return std::nullopt;
    const std::optional<Bytes> tail = file.Read(file.Size() - 12, 12);
    if (!tail || !IsEmptyIend(*tail))
        return std::nullopt;
    for (size_t length = kFirstHead; static_cast<int64_t>(length / 2) < file.Size(); length *= 2) {
        const std::optional<Bytes> head = file.Read(0, length);
        if (!head)
            return std::nullopt;
        Walk walk = WalkChunks(*head, WalkEnd::ImageData);
        if (!walk.NeedsMore)
            return std::move(walk.Result);
        if (head->size() < length)
            break;
    }
    return std::nullopt;
}

} // namespace

PngReadResult ReadPngBytes(ByteView bytes)
{
    return WalkChunks(bytes, WalkEnd::FileEnd).Result;
}

int cPng::ReadPngFile(const std::string& path)
{
    const FileParts file(path, kImageFileLimit);
    if (file.State() != FileReadState::Loaded) {
        m_openError = FileReadFailureText(file.State());
        return kPngOpenFailed;
    }
    std::optional<PngReadResult> read = ReadHeadAndTail(file);
    if (!read) {
        const std::optional<Bytes> whole = file.Read(0, static_cast<size_t>(file.Size()));
        if (!whole) {
            m_openError = FileReadFailureText(FileReadState::Unreadable);
            return kPngOpenFailed;
        }
        read = ReadPngBytes(*whole);
    }
    if (read->Code == kPngRead)
        m_info = std::move(read->Info);
    return read->Code;
}

// The stored info is replaced only after a successful read, so after a failure the queries still
// describe the image read before.
int cPng::ReadPngData(ByteView bytes)
{
    PngReadResult read = ReadPngBytes(bytes);
    if (read.Code == kPngRead)
        m_info = std::move(read.Info);
    return read.Code;
}

Color cPng::ColorTable(int entry) const
{
    if (entry < 1 || entry > ClrTableSize())
        return kBlack;
    return m_info.ColorTable[static_cast<size_t>(entry - 1)];
}

Color cPng::BackClrRgb() const
{
    const PngBackground& background = m_info.Background;
    switch (background.Kind) {
    case PngBackgroundKind::None:
        return kBlack;
    case PngBackgroundKind::Grey:
        return MakeColor(background.Value, background.Value, background.Value);
    case PngBackgroundKind::Color:
        return background.Value;
    case PngBackgroundKind::Index:
        return ColorTable(background.Value);
    }
    return kBlack;
}

// A full list returns an empty import before the file is opened. Otherwise the caller's reader is
// filled as a side effect, and keeps the image's data after a successful read even if the image is
// then refused for having no palette.
PaletteImport ImportPng(cPng& reader, const std::string& path, int setCount)
{
    PaletteImport import;
    if (setCount >= kSetListFull)
        return import;
    const auto refusal = [](std::string prompt, const char* title) {
        return UserMessage { std::move(prompt), kMbStop, title };
    };
    constexpr const char* kErrorTitle = "Error reading Png file";
    switch (reader.ReadPngFile(path)) {
    case kPngRead:
        if (!reader.IsPalette()) {
            import.Message
                = refusal("Png files in True Color are not supported.", "Wrong Png file format");
            break;
        }
        {
            NamedPalette palette { std::filesystem::path(path).filename().string(), {} };
            // A set holds 256 colours; a 16-bit image may announce more.
            const int entries = std::min(reader.ClrTableSize(), 256);
            // Shifts by one because ColorTable counts from 1. Entries past the table's end keep
            // the value they were initialised with.
            for (int i = 0; i < entries; ++i)
                palette.Colors[static_cast<size_t>(i)] = reader.ColorTable(i + 1);
            import.Sets.push_back(std::move(palette));
        }
        break;
    case kPngOpenFailed:
        import.Message
            = refusal("The file couldn't be opened: \r\n" + reader.OpenErrorText(), kErrorTitle);
        break;
    case kPngUnsupported:
        import.Message = refusal("This Png file version is not supported.", kErrorTitle);
        break;
    // Takes the remaining code, kPngInvalid, and would also catch a code added later.
    default:
        import.Message = refusal("This is no valid Png file.", kErrorTitle);
        break;
    }
    return import;
}

} // namespace mosak
