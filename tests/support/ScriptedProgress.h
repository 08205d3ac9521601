#pragma once

// A Progress for tests: it keeps every report and asks to stop once it has
// let the given number of reports pass.

#include "lib/core/Progress.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace mosak::testing {

class ScriptedProgress final : public Progress {
public:
    explicit ScriptedProgress(int goOnFor = std::numeric_limits<int>::max())
        : m_goOnFor(goOnFor)
    {
    }

    bool Report(int64_t done, int64_t total) override
    {
        Reports.push_back({ done, total });
        return static_cast<int>(Reports.size()) <= m_goOnFor;
    }

    std::vector<std::pair<int64_t, int64_t>> Reports;

private:
    int m_goOnFor;
};

} // namespace mosak::testing
