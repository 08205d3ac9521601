#pragma once

// Console output as usual, keeping each run's real time in microseconds by
// its name for a table the benchmark prints at the end (Finalize); with
// repetitions, the medians stand for the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace mosak {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (run.error_occurred || (aggregate && run.aggregate_name != "median"))
                continue;
            m_microseconds[run.run_name.str()]
                = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

protected:
    std::map<std::string, double> m_microseconds;
};

} // namespace mosak
