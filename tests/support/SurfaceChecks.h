#pragma once

#include "lib/browser/Surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace mosak::testing {

// Compares every pixel of the surface with the expectation and reports the
// first few that differ.
inline void ExpectPixels(const Surface& surface, const std::function<Color(int, int)>& expected)
{
    int misses = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.GetPixel(x, y) == expected(x, y))
                continue;
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << surface.GetPixel(x, y)
                          << ", expected " << expected(x, y);
            if (++misses == 5)
                return;
        }
    }
}

} // namespace mosak::testing
