/*
 * Describes the image entity's attributes, with its own rows followed by the shadow's. It also
 * provides the inserting constructor that sets the picture, rectangle and fill mode on a freshly
 * defaulted image.
 */
#include "model/entities/Image.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/AttributeRowOptions.h"
#include "store/FetchRequest.h"

#include <QPointer>
#include <cmath>

namespace pelorama::model {

const AttributeTable& Image::attributes()
{
    // Each insert gets a fresh UUID. "image" is read through imageValue; because it depends on
    // "assetIdentifier", storing a new asset identifier also announces "image". Fill mode starts
    // as stretch and rect as the zero rectangle.
    static const AttributeTable table(
        {
            attributeRow(uniqueIdentifierAttribute, {.insertion = &makeUniqueIdentifier, .indexed = true}),
            attributeRow(assetIdentifierAttribute),
            attributeRow(fillModeAttribute,
                         {.insertion = FillMode::stretch,
                          .changesPixels = true,
                          .inspector = {{.kind = InspectorKind::choice,
                                         .group = "Image",
                                         .label = "Resizing mode",
                                         .options = {{"Stretch", FillMode::stretch},
                                                     {"Aspect fit", FillMode::aspectFit},
                                                     {"Aspect fill", FillMode::aspectFill}}}}}),
            attributeRow(imageAttribute,
                         {.changesPixels = true,
                          .dependsOn = {assetIdentifierAttribute.key()},
                          .inspector = {{.kind = InspectorKind::picture, .group = "Image", .label = "Image"}},
                          .valueForKey = &imageValue}),
            attributeRow(rectAttribute, {.insertion = graphics::Rect::zero(), .changesPixels = true}),
        },
        Shadowable::attributes());
    return table;
}

Image::Image()
    : ImageLoadable(attributes())
    , Shadowable(static_cast<Entity&>(*this))
{}

Image* Image::insertInto(store::ManagedObjectContext& context, const std::optional<graphics::Image>& picture,
                         const graphics::Rect& rect, FillMode fillMode)
{
    // The plain insertInto applies the table defaults first, so the three setters below overwrite
    // the stretch mode and the zero rectangle.
    Image* image = insertInto(context);
    image->setImage(picture);
    image->setRect(rect);
    image->setFillMode(fillMode);
    return image;
}

} // namespace pelorama::model
