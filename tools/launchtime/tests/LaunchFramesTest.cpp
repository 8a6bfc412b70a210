/*
 * Tests launchMoments, which reads a mapped time and timed frames to find when a window was drawn
 * and settled, and the blackShare and sameShare measures behind it.
 */
#include "LaunchFrames.h"

#include <gtest/gtest.h>

using launchtime::Frame;
using launchtime::launchMoments;

namespace {

constexpr std::uint32_t grey = 0xefefef;
constexpr std::uint32_t white = 0xffffff;

// A frame of 100 pixels (or pixels) at milliseconds: black ones first, then drawn ones of colour.
Frame frame(double milliseconds, int black, std::uint32_t colour = grey, int pixels = 100)
{
    // Width 10 means the default 100 pixels form ten rows.
    Frame made{milliseconds, 10, std::vector<std::uint32_t>(std::size_t(pixels), colour)};
    std::fill_n(made.pixels.begin(), black, 0U);
    return made;
}

TEST(LaunchFrames, sharesCountPixels)
{
    EXPECT_DOUBLE_EQ(blackShare(frame(0, 25)), 0.25);
    EXPECT_DOUBLE_EQ(blackShare(Frame{}), 0);
    // Pixels 10 to 29 differ, so 80 of 100 match.
    EXPECT_DOUBLE_EQ(sameShare(frame(0, 10), frame(0, 30)), 0.8);
    Frame narrower = frame(0, 0);
    narrower.width = 20;
    narrower.pixels.resize(200, grey);
    // Frames of differing width share nothing.
    EXPECT_DOUBLE_EQ(sameShare(frame(0, 0), narrower), 0);
}

TEST(LaunchFrames, aBlackWindowIsNotDrawnYet)
{
    // At 300 ms, 60 of 100 pixels are still black, so drawing waits for 420.
    const auto moments = launchMoments(160, {frame(165, 100), frame(300, 60), frame(420, 0)});
    EXPECT_DOUBLE_EQ(moments.mapped, 160);
    EXPECT_DOUBLE_EQ(moments.firstBlackShare, 1);
    EXPECT_EQ(moments.drawn, 420);
    EXPECT_EQ(moments.settled, 420);
}

TEST(LaunchFrames, blackTheSettledWindowHoldsCountsAsDrawn)
{
    // A picture with black in it (device frames) arrives after the window was drawn.
    const auto moments = launchMoments(60, {frame(62, 3, white), frame(70, 3), frame(400, 12)});
    EXPECT_DOUBLE_EQ(moments.firstBlackShare, 0.03);
    // Three black pixels in a hundred still let the first frame count as drawn.
    EXPECT_EQ(moments.drawn, 62);
    EXPECT_EQ(moments.settled, 400);
}

TEST(LaunchFrames, aSmallChangeAfterwardsKeepsTheWindowSettled)
{
    // One pixel in a thousand.
    Frame caret = frame(500, 0, grey, 1000);
    caret.pixels[50] = 0x000001;
    const auto moments = launchMoments(50, {frame(55, 0, white, 1000), frame(90, 0, grey, 1000), caret});
    // The change at 500 ms alters 1 pixel in 1000, too little to move settling past 90.
    EXPECT_EQ(moments.settled, 90);
}

TEST(LaunchFrames, noFramesLeaveTheMomentsOpen)
{
    const auto moments = launchMoments(80, {});
    // With no frames, neither moment is set.
    EXPECT_FALSE(moments.drawn);
    EXPECT_FALSE(moments.settled);
}

} // namespace
