#include "ledgerline/widgets/PropertyRowView.h"

#include "ledgerline/core/Property.h"
#include "ledgerline/widgets/PropertyTableCellView.h"
#include "tessaline/Shared/Observer.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace ledgerline {

PropertyRowView::PropertyRowView(const QString& editorName, std::unique_ptr<PropertyTableCellView> cellView,
                                 QWidget* parent)
    : QWidget(parent)
    , m_editorName(editorName)
    , m_label(new QLabel(this))
    , m_cellView(cellView.release())
{
    m_cellView->setParent(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(8);
    layout->addWidget(m_label, 0, Qt::AlignTop);
    layout->addWidget(m_cellView, 1);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setWordWrap(true);
}

PropertyRowView::~PropertyRowView() = default;

void PropertyRowView::setObjectValue(Property* property)
{
    m_hiddenObserver.reset();
    m_objectValue = property;
    m_cellView->setObjectValue(property);
    const QString name = property ? property->name() : QString();
    m_label->setText(name);
    m_label->setVisible(!name.isEmpty());
    setToolTip(property ? property->descriptionText() : QString());
    if (!property) {
        hide();
        return;
    }
    // A label beside a tall editor lines up with the editor's first line.
    m_label->setMinimumHeight(std::clamp(m_cellView->sizeHint().height(), 0, 28));
    m_hiddenObserver = std::make_unique<tessaline::Observer>(
        property, QStringLiteral("hidden"), [this](const QVariant& hidden) { setHidden(hidden.toBool()); });
}

void PropertyRowView::setLabelWidth(int width)
{
    m_label->setFixedWidth(width);
}

int PropertyRowView::labelTextWidth() const
{
    // Measured from the text: a label's size hint never shrinks below the width it was fixed to, which
    // a reused row carries over from the object shown before.
    return labelWidthFor(m_label->text());
}

int PropertyRowView::labelWordWidth() const
{
    int widest = 0;
    for (const QString& word : m_label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        widest = std::max(widest, labelWidthFor(word));
    }
    return widest;
}

int PropertyRowView::labelWidthFor(const QString& text) const
{
    // Rounded up: the label breaks its lines at the text's exact width, which rounding down would cut.
    const QMargins margins = m_label->contentsMargins();
    const auto advance = static_cast<int>(std::ceil(QFontMetricsF(m_label->font()).horizontalAdvance(text)));
    return advance + 2 * m_label->margin() + margins.left() + margins.right();
}

int PropertyRowView::editorMinimumWidth() const
{
    // As a layout takes it: a minimum width set on the editor wins over its hint.
    const int minimum =
        m_cellView->minimumWidth() > 0 ? m_cellView->minimumWidth() : m_cellView->minimumSizeHint().width();
    return layout()->spacing() + std::max(0, minimum);
}

} // namespace ledgerline
