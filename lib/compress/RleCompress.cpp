#include "lib/compress/Encoders.h"

#include <algorithm>
#include <deque>

namespace mosak {

namespace {

constexpr uint32_t kMostLiterals = 128;
constexpr uint32_t kFewestRun = 3;
constexpr uint32_t kMostRun = 130;

} // namespace

// The parse is optimal: the fewest bytes for the rest of the data from each
// position, from the end back to the start. A block of l literals costs
// l + 1 bytes, a run 2 bytes whatever its length.
void AppendRleBody(std::vector<uint8_t>& out, std::span<const uint8_t> data)
{
    const size_t n = data.size();
    std::vector<uint32_t> runLength(n + 1, 0);
    for (size_t i = n; i-- > 0;)
        runLength[i] = (i + 1 < n && data[i + 1] == data[i]) ? runLength[i + 1] + 1 : 1;

    std::vector<uint64_t> cost(n + 1, 0);
    // Positive: a block of that many literals; negative: a run of as many.
    std::vector<int32_t> chosen(n, 0);
    // The ends j of a block of literals from i lie in (i, i + 128]; the
    // block costs cost[j] + j - i + 1. The queue keeps those ends whose
    // cost[j] + j might still be the least, least first.
    std::deque<size_t> ends;
    for (size_t i = n; i-- > 0;) {
        const size_t j = i + 1;
        while (!ends.empty() && cost[ends.back()] + ends.back() >= cost[j] + j)
            ends.pop_back();
        ends.push_back(j);
        while (ends.front() > i + kMostLiterals)
            ends.pop_front();
        const size_t end = ends.front();
        cost[i] = cost[end] + (end - i) + 1;
        chosen[i] = int32_t(end - i);
        const uint32_t longest = std::min(runLength[i], kMostRun);
        for (uint32_t l = kFewestRun; l <= longest; ++l) {
            if (cost[i + l] + 2 < cost[i]) {
                cost[i] = cost[i + l] + 2;
                chosen[i] = -int32_t(l);
            }
        }
    }

    for (size_t i = 0; i < n;) {
        if (chosen[i] < 0) {
            const uint32_t l = uint32_t(-chosen[i]);
            out.push_back(uint8_t(0x80 | (l - kFewestRun)));
            out.push_back(data[i]);
            i += l;
        } else {
            const uint32_t l = uint32_t(chosen[i]);
            out.push_back(uint8_t(l - 1));
            out.insert(out.end(), data.begin() + i, data.begin() + i + l);
            i += l;
        }
    }
}

} // namespace mosak
