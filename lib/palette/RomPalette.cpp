#include "lib/palette/RomPalette.h"

#include "lib/core/FileAccess.h"
#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/palette/Palette.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WriteGate.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace mosak {
namespace {

constexpr uint8_t kNesFormat = 2;
constexpr uint32_t kBit15 = 0x8000;
// The black NES developers use.
constexpr size_t kNesBlack = 0x0F;

// The shortest decimal text that reads back as the same number, never in
// exponent form: 4096 stays "4096", 12.5 "12.5". A number too long for a
// double reads as infinite; it is shown as the largest one, which lies
// outside the file offsets just as well and reads back as itself.
std::string PlainDecimal(double number)
{
    if (std::isinf(number))
        number = std::copysign(DBL_MAX, number);
    // Room for the 309 digits of the largest double and the 325 places of
    // the smallest.
    char text[400];
    const auto [end, error]
        = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

const PaletteFormat& FormatOf(const PaletteTransferControls& controls)
{
    assert(controls.FormatPosition < PaletteFormats().size());
    return PaletteFormats()[controls.FormatPosition];
}

} // namespace

int ColorCountAt(int position)
{
    assert(position >= 0 && position < static_cast<int>(kColorCountEntries.size()));
    int count = 0;
    const std::string_view entry = kColorCountEntries[static_cast<size_t>(position)];
    std::from_chars(entry.data(), entry.data() + entry.size(), count);
    return count;
}

PaletteAddress ReadPaletteAddress(std::string_view text)
{
    const double number = ReadTypedNumber(text);
    PaletteAddress address { PlainDecimal(number), std::nullopt };
    const double rounded = RoundHalfEven(number);
    if (rounded >= 0 && rounded <= INT32_MAX)
        address.Offset = static_cast<int32_t>(rounded);
    return address;
}

std::optional<NamedPalette> ReadRomPalette(
    const Workspace& ws, PaletteTransferControls& controls, int setCount)
{
    if (setCount >= kSetListFull)
        return std::nullopt;
    const PaletteAddress address = ReadPaletteAddress(controls.AddressText);
    controls.AddressText = address.Text;
    const PaletteFormat& format = FormatOf(controls);
    const size_t bytesPerColor = format.BytesPerColor;
    const size_t count = static_cast<size_t>(ColorCountAt(controls.CountPosition));
    Bytes stored(count * bytesPerColor);
    size_t got = 0;
    if (ws.RomOpen != VbFalse && address.Offset) {
        // One read for the whole array; what lies past the end is not there.
        const int32_t read = ReadAt(
            ws.RomHandle, *address.Offset, stored.data(), static_cast<int32_t>(stored.size()));
        got = read > 0 ? static_cast<size_t>(read) : 0;
    }
    NamedPalette palette { format.Name + " at " + controls.AddressText, {} };
    // Each colour is read into the low bytes of one buffer; a byte that was
    // not read leaves what the buffer held, so a missing colour repeats the
    // one before it.
    uint32_t buffer = 0;
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < bytesPerColor; ++k) {
            const size_t position = i * bytesPerColor + k;
            if (position < got)
                buffer = (buffer & ~(uint32_t { 0xFF } << (8 * k)))
                    | (uint32_t { stored[position] } << (8 * k));
        }
        palette.Colors[i]
            = ColToRGB(ws.NesPalette, static_cast<int32_t>(buffer), controls.FormatPosition)
                  .value_or(kBlack);
    }
    return palette;
}

uint8_t NearestNesIndex(const std::array<Color, 64>& nesPalette, Color color)
{
    uint8_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t k = 0; k < nesPalette.size(); ++k) {
        const int red = RedOf(color) - RedOf(nesPalette[k]);
        const int green = GreenOf(color) - GreenOf(nesPalette[k]);
        const int blue = BlueOf(color) - BlueOf(nesPalette[k]);
        const int distance = red * red + green * green + blue * blue;
        // Strictly smaller only: among equal distances the lowest index stays,
        // unless it is the black of choice.
        if (distance < bestDistance || (distance == bestDistance && k == kNesBlack)) {
            best = static_cast<uint8_t>(k);
            bestDistance = distance;
        }
    }
    return best;
}

Bytes StoredPaletteBytes(const std::array<Color, 64>& nesPalette, uint8_t format,
    std::span<const Color> colors, ByteView old)
{
    Bytes bytes;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (format == kNesFormat) {
            const bool kept = i < old.size() && nesPalette[old[i] & 63] == colors[i];
            bytes.push_back(kept ? old[i] : NearestNesIndex(nesPalette, colors[i]));
            continue;
        }
        const uint32_t oldWord = 2 * i + 1 < old.size()
            ? uint32_t { old[2 * i] } | (uint32_t { old[2 * i + 1] } << 8)
            : 0;
        const uint32_t word
            = static_cast<uint32_t>(RGBToCol(nesPalette, colors[i], format).value_or(0))
            | (oldWord & kBit15);
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

PaletteWriteOutcome WriteRomPalette(Workspace& ws, Prompter& prompter, bool saveWarningOn,
    PaletteTransferControls& controls, const std::array<Color, 256>& colors)
{
    if (!ConfirmWrite(ws, prompter, saveWarningOn))
        return {};
    const PaletteAddress address = ReadPaletteAddress(controls.AddressText);
    controls.AddressText = address.Text;
    const PaletteFormat& format = FormatOf(controls);
    const size_t count = static_cast<size_t>(ColorCountAt(controls.CountPosition));
    const size_t length = count * format.BytesPerColor;
    // Writing only the part inside the file, or growing it, would leave a
    // palette that is not the one asked for.
    if (!address.Offset
        || int64_t { *address.Offset } + static_cast<int64_t>(length) > ws.RomSize) {
        prompter.ShowMessage(kPaletteDoesNotFit, kMbExclamation, kPaletteWriteTitle);
        return {};
    }
    Bytes old(length);
    if (ReadAt(ws.RomHandle, *address.Offset, old.data(), static_cast<int32_t>(length))
        != static_cast<int32_t>(length)) {
        prompter.ShowMessage(kPaletteWriteFailed, kMbExclamation, kPaletteWriteTitle);
        return { PaletteWriteResult::Failed, std::nullopt };
    }
    const Bytes bytes = StoredPaletteBytes(
        ws.NesPalette, controls.FormatPosition, std::span<const Color>(colors).first(count), old);
    std::optional<RomWrite> record
        = WriteRomBytes(ws.RomHandle, *address.Offset, bytes, &ws.WriteFault);
    if (!record) {
        prompter.ShowMessage(kPaletteWriteFailed, kMbExclamation, kPaletteWriteTitle);
        return { PaletteWriteResult::Failed, std::nullopt };
    }
    return { PaletteWriteResult::Written, std::move(record) };
}

} // namespace mosak
