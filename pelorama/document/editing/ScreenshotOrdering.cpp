/*
 * Places new screenshots between their neighbours and puts a list back into order: sorted ranks
 * screenshots by order, keeping ties as they were, and renumber then writes 0, 1, 2, ... in that
 * ranking, touching only those whose number differs.
 */
#include "document/editing/ScreenshotOrdering.h"

#include "model/entities/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace pelorama::document::ScreenshotOrdering {

double orderAfter(double order)
{
    return order + 0.5;
}

QList<double> pastedOrders(double base, qsizetype count)
{
    QList<double> orders;
    orders.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        // Index 0 gives base + 0.5, index 1 gives base + 0.25, and so on. The cap keeps the
        // exponent within int, and at the cap the halved term has underflowed to 0, so the check
        // below stops the loop.
        const double order = base + std::ldexp(0.5, -int(std::min<qsizetype>(index, 1100)));
        if (!(order > base && (orders.isEmpty() || order < orders.last())))
            break;
        orders.append(order);
    }
    if (orders.size() == count)
        return orders;
    // The fallback, for three screenshots after 4, gives 4.75, 4.5 and 4.25: still descending, and
    // still below the next whole number.
    orders.clear();
    for (qsizetype index = 0; index < count; ++index)
        orders.append(base + double(count - index) / double(count + 1));
    return orders;
}

QList<model::Screenshot*> sorted(const QList<model::Screenshot*>& screenshots)
{
    // Each order is read once.
    std::vector<std::pair<double, model::Screenshot*>> ordered;
    ordered.reserve(std::size_t(screenshots.size()));
    for (model::Screenshot* screenshot : screenshots)
        ordered.emplace_back(screenshot->order(), screenshot);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<model::Screenshot*> result;
    result.reserve(screenshots.size());
    for (const auto& [order, screenshot] : ordered)
        result.append(screenshot);
    return result;
}

void renumber(const QList<model::Screenshot*>& screenshots)
{
    for (qsizetype i = 0; i < screenshots.size(); ++i) {
        if (screenshots[i]->order() != double(i))
            screenshots[i]->setOrder(double(i));
    }
}

} // namespace pelorama::document::ScreenshotOrdering
