#pragma once

#include <cstdint>

namespace mosak {

// Long work tells how far it got and learns whether to go on. The window's
// form shows a progress bar once the work has run a fifth of a second and
// keeps the window repainting; the command line and tests go on always.
class Progress {
public:
    virtual ~Progress() = default;

    // done of total units (total 0 when it cannot be told). False when the
    // user asked to stop: the work then stops as soon as it can and leaves
    // every file as it was.
    virtual bool Report(int64_t done, int64_t total) = 0;
};

// The progress of work nobody watches: it always goes on.
class NoProgress final : public Progress {
public:
    bool Report(int64_t, int64_t) override { return true; }
};

// One NoProgress for parameters that default to it: it holds nothing, so all
// may share it.
inline Progress& Unwatched()
{
    static NoProgress none;
    return none;
}

} // namespace mosak
