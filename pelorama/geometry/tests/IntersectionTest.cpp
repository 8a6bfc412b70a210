/*
 * Exercises the intersection search between two edges and the bookkeeping built on its results:
 * meeting records, overlap ranges, contour neighbours, sorted crossings and runs of overlaps along
 * a contour. intersect gathers every reported meeting and can hand back the overlap range the
 * search returns, while polygonContour builds closed contours of straight edges. Most cases use
 * squares, a triangle, arches and lines whose meeting parameters can be worked out by hand.
 */
#include "geometry/BezierContour.h"
#include "geometry/BezierCurve.h"
#include "geometry/BezierIntersectRange.h"
#include "geometry/BezierIntersection.h"
#include "geometry/CurveIntersection.h"
#include "geometry/EdgeCrossing.h"
#include "geometry/EdgeOverlap.h"
#include "geometry/EdgeOverlapRun.h"
#include "geometry/OverlapDetection.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace pelorama::geometry;
using graphics::Point;

namespace {

std::vector<std::shared_ptr<BezierIntersection>>
intersect(BezierCurve& a, BezierCurve& b, std::shared_ptr<BezierIntersectRange>* range = nullptr)
{
    std::vector<std::shared_ptr<BezierIntersection>> found;
    // The handler returns a default HandlerAnswer for each meeting, and the tests below expect
    // every meeting to arrive this way.
    auto slot = findIntersections(a, b, [&found](const std::shared_ptr<BezierIntersection>& x) {
        found.push_back(x);
        return HandlerAnswer{};
    });
    // slot is the overlap range the search returns, if any; it is copied out only when asked for.
    if (range != nullptr)
        *range = slot;
    return found;
}

// A closed contour through the points, one straight edge per side.
std::shared_ptr<BezierContour> polygonContour(const std::vector<Point>& points)
{
    auto contour = std::make_shared<BezierContour>();
    for (std::size_t i = 0; i < points.size(); ++i)
        contour->addEdge(BezierCurve::line(points[i], points[(i + 1) % points.size()]));
    return contour;
}

} // namespace

TEST(GeometryTest, CurvesCrossingOnceAreReportedOnceAtTheRightParameters)
{
    auto arch = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // The line y = 3 crosses the arch twice, since the arch rises to 7.5 at its middle; curve1 is
    // the first argument in each record.
    auto line = BezierCurve::line({-1, 3}, {11, 3});
    auto found = intersect(*line, *arch);
    ASSERT_EQ(found.size(), 2u);
    for (const auto& x : found) {
        EXPECT_EQ(x->curve1(), line.get());
        EXPECT_EQ(x->curve2(), arch.get());
        const Point onArch = arch->data().point(x->parameter2()).point;
        // The location must lie on the line to 1e-12, while the arch point at parameter2 need only
        // be within 1e-5 of y = 3.
        EXPECT_NEAR(onArch.y, 3, 1e-5);
        EXPECT_NEAR(x->location().y, 3, 1e-12);
    }
    // The meetings come in order along the line, the left one first.
    EXPECT_LT(found[0]->location().x, found[1]->location().x);

    // Several crossings are separated by splitting, and each is reported.
    auto wave = BezierCurve::curve({0, -1}, {3, 20}, {7, -20}, {10, 1});
    auto axis = BezierCurve::curve({-1, 0}, {3, 0}, {7, 0}, {11, 0});
    EXPECT_EQ(intersect(*axis, *wave).size(), 3u);
}

TEST(GeometryTest, IdenticalCurvesGiveAnOverlapRangeInsteadOfIntersections)
{
    auto a = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    auto b = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // Equal curves report no meeting points; the whole shared stretch is one range, from 0 to 1 on
    // the first curve.
    std::shared_ptr<BezierIntersectRange> range;
    EXPECT_TRUE(intersect(*a, *b, &range).empty());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->parameterRange1().minimum, 0);
    EXPECT_EQ(range->parameterRange1().maximum, 1);
    EXPECT_FALSE(range->reversed());

    // Against a reversed copy, the range says that the second curve runs the other way.
    auto backwards = a->reversed();
    EXPECT_TRUE(intersect(*a, *backwards, &range).empty());
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->reversed());
}

