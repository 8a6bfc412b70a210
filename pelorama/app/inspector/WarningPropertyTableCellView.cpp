#include "inspector/WarningPropertyTableCellView.h"

#include "foundation/KeyValueCoding.h"
#include "tessaline/Shared/Binding.h"
#include "tessaline/Tessaline/MarkupLabel.h"

#include <QVBoxLayout>

namespace pelorama::app {

WarningPropertyTableCellView::WarningPropertyTableCellView(QWidget* parent)
    : PropertyTableCellView(parent)
    , m_messageLabel(new tessaline::MarkupLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_messageLabel);
}

void WarningPropertyTableCellView::objectValueChanged(ledgerline::Property* property)
{
    // The label follows the message of whatever property has one. No property, or one without a message,
    // leaves the row without a binding and the label showing what it showed.
    if (foundation::hasKey(property, QStringLiteral("message")))
        keepBinding(std::make_unique<tessaline::Binding>(property, QStringLiteral("message"), m_messageLabel,
                                                         QStringLiteral("markupStringValue"), false));
}

} // namespace pelorama::app
