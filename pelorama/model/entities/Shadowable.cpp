/*
 * Builds the single shared table of shadow attribute rows and stores the entity that the
 * Shadowable accessors read and write through. Each row gives an insertion default, marks its
 * setting as changing pixels and adds one row to the inspector's "Shadow" group. Every row except
 * the type row is shown only for the shadow types in its shownWhen. For the number rows, the
 * descriptor's initialValue is only what makeNumber starts the editor at. A newly inserted entity
 * holds the insertion value: 10 for distance and blur, 1 for depth.
 */
#include "model/entities/Shadowable.h"

#include "model/attributes/AttributeTable.h"
#include "model/entities/AttributeRowOptions.h"
#include "model/entities/Entity.h"

#include <cmath>
#include <memory>

namespace pelorama::model {

namespace {
// drop and directional are used by both the Type options and the shownWhen sets, so the choices
// and the visibility rules refer to the same values.
const ShadowType drop = ShadowType::drop;
const ShadowType directional = ShadowType::directional;
} // namespace

const AttributeTable& Shadowable::attributes()
{
    // Built once, on the first call, and returned by reference to every caller. The row order here
    // is the order the inspector shows within "Shadow".
    static const AttributeTable table({
        attributeRow(shadowTypeAttribute, {.insertion = ShadowType::none,
                                           .changesPixels = true,
                                           .inspector = {{.kind = InspectorKind::choice,
                                                          .group = "Shadow",
                                                          .label = "Type",
                                                          .options = {{"None", ShadowType::none},
                                                                      {"Drop shadow", drop},
                                                                      {"Directional", directional}}}}}),
        attributeRow(shadowAngleAttribute,
                     {.insertion = 270.0,
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::angle,
                                     .group = "Shadow",
                                     .label = "Angle",
                                     .shownWhen = shownWhen(shadowTypeAttribute, {drop, directional})}}}),
        attributeRow(shadowDepthAttribute,
                     {.insertion = 1.0,
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::number,
                                     .group = "Shadow",
                                     .label = "Depth",
                                     .initialValue = 1.0,
                                     .shownWhen = shownWhen(shadowTypeAttribute, {directional})}}}),
        attributeRow(shadowDistanceAttribute,
                     {.insertion = 10.0,
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::number,
                                     .group = "Shadow",
                                     .label = "Distance",
                                     .initialValue = 1.0,
                                     .minimum = 0.0,
                                     .maximum = 100.0,
                                     .shownWhen = shownWhen(shadowTypeAttribute, {drop})}}}),
        attributeRow(shadowBlurRadiusAttribute,
                     {.insertion = 10.0,
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::number,
                                     .group = "Shadow",
                                     .label = "Blur radius",
                                     .initialValue = 1.0,
                                     .minimum = 0.0,
                                     .maximum = 100.0,
                                     .shownWhen = shownWhen(shadowTypeAttribute, {drop})}}}),
        attributeRow(shadowColorAttribute,
                     {.insertion = graphics::Color{0, 0, 0, 0.25},
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::colour,
                                     .group = "Shadow",
                                     .label = "Color",
                                     .initialValue = QVariant::fromValue(graphics::Color{0, 0, 0, 1}),
                                     .shownWhen = shownWhen(shadowTypeAttribute, {drop, directional})}}}),
    });
    return table;
}

// Only a reference is kept, so the entity must outlive this object; every accessor reads and
// writes through it.
Shadowable::Shadowable(Entity& entity)
    : m_entity(entity)
{}

} // namespace pelorama::model
