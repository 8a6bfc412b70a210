/*
 * Sorts an entity's attributes and relationships into the groups that make up a SQLite table's
 * columns, and lists the column names in order.
 */
#include "store/SQLiteStoreColumns.h"

#include "store/EntityDescription.h"

namespace store {

SQLiteStoreColumns::SQLiteStoreColumns(const EntityDescription& entity, const QSet<QString>& absent)
{
    for (const AttributeDescription& attribute : entity.attributes()) {
        if (isStored(attribute) && !absent.contains(attribute.name))
            attributes.push_back(&attribute);
    }
    for (const RelationshipDescription& relationship : entity.relationships())
        (relationship.isToMany ? toMany : toOne).push_back(&relationship);
}

QStringList SQLiteStoreColumns::names() const
{
    QStringList result;
    for (const AttributeDescription* attribute : attributes)
        result.append(attribute->name);
    // To-many relationships add no names: with stored caption and order, a transient attribute and
    // a to-one asset, this gives caption, order, asset.
    for (const RelationshipDescription* relationship : toOne)
        result.append(relationship->name);
    return result;
}

} // namespace store
