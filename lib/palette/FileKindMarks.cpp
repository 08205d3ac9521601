#include "lib/palette/FileKindMarks.h"

#include "lib/core/FileAccess.h"
#include "lib/palette/ColorSetText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mosak {
namespace {

using Kind = ColorSetFileKind;

// Each mark as the file begins; "?" stands for any byte. The marks are those
// the kinds' readers check first, so a file that bears one and is still
// refused is a damaged file of that kind.
struct KindMark {
    std::string_view Mark;
    Kind FileKind;
};

using namespace std::string_view_literals;

constexpr std::array<KindMark, 9> kMarks = { {
    { kColorSetTextHeader, Kind::ColorSetText },
    { "MOP"sv, Kind::OldColorSetFile },
    // The RIFF form of a palette; other RIFF forms (sound, video) are not.
    { "RIFF????PAL "sv, Kind::RiffPalette },
    { "JASC-PAL"sv, Kind::JascPalette },
    { "GIMP Palette"sv, Kind::GimpPalette },
    { "GIF87a"sv, Kind::GifImage },
    { "GIF89a"sv, Kind::GifImage },
    { "\x89PNG\r\n\x1A\n"sv, Kind::PngImage },
    { "no$gmb snapshot"sv, Kind::NocashSavestate },
} };

static_assert(std::all_of(kMarks.begin(), kMarks.end(),
    [](const KindMark& mark) { return mark.Mark.size() <= kKindMarkLength; }));

bool Bears(ByteView bytes, std::string_view mark)
{
    return bytes.size() >= mark.size()
        && std::equal(mark.begin(), mark.end(), bytes.begin(),
            [](char m, uint8_t b) { return m == '?' || static_cast<uint8_t>(m) == b; });
}

} // namespace

std::optional<ColorSetFileKind> KindNamedByFirstBytes(ByteView bytes)
{
    for (const KindMark& mark : kMarks)
        if (Bears(bytes, mark.Mark))
            return mark.FileKind;
    return std::nullopt;
}

Bytes FirstBytesOf(const std::string& path)
{
    const int16_t handle = OpenForAccess(path, AccessMode::Read);
    if (handle < 0)
        return {};
    Bytes bytes(kKindMarkLength);
    const int32_t got = ReadAt(handle, 0, bytes.data(), static_cast<int32_t>(bytes.size()));
    CloseFile(handle);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

} // namespace mosak
