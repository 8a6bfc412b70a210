/*
 * Copies a managed object into a pasteboard dictionary and inserts a checked dictionary back as
 * new objects. pasteboardDictionary writes the stored attributes that do not stay behind, the
 * embedded relationships as nested dictionaries or lists of them, and the pasteable's extras.
 * checkedPasteboardDictionary runs one fresh PasteCheck over the whole, and
 * insertFromPasteboardDictionary walks a checked dictionary, sharing one PasteInsertion across the
 * recursion. A dictionary must pass the check before insertion, which reads its values without
 * testing their kinds.
 */
#include "document/pasteboard/PasteboardSerialization.h"

#include "document/pasteboard/CopyPasteable.h"
#include "document/pasteboard/PasteCheck.h"
#include "document/pasteboard/PasteInsertion.h"
#include "foundation/Fatal.h"
#include "model/entities/DocumentModel.h"
#include "store/EntityDescription.h"
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"
#include "store/ManagedObjectModel.h"

#include <QVariantList>

namespace pelorama::document {

namespace {

// Both helpers end the program on an unknown name, so callers pass only objects whose entity
// travels and dictionaries checked by PasteCheck, which refuses such names with a message.
const store::EntityDescription& requireEntity(const QString& entityName)
{
    const store::EntityDescription* entity = model::documentModel()->entity(entityName);
    if (!entity)
        foundation::fatal("The document model has no entity " + entityName);
    return *entity;
}

const CopyPasteable& requirePasteable(const QString& entityName)
{
    const CopyPasteable* pasteable = CopyPasteable::forEntity(entityName);
    if (!pasteable)
        foundation::fatal(entityName + " does not travel on the pasteboard");
    return *pasteable;
}

} // namespace

QVariantMap pasteboardDictionary(store::ManagedObject& object)
{
    const store::EntityDescription& entity = object.entity();
    const CopyPasteable& pasteable = requirePasteable(entity.name());
    QVariantMap dictionary;
    const QStringList ignored = pasteable.ignoredPasteboardAttributes();
    for (const store::AttributeDescription& attribute : entity.attributes()) {
        if (ignored.contains(attribute.name))
            continue;
        // As the store holds it: an integer that names no case, a colour beyond 0 ... 1 and a text that
        // no editor would make travel as they are, and read as they did once pasted.
        const QVariant stored = object.primitiveValue(attribute.name);
        // Invalid and null values are left out, so the pasted object keeps what a new object has
        // for them.
        if (stored.isValid() && !stored.isNull())
            dictionary.insert(attribute.name, stored);
    }
    const QStringList embedded = pasteable.embeddedPasteboardRelationships();
    for (const store::RelationshipDescription& relationship : entity.relationships()) {
        if (!embedded.contains(relationship.name))
            continue;
        if (relationship.isToMany) {
            QVariantList members;
            // Members of an entity that does not travel are skipped, and the list is written even
            // when it is empty.
            for (store::ManagedObject* member : object.relatedObjects(relationship.name)) {
                if (CopyPasteable::forEntity(member->entity().name()))
                    members.append(pasteboardDictionary(*member));
            }
            dictionary.insert(relationship.name, members);
        } else if (store::ManagedObject* related = object.relatedObject(relationship.name);
                   related && CopyPasteable::forEntity(related->entity().name())) {
            dictionary.insert(relationship.name, pasteboardDictionary(*related));
        }
    }
    if (const std::optional<QVariantMap> extras = pasteable.additionalPasteboardData(object))
        dictionary.insert(pasteboardExtrasKey, *extras);
    return dictionary;
}

foundation::Expected<QVariantMap, QString> checkedPasteboardDictionary(const QString& entityName,
                                                                       const QVariantMap& dictionary)
{
    // Each call makes a new PasteCheck, so the bounds and the shared-text entries cover exactly
    // this dictionary and what it holds.
    return PasteCheck().dictionary(entityName, dictionary);
}

store::ManagedObject& insertFromPasteboardDictionary(const QString& entityName, const QVariantMap& checked,
                                                     store::ManagedObjectContext& context)
{
    // This makes a fresh insertion, so assets are shared only among the objects of this one call.
    PasteInsertion insertion(context);
    return insertFromPasteboardDictionary(entityName, checked, insertion);
}

store::ManagedObject& insertFromPasteboardDictionary(const QString& entityName, const QVariantMap& checked,
                                                     PasteInsertion& insertion)
{
    store::ManagedObjectContext& context = insertion.context();
    const store::EntityDescription& entity = requireEntity(entityName);
    const CopyPasteable& pasteable = requirePasteable(entityName);
    store::ManagedObject& object = pasteable.insertInto(context);
    // Only attributes of the store's entity are read from checked; the check has already dropped
    // any other key.
    for (const store::AttributeDescription& attribute : entity.attributes()) {
        const auto found = checked.constFind(attribute.name);
        if (found != checked.constEnd())
            object.setPrimitiveValue(*found, attribute.name);
    }
    for (const store::RelationshipDescription& relationship : entity.relationships()) {
        const auto found = checked.constFind(relationship.name);
        if (found == checked.constEnd())
            continue;
        const QString& destination = relationship.destinationEntityName;
        // Members are inserted in list order with the same insertion, so a later member shares an
        // asset that an earlier one brought.
        if (relationship.isToMany) {
            QList<store::ManagedObject*> members;
            for (const QVariant& member : found->toList())
                members.append(&insertFromPasteboardDictionary(destination, member.toMap(), insertion));
            object.setRelatedObjects(members, relationship.name);
        } else {
            object.setRelatedObject(&insertFromPasteboardDictionary(destination, found->toMap(), insertion),
                                    relationship.name);
        }
    }
    // Extras run after the attributes and relationships are set, so the pasteable sees them;
    // ImageLoadablePasteable, for one, reads the pasted asset identifier before it brings or
    // shares an asset.
    if (const auto found = checked.constFind(pasteboardExtrasKey); found != checked.constEnd())
        pasteable.processAdditionalPasteboardData(object, found->toMap(), insertion);
    return object;
}

} // namespace pelorama::document
