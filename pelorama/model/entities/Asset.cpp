/*
 * An asset entity holds a blob of data with its SHA-1 hash as hex text, under an indexed unique
 * identifier that is made afresh on insertion. The attribute table is built once and shared by
 * every asset, and the constructor hands it to IdentifiedEntity. Inserting with data writes the
 * data and its hash together. Fetching and deleting both run one fetch request that matches the
 * identifier.
 */
#include "model/entities/Asset.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/AttributeRowOptions.h"
#include "store/FetchRequest.h"
#include "store/ManagedObjectContext.h"
#include "tessaline/Shared/Hashing.h"

namespace pelorama::model {

const AttributeTable& Asset::attributes()
{
    static const AttributeTable table({
        attributeRow(dataAttribute),
        attributeRow(sha1HashAttribute),
        // Drawables name their picture by it.
        attributeRow(uniqueIdentifierAttribute, {.insertion = &makeUniqueIdentifier, .indexed = true}),
    });
    return table;
}

Asset::Asset()
    : IdentifiedEntity(attributes())
{}

Asset* Asset::insertInto(store::ManagedObjectContext& context, const QByteArray& data)
{
    // The plain insertion runs first, so the unique identifier is made before the data and hash
    // are written over the new object.
    Asset* asset = insertInto(context);
    asset->setData(data);
    asset->setSha1Hash(tessaline::hashedHexString(data, tessaline::HashingAlgorithm::sha1));
    return asset;
}

store::FetchRequest Asset::fetchRequest(const QString& identifier)
{
    return store::FetchRequest(entityName<Asset>(),
                               store::Predicate::equal(uniqueIdentifierAttribute.key(), identifier));
}

store::Result<Asset*> Asset::fetch(const QString& identifier, store::ManagedObjectContext& context)
{
    const store::Result<QList<store::ManagedObject*>> found = context.execute(fetchRequest(identifier));
    if (!found)
        return store::failure(found.error());
    // An identifier that matches nothing gives nullptr, not a failure. With several matches the
    // first is taken, and the dynamic_cast gives nullptr if that object is not an Asset.
    return found->isEmpty() ? nullptr : dynamic_cast<Asset*>(found->front());
}

store::Result<void> Asset::deleteAsset(const QString& identifier, store::ManagedObjectContext& context)
{
    const store::Result<QList<store::ManagedObject*>> found = context.execute(fetchRequest(identifier));
    if (!found)
        return store::failure(found.error());
    // Every match is deleted, so duplicate identifiers all go. No match is a success that does
    // nothing.
    for (store::ManagedObject* asset : *found)
        context.deleteObject(asset);
    return {};
}

} // namespace pelorama::model
