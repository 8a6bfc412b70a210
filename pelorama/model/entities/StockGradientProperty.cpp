/*
 * Keeps valueIndex in step with the stored value. Every valueChanged runs updateValueIndex, which
 * looks the stored gradient up in the catalogue again. setValueIndex writes only through setValue,
 * so it takes the same path.
 */
#include "model/entities/StockGradientProperty.h"

#include "model/entities/StockGradient.h"

namespace pelorama::model {

StockGradientProperty::StockGradientProperty()
{
    // A direct connection runs updateValueIndex inside setValue, so valueIndex is already current
    // when setValue returns.
    connect(this, &Property::valueChanged, this, &StockGradientProperty::updateValueIndex,
            Qt::DirectConnection);
}

const StockGradient* StockGradientProperty::stockGradient() const
{
    const QVariant shown = value();
    if (shown.metaType() != QMetaType::fromType<const StockGradient*>())
        return nullptr;
    return shown.value<const StockGradient*>();
}

void StockGradientProperty::setValueIndex(int index)
{
    const std::vector<const StockGradient*>& all = StockGradient::all();
    if (index >= 0 && std::size_t(index) < all.size())
        setValue(QVariant::fromValue(all[std::size_t(index)]));
    else
        setValue(QVariant());
}

void StockGradientProperty::updateValueIndex()
{
    m_valueIndex = StockGradient::indexOf(stockGradient());
    emit valueIndexChanged();
}

} // namespace pelorama::model