TEST(GeometryTest, StraightEdgesMeetWithoutClipping)
{
    auto horizontal = BezierCurve::line({0, 0}, {10, 0});
    auto vertical = BezierCurve::line({4, -5}, {4, 5});
    // By hand: x = 4 on 0..10 is 0.4, and y = 0 on -5..5 is 0.5.
    auto found = intersect(*horizontal, *vertical);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0]->parameter1(), 0.4);
    EXPECT_DOUBLE_EQ(found[0]->parameter2(), 0.5);

    auto parallel = BezierCurve::line({0, 1}, {10, 1});
    EXPECT_TRUE(intersect(*horizontal, *parallel).empty());

    std::shared_ptr<BezierIntersectRange> range;
    // Collinear halves: the second half of horizontal, 0.5 to 1, is the first half of collinear, 0
    // to 0.5.
    auto collinear = BezierCurve::line({5, 0}, {15, 0});
    EXPECT_TRUE(intersect(*horizontal, *collinear, &range).empty());
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->parameterRange1().minimum, 0.5, 1e-12);
    EXPECT_NEAR(range->parameterRange1().maximum, 1, 1e-12);
    EXPECT_NEAR(range->parameterRange2().minimum, 0, 1e-12);
    EXPECT_NEAR(range->parameterRange2().maximum, 0.5, 1e-12);

    // A meeting 1e-12 beyond an end meets at the end.
    auto nearlyMeeting = BezierCurve::line({10 + 1e-12, -5}, {10 + 1e-12, 5});
    auto beyond = intersect(*horizontal, *nearlyMeeting);
    ASSERT_EQ(beyond.size(), 1u);
    EXPECT_EQ(beyond[0]->parameter1(), 1.0);
    EXPECT_TRUE(beyond[0]->isAtEndOfCurve1());
    auto farther = BezierCurve::line({10.001, -5}, {10.001, 5});
    EXPECT_TRUE(intersect(*horizontal, *farther).empty());
}

TEST(GeometryTest, TheStopFlagEndsTheSearchBetweenHalves)
{
    // For this wave y(t) = 60t(1 - t)(1 - 2t), peaking near 5.8 on (0, 0.5), so it meets y = 0.5
    // twice there; the handler still runs once because its answer asks the search to stop.
    auto wave = BezierCurve::curve({0, 0}, {3, 20}, {7, -20}, {10, 0});
    auto axis = BezierCurve::curve({-1, 0.5}, {3, 0.5}, {7, 0.5}, {11, 0.5});
    int calls = 0;
    findIntersections(*axis, *wave, [&calls](const std::shared_ptr<BezierIntersection>&) {
        ++calls;
        return HandlerAnswer{true, true};
    });
    EXPECT_EQ(calls, 1);
}

TEST(GeometryTest, OverlapDetectionHelpers)
{
    EXPECT_DOUBLE_EQ(parameterOfPointOnLine({0, 0}, {10, 0}, {4, 0}), 0.4);
    // The parameter is not clamped: (-5,0) lies half a length before the start, giving -0.5.
    EXPECT_DOUBLE_EQ(parameterOfPointOnLine({0, 0}, {10, 0}, {-5, 0}), -0.5);
    const BezierCurveData a({0, 0}, {3, 4}, {7, 4}, {10, 0}, false);
    // Offsets of 5e-5 still coincide, and a control shifted by 0.2 does not. A line and a curve on
    // the same points do not coincide, because of the line flag.
    EXPECT_TRUE(curvesCoincide(a, BezierCurveData({0, 5e-5}, {3.05, 4}, {7, 3.95}, {10, 0}, false)));
    EXPECT_FALSE(curvesCoincide(a, BezierCurveData({0, 0}, {3.2, 4}, {7, 4}, {10, 0}, false)));
    const BezierCurveData line({0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}, true);
    EXPECT_FALSE(curvesCoincide(line, BezierCurveData({0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}, false)));

    // Collinear segments that only touch end to end share a stretch of no length.
    Range usRange{0, 1}, themRange{0, 1};
    BezierCurveData us = BezierCurveData({0, 0}, {1, 0}, {2, 0}, {3, 0}, true);
    BezierCurveData them = BezierCurveData({3, 0}, {4, 0}, {5, 0}, {6, 0}, true);
    const BezierCurveData usSource = us, themSource = them;
    // Both ranges shrink to one parameter, the shared end, and the call still returns true.
    EXPECT_TRUE(checkLinesForOverlap(usRange, themRange, usSource, themSource, us, them));
    EXPECT_DOUBLE_EQ(usRange.minimum, usRange.maximum);
    EXPECT_DOUBLE_EQ(themRange.minimum, themRange.maximum);
}

