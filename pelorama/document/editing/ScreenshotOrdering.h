#pragma once

#include <QList>

namespace pelorama::model {
class Screenshot;
} // namespace pelorama::model

// Where screenshots go in a document's list, which stands in ascending "order". A new screenshot is given
// an order between its neighbours (the selected one's + 0.5, say), and then the whole list is numbered
// 0, 1, 2, ... in list order again, so that the stored orders are always consecutive whole numbers.
namespace pelorama::document::ScreenshotOrdering {

// The order of a screenshot placed right after one at order (a template's or a duplicate).
double orderAfter(double order);
// The orders of count screenshots pasted after the base, in paste order, so that all of them stand
// between the base and the next whole number in reverse paste order: base + 0.5, base + 0.25, ... (so the
// first three of a paste after 4 go to 4.5, 4.25 and 4.125) while each such order is a number of its own,
// and evenly spaced, base + (count - index) / (count + 1), for a paste too long for that (halving rounds
// back to the base after some fifty steps).
QList<double> pastedOrders(double base, qsizetype count);

// screenshots in ascending order as the document reads it (a missing order is 0), those of equal order
// as they were.
QList<model::Screenshot*> sorted(const QList<model::Screenshot*>& screenshots);

// Numbers the screenshots 0, 1, 2, ... in the given order. Only those not already at their number are
// written, so renumbering a list that is in order changes nothing and records nothing to undo.
void renumber(const QList<model::Screenshot*>& screenshots);

} // namespace pelorama::document::ScreenshotOrdering
