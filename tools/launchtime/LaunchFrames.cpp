#include "LaunchFrames.h"

#include <algorithm>

namespace launchtime {

namespace {

// How much more black than the settled window a frame may hold and still count as drawn: the black of a
// view still to be filled in (an OpenGL child before its first frame) is far more.
constexpr double blackMargin = 0.05;
// How much of the settled window may still change once the window counts as settled: the caret, a
// highlight.
constexpr double settledChange = 0.005;

} // namespace

double blackShare(const Frame& frame)
{
    if (frame.pixels.empty())
        return 0;
    const auto black = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                     [](std::uint32_t pixel) { return pixel == 0; });
    return double(black) / double(frame.pixels.size());
}

double sameShare(const Frame& frame, const Frame& other)
{
    if (frame.width != other.width || frame.pixels.size() != other.pixels.size() || frame.pixels.empty())
        return 0;
    std::size_t same = 0;
    for (std::size_t index = 0; index < frame.pixels.size(); ++index)
        same += frame.pixels[index] == other.pixels[index] ? 1 : 0;
    return double(same) / double(frame.pixels.size());
}

LaunchMoments launchMoments(double mapped, const std::vector<Frame>& frames)
{
    LaunchMoments moments;
    moments.mapped = mapped;
    if (frames.empty())
        return moments;
    moments.firstBlackShare = blackShare(frames.front());
    const Frame& last = frames.back();
    const double settledBlack = blackShare(last);
    for (const Frame& frame : frames) {
        if (blackShare(frame) <= settledBlack + blackMargin) {
            moments.drawn = frame.milliseconds;
            break;
        }
    }
    for (const Frame& frame : frames) {
        // The frames after one that differs from the last by more than a little.
        if (sameShare(frame, last) < 1 - settledChange)
            moments.settled.reset();
        else if (!moments.settled)
            moments.settled = frame.milliseconds;
    }
    return moments;
}

} // namespace launchtime