TEST(GeometryTest, IntersectionRecordsSplitOnceAndTellTangents)
{
    auto across = BezierCurve::line({-1, 0}, {1, 0});
    auto up = BezierCurve::line({0, -1}, {0, 1});
    // Perpendicular lines through (0,0) cross rather than touch.
    BezierIntersection crossing(across.get(), 0.5, up.get(), 0.5);
    EXPECT_FALSE(crossing.isTangent());

    auto top = BezierCurve::line({-2, 3}, {2, 3});
    // The arch's top is ((-1 - 3 + 3 + 1) / 8, (0 + 12 + 12 + 0) / 8) = (0, 3), so the line y = 3
    // only touches it there.
    auto arch = BezierCurve::curve({-1, 0}, {-1, 4}, {1, 4}, {1, 0});
    BezierIntersection touching(top.get(), 0.5, arch.get(), 0.5);
    EXPECT_TRUE(touching.isTangent());
    EXPECT_NEAR(touching.location().x, 0, 1e-15);
    EXPECT_EQ(touching.location().y, 3);

    // At the arch's end the same meeting is not called tangent.
    BezierIntersection atEnd(top.get(), 0.5, arch.get(), 1.0);
    EXPECT_FALSE(atEnd.isTangent());
    // Parameters 0.00005 and 0.99995 count as ends of curve1 and 0.0002 does not, so the end band
    // is between 0.00005 and 0.0002 wide.
    EXPECT_TRUE(BezierIntersection(top.get(), 0.00005, arch.get(), 0.5).isAtEitherEndOfCurve1());
    EXPECT_TRUE(BezierIntersection(top.get(), 0.99995, arch.get(), 0.5).isAtEitherEndOfCurve1());
    EXPECT_FALSE(BezierIntersection(top.get(), 0.0002, arch.get(), 0.5).isAtEitherEndOfCurve1());

    // Pieces are cut lazily: asking for curve1's right piece computes curve1's side once and
    // caches it, location() leaves that cache alone, and curve2's side stays uncomputed.
    BezierIntersection lazy(top.get(), 0.25, arch.get(), 0.5);
    EXPECT_TRUE(lazy.needToComputeCurve1());
    const auto right = lazy.curve1RightBezier();
    EXPECT_FALSE(lazy.needToComputeCurve1());
    lazy.location();
    EXPECT_EQ(lazy.curve1RightBezier(), right);
    EXPECT_TRUE(lazy.needToComputeCurve2());
}

