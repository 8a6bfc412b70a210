/*
 * Makes the segmented control stretch across its width and, after each resize, splits that width
 * among its segments in distributeWidths.
 */
#include "tessaline/Tessaline/FullWidthSegmentedControl.h"

#include <QResizeEvent>
#include <cmath>

namespace tessaline {

FullWidthSegmentedControl::FullWidthSegmentedControl(QWidget* parent)
    : appkit::SegmentedControl(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FullWidthSegmentedControl::minimumSizeHint() const
{
    const QMargins insets = alignmentRectInsets();
    // Three points per segment plus the two border points, plus the insets: 4 segments and no
    // insets give a width of 14.
    return {segmentCount() * 3 + 2 + insets.left() + insets.right(), sizeHint().height()};
}

void FullWidthSegmentedControl::resizeEvent(QResizeEvent* event)
{
    appkit::SegmentedControl::resizeEvent(event);
    distributeWidths();
}

void FullWidthSegmentedControl::distributeWidths()
{
    const int count = segmentCount();
    if (count == 0) {
        return;
    }
    const QMargins insets = alignmentRectInsets();
    const double available = QWidget::width() - insets.left() - insets.right() - 2;
    const double each = std::floor(available / count);
    for (int i = 0; i < count - 1; ++i) {
        setWidth(each, i);
    }
    // The last segment takes what is left after the others and one boundary point each: with 100
    // available and 3 segments, each is 33, the first two use 2 × 34 = 68, and the last gets 32.
    setWidth(available - (count - 1) * (each + 1), count - 1);
}

} // namespace tessaline
