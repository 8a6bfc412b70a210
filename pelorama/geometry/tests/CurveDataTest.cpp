/*
 * Checks curve data and the single-curve helpers built on it: the point test, the two boxes,
 * splitting at a parameter, equality within a tolerance, edge tangents, splitting by range,
 * fat-line clipping, nearest-point search with its Newton step, and root finding on Bernstein
 * polygons. Most expectations are exact or near numbers worked out by hand from the arch with
 * controls (0,10) and (10,10), so a change in any formula shows up as a numeric mismatch.
 */
#include "geometry/BezierCurve.h"
#include "geometry/BezierCurveData.h"
#include "geometry/FatLineClip.h"
#include "geometry/NearestPoint.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace pelorama::geometry;
using graphics::Point;
using graphics::Rect;

namespace {

// At t = 0.5 the arch reaches ((0 + 0 + 30 + 10) / 8, (0 + 30 + 30 + 0) / 8) = (5, 7.5), which is
// why its tight box is 7.5 high while its control box is 10.
const BezierCurveData arch({0, 0}, {0, 10}, {10, 10}, {10, 0}, false);

// The default tolerance of 1e-12 leaves room only for rounding in computed points.
void expectPoint(Point actual, Point expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(GeometryTest, CurveIsAPointWithinFiveMillionths)
{
    // Controls 0.9e-5 off the end points still count as a point and 1.1e-5 does not, so the
    // cut-off lies between those offsets.
    EXPECT_TRUE(BezierCurveData({1, 1}, {1 + 0.9e-5, 1}, {1, 1 - 0.9e-5}, {1, 1}, false).isPoint());
    EXPECT_FALSE(BezierCurveData({1, 1}, {1 + 1.1e-5, 1}, {1, 1}, {1, 1}, false).isPoint());
}

TEST(GeometryTest, CurveBoundsAreTightAndControlBoxHoldsAllPoints)
{
    EXPECT_EQ(arch.boundingRect(), Rect(0, 0, 10, 10));
    const Rect bounds = arch.bounds();
    EXPECT_DOUBLE_EQ(bounds.minX(), 0);
    EXPECT_DOUBLE_EQ(bounds.minY(), 0);
    EXPECT_DOUBLE_EQ(bounds.width(), 10);
    EXPECT_DOUBLE_EQ(bounds.height(), 7.5);
    // Flagged as a straight line, its tight box spans only the end points (0,0) to (3,4), though
    // its controls reach (2,10).
    const BezierCurveData line({3, 4}, {2, 10}, {2, 10}, {0, 0}, true);
    EXPECT_EQ(line.bounds(), Rect(0, 0, 3, 4));
}

TEST(GeometryTest, SplittingAtAParameterGivesBothPieces)
{
    // De Casteljau at 0.5 by midpoints: (0,0)-(0,10) gives (0,5); (0,5) with (5,10) gives
    // (2.5,7.5); on the right, (5,10) with (10,5) gives (7.5,7.5), and (10,10)-(10,0) gives
    // (10,5).
    const auto split = arch.point(0.5);
    expectPoint(split.point, {5, 7.5});
    expectPoint(split.left.controlPoint1, {0, 5});
    expectPoint(split.left.controlPoint2, {2.5, 7.5});
    expectPoint(split.right.controlPoint1, {7.5, 7.5});
    expectPoint(split.right.controlPoint2, {10, 5});
    EXPECT_EQ(arch.point(0).point, arch.endPoint1);
    EXPECT_EQ(arch.point(1).point, arch.endPoint2);
}

TEST(GeometryTest, PartsOfASplitAloneAreExactlyThoseOfTheWholeSplit)
{
    // The clipping cuts its pieces this way and must land on the very same numbers as a full split.
    const BezierCurveData skewed({0.1, -3.7}, {1.3, 9.1}, {7.9, 11.3}, {10.7, 0.3}, false);
    // A straight line is covered too, so the single-piece functions must carry the straight-line
    // flag.
    const BezierCurveData line({0, 0}, {1, 1.0 / 3}, {2, 2.0 / 3}, {3, 1}, true);
    auto expectSame = [](const BezierCurveData& a, const BezierCurveData& b) {
        EXPECT_EQ(a.endPoint1, b.endPoint1);
        EXPECT_EQ(a.controlPoint1, b.controlPoint1);
        EXPECT_EQ(a.controlPoint2, b.controlPoint2);
        EXPECT_EQ(a.endPoint2, b.endPoint2);
        EXPECT_EQ(a.isStraightLine, b.isStraightLine);
    };
    for (const BezierCurveData* curve : {&skewed, &line}) {
        // The ends 0 and 1 are included along with odd values; EXPECT_EQ demands bit-identical
        // doubles, not near ones.
        for (const double t : {0.0, 0.1234567, 0.5, 0.987654321, 1.0}) {
            const BezierCurveData::Split split = curve->point(t);
            EXPECT_EQ(curve->pointAt(t), split.point);
            expectSame(curve->pieceBefore(t), split.left);
            expectSame(curve->pieceAfter(t), split.right);
        }
    }
}

TEST(GeometryTest, CurveEqualityUsesTheToleranceAndIgnoresControlsOfLines)
{
    // One control moved by 2e-10 is unequal at tolerance 1e-10 and equal at 1e-9.
    const BezierCurveData moved({0, 0}, {0, 10 + 2e-10}, {10, 10}, {10, 0}, false);
    EXPECT_FALSE(arch.isEqual(moved, 1e-10));
    EXPECT_TRUE(arch.isEqual(moved, 1e-9));
    const BezierCurveData line1({0, 0}, {1, 0}, {2, 0}, {3, 0}, true);
    // Lines compare by end points only, so very different controls still match; the same four
    // points without the line flag do not.
    const BezierCurveData line2({0, 0}, {5, 5}, {6, 6}, {3, 0}, true);
    EXPECT_TRUE(line1.isEqual(line2, 1e-10));
    const BezierCurveData curveOverLine({0, 0}, {1, 0}, {2, 0}, {3, 0}, false);
    EXPECT_FALSE(line1.isEqual(curveOverLine, 1e-10));
    const BezierCurveData point({1, 1}, {1, 1}, {1, 1}, {1, 1}, false);
    // A point is unequal even to itself.
    EXPECT_FALSE(point.isEqual(point, 1e-10));
}

TEST(GeometryTest, TangentsPointAwayFromTheirEnds)
{
    auto edge = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // Arch ends: controlPoint1 - endPoint1 = (0,10), and controlPoint2 - endPoint2 = (10,10) -
    // (10,0) = (0,10).
    EXPECT_EQ(edge->startTangent(0), (Point{0, 10}));
    EXPECT_EQ(edge->endTangent(0), (Point{0, 10}));
    // A control point on its end point: the direction is taken a short way along the curve.
    auto flatStart = BezierCurve::curve({0, 0}, {0, 0}, {10, 10}, {10, 0});
    const Point tangent = flatStart->startTangent(0);
    EXPECT_GT(tangent.x, 0);
    EXPECT_GT(tangent.y, 0);
    auto line = BezierCurve::line({0, 0}, {2, 0});
    // Straight lines give the full chord whatever the distance, forward at the start and backward
    // at the end.
    EXPECT_EQ(line->startTangent(50), (Point{2, 0}));
    EXPECT_EQ(line->endTangent(50), (Point{-2, 0}));
    // A split at 0 leaves a point on the left and, on the right, a curve equal to the whole.
    const auto pieces = edge->split(0);
    EXPECT_EQ(pieces.point, (Point{0, 0}));
    EXPECT_TRUE(pieces.left->data().isPoint());
    EXPECT_TRUE(*pieces.right == *edge);
}

// The pieces of a split by range: before the range's minimum (none when it is exactly 0), the range
// itself, and after its maximum (none when it is exactly 1), each a new edge of no contour.
TEST(GeometryTest, SplittingByRangeMakesThePiecesBeforeInsideAndAfterTheRange)
{
    auto edge = BezierCurve::curve({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // Each case gives a range and whether a left and a right piece should exist; a middle piece
    // always does. (0.5, 0.5) and (0, 0) make a point of the middle, and (0.999999, 1) has no
    // right piece because only exactly 1 drops it.
    const struct
    {
        Range range;
        bool left;
        bool right;
    } cases[] = {
        {{0, 1}, false, false},     {{0.25, 1}, true, false},     {{0, 0.5}, false, true},
        {{0.25, 0.75}, true, true}, {{0.5, 0.5}, true, true},     {{1, 1}, true, false},
        {{0, 0}, false, true},      {{0.999999, 1}, true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.range.minimum << " ... " << test.range.maximum);
        const BezierCurve::RangePieces pieces = edge->splitSubcurves(test.range, true, true, true);
        ASSERT_EQ(bool(pieces.left), test.left);
        ASSERT_TRUE(pieces.middle);
        ASSERT_EQ(bool(pieces.right), test.right);
        // The expected junctions are the curve's own points at the range ends, checked to 1e-12.
        const Point minimum = edge->data().point(test.range.minimum).point;
        const Point maximum = edge->data().point(test.range.maximum).point;
        if (pieces.left) {
            expectPoint(pieces.left->data().endPoint1, edge->data().endPoint1);
            expectPoint(pieces.left->data().endPoint2, minimum);
        }
        expectPoint(pieces.middle->data().endPoint1, minimum);
        expectPoint(pieces.middle->data().endPoint2, maximum);
        if (pieces.right) {
            expectPoint(pieces.right->data().endPoint1, maximum);
            expectPoint(pieces.right->data().endPoint2, edge->data().endPoint2);
        }
        for (const auto& piece : {pieces.left, pieces.middle, pieces.right}) {
            if (!piece)
                continue;
            EXPECT_EQ(piece->contour, nullptr);
            EXPECT_EQ(piece->index, 0);
            EXPECT_TRUE(piece->crossings.empty());
            EXPECT_FALSE(piece->startShared);
        }
    }
    // The whole curve is its own middle; a piece that is not wanted is not made.
    EXPECT_TRUE(*edge->splitSubcurves({0, 1}, true, true, true).middle == *edge);
    const BezierCurve::RangePieces middleOnly = edge->splitSubcurves({0.25, 0.75}, false, true, false);
    EXPECT_FALSE(middleOnly.left);
    EXPECT_TRUE(middleOnly.middle);
    EXPECT_FALSE(middleOnly.right);
    // Cutting (1, 1) directly gives a point at the far end (10,0).
    auto atEnd = subcurveWithRange(edge->data(), {1, 1});
    EXPECT_TRUE(atEnd.isPoint());
    expectPoint(atEnd.endPoint1, {10, 0});
}

TEST(GeometryTest, FatLineClipNarrowsOrRejects)
{
    // far lies between y = 100 and 100.75 and near between 0 and 0.75, so the clip rejects and
    // range keeps (0, 1).
    const BezierCurveData far({0, 100}, {1, 101}, {2, 101}, {3, 100}, false);
    const BezierCurveData near({0, 0}, {1, 1}, {2, 1}, {3, 0}, false);
    Range range{0, 1};
    const ClipResult rejected = bezierClip(far, near, far, range);
    EXPECT_FALSE(rejected.mayMeet);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 1);
    // A curve lying wholly inside the other's fat line is not narrowed.
    const FatLine band = BezierCurveData({0, -1}, {1, 3}, {2, 3}, {3, -1}, false).chordFatLine();
    const Range inside = clipWithFatLine(near, band.line, band.range.minimum, band.range.maximum);
    EXPECT_EQ(inside.minimum, 0);
    EXPECT_EQ(inside.maximum, 1);
}

TEST(GeometryTest, NearestPointOnACurve)
{
    // Points off either end clamp to the end parameter: (0,0) is the start at distance 0, and
    // (11,-1) gives 1. (5,9) is nearest the apex (5,7.5), 1.5 below it.
    EXPECT_EQ(closestLocation(arch, {0, 0}).parameter, 0);
    EXPECT_EQ(closestLocation(arch, {0, 0}).distance, 0);
    EXPECT_EQ(closestLocation(arch, {11, -1}).parameter, 1.0);
    const BezierCurveLocation top = closestLocation(arch, {5, 9});
    EXPECT_NEAR(top.parameter, 0.5, 1e-9);
    EXPECT_NEAR(top.distance, 1.5, 1e-9);
    // A Newton step from near the answer moves towards it.
    const double refined = refineParameter(arch, 0.45, {5, 9});
    EXPECT_LT(std::fabs(refined - 0.5), 0.05);
}

TEST(GeometryTest, NewtonStepKeepsTheParameterWhereItIsUndefined)
{
    // A cusp: the derivative vanishes at t = 0.5, and with the point on the curve there the step divides
    // zero by zero.
    const BezierCurveData cusp({0, 0}, {10, 10}, {0, 10}, {10, 0}, false);
    // The derivative at 0.5 is 3(0.25(10,10) + 0.5(-10,0) + 0.25(10,-10)) = (0,0).
    const Point atCusp = cusp.point(0.5).point;
    EXPECT_EQ(refineParameter(cusp, 0.5, atCusp), 0.5);
    // A point curve has zero derivative everywhere, so 0.3 comes back unchanged.
    const BezierCurveData point({1, 1}, {1, 1}, {1, 1}, {1, 1}, false);
    EXPECT_EQ(refineParameter(point, 0.3, {5, 5}), 0.3);
}

TEST(GeometryTest, PolynomialRootsAreReportedLeftFirst)
{
    std::vector<double> roots;
    // (t - 0.2)(t - 0.7) on [0, 1] as a degree-2 Bernstein polygon: values 0.14, -0.31 * 0.5 ..., built from
    // the power form p(t) = t^2 - 0.9t + 0.14.
    const std::vector<Point> polygon = {{0, 0.14}, {0.5, 0.14 - 0.45}, {1, 0.24}};
    findPolynomialRoots(polygon, 0, [&roots](double t) { roots.push_back(t); });
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NEAR(roots[0], 0.2, 1e-9);
    EXPECT_NEAR(roots[1], 0.7, 1e-9);
    roots.clear();
    // A polygon that never changes sign has no root.
    findPolynomialRoots({{0, 0.25}, {0.5, 0.1}, {1, 0.25}}, 0, [&roots](double t) { roots.push_back(t); });
    EXPECT_TRUE(roots.empty());
}

TEST(GeometryTest, PolynomialRootsOfHighDegreeAreFoundToo)
{
    // The same polynomial raised to degree 8, more points than the nearest-point search ever splits.
    std::vector<double> values = {0.14, 0.14 - 0.45, 0.24};
    // Degree elevation: with n old values, raised[i] = (i / n) v[i-1] + (1 - i / n) v[i]. The
    // first step gives 0.14, (0.14 - 0.62) / 3 = -0.16, (-0.62 + 0.24) / 3 ≈ -0.1267 and 0.24; it
    // runs until there are 9 values, degree 8.
    while (values.size() < 9) {
        const std::size_t n = values.size();
        std::vector<double> raised(n + 1);
        raised[0] = values[0];
        raised[n] = values[n - 1];
        for (std::size_t i = 1; i < n; ++i)
            raised[i] = double(i) / double(n) * values[i - 1] + (1 - double(i) / double(n)) * values[i];
        values = raised;
    }
    std::vector<Point> polygon;
    // x runs k / 8 for k from 0 to 8.
    for (std::size_t k = 0; k < values.size(); ++k)
        polygon.push_back({double(k) / double(values.size() - 1), values[k]});
    std::vector<double> roots;
    findPolynomialRoots(polygon, 0, [&roots](double t) { roots.push_back(t); });
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NEAR(roots[0], 0.2, 1e-9);
    EXPECT_NEAR(roots[1], 0.7, 1e-9);
}
