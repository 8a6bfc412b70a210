/*
 * An inspector row for a stock gradient property: a GradientPicker placed in the row, whose
 * selectedIndex is bound to the property's valueIndex; the tests show -1 standing for no gradient
 * chosen.
 */
#include "inspector/StockGradientPropertyTableCellView.h"

#include "inspector/GradientPicker.h"
#include "model/entities/StockGradientProperty.h"

namespace pelorama::app {

StockGradientPropertyTableCellView::StockGradientPropertyTableCellView(QWidget* parent)
    : BoundEditorTableCellView(parent, {QStringLiteral("valueIndex"), QStringLiteral("selectedIndex"), -1})
    , m_gradientPicker(new GradientPicker(this))
{
    placeEditor(m_gradientPicker, QBoxLayout::TopToBottom);
}

bool StockGradientPropertyTableCellView::canBind(ledgerline::Property& property) const
{
    // Only rows of stock gradient properties can be bound.
    return qobject_cast<model::StockGradientProperty*>(&property) != nullptr;
}

} // namespace pelorama::app
