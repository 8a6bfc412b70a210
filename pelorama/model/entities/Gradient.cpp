/*
 * Describes the gradient entity's attributes and turns its two colours into a drawable gradient or
 * a stock gradient. The stock-gradient key is a computed row built from both colour keys. The
 * picker and the colour rows therefore read and write the same stored colours.
 */
#include "model/entities/Gradient.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/StockGradient.h"
#include "model/entities/StockGradientRow.h"
#include "store/FetchRequest.h"

namespace pelorama::model {

namespace {

InspectorRow colourRow(const QString& label)
{
    // Both colour rows start the inspector at a colour whose four components are all 1.
    return {.kind = InspectorKind::colour,
            .group = "Colors",
            .label = label,
            .initialValue = QVariant::fromValue(graphics::Color{1, 1, 1, 1})};
}

} // namespace

// A gradient has no insertion defaults: insertInto with its colours gives it its identifier.
const AttributeTable& Gradient::attributes()
{
    // The stock-gradient row depends on the start and end colour keys, so changing either one
    // announces "stockGradient".
    static const AttributeTable table({
        attributeRow(uniqueIdentifierAttribute, {.indexed = true}),
        stockGradientRow<Gradient>({startColorAttribute.key(), endColorAttribute.key()},
                                   {.kind = InspectorKind::stockGradient, .group = "Gradients"}),
        attributeRow(endColorAttribute, {.changesPixels = true, .inspector = {colourRow("Top")}}),
        attributeRow(startColorAttribute, {.changesPixels = true, .inspector = {colourRow("Bottom")}}),
    });
    return table;
}

Gradient::Gradient()
    : IdentifiedEntity(attributes())
{}

Gradient* Gradient::insertInto(store::ManagedObjectContext& context, const graphics::Color& startColor,
                               const graphics::Color& endColor)
{
    Gradient* gradient = insertInto(context);
    gradient->setUniqueIdentifier(makeUniqueIdentifier());
    gradient->setStartColor(startColor);
    gradient->setEndColor(endColor);
    return gradient;
}

const StockGradient* Gradient::stockGradient() const
{
    return StockGradient::matching(startColor(), endColor());
}

void Gradient::setStockGradient(const StockGradient* gradient)
{
    if (!gradient)
        return;
    // Each setter is a separate store, so observers hear two changes. Between them the start
    // colour is already new while the end colour is still old.
    setStartColor(gradient->startColor());
    setEndColor(gradient->endColor());
}

std::optional<graphics::Gradient> Gradient::gradient() const
{
    const std::optional<graphics::Color> start = startColor();
    const std::optional<graphics::Color> end = endColor();
    // The colours are read through storedValue, so a missing or unreadable colour gives no
    // gradient rather than a default colour.
    if (!start || !end)
        return std::nullopt;
    return graphics::Gradient(*start, *end);
}

} // namespace pelorama::model
