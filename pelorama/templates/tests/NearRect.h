/*
 * Compares rectangles for tests with a tolerance of 1e-9 in each of origin x, origin y, width and
 * height, since fractions of canvas sizes rarely land exactly.
 */
#pragma once

#include "graphics/Rect.h"

#include <cmath>
#include <gtest/gtest.h>

// Whether actual equals expected up to 1e-9 in each of its four numbers, naming both when not.
inline ::testing::AssertionResult near(const graphics::Rect& actual, const graphics::Rect& expected)
{
    const double pairs[][2] = {{actual.origin.x, expected.origin.x},
                               {actual.origin.y, expected.origin.y},
                               {actual.size.width, expected.size.width},
                               {actual.size.height, expected.size.height}};
    for (const auto& [a, e] : pairs) {
        // The first number out of range fails at once, printing both rectangles in full.
        if (std::abs(a - e) > 1e-9)
            return ::testing::AssertionFailure()
                   << "(" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
                   << actual.size.height << ") is not (" << expected.origin.x << ", " << expected.origin.y
                   << ", " << expected.size.width << ", " << expected.size.height << ")";
    }
    return ::testing::AssertionSuccess();
}