TEST(GeometryTest, IntersectRangesMergeAndCutPiecesOnDemand)
{
    auto a = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    auto b = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // Two overlap ranges on the same arch; the left piece asked for first is cached, so the second
    // call hands back the same edge.
    BezierIntersectRange range(a.get(), {0.2, 0.4}, b.get(), {0.5, 0.6}, false);
    const auto left = range.curve1LeftBezier();
    EXPECT_EQ(range.curve1LeftBezier(), left);
    // Merging takes the union on each side: (0.2, 0.4) with (0.3, 0.7) gives (0.2, 0.7), and (0.5,
    // 0.6) with (0.1, 0.55) gives (0.1, 0.6).
    range.merge(BezierIntersectRange(a.get(), {0.3, 0.7}, b.get(), {0.1, 0.55}, false));
    EXPECT_EQ(range.parameterRange1().minimum, 0.2);
    EXPECT_EQ(range.parameterRange1().maximum, 0.7);
    EXPECT_EQ(range.parameterRange2().minimum, 0.1);
    EXPECT_EQ(range.parameterRange2().maximum, 0.6);
    // The right piece asked for after the merge starts at the merged maximum 0.7.
    const Point rightStart = range.curve1RightBezier()->data().endPoint1;
    const Point expected = a->data().point(0.7).point;
    EXPECT_NEAR(rightStart.x, expected.x, 1e-12);
    EXPECT_NEAR(rightStart.y, expected.y, 1e-12);

    // A range over the whole curve: the middle is the curve, with nothing before or after it.
    BezierIntersectRange whole(a.get(), {0, 1}, b.get(), {0, 1}, false);
    EXPECT_FALSE(whole.curve1LeftBezier());
    EXPECT_TRUE(*whole.curve1MiddleBezier() == *a);
    EXPECT_FALSE(whole.curve1RightBezier());
    EXPECT_FALSE(whole.curve2RightBezier());
}

TEST(GeometryTest, EdgeNeighboursAndCrossingOrder)
{
    // On the triangle, next and previous wrap between the last edge and the first.
    auto contour = polygonContour({{0, 0}, {10, 0}, {10, 10}});
    const auto& edges = contour->edges();
    EXPECT_EQ(edges[2]->next(), edges[0].get());
    EXPECT_EQ(edges[0]->previous(), edges[2].get());
    // An edge of no contour is its own neighbour.
    auto loose = BezierCurve::line({0, 0}, {1, 1});
    EXPECT_EQ(loose->next(), loose.get());
    EXPECT_EQ(loose->previous(), loose.get());

    auto withPoint = std::make_shared<BezierContour>();
    withPoint->addEdge(BezierCurve::line({0, 0}, {10, 0}));
    // A zero-length edge sits between the two real ones, so nextNonpoint from edge 0 goes straight
    // to edge 2.
    withPoint->addEdge(BezierCurve::line({10, 0}, {10, 0}));
    withPoint->addEdge(BezierCurve::line({10, 0}, {0, 0}));
    EXPECT_EQ(withPoint->edges()[0]->nextNonpoint(), withPoint->edges()[2].get());

    // Crossings at 0.7, 0.2 (a self crossing) and 0.5 on one edge.
    BezierCurve& edge = *edges[0];
    auto other = BezierCurve::line({0, -5}, {0, 5});
    // The crossings are pushed out of order and flagged directly, then sorted once, so their
    // indices come only from sortCrossings.
    for (double t : {0.7, 0.2, 0.5}) {
        auto crossing =
            std::make_shared<EdgeCrossing>(std::make_shared<BezierIntersection>(&edge, t, other.get(), 0.5));
        crossing->edge = &edge;
        crossing->selfCrossing = t == 0.2;
        edge.crossings.push_back(crossing);
    }
    edge.sortCrossings();
    ASSERT_EQ(edge.crossings.size(), 3u);
    EXPECT_DOUBLE_EQ(edge.crossings[0]->parameter(), 0.2);
    EXPECT_EQ(edge.crossings[2]->index, 2);
    // After sorting: 0.2 (self) at index 0, 0.5 at 1 and 0.7 at 2. The self crossing is skipped
    // every time, so no non-self crossing precedes index 1 and the first non-self crossing is 0.5.
    EXPECT_EQ(edge.crossings[0]->nextNonSelfCrossing(), edge.crossings[1].get());
    EXPECT_EQ(edge.crossings[2]->previousNonSelfCrossing(), edge.crossings[1].get());
    EXPECT_EQ(edge.crossings[1]->previousNonSelfCrossing(), nullptr);
    EXPECT_EQ(edge.crossings[2]->nextNonSelfCrossing(), nullptr);
    EXPECT_EQ(edge.nextCrossing(*edge.crossings[2]), nullptr);
    EXPECT_EQ(edge.firstNonSelfCrossing(), edge.crossings[1].get());
    EXPECT_EQ(edge.lastNonSelfCrossing(), edge.crossings[2].get());

    // This crossing is not on the edge, so removal finds nothing and three remain.
    EdgeCrossing stranger(std::make_shared<BezierIntersection>(&edge, 0.1, other.get(), 0.5));
    edge.removeCrossing(&stranger);
    EXPECT_EQ(edge.crossings.size(), 3u);
    // Removing the middle one renumbers the last crossing to index 1.
    edge.removeCrossing(edge.crossings[1].get());
    EXPECT_EQ(edge.crossings.size(), 2u);
    EXPECT_EQ(edge.crossings[1]->index, 1);

    // At 0.00005, inside the end band, the crossing counts as at the start, with no curve to its
    // left.
    EdgeCrossing early(std::make_shared<BezierIntersection>(&edge, 0.00005, other.get(), 0.5));
    early.edge = &edge;
    EXPECT_FALSE(early.leftCurve());
    EXPECT_TRUE(early.rightCurve());
    EXPECT_TRUE(early.isAtStart());
}

