/*
 * Draws a row of labelled segments inside one rounded frame, shows at most one selected, and
 * selects a segment on a left click. A segment's width is either set or taken from its label's
 * text width plus padding, and one-point dividers separate neighbours. widthWithPadding sums these
 * widths, and the size hints, segmentRect and paintEvent all build on it. When the widget is
 * narrower than it prefers, labelPaddingForWidth shrinks the padding of automatic segments toward
 * a minimum, and labels that still do not fit are elided.
 */
#include "appkit/widgets/SegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace appkit {
namespace {

constexpr int labelPadding = 8;
constexpr int minimumLabelPadding = 3;
constexpr int controlHeight = 24;

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void SegmentedControl::setSegmentCount(int count)
{
    // A negative count empties the control, and a selection past the new end is cleared and
    // signalled as -1.
    m_segments.resize(std::max(0, count));
    if (m_selectedSegment >= segmentCount()) {
        setSelectedSegment(-1);
    }
    updateGeometry();
    update();
}

QString SegmentedControl::label(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? m_segments[segment].label : QString();
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    if (segment >= 0 && segment < segmentCount()) {
        m_segments[segment].label = label;
        updateGeometry();
        update();
    }
}

double SegmentedControl::widthForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? m_segments[segment].width : 0;
}

void SegmentedControl::setWidth(double width, int segment)
{
    if (segment >= 0 && segment < segmentCount()) {
        m_segments[segment].width = std::max(0.0, width);
        updateGeometry();
        update();
    }
}

double SegmentedControl::effectiveWidth(int segment) const
{
    // A width above 0 is fixed. Otherwise the width is the label's text width plus padding on both
    // sides, and that padding depends on the widget's current width.
    const double set = widthForSegment(segment);
    if (set > 0) {
        return set;
    }
    return fontMetrics().horizontalAdvance(label(segment)) + 2 * labelPaddingForWidth();
}

double SegmentedControl::widthWithPadding(double padding) const
{
    const QMargins& insets = m_alignmentRectInsets;
    // Two points for the outer frame lines, plus the insets, each segment and 1 per divider. For
    // example, with no insets, automatic labels 30 and 40 wide at padding 8 give 2 + 46 + 1 + 56 =
    // 105.
    double width = 2 + insets.left() + insets.right();
    for (int i = 0; i < segmentCount(); ++i) {
        const double set = widthForSegment(i);
        width += (set > 0 ? set : fontMetrics().horizontalAdvance(label(i)) + 2 * padding) + (i > 0 ? 1 : 0);
    }
    return width;
}

double SegmentedControl::labelPaddingForWidth() const
{
    // Solves for the padding that fills the current width. In the example above at width 97, bare
    // is 73, automatic is (105 − 73) / 16 = 2 segments, and the padding is (97 − 73) / 4 = 6.
    // Below width 85 it stays at 3, and labels are elided. With no automatic segments, nothing can
    // shrink.
    const double full = widthWithPadding(labelPadding);
    if (width() >= full) {
        return labelPadding;
    }
    // The width grows by two points of padding per automatic segment.
    const double bare = widthWithPadding(0);
    const double automatic = (full - bare) / (2 * labelPadding);
    if (automatic <= 0) {
        return labelPadding;
    }
    return std::clamp((width() - bare) / (2 * automatic), double(minimumLabelPadding), double(labelPadding));
}

QRectF SegmentedControl::segmentRect(int segment) const
{
    const QRect inner = rect().marginsRemoved(m_alignmentRectInsets);
    // Segments start one point inside the frame line, and each later one starts a point further on
    // to leave the divider's gap. Every call re-measures all the segments before this one.
    double x = inner.left() + 1;
    for (int i = 0; i < segment; ++i) {
        x += effectiveWidth(i) + 1;
    }
    return QRectF(x, inner.top() + 1, effectiveWidth(segment), std::max(0, inner.height() - 2));
}

void SegmentedControl::setSelectedSegment(int segment)
{
    // An out-of-range index clears the selection to -1, and the signal is emitted even when the
    // value did not change.
    m_selectedSegment = segment >= 0 && segment < segmentCount() ? segment : -1;
    update();
    emit selectedSegmentChanged(m_selectedSegment);
}

void SegmentedControl::setAlignmentRectInsets(const QMargins& insets)
{
    m_alignmentRectInsets = insets;
    updateGeometry();
    update();
}

QSize SegmentedControl::sizeHint() const
{
    const QMargins& insets = m_alignmentRectInsets;
    // The preferred width uses full padding; the height is fixed at 24 plus the vertical insets.
    return {static_cast<int>(std::ceil(widthWithPadding(labelPadding))),
            controlHeight + insets.top() + insets.bottom()};
}

QSize SegmentedControl::minimumSizeHint() const
{
    return {static_cast<int>(std::ceil(widthWithPadding(minimumLabelPadding))), sizeHint().height()};
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline =
        QRectF(rect().marginsRemoved(m_alignmentRectInsets)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, 5, 5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(shape);
    // Clipping makes a selected end segment's fill follow the frame's rounded corners.
    painter.setClipPath(shape);
    for (int i = 0; i < segmentCount(); ++i) {
        const QRectF frame = segmentRect(i);
        if (i == m_selectedSegment) {
            painter.fillRect(frame, palette().color(QPalette::Highlight));
        }
        if (i > 0) {
            // Each divider fills the one-point gap to the left of every segment after the first.
            painter.fillRect(QRectF(frame.left() - 1, frame.top(), 1, frame.height()),
                             palette().color(QPalette::Mid));
        }
        painter.setPen(
            palette().color(i == m_selectedSegment ? QPalette::HighlightedText : QPalette::ButtonText));
        painter.drawText(frame, Qt::AlignCenter,
                         fontMetrics().elidedText(label(i), Qt::ElideRight, static_cast<int>(frame.width())));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (int i = 0; i < segmentCount(); ++i) {
        // A press on the frame or on a divider matches no segment and is ignored. A press on a
        // segment selects it and also emits activated, even when it was already selected.
        if (segmentRect(i).contains(event->position())) {
            setSelectedSegment(i);
            emit activated(i);
            return;
        }
    }
}

} // namespace appkit
