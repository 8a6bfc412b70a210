/*
 * Wraps shared, read-only cubic curve data in edges that know their contour and carry the
 * crossings of a boolean operation. Every shape change, such as reversing, splitting or cutting
 * out a range, builds new edges through withData, so this class never alters curve data in place.
 * Neighbour lookups go through the owning contour's edge list by the edge's index. Crossing
 * lookups go through each crossing's index in the edge's sorted list, so sortCrossings must run
 * after any change to that list. The crossing tests sort meetings into crossings and touches,
 * stepping along the curves around a joint when the tangents right at it do not settle it.
 */
#include "geometry/BezierCurve.h"

#include "geometry/BezierContour.h"
#include "geometry/BezierIntersectRange.h"
#include "geometry/BezierIntersection.h"
#include "geometry/EdgeCrossing.h"
#include "geometry/FatLineClip.h"
#include "geometry/Primitives.h"
#include "geometry/Tolerances.h"
#include "geometry/VectorMath.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pelorama::geometry {

namespace {

// Writes value in the shortest round-trip form of std::to_chars, then appends ".0" when the text
// holds none of '.', 'e', 'i', 'n' or 'f', so whole numbers still read as reals: 10 gives "10.0",
// while "1e+20", "inf" and "nan" are left as they are.
std::string formatCoordinate(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".einf") == std::string::npos)
        text += ".0";
    return text;
}

// The tangent test at a meeting point: the directions right at it, and further away while they coincide.
bool curvesCrossAtJoint(const CurvesAround& edge1, const CurvesAround& edge2)
{
    // Stepping stops before the shortest of the four curves' lengths, so no probe distance reaches
    // past the end of any of them; when any curve is 1 long or shorter, only the tangents right at
    // the point are used.
    const double shortest = std::min({edge1.left->data().length(), edge1.right->data().length(),
                                      edge2.left->data().length(), edge2.right->data().length()});
    TangentPair tangents1{edge1.left->endTangent(0), edge1.right->startTangent(0)};
    TangentPair tangents2{edge2.left->endTangent(0), edge2.right->startTangent(0)};
    if (shortest > 1.0 && tangentsAreAmbiguous(tangents1, tangents2)) {
        // Probes at 1, 2, 3, ... along each curve; with shortest 3.5 the distances 1, 2 and 3 are
        // tried, and the loop ends when distance becomes 4. If every probe stays ambiguous, the
        // last pair tried decides.
        double distance = 1.0;
        while (true) {
            tangents1 = {edge1.left->endTangent(distance), edge1.right->startTangent(distance)};
            tangents2 = {edge2.left->endTangent(distance), edge2.right->startTangent(distance)};
            if (!tangentsAreAmbiguous(tangents1, tangents2))
                break;
            distance += 1.0;
            if (!(shortest > distance))
                break;
        }
    }
    return tangentsCross(tangents1, tangents2);
}

} // namespace

BezierCurve::BezierCurve(std::shared_ptr<const BezierCurveData> data)
    : m_data(std::move(data))
{}

// The data gets false for its straight-line flag even when the four points are collinear; line()
// is the factory here that sets it.
BezierCurve::BezierCurve(graphics::Point endPoint1, graphics::Point controlPoint1,
                         graphics::Point controlPoint2, graphics::Point endPoint2)
    : m_data(std::make_shared<BezierCurveData>(endPoint1, controlPoint1, controlPoint2, endPoint2, false))
{}

BezierCurve::~BezierCurve() = default;

std::shared_ptr<BezierCurve> BezierCurve::line(graphics::Point startPoint, graphics::Point endPoint)
{
    // Puts the controls at one and two thirds of the chord by scaling the unit direction u,
    // dividing by k, its length, to absorb rounding from the normalisation. Example: (0,0) to
    // (3,0) gives u = (1,0), k = 1 and controls (1,0) and (2,0). A zero-length chord leaves u and
    // k at zero, so both controls fall on the start point and the result is a point flagged as a
    // line.
    const graphics::Point d = subtract(endPoint, startPoint);
    const double length = vectorLength(d);
    const graphics::Point u = length != 0 ? scale(d, 1.0 / length) : d;
    const double k = vectorLength(u);
    graphics::Point control1 = add(startPoint, u);
    graphics::Point control2 = control1;
    if (k != 0) {
        control1 = add(startPoint, scale(u, length / 3 / k));
        control2 = add(startPoint, scale(u, 2 * length / 3 / k));
    }
    return withData(BezierCurveData(startPoint, control1, control2, endPoint, true));
}

