/*
 * Brings a store's schema up to the model during a save, from what SQLiteStoreAbsentSchema
 * recorded as missing when the store was opened.
 */
#include "store/SQLiteStoreAbsentSchema.h"

#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"
#include "store/SQLiteStoreSchema.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace store {

using sqliteSchema::columnType;
using sqliteSchema::createIndex;
using sqliteSchema::createTables;
using sqliteSchema::quoted;
using sqliteSchema::utf8;
using sqliteSchema::writeModelVersion;

void SQLiteStoreAbsentSchema::addTo(SQLite::Database& database, const ManagedObjectModel& model) const
{
    for (const EntityDescription* entity : model.entities()) {
        if (tables.contains(entity->name())) {
            // A missing entity gets its tables from createTables, and its column and index steps
            // are skipped.
            createTables(database, *entity);
            continue;
        }
        const QSet<QString> absent = columns.value(entity->name());
        for (const AttributeDescription& attribute : entity->attributes()) {
            if (absent.contains(attribute.name))
                database.exec(utf8("ALTER TABLE " + quoted(entity->name()) + " ADD COLUMN " +
                                   quoted(attribute.name) + " " + columnType(attribute.type)));
        }
        const QSet<QString> unindexed = indexes.value(entity->name());
        for (const AttributeDescription& attribute : entity->attributes()) {
            if (unindexed.contains(attribute.name))
                createIndex(database, *entity, attribute);
        }
    }
    // Written even when all three sets are empty.
    writeModelVersion(database, model);
}

} // namespace store
