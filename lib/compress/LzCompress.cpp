#include "lib/compress/Encoders.h"

#include <algorithm>

namespace mosak {

namespace {

constexpr uint32_t kWindow = 4096;
constexpr uint32_t kMinLength = 3;
constexpr uint32_t kHashBits = 16;
constexpr int32_t kNone = -1;

// A copy form: the lengths it holds and what it costs in bits, its flag bit
// included. A literal costs 9 bits.
struct Band {
    uint32_t First;
    uint32_t Last;
    uint32_t Bits;
};

constexpr Band kLz10Bands[] = { { 3, 18, 17 } };
constexpr Band kLz11Bands[] = { { 3, 16, 17 }, { 17, 0x110, 25 }, { 0x111, 0x10110, 33 } };
constexpr uint32_t kLiteralBits = 9;

uint32_t HashAt(std::span<const uint8_t> d, size_t i)
{
    const uint32_t v = (uint32_t(d[i]) << 16) | (uint32_t(d[i + 1]) << 8) | d[i + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// The longest copy at every position, from any distance the kind allows:
// hash chains over the 3-byte prefixes, walked through the whole window, so
// the length found is the longest there is.
class MatchFinder {
public:
    MatchFinder(std::span<const uint8_t> data, uint32_t minDistance, uint32_t maxLength)
        : m_data(data)
        , m_minDistance(minDistance)
        , m_maxLength(maxLength)
        , m_head(size_t(1) << kHashBits, kNone)
        , m_prev(data.size(), kNone)
        , m_runStart(data.size(), 0)
    {
        for (size_t i = 1; i < data.size(); ++i)
            m_runStart[i] = data[i] == data[i - 1] ? m_runStart[i - 1] : uint32_t(i);
    }

    // The longest copy at i (length 0 when none of 3 bytes or more), then
    // i is entered in the chains. Called for every i in order.
    void Find(size_t i, uint32_t& length, uint32_t& distance)
    {
        length = 0;
        distance = 0;
        const size_t n = m_data.size();
        if (n - i < kMinLength) {
            m_lastLength = 0;
            return;
        }
        const uint32_t limit = uint32_t(std::min<size_t>(m_maxLength, n - i));
        const uint32_t h = HashAt(m_data, i);
        // Inside a run of one byte every earlier position of the run gives
        // the same length: look at the nearest and skip the rest.
        const bool inRun = m_data[i + 1] == m_data[i] && m_data[i + 2] == m_data[i] && i > 0
            && m_data[i - 1] == m_data[i];
        const uint32_t runStart = m_runStart[i];
        int32_t c = m_head[h];
        while (c != kNone && i - size_t(c) <= kWindow) {
            const uint32_t dist = uint32_t(i - size_t(c));
            const size_t next = size_t(c);
            if (dist >= m_minDistance
                && (length == 0 || m_data[next + length] == m_data[i + length])) {
                // The copy one byte back at this distance was known to
                // match for lastLength bytes: all but its first match here.
                uint32_t l = dist == m_lastDistance && m_lastLength > 0 ? m_lastLength - 1 : 0;
                while (l < limit && m_data[next + l] == m_data[i + l])
                    ++l;
                if (l >= kMinLength && l > length) {
                    length = l;
                    distance = dist;
                    if (l == limit)
                        break;
                }
            }
            if (inRun && dist >= m_minDistance && uint32_t(c) > runStart)
                c = m_prev[runStart];
            else
                c = m_prev[next];
        }
        m_prev[i] = m_head[h];
        m_head[h] = int32_t(i);
        m_lastLength = length;
        m_lastDistance = distance;
    }

private:
    std::span<const uint8_t> m_data;
    uint32_t m_minDistance;
    uint32_t m_maxLength;
    std::vector<int32_t> m_head;
    std::vector<int32_t> m_prev;
    std::vector<uint32_t> m_runStart;
    uint32_t m_lastLength = 0;
    uint32_t m_lastDistance = 0;
};

// The position of the least cost in a range of positions already costed:
// the parse runs from the end of the data to its start and fills the tree
// as it goes.
class RangeMinimum {
public:
    RangeMinimum(size_t count, const std::vector<uint32_t>& cost)
        : m_count(count)
        , m_cost(cost)
        , m_tree(2 * count, 0)
    {
    }
    void Set(size_t position)
    {
        size_t i = position + m_count;
        m_tree[i] = uint32_t(position);
        for (i /= 2; i >= 1; i /= 2)
            m_tree[i] = Better(m_tree[2 * i], m_tree[2 * i + 1]);
    }
    // The best position in [first, last].
    uint32_t Best(size_t first, size_t last) const
    {
        uint32_t best = uint32_t(first);
        for (size_t l = first + m_count, r = last + m_count + 1; l < r; l /= 2, r /= 2) {
            if (l & 1)
                best = Better(best, m_tree[l++]);
            if (r & 1)
                best = Better(best, m_tree[--r]);
        }
        return best;
    }

private:
    uint32_t Better(uint32_t a, uint32_t b) const
    {
        return m_cost[b] < m_cost[a] || (m_cost[b] == m_cost[a] && b > a) ? b : a;
    }
    size_t m_count;
    const std::vector<uint32_t>& m_cost;
    std::vector<uint32_t> m_tree;
};

void AppendCopy(std::vector<uint8_t>& out, uint32_t length, uint32_t distance, bool lz11)
{
    const uint32_t disp = distance - 1;
    if (!lz11) {
        out.push_back(uint8_t(((length - 3) << 4) | (disp >> 8)));
        out.push_back(uint8_t(disp));
    } else if (length <= 16) {
        out.push_back(uint8_t(((length - 1) << 4) | (disp >> 8)));
        out.push_back(uint8_t(disp));
    } else if (length <= 0x110) {
        const uint32_t v = length - 0x11;
        out.push_back(uint8_t(v >> 4));
        out.push_back(uint8_t(((v & 0x0F) << 4) | (disp >> 8)));
        out.push_back(uint8_t(disp));
    } else {
        const uint32_t v = length - 0x111;
        out.push_back(uint8_t(0x10 | (v >> 12)));
        out.push_back(uint8_t(v >> 4));
        out.push_back(uint8_t(((v & 0x0F) << 4) | (disp >> 8)));
        out.push_back(uint8_t(disp));
    }
}

} // namespace

// The parse is optimal for the cost in bits: the cheapest way to write the
// rest of the data from each position, from the end back to the start. A
// body's length in bytes is its bits divided by 8 and rounded up, so the
// fewest bits make the fewest bytes. No copy passes the end of the data
// (the BIOS would carry it out past the buffer).
void AppendLzBody(std::vector<uint8_t>& out, std::span<const uint8_t> data, bool lz11)
{
    const size_t n = data.size();
    const std::span<const Band> bands
        = lz11 ? std::span<const Band>(kLz11Bands) : std::span<const Band>(kLz10Bands);
    // A video-memory LZ77 stream never copies from the byte just written.
    MatchFinder finder(data, lz11 ? 1 : 2, bands.back().Last);
    std::vector<uint32_t> longest(n);
    std::vector<uint16_t> distance(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t d = 0;
        finder.Find(i, longest[i], d);
        distance[i] = uint16_t(d);
    }

    std::vector<uint32_t> cost(n + 1, 0);
    std::vector<uint32_t> chosen(n, 0); // the copy's length, 0 for a literal
    RangeMinimum best(n + 1, cost);
    best.Set(n);
    for (size_t i = n; i-- > 0;) {
        cost[i] = cost[i + 1] + kLiteralBits;
        for (const Band& band : bands) {
            const uint32_t last = std::min(band.Last, longest[i]);
            if (last < band.First)
                break;
            const uint32_t j = best.Best(i + band.First, i + last);
            if (cost[j] + band.Bits < cost[i]) {
                cost[i] = cost[j] + band.Bits;
                chosen[i] = uint32_t(j - i);
            }
        }
        best.Set(i);
    }

    size_t flagAt = 0;
    int blocks = 8;
    for (size_t i = 0; i < n;) {
        if (blocks == 8) {
            flagAt = out.size();
            out.push_back(0);
            blocks = 0;
        }
        if (chosen[i] == 0) {
            out.push_back(data[i]);
            ++i;
        } else {
            out[flagAt] |= uint8_t(0x80 >> blocks);
            AppendCopy(out, chosen[i], distance[i], lz11);
            i += chosen[i];
        }
        ++blocks;
    }
}

} // namespace mosak