std::shared_ptr<BezierCurve> BezierCurve::curve(graphics::Point endPoint1, graphics::Point controlPoint1,
                                                graphics::Point controlPoint2, graphics::Point endPoint2)
{
    return std::make_shared<BezierCurve>(endPoint1, controlPoint1, controlPoint2, endPoint2);
}

std::shared_ptr<BezierCurve> BezierCurve::withData(BezierCurveData data)
{
    // The data is copied into a new shared const block, so the edge starts with no contour, index
    // 0 and no crossings.
    return std::make_shared<BezierCurve>(std::make_shared<const BezierCurveData>(data));
}

std::shared_ptr<BezierCurve> BezierCurve::reversed() const
{
    return withData(m_data->reversed());
}

BezierCurve::Pieces BezierCurve::split(double t) const
{
    // Both pieces become new edges; point is the curve's position at t.
    BezierCurveData::Split split = m_data->point(t);
    return {split.point, withData(split.left), withData(split.right)};
}

double BezierCurve::wholeLength() const
{
    return m_data->length(1.0);
}

// Returns a direction pointing back from endPoint2 into the curve, not a unit vector. Straight
// lines give the whole chord reversed whatever the distance, e.g. (0,0)-(2,0) gives (-2,0). At
// distance 0 the second control leg is used unless that control sits on the end. Otherwise the
// curve is cut at parameter 1 - s / length, mapping distance to parameter by proportion, and the
// last control leg of the left piece gives the direction.
graphics::Point BezierCurve::endTangent(double distance) const
{
    const BezierCurveData& d = *m_data;
    if (d.isStraightLine && !d.isPoint())
        return subtract(d.endPoint1, d.endPoint2);
    if (distance == 0 && !(d.controlPoint2 == d.endPoint2))
        return subtract(d.controlPoint2, d.endPoint2);
    const double length = wholeLength();
    // With distance 0 and a degenerate control, the probe goes one unit in, or over the whole
    // curve when it is shorter than that.
    const double s = distance != 0 ? distance : std::min(length, 1.0);
    const BezierCurveData left = d.point(1.0 - s / length).left;
    return subtract(left.controlPoint2, left.endPoint2);
}

// Mirror of endTangent from endPoint1: for the arch (0,0),(0,10),(10,10),(10,0) at distance 0 it
// gives controlPoint1 - endPoint1 = (0,10); a degenerate first control makes it cut at s / length
// and use the right piece's first control leg.
graphics::Point BezierCurve::startTangent(double distance) const
{
    const BezierCurveData& d = *m_data;
    if (d.isStraightLine && !d.isPoint())
        return subtract(d.endPoint2, d.endPoint1);
    if (distance == 0 && !(d.controlPoint1 == d.endPoint1))
        return subtract(d.controlPoint1, d.endPoint1);
    const double length = wholeLength();
    const double s = distance != 0 ? distance : std::min(length, 1.0);
    const BezierCurveData right = d.point(s / length).right;
    return subtract(right.controlPoint1, right.endPoint1);
}

std::string BezierCurve::description() const
{
    const BezierCurveData& d = *m_data;
    // Eight coordinates in the order endPoint1, controlPoint1, controlPoint2, endPoint2, x before
    // y, separated by commas inside angle brackets.
    std::string text = "<";
    const double values[] = {d.endPoint1.x,     d.endPoint1.y,     d.controlPoint1.x, d.controlPoint1.y,
                             d.controlPoint2.x, d.controlPoint2.y, d.endPoint2.x,     d.endPoint2.y};
    for (std::size_t i = 0; i < 8; ++i) {
        if (i > 0)
            text += ", ";
        text += formatCoordinate(values[i]);
    }
    return text + ">";
}

std::string BezierCurve::debugDescription() const
{
    const BezierCurveData& d = *m_data;
    char buffer[512];
    // Every coordinate is printed with 18 fixed decimals, e.g. 0.5 as 0.500000000000000000.
    std::snprintf(buffer, sizeof buffer,
                  "<BezierCurve (%.18f, %.18f)-[%.18f, %.18f] curve to [%.18f, %.18f]-(%.18f, %.18f)>",
                  d.endPoint1.x, d.endPoint1.y, d.controlPoint1.x, d.controlPoint1.y, d.controlPoint2.x,
                  d.controlPoint2.y, d.endPoint2.x, d.endPoint2.y);
    return buffer;
}

