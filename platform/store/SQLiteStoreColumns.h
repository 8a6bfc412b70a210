#pragma once

#include "store/AttributeDescription.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace store {

class EntityDescription;
struct RelationshipDescription;

// The columns of an entity's table in a SQLite store, in declaration order: the attributes that are
// stored, then to-one relationships. To-many relationships have tables of their own.
struct SQLiteStoreColumns
{
    std::vector<const AttributeDescription*> attributes;
    std::vector<const RelationshipDescription*> toOne;
    std::vector<const RelationshipDescription*> toMany;

    // Without the attributes named in absent, whose columns the table lacks.
    explicit SQLiteStoreColumns(const EntityDescription& entity, const QSet<QString>& absent = {});

    QStringList names() const;

    // Whether attribute has a column: it is neither transient nor of undefined type.
    static bool isStored(const AttributeDescription& attribute)
    {
        return !attribute.isTransient && attribute.type != AttributeType::undefined;
    }
};

} // namespace store
