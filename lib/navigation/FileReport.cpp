#include "lib/navigation/FileReport.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Progress.h"
#include "lib/core/TextCodePage.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/GameboyChecksum.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace mosak {
namespace {

constexpr size_t kHeaderSpan = static_cast<size_t>(kGameboyHeaderEnd - kTitleOffset);

// The header bytes 0x134 to 0x14F that the file holds, read at once.
struct HeaderBytes {
    std::array<uint8_t, kHeaderSpan> Bytes {};
    size_t Present = 0;
    bool Whole() const { return Present == Bytes.size(); }
};

HeaderBytes ReadHeader(const Workspace& ws)
{
    HeaderBytes header;
    if (ws.RomOpen == VbFalse || ws.RomSize <= kTitleOffset)
        return header;
    const int32_t got = ReadAt(
        ws.RomHandle, kTitleOffset, header.Bytes.data(), static_cast<int32_t>(kHeaderSpan));
    header.Present = std::min(
        got > 0 ? static_cast<size_t>(got) : 0, static_cast<size_t>(ws.RomSize - kTitleOffset));
    return header;
}

// The title, then the two stored checksum bytes, as reading them one byte at
// a time into one buffer byte gives: a read past the end of the file leaves
// the byte read before it, 0 before the first.
class BufferedReads {
public:
    explicit BufferedReads(const HeaderBytes& header)
        : m_header(header)
    {
    }
    uint8_t At(int64_t offset)
    {
        const size_t index = static_cast<size_t>(offset - kTitleOffset);
        if (index < m_header.Present)
            m_buffer = m_header.Bytes[index];
        return m_buffer;
    }

private:
    const HeaderBytes& m_header;
    uint8_t m_buffer = 0;
};

ChecksumPair Pair(uint32_t stored, std::optional<uint32_t> computed)
{
    ChecksumPair pair;
    pair.Stored = stored;
    pair.StoredText = HexText(stored);
    pair.Computed = computed;
    if (computed) {
        pair.ComputedText = HexText(*computed);
        pair.Differs = *computed != stored;
    }
    return pair;
}

} // namespace

std::string LengthText(int64_t bytes)
{
    // Lengths are never negative; 64 bits keep bytes * 100 from overflowing.
    const int64_t hundredths = std::max<int64_t>(bytes, 0) * 100 / 1048576;
    std::string megabytes = std::to_string(hundredths / 100);
    const int64_t fraction = hundredths % 100;
    if (fraction != 0) {
        megabytes += '.';
        megabytes += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            megabytes += static_cast<char>('0' + fraction % 10);
    }
    return megabytes + " MB (" + std::to_string(bytes) + " bytes)";
}

std::string HexText(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

namespace {

// The report; the global checksum the bytes give is summed over the file
// with work watching, unless the caller knows it already.
FileReport Report(const Workspace& ws, Progress* work, std::optional<uint16_t> known)
{
    FileReport report;
    report.NameText = ws.RomFileName;
    report.LengthText = LengthText(ws.RomSize);
    const int attributes = FileAttributes(ws.RomFileName);
    report.ReadOnly = (attributes & kAttributeReadOnly) != 0;
    report.Hidden = (attributes & kAttributeHidden) != 0;
    report.System = (attributes & kAttributeSystem) != 0;
    report.Archive = (attributes & kAttributeArchive) != 0;

    const HeaderBytes header = ReadHeader(ws);
    BufferedReads reads(header);
    std::string title;
    for (int64_t offset = kTitleOffset; offset < kTitleOffset + kTitleLength; ++offset)
        title.push_back(static_cast<char>(reads.At(offset)));
    // A label shows its caption up to the first zero; titles are padded with
    // zeros.
    report.RomName = TextFromCodePage(title.substr(0, title.find('\0')));
    const uint32_t storedHigh = reads.At(kGlobalChecksumOffset);
    const uint32_t stored = storedHigh * 256 + reads.At(kGlobalChecksumOffset + 1);

    std::optional<uint32_t> computedGlobal;
    if (header.Whole()) {
        const size_t headerByte = static_cast<size_t>(kHeaderChecksumOffset - kTitleOffset);
        report.HeaderChecksum = Pair(
            header.Bytes[headerByte], HeaderChecksum(ByteView(header.Bytes.data(), headerByte)));
        if (work) {
            if (const auto sum = GlobalChecksumOfFile(ws.RomHandle, ws.RomSize, *work).Sum)
                computedGlobal = *sum;
        } else if (known) {
            computedGlobal = *known;
        }
    }
    report.GlobalChecksum = Pair(stored, computedGlobal);
    return report;
}

} // namespace

FileReport DoReport(const Workspace& ws)
{
    NoProgress unwatched;
    return Report(ws, &unwatched, std::nullopt);
}

FileReport DoReport(const Workspace& ws, Progress& work)
{
    return Report(ws, &work, std::nullopt);
}

FileReport ReportWithSum(const Workspace& ws, std::optional<uint16_t> globalSum)
{
    return Report(ws, nullptr, globalSum);
}

} // namespace mosak
