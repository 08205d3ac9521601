/*
 * Turns emulator savestates into named colour sets, driven by one table that gives each kind its
 * checks, palette offset, value size and colour conversion. ImportSavestate tests the room in the
 * set list, then LoadSavestatePalettes fetches just the leading bytes that SavestateBytesRead asks
 * for, and ReadSavestatePalettes checks and converts them. Compressed kinds are judged by whether
 * they inflate far enough, the others by file length and header text. Nothing is kept between
 * calls: the table is constant, and refusals travel back as messages in the result.
 */
#include "lib/palette/Savestates.h"

#include "lib/core/FileAccess.h"
#include "lib/core/FileBytes.h"
#include "lib/palette/Palette.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace mosak {
namespace {

// The entries must stand in the order of SavestateKind, since SavestateFormatOf uses the kind as
// an index. A zero length or an empty header switches that check off. For no$gmb the lower bound
// is the end of its block: 1628 + 64 values * 2 bytes = 1756.
constexpr std::array<SavestateFormat, kSavestateKindCount> kFormats = { {
    {
        .Kind = SavestateKind::Nesticle,
        .Compressed = false,
        .ExactLength = 22992,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "Not a NESticle savestate. Filesize must be 22992 bytes.",
        .HeaderMessage = "",
        .ValueBytes = 1,
        .ValuesPerSet = 32,
        .Conversion = StoredColor::NesIndex,
        .Blocks = { 22791, { "NESticle Sta palette" } },
        .Versioned = std::nullopt,
        .Limit = 255,
    },
    {
        .Kind = SavestateKind::Vgba,
        .Compressed = false,
        .ExactLength = 509144,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "Not a VGBA 1.0 savestate. Filesize must be 509144 bytes.",
        .HeaderMessage = "",
        .ValueBytes = 2,
        .ValuesPerSet = 256,
        .Conversion = StoredColor::Rgb15,
        .Blocks = { 312536, { "VGBA Obj palette", "VGBA BG palette" } },
        .Versioned = std::nullopt,
        .Limit = 254,
    },
    {
        .Kind = SavestateKind::NocashGmb,
        .Compressed = false,
        .ExactLength = 0,
        .LengthAbove = 1756,
        .Header = "no$gmb snapshot",
        .LengthMessage = "Not a No$gmb savestate.\rFilesize is too small.",
        .HeaderMessage = "Not a no$gmb palette file. Wrong header bytes.",
        .ValueBytes = 2,
        .ValuesPerSet = 64,
        .Conversion = StoredColor::Rgb15,
        .Blocks = { 1628, { "No$gmb Sna palette" } },
        .Versioned = std::nullopt,
        .Limit = 255,
    },
    {
        .Kind = SavestateKind::Zsnes,
        .Compressed = false,
        .ExactLength = 274047,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "Not a ZSnes savestate. Filesize must be 274047 bytes.",
        .HeaderMessage = "",
        .ValueBytes = 2,
        .ValuesPerSet = 256,
        .Conversion = StoredColor::Bgr15,
        .Blocks = { 52243, { "ZSnes palette" } },
        .Versioned = std::nullopt,
        // One set only, but refused at 254 sets like the kinds that add two.
        .Limit = 254,
    },
    {
        .Kind = SavestateKind::BoycottAdvance,
        .Compressed = true,
        .ExactLength = 0,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "",
        .HeaderMessage = "",
        .ValueBytes = 2,
        .ValuesPerSet = 256,
        .Conversion = StoredColor::Bgr15,
        .Blocks = { 297421, { "Boycott Advance Obj palette", "Boycott Advance BG palette" } },
        .Versioned = std::nullopt,
        .Limit = 254,
    },
    {
        .Kind = SavestateKind::Cygne,
        .Compressed = false,
        .ExactLength = 135674,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "Not a Cygne savestate. Filesize must be 135674 bytes.",
        .HeaderMessage = "",
        .ValueBytes = 2,
        .ValuesPerSet = 256,
        .Conversion = StoredColor::Rgb12,
        .Blocks = { 66120, { "Cygne palette" } },
        .Versioned = std::nullopt,
        .Limit = 254,
    },
    {
        .Kind = SavestateKind::VisualBoyAdvance,
        .Compressed = true,
        .ExactLength = 0,
        .LengthAbove = 0,
        .Header = "",
        .LengthMessage = "",
        .HeaderMessage = "",
        .ValueBytes = 2,
        .ValuesPerSet = 256,
        .Conversion = StoredColor::Bgr15,
        .Blocks = { 33239, { "VisualBoyAdvance Obj palette", "VisualBoyAdvance BG palette" } },
        // Version 9 (VisualBoyAdvance 1.8) keeps the background palette eight
        // bytes further on, and the object palette right after it.
        .Versioned = VersionedBlocks { 9,
            { 33247, { "VisualBoyAdvance BG palette", "VisualBoyAdvance Obj palette" } } },
        .Limit = 254,
    },
} };

// No savestate of the compressed kinds holds more than a megabyte of data;
// the bound keeps a file that inflates without end from holding the program.
constexpr size_t kCompressedSavestateLimit = size_t { 16 } << 20;

// For files that fail to open, read or inflate; it carries its own title, unlike the refusals for
// a wrong length or header.
UserMessage CannotRead()
{
    return { "The savestate could not be read.", kMbStop, "Loading process aborted" };
}

UserMessage Refusal(std::string_view prompt)
{
    return { std::string(prompt), kMbStop, kSavestateRefusalTitle };
}

// The offset just past the last block. VGBA, for example: 312536 + 2 sets * 256 values * 2 bytes =
// 313560.
size_t BlocksEnd(const SavestateFormat& format, const SavestateBlocks& blocks)
{
    return blocks.Offset + SetsIn(blocks) * format.ValuesPerSet * format.ValueBytes;
}

// Takes at most four bytes; with more, the highest ones would be shifted out of the result.
uint32_t LittleEndian(ByteView bytes)
{
    uint32_t value = 0;
    // Runs from the last byte to the first, so the first ends up lowest: 34 12 (hex) gives 0x1234.
    // A single byte gives itself.
    for (size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

const SavestateBlocks& BlocksOf(const SavestateFormat& format, ByteView data)
{
    // The size test must come first, because first(4) needs four bytes to be there. Shorter data
    // falls back to the ordinary layout.
    if (format.Versioned && data.size() >= 4
        && LittleEndian(data.first(4)) == format.Versioned->Version)
        return format.Versioned->Blocks;
    return format.Blocks;
}

// The results of ColToRGB are used without a check, so each value is first cut down to the bits
// its format has: 6 for a NES index, 15 for a word. 0x4F thus becomes index 0x0F, and 0xFFFF
// becomes 0x7FFF.
Color ConvertValue(StoredColor conversion, uint32_t value, const std::array<Color, 64>& nesPalette)
{
    switch (conversion) {
    case StoredColor::NesIndex:
        return *ColToRGB(nesPalette, static_cast<int32_t>(value % 64), 2);
    case StoredColor::Rgb15:
        return *ColToRGB(nesPalette, static_cast<int32_t>(value % 32768), 0);
    case StoredColor::Bgr15:
        return *ColToRGB(nesPalette, static_cast<int32_t>(value % 32768), 1);
    case StoredColor::Rgb12:
        // Four bits times 16 reach 240 at most, not 255: 0x0F84 gives red 240, green 128, blue 64.
        return MakeColor(static_cast<int>((value >> 8) & 15) * 16,
            static_cast<int>((value >> 4) & 15) * 16, static_cast<int>(value & 15) * 16);
    }
    return kBlack;
}

bool StartsWith(ByteView data, std::string_view text)
{
    // The size is compared first so that std::equal can't run past the end of data.
    return data.size() >= text.size() && std::equal(text.begin(), text.end(), data.begin());
}

} // namespace

size_t SetsIn(const SavestateBlocks& blocks)
{
    // The empty second name is the only mark of a single set, so a layout with two blocks must
    // name both.
    return blocks.Names[1].empty() ? 1 : 2;
}

const std::array<SavestateFormat, kSavestateKindCount>& SavestateFormats()
{
    return kFormats;
}

const SavestateFormat& SavestateFormatOf(SavestateKind kind)
{
    const SavestateFormat& format = kFormats[static_cast<size_t>(kind)];
    // Catches a table whose order has drifted from the enum, in builds with asserts on.
    assert(format.Kind == kind);
    return format;
}

size_t SavestateBytesRead(const SavestateFormat& format)
{
    // The version is known only after reading, so the longest layout counts. VisualBoyAdvance ends
    // at 33239 + 1024 = 34263 or, for version 9, at 33247 + 1024 = 34271, so 34271 bytes are asked
    // for.
    size_t end = std::max(format.Header.size(), BlocksEnd(format, format.Blocks));
    if (format.Versioned)
        end = std::max({ end, size_t { 4 }, BlocksEnd(format, format.Versioned->Blocks) });
    return end;
}

ReadResult<std::vector<NamedPalette>> ReadSavestatePalettes(const SavestateFormat& format,
    ByteView data, const std::array<Color, 64>& nesPalette, int64_t fileLength)
{
    if (!format.Compressed) {
        // The length checks use fileLength, not data.size(), because data may be just the start of
        // the file. They precede the header check, so a no$gmb file that is too short gets the
        // length message whatever it begins with.
        if (format.ExactLength != 0 && fileLength != format.ExactLength)
            return Refusal(format.LengthMessage);
        // The bound itself is refused: 1756 bytes is too small, 1757 passes.
        if (format.LengthAbove != 0 && fileLength <= format.LengthAbove)
            return Refusal(format.LengthMessage);
        if (!format.Header.empty() && !StartsWith(data, format.Header))
            return Refusal(format.HeaderMessage);
    }
    const SavestateBlocks& blocks = BlocksOf(format, data);
    std::vector<NamedPalette> sets;
    // Runs on across the sets without a reset, which puts the second block right behind the first:
    // for VGBA 312536, then 313048.
    size_t position = blocks.Offset;
    for (size_t set = 0; set < SetsIn(blocks); ++set) {
        NamedPalette palette { std::string(blocks.Names[set]), {} };
        for (size_t entry = 0; entry < format.ValuesPerSet; ++entry) {
            if (position + format.ValueBytes <= data.size()) {
                const uint32_t value = LittleEndian(data.subspan(position, format.ValueBytes));
                palette.Colors[entry] = ConvertValue(format.Conversion, value, nesPalette);
            }
            // Advances for a missing value too, so every entry keeps its own place in the data.
            position += format.ValueBytes;
        }
        sets.push_back(std::move(palette));
    }
    return sets;
}

ReadResult<std::vector<NamedPalette>> ReadSavestatePalettes(
    const SavestateFormat& format, ByteView data, const std::array<Color, 64>& nesPalette)
{
    return ReadSavestatePalettes(format, data, nesPalette, static_cast<int64_t>(data.size()));
}

ReadResult<std::vector<NamedPalette>> LoadSavestatePalettes(
    const SavestateFormat& format, const std::string& path, const std::array<Color, 64>& nesPalette)
{
    const size_t needed = SavestateBytesRead(format);
    if (format.Compressed) {
        // The gzip reader inflates up to the offset even when asked to seek,
        // so the leading bytes cost no more than the blocks alone, and one
        // read serves the version number and the blocks. The read checks the
        // stream to its end: an empty, cut off or damaged file, or one that
        // is not compressed at all, is no savestate, and data that ends
        // before the palette blocks holds none.
        const std::optional<Bytes> data = ReadGzipSpan(path, 0, needed, kCompressedSavestateLimit);
        // Measured against the layout this data selects, not against needed: 34263 bytes are
        // enough for VisualBoyAdvance unless the version is 9. Without this test the missing
        // values would come out as black instead of a refusal.
        if (!data || data->size() < BlocksEnd(format, BlocksOf(format, *data)))
            return CannotRead();
        return ReadSavestatePalettes(format, *data, nesPalette);
    }
    const int16_t handle = OpenForAccess(path, AccessMode::Read);
    if (handle < 0)
        return CannotRead();
    Bytes data(needed);
    const int32_t got = ReadAt(handle, 0, data.data(), static_cast<int32_t>(needed));
    // Closed before the results are tested, so that no return below leaves the file open.
    CloseFile(handle);
    const int32_t length = FileLength(path);
    if (got < 0 || length == -1)
        return CannotRead();
    // Cut to what was really read; otherwise the zero bytes left over would pass for file
    // contents.
    data.resize(static_cast<size_t>(got));
    // Any length of 2 GiB or more is too long for the exact checks and long
    // enough for the lower bound.
    const int64_t fileLength = length == kFileTooLarge ? int64_t { INT32_MAX } + 1 : length;
    return ReadSavestatePalettes(format, data, nesPalette, fileLength);
}

PaletteImport ImportSavestate(SavestateKind kind, const std::string& path, int setCount,
    const std::array<Color, 64>& nesPalette)
{
    const SavestateFormat& format = SavestateFormatOf(kind);
    PaletteImport import;
    // Tested before the file is touched, so a full list gives neither sets nor a message. A kind
    // that adds two sets stops at 254: from 253 it still reaches 255, the full list.
    if (setCount >= format.Limit)
        return import;
    ReadResult<std::vector<NamedPalette>> read = LoadSavestatePalettes(format, path, nesPalette);
    // Either the sets or the message is filled in, never both.
    if (read)
        import.Sets = std::move(read).Value();
    else
        import.Message = read.Refusal();
    return import;
}

} // namespace mosak
