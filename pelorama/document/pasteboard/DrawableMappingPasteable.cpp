/*
 * Carries a drawable mapping's drawable inside the mapping's pasteboard dictionary, under the
 * extras key "drawable", because the mapping reaches its drawable by identifier rather than by a
 * relationship. Copying nests the drawable's own pasteboard dictionary. Checking validates that
 * nested dictionary against the entity named by drawableType. Insertion creates the drawable from
 * it and points the mapping at the new object and its uniqueIdentifier. A mapping with an unknown
 * type or without a nested drawable is dropped.
 */
#include "document/pasteboard/DrawableMappingPasteable.h"

#include "document/pasteboard/PasteCheck.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "model/entities/Drawable.h"
#include "model/entities/DrawableMapping.h"
#include "store/EntityDescription.h"
#include "store/ManagedObject.h"

namespace pelorama::document {

namespace {
const QString drawableKey = QStringLiteral("drawable");
const QString drawableTypeKey = QStringLiteral("drawableType");
} // namespace

// The mapping's own identifier stays behind on copy, because insertion sets it from the new
// drawable's uniqueIdentifier.
DrawableMappingPasteable::DrawableMappingPasteable()
    : EntityPasteable(insertionOf<model::DrawableMapping>(), {}, {QStringLiteral("identifier")})
{}

const QStringList& DrawableMappingPasteable::drawableTypes()
{
    // Only these three entities can be a mapping's drawable; with any other drawableType the
    // mapping carries, accepts and inserts no drawable.
    static const QStringList types{QStringLiteral("Image"), QStringLiteral("DeviceImage"),
                                   QStringLiteral("TextRect")};
    return types;
}

std::optional<QVariantMap>
DrawableMappingPasteable::additionalPasteboardData(store::ManagedObject& object) const
{
    auto* mapping = dynamic_cast<model::DrawableMapping*>(&object);
    auto* drawable = mapping ? dynamic_cast<store::ManagedObject*>(mapping->drawable()) : nullptr;
    // A mapping without a drawable, or whose drawable's entity does not travel, gets no extras, so
    // on paste isDroppedFromPasteboard finds no "drawable" and drops it.
    if (!drawable || !CopyPasteable::forEntity(drawable->entity().name()))
        return std::nullopt;
    return QVariantMap{{drawableKey, QVariant(pasteboardDictionary(*drawable))}};
}

CopyPasteable::CheckedExtras
DrawableMappingPasteable::checkAdditionalPasteboardData(const QVariantMap& checkedAttributes,
                                                        const QVariantMap& extras, PasteCheck& check) const
{
    const auto drawable = extras.constFind(drawableKey);
    const QString type = checkedAttributes.value(drawableTypeKey).toString();
    // A missing drawable or an unknown type is not a problem: the answer simply holds no extras.
    if (drawable == extras.constEnd() || !drawableTypes().contains(type))
        return {};
    // A drawable entry that is not itself a dictionary is malformed and is reported as a problem.
    if (drawable->typeId() != QMetaType::QVariantMap)
        return {std::nullopt, QStringLiteral("The drawable of a mapping is not valid.")};
    // The nested dictionary is checked as its own entity: with type "TextRect" it is checked as a
    // TextRect, and its checked form replaces the raw one.
    auto checked = check.dictionary(type, drawable->toMap());
    if (!checked)
        return {std::nullopt, checked.error()};
    return {QVariantMap{{drawableKey, *checked}}, std::nullopt};
}

void DrawableMappingPasteable::processAdditionalPasteboardData(store::ManagedObject& object,
                                                               const QVariantMap& extras,
                                                               PasteInsertion& insertion) const
{
    auto* mapping = dynamic_cast<model::DrawableMapping*>(&object);
    const auto found = extras.constFind(drawableKey);
    // The type test is repeated here on the inserted object, since it now reads drawableType from
    // the mapping rather than from the dictionary.
    if (!mapping || found == extras.constEnd() || !drawableTypes().contains(mapping->drawableType()))
        return;
    if (!mapping->managedObjectContext())
        return;
    // The drawable is inserted within the same insertion, and the mapping then takes the new
    // object and its fresh uniqueIdentifier, so the pasted mapping points at the pasted drawable
    // and not at the source drawable.
    store::ManagedObject& drawable =
        insertFromPasteboardDictionary(mapping->drawableType(), found->toMap(), insertion);
    mapping->setDrawable(dynamic_cast<model::Drawable*>(&drawable));
    mapping->setIdentifier(drawable.valueForKey(QStringLiteral("uniqueIdentifier")).toString());
}

bool DrawableMappingPasteable::isDroppedFromPasteboard(const QVariantMap& checkedDictionary) const
{
    // Either condition drops the mapping: a type outside the three drops it even when extras hold
    // a drawable, and a known type drops it when the extras lack "drawable".
    return !drawableTypes().contains(checkedDictionary.value(drawableTypeKey).toString()) ||
           !checkedDictionary.value(pasteboardExtrasKey).toMap().contains(drawableKey);
}

} // namespace pelorama::document