bool BezierCurve::operator==(const BezierCurve& other) const
{
    return m_data->isEqual(*other.m_data, pointTolerance);
}

BezierCurve* BezierCurve::next() const
{
    // Wraps at the end of the contour's edge list, so the last edge's next is edge 0; this relies
    // on index holding the edge's position in that list.
    if (contour == nullptr || contour->edges().empty())
        return const_cast<BezierCurve*>(this);
    const auto& edges = contour->edges();
    return edges[std::size_t(index + 1) < edges.size() ? std::size_t(index + 1) : 0].get();
}

BezierCurve* BezierCurve::previous() const
{
    if (contour == nullptr || contour->edges().empty())
        return const_cast<BezierCurve*>(this);
    const auto& edges = contour->edges();
    // Index 0 picks size - 1, so the first edge's previous is the last edge.
    return edges[index > 0 ? std::size_t(index - 1) : edges.size() - 1].get();
}

BezierCurve* BezierCurve::nextNonpoint() const
{
    // Neighbours whose data is a point are skipped. Coming back round to this edge ends the walk,
    // so this edge is returned when every other edge is a point or when it has no contour.
    BezierCurve* edge = next();
    while (edge->data().isPoint() && edge != this)
        edge = edge->next();
    return edge;
}

BezierCurve* BezierCurve::previousNonpoint() const
{
    BezierCurve* edge = previous();
    while (edge->data().isPoint() && edge != this)
        edge = edge->previous();
    return edge;
}

EdgeCrossing* BezierCurve::firstCrossing() const
{
    return crossings.empty() ? nullptr : crossings.front().get();
}

EdgeCrossing* BezierCurve::lastCrossing() const
{
    return crossings.empty() ? nullptr : crossings.back().get();
}

EdgeCrossing* BezierCurve::firstNonSelfCrossing() const
{
    // Walks forward through the crossing's own edge by index; a crossing without an edge, or the
    // end of the list, ends the search with null.
    for (EdgeCrossing* crossing = firstCrossing(); crossing != nullptr;) {
        if (!crossing->selfCrossing)
            return crossing;
        if (crossing->edge == nullptr)
            return nullptr;
        crossing = crossing->edge->nextCrossing(*crossing);
    }
    return nullptr;
}

EdgeCrossing* BezierCurve::lastNonSelfCrossing() const
{
    // Walks back by index - 1; index 0 or a missing edge ends the walk with null.
    for (EdgeCrossing* crossing = lastCrossing(); crossing != nullptr;) {
        if (!crossing->selfCrossing)
            return crossing;
        if (crossing->edge == nullptr || crossing->index < 1)
            return nullptr;
        crossing = crossing->edge->crossings[std::size_t(crossing->index - 1)].get();
    }
    return nullptr;
}

EdgeCrossing* BezierCurve::nextCrossing(const EdgeCrossing& crossing) const
{
    // Converting size to int first keeps size - 1 at -1 for an empty list instead of wrapping
    // round, so that case also returns null.
    if (crossing.index >= int(crossings.size()) - 1)
        return nullptr;
    return crossings[std::size_t(crossing.index + 1)].get();
}

bool BezierCurve::hasRealCrossing() const
{
    return std::any_of(crossings.begin(), crossings.end(), [](const auto& c) { return !c->selfCrossing; });
}

void BezierCurve::sortCrossings()
{
    // Each parameter is computed once as the sort key. The stable sort keeps crossings at equal
    // parameters in their prior order, and the renumbering keeps each index equal to its position,
    // which nextCrossing and lastNonSelfCrossing rely on. Parameters 0.7, 0.2 and 0.5 end as 0.2,
    // 0.5, 0.7 with indices 0, 1, 2.
    std::vector<std::pair<double, std::shared_ptr<EdgeCrossing>>> keyed;
    keyed.reserve(crossings.size());
    // Ownership moves out into the keyed pairs and the loop below moves every one back, so the
    // list keeps its size.
    for (auto& crossing : crossings)
        keyed.emplace_back(crossing->parameter(), std::move(crossing));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        crossings[i] = std::move(keyed[i].second);
        crossings[i]->index = int(i);
    }
}

