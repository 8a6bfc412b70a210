/*
 * Records which drawable belongs to a screenshot by two stored values, the drawable's entity name
 * and its text uniqueIdentifier, and relates the mapping to that screenshot. insert reads both
 * values from a drawable that is a managed object. drawable() turns them back into an object by
 * fetching from the mapping's own context, and keeps the result until the object is gone.
 * prepareForDeletion deletes the mapped drawable together with the mapping.
 */
#include "model/entities/DrawableMapping.h"

#include "foundation/Fatal.h"
#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/AttributeRowOptions.h"
#include "model/entities/Drawable.h"
#include "model/entities/Screenshot.h"
#include "store/EntityDescription.h"
#include "store/FetchRequest.h"
#include "store/ManagedObjectContext.h"
#include "store/ManagedObjectModel.h"

namespace pelorama::model {

namespace {
const QString screenshotKey = QStringLiteral("screenshot");
} // namespace

const AttributeTable& DrawableMapping::attributes()
{
    // Built on the first call and shared by every mapping; it holds only the two stored keys.
    static const AttributeTable table(
        {attributeRow(drawableTypeAttribute), attributeRow(identifierAttribute)});
    return table;
}

DrawableMapping::DrawableMapping()
    : Entity(attributes())
{}

DrawableMapping* DrawableMapping::insert(Drawable& drawable, Screenshot& screenshot,
                                         store::ManagedObjectContext& context)
{
    // A drawable must also be a managed object, because its entity name and identifier are read
    // through the store; anything else is fatal.
    auto* object = dynamic_cast<store::ManagedObject*>(&drawable);
    if (!object)
        foundation::fatal("Trying to map drawable that is not a managed object!");
    DrawableMapping* mapping = insertInto(context);
    mapping->setDrawableType(object->entity().name());
    const QVariant identifier = object->valueForKey(uniqueIdentifierAttribute.key());
    // Only text identifiers are accepted, because lookUpDrawable matches identifier() as text; a
    // drawable with no uniqueIdentifier value fails here too.
    if (identifier.typeId() != QMetaType::QString)
        foundation::fatal("A mapped drawable needs a text uniqueIdentifier");
    mapping->setIdentifier(identifier.toString());
    mapping->setScreenshot(&screenshot);
    return mapping;
}

Screenshot* DrawableMapping::screenshot() const
{
    return dynamic_cast<Screenshot*>(relatedObject(screenshotKey));
}

void DrawableMapping::setScreenshot(Screenshot* screenshot)
{
    setRelatedObject(screenshot, screenshotKey);
}

Drawable* DrawableMapping::drawable()
{
    // The cached pointer is reused only while both it and its QObject are set; otherwise the
    // drawable is fetched again, and a failed fetch caches nullptr, so the next call fetches
    // again.
    if (m_drawable && m_drawableObject)
        return m_drawable;
    setDrawable(lookUpDrawable());
    return m_drawable;
}

void DrawableMapping::setDrawable(Drawable* drawable)
{
    m_drawable = drawable;
    // A drawable that is not a QObject leaves m_drawableObject null, so it is never reused from
    // the cache and is fetched on every call.
    m_drawableObject = dynamic_cast<QObject*>(drawable);
}

Drawable* DrawableMapping::lookUpDrawable() const
{
    store::ManagedObjectContext* context = managedObjectContext();
    if (!context)
        return nullptr;
    // A type name the model does not know, or an entity without a uniqueIdentifier attribute, maps
    // to nothing.
    const store::EntityDescription* entity = context->managedObjectModel().entity(drawableType());
    if (!entity || !entity->attribute(uniqueIdentifierAttribute.key()))
        return nullptr;
    const store::Result<QList<store::ManagedObject*>> found = context->execute(store::FetchRequest(
        entity->name(), store::Predicate::equal(uniqueIdentifierAttribute.key(), identifier())));
    if (!found || found->isEmpty())
        return nullptr;
    // A fetch error or no match gives nullptr; with duplicate identifiers, the first object
    // fetched wins.
    return dynamic_cast<Drawable*>(found->first());
}

void DrawableMapping::prepareForDeletion()
{
    Entity::prepareForDeletion();
    // The drawable is deleted only when it belongs to the mapping's own context, so a mapping
    // never deletes an object of another context.
    if (auto* object = dynamic_cast<store::ManagedObject*>(drawable())) {
        if (store::ManagedObjectContext* context = managedObjectContext();
            context && object->managedObjectContext() == context)
            context->deleteObject(object);
    }
    // Clearing the cache afterwards means a later drawable() call cannot hand back the deleted
    // object.
    setDrawable(nullptr);
    setIdentifier(QString(""));
}

} // namespace pelorama::model