TEST(GeometryTest, OverlapRunsGrowAtEitherEndAndCloseOnThemselves)
{
    // Two equal squares; overlap(i, range) pairs edge i of each over the same range, not reversed.
    auto contour = polygonContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto other = polygonContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto& e = contour->edges();
    const auto& o = other->edges();
    auto overlap = [&](int edge, Range range) {
        return std::make_shared<EdgeOverlap>(
            std::make_shared<BezierIntersectRange>(e[std::size_t(edge)].get(), range,
                                                   o[std::size_t(edge)].get(), range, false),
            e[std::size_t(edge)].get(), o[std::size_t(edge)].get());
    };
    EdgeOverlapRun run;
    EXPECT_FALSE(run.isComplete());
    // The run on edge 2 ends at 0.995. A piece on edge 3 joins it from 0.004 but not from 0.02,
    // and the rejected insert leaves the run at two overlaps.
    EXPECT_TRUE(run.insertOverlap(overlap(2, {0.3, 0.995})));
    EXPECT_FALSE(run.insertOverlap(overlap(3, {0.02, 0.6})));
    EXPECT_TRUE(run.insertOverlap(overlap(3, {0.004, 0.6})));
    EXPECT_EQ(run.overlaps().size(), 2u);

    // Same edge: continues within 0.01.
    EXPECT_TRUE(overlap(1, {0.509, 0.8})->continuesFrom(*overlap(1, {0.1, 0.5})));
    EXPECT_FALSE(overlap(1, {0.52, 0.8})->continuesFrom(*overlap(1, {0.1, 0.5})));

    EdgeOverlapRun whole;
    // Four whole-edge overlaps cover the square, so the run closes on itself and is not a
    // crossing.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(whole.insertOverlap(overlap(i, {0, 1})));
    EXPECT_TRUE(whole.isComplete());
    EXPECT_FALSE(whole.isCrossing());
    // The open run's ends are excluded; where it goes on past an overlap, that end is included.
    EXPECT_TRUE(run.containsParameter(0.5, *e[3]));
    EXPECT_FALSE(run.containsParameter(0.99, *e[3]));
    EXPECT_FALSE(run.containsParameter(0.3, *e[2]));
    EXPECT_TRUE(run.containsParameter(0.31, *e[2]));
    EXPECT_TRUE(run.containsParameter(1.0, *e[2]));

    // The crossing pair of a run goes in the middle of its middle overlap, keeping both edges sorted.
    run.addCrossings();
    ASSERT_EQ(e[3]->crossings.size(), 1u);
    // 0.302 is the midpoint (0.004 + 0.6) / 2 of edge 3's overlap, and the crossing on the other
    // square's edge 3 is its counterpart.
    EXPECT_DOUBLE_EQ(e[3]->crossings[0]->parameter(), 0.302);
    EXPECT_TRUE(e[3]->crossings[0]->fromCrossingOverlap);
    ASSERT_EQ(o[3]->crossings.size(), 1u);
    EXPECT_EQ(o[3]->crossings[0]->counterpart(), e[3]->crossings[0].get());
}
