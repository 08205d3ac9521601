#pragma once

// Every step at which a settings store's write can be made to fail, for tests
// that run once per step.

#include "lib/shell/SettingsStore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mosak {

inline const char* ReplaceStepText(ReplaceStep step)
{
    switch (step) {
    case ReplaceStep::Create:
        return "Create";
    case ReplaceStep::Write:
        return "Write";
    case ReplaceStep::Sync:
        return "Sync";
    case ReplaceStep::Rename:
        return "Rename";
    }
    return "Unknown";
}

inline void PrintTo(ReplaceStep step, std::ostream* out)
{
    *out << ReplaceStepText(step);
}

namespace testing {

inline const auto kEveryReplaceStep = ::testing::Values(
    ReplaceStep::Create, ReplaceStep::Write, ReplaceStep::Sync, ReplaceStep::Rename);

inline std::string ReplaceStepName(const ::testing::TestParamInfo<ReplaceStep>& info)
{
    return ReplaceStepText(info.param);
}

} // namespace testing
} // namespace mosak
