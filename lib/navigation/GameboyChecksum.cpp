/*
 * Computes the two Game Boy cartridge checksums and judges whether a file looks like such a ROM.
 * The global sum counts every byte except the two that store it, so it does not depend on what is
 * stored there. For a file, blocks are read in order and added to one running sum; after each
 * block the progress marks it passed are sent out, and then the watcher may stop the work.
 */
#include "lib/navigation/GameboyChecksum.h"

#include "lib/core/FileAccess.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mosak {
namespace {

// Large enough that a 64 MiB file takes 64 reads, small enough to stay in
// the cache while it is summed.
constexpr int32_t kBlockSize = 1 << 20;

// Marks before the stored checksum get no blank before the bracket. In a file of 32768 bytes the
// step is 327, so the mark at 327 ends in "(1%)" and the one at 654 in " (2%)".
std::string ProgressText(int percent, int64_t offset)
{
    const std::string separator = offset < kGlobalChecksumOffset ? "(" : " (";
    return kCalculatingText + separator + std::to_string(percent) + "%)";
}

// The marks of the progress line as the byte-by-byte sum passes them.
class ProgressMarks {
public:
    ProgressMarks(int64_t size, const ChecksumProgressCallback& callback)
        : m_step(size / 100)
        , m_next(m_step)
        , m_callback(callback)
        , m_running(static_cast<bool>(callback))
    {
    }

    // Every mark among the offsets before end.
    void PassUpTo(int64_t end)
    {
        while (m_running && m_next < end) {
            // The two stored checksum bytes are skipped, so a mark on them is
            // never met again.
            if (m_next == kGlobalChecksumOffset || m_next == kGlobalChecksumOffset + 1) {
                // A file of 33400 bytes has a step of 334, so its very first mark ends the
                // progress line.
                m_running = false;
                break;
            }
            ++m_percent;
            m_callback({ m_percent, m_next, ProgressText(m_percent, m_next) });
            // A file under 100 bytes has step 0: it gets a single call at offset 0, and without
            // this stop the loop would never end.
            if (m_step == 0)
                m_running = false;
            m_next += m_step;
        }
    }

private:
    int64_t m_step;
    int64_t m_next;
    // Held by reference, so the callback must outlive this object.
    const ChecksumProgressCallback& m_callback;
    bool m_running;
    int m_percent = 0;
};

// The bytes of a block at offset that count for the global checksum.
uint32_t SumCountedBytes(ByteView block, int64_t offset)
{
    // Each stored byte is taken out separately, so the sum stays right when a block ends between
    // the two or holds neither.
    uint32_t sum = SumOfBytes(block);
    for (int64_t skipped = kGlobalChecksumOffset; skipped < kGlobalChecksumOffset + 2; ++skipped)
        if (skipped >= offset && skipped < offset + static_cast<int64_t>(block.size()))
            sum -= block[static_cast<size_t>(skipped - offset)];
    return sum;
}

} // namespace

// Each step subtracts the byte and one more, modulo 256. The bytes 0x01, 0x02 give 0xFE, then
// 0xFB.
uint8_t HeaderChecksum(ByteView headerBytes)
{
    uint8_t x = 0;
    for (const uint8_t byte : headerBytes)
        x = static_cast<uint8_t>(x - byte - 1);
    return x;
}

uint32_t SumOfBytes(ByteView bytes)
{
    uint32_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // SAD against zero adds 16 bytes into two 64-bit lanes at once.
    const __m128i zero = _mm_setzero_si128();
    __m128i lanes = _mm_setzero_si128();
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(chunk, zero));
    }
    std::array<uint64_t, 2> parts {};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(parts.data()), lanes);
    // Cutting the total to 32 bits gives the same value as the plain loop, whose unsigned sum
    // wraps in the same way.
    sum = static_cast<uint32_t>(parts[0] + parts[1]);
#endif
    // Adds the last bytes, fewer than 16, or all of them when SSE2 is not available.
    for (; i < bytes.size(); ++i)
        sum += bytes[i];
    return sum;
}

uint16_t GlobalChecksum(ByteView file)
{
    return static_cast<uint16_t>(SumCountedBytes(file, 0));
}

std::optional<uint16_t> GlobalChecksumOfFile(
    int16_t handle, int64_t size, const ChecksumProgressCallback& progress)
{
    NoProgress unwatched;
    return GlobalChecksumOfFile(handle, size, unwatched, progress).Sum;
}

FileChecksum GlobalChecksumOfFile(
    int16_t handle, int64_t size, Progress& work, const ChecksumProgressCallback& progress)
{
    ProgressMarks marks(size, progress);
    // The buffer is no larger than the file needs; a negative size gives an empty one and the loop
    // does not run.
    std::vector<uint8_t> block(
        static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(size, 0), kBlockSize)));
    uint32_t sum = 0;
    for (int64_t offset = 0; offset < size;) {
        const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(size - offset, kBlockSize));
        const int32_t got = ReadAt(handle, offset, block.data(), wanted);
        if (got < 0)
            return {};
        sum += SumCountedBytes(ByteView(block.data(), static_cast<size_t>(got)), offset);
        offset += got;
        marks.PassUpTo(offset);
        if (!work.Report(offset, size))
            return { std::nullopt, true };
        // A short read ends the sum with the bytes read so far, and keeps a read of 0 bytes from
        // being repeated forever.
        if (got < wanted)
            break;
    }
    return { static_cast<uint16_t>(sum), false };
}

bool LooksLikeGameboyRom(const std::string& path, bool headerChecksumRight)
{
    if (headerChecksumRight)
        return true;
    // The folder part is removed first, so that a dot in a folder name is not taken for an
    // extension: "/a.gb/readme" has none.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    // The cast matters because tolower is undefined for negative values, which a plain char may
    // hold.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "gb" || extension == "gbc" || extension == "cgb" || extension == "sgb";
}

} // namespace mosak
