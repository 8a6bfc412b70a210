#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace launchtime {

// What the screen showed of a window at one moment: rows of its pixels sampled evenly from top to bottom
// (0xRRGGBB each), and when, in milliseconds since the process was started.
struct Frame
{
    double milliseconds = 0;
    int width = 0;
    std::vector<std::uint32_t> pixels;
};

// The share of a frame's pixels that are black: a window mapped before anything was drawn into it.
double blackShare(const Frame& frame);

// The share of pixels that are the same in both frames; none when they differ in size.
double sameShare(const Frame& frame, const Frame& other);

// The moments of one launch, read from the frames the screen showed of its window, in order, each one
// different from the one before: the last is the window as it stayed.
struct LaunchMoments
{
    double mapped = 0;
    // The black share of the first frame on screen: what the user saw first.
    double firstBlackShare = 0;
    // The first frame mostly drawn: no more black than the window holds once settled, with a margin.
    std::optional<double> drawn;
    // The frame from which the window stays as it settled, but for a small share.
    std::optional<double> settled;
};

LaunchMoments launchMoments(double mapped, const std::vector<Frame>& frames);

} // namespace launchtime