void BezierCurve::removeCrossing(const EdgeCrossing* crossing)
{
    // Matches by address only; a crossing not in the list leaves it unchanged, though it is still
    // resorted and renumbered.
    auto found = std::find_if(crossings.begin(), crossings.end(),
                              [crossing](const auto& c) { return c.get() == crossing; });
    if (found != crossings.end())
        crossings.erase(found);
    sortCrossings();
}

void BezierCurve::addCrossing(std::shared_ptr<EdgeCrossing> crossing)
{
    crossings.push_back(std::move(crossing));
    sortCrossings();
}

bool BezierCurve::crossesEdge(const BezierCurve& other, BezierIntersection& intersection) const
{
    // Tangent meetings never count, and a meeting inside both curves always counts. A meeting at
    // either end of either curve is judged by curvesCrossAtJoint on the curves arriving at it and
    // leaving it.
    if (intersection.isTangent())
        return false;
    if (!intersection.isAtEitherEndOfCurve1() && !intersection.isAtEitherEndOfCurve2())
        return true;
    return curvesCrossAtJoint(edge1CurvesAroundIntersection(*this, intersection),
                              edge2CurvesAroundIntersection(other, intersection));
}

bool BezierCurve::crossesEdge(const BezierCurve& other, BezierIntersectRange& range) const
{
    // An overlap is always judged at its joint, from the curves just before and just after the
    // shared stretch on each edge.
    return curvesCrossAtJoint(edge1CurvesAroundOverlap(*this, range), edge2CurvesAroundOverlap(other, range));
}

BezierCurve::RangePieces BezierCurve::splitSubcurves(const Range& range, bool wantLeft, bool wantMiddle,
                                                     bool wantRight) const
{
    RangePieces pieces;
    BezierCurveData remainder = *m_data;
    // Exact comparison, so a range starting at 0.000001 still yields a tiny left piece. A range of
    // (1, 1) cuts at 1, making left the whole curve and middle a point.
    if (range.minimum != 0.0) {
        BezierCurveData::Split split = m_data->point(range.minimum);
        if (wantLeft)
            pieces.left = withData(split.left);
        remainder = split.right;
    }
    // A range that ends at the curve's end leaves nothing after it.
    if (range.maximum == 1.0) {
        if (wantMiddle)
            pieces.middle = withData(remainder);
        return pieces;
    }
    // The remainder's own parameter runs from 0 to 1 over [minimum, 1], so maximum is rescaled:
    // range (0.25, 0.75) cuts the remainder at 0.5 / 0.75 = 2/3.
    BezierCurveData::Split split = remainder.point((range.maximum - range.minimum) / (1 - range.minimum));
    if (wantMiddle)
        pieces.middle = withData(split.left);
    if (wantRight)
        pieces.right = withData(split.right);
    return pieces;
}

std::shared_ptr<BezierCurve> BezierCurve::subcurve(const Range& range) const
{
    return withData(subcurveWithRange(*m_data, range));
}

std::shared_ptr<BezierCurve> BezierCurve::subcurve(double from, double to) const
{
    return subcurve(Range{from, to});
}

CurvesAround edge1CurvesAroundIntersection(const BezierCurve& edge, BezierIntersection& intersection)
{
    return intersection.curve1Around(edge);
}

CurvesAround edge2CurvesAroundIntersection(const BezierCurve& edge, BezierIntersection& intersection)
{
    return intersection.curve2Around(edge);
}

CurvesAround edge1CurvesAroundOverlap(const BezierCurve& edge, BezierIntersectRange& range)
{
    // For an overlap, left is this edge's curve before the shared stretch and right the curve
    // after it.
    return {range.curve1Before(edge), range.curve1After(edge)};
}

CurvesAround edge2CurvesAroundOverlap(const BezierCurve& edge, BezierIntersectRange& range)
{
    return {range.curve2Before(edge), range.curve2After(edge)};
}

bool edgesMightMeet(const BezierCurve& edge1, const BezierCurve& edge2)
{
    // The && stops at the first box test that fails, so the tight bounds are worked out only when
    // the control-point boxes overlap.
    return rectsMightOverlap(edge1.data().boundingRect(), edge2.data().boundingRect()) &&
           rectsMightOverlap(edge1.data().bounds(), edge2.data().bounds());
}

} // namespace pelorama::geometry
