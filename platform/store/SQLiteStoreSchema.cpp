/*
 * Builds the names and SQL statements that make up a store's schema: quoting, join-table and index
 * names, declared column types, and the CREATE statements. createSchema runs in one transaction on
 * an empty database. It makes Z_METADATA holding the identifier and the model version, then, for
 * each entity, createTables makes its table, the indexes of its indexed attributes and one join
 * table per to-many relationship. The column order written here (Z_PK, then attributes, then
 * to-one keys) is the order SQLiteStoreColumns gives the reading and saving code.
 */
#include "store/SQLiteStoreSchema.h"

#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"
#include "store/SQLiteStoreColumns.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace store::sqliteSchema {

QString quoted(const QString& name)
{
    // Embedded double quotes are doubled, so the name stays one identifier: a"b becomes "a""b".
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

QString joinTable(const EntityDescription& entity, const RelationshipDescription& relationship)
{
    // For example, entity Book with relationship authors gives Z_Book_authors; the result is
    // quoted wherever it reaches SQL.
    return "Z_" + entity.name() + "_" + relationship.name;
}

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::string:
        return "TEXT";
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
    // Booleans share INTEGER and are stored as 1 or 0 by the saving code.
    case AttributeType::boolean:
        return "INTEGER";
    case AttributeType::floatingPoint:
        return "REAL";
    case AttributeType::binary:
    case AttributeType::transformable:
    case AttributeType::undefined:
        return "BLOB";
    }
    return "BLOB";
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString indexName(const EntityDescription& entity, const AttributeDescription& attribute)
{
    return "Z_" + entity.name() + "_" + attribute.name + "_INDEX";
}

void createIndex(SQLite::Database& database, const EntityDescription& entity,
                 const AttributeDescription& attribute)
{
    database.exec(utf8("CREATE INDEX " + quoted(indexName(entity, attribute)) + " ON " +
                       quoted(entity.name()) + " (" + quoted(attribute.name) + ")"));
}

void createTables(SQLite::Database& database, const EntityDescription& entity)
{
    const SQLiteStoreColumns columns(entity);
    // Declared exactly as INTEGER PRIMARY KEY, Z_PK becomes SQLite's rowid alias, which the schema
    // check requires of an opened store.
    QStringList definitions{"Z_PK INTEGER PRIMARY KEY"};
    for (const AttributeDescription* attribute : columns.attributes)
        definitions.append(quoted(attribute->name) + " " + columnType(attribute->type));
    for (const RelationshipDescription* relationship : columns.toOne)
        definitions.append(quoted(relationship->name) + " INTEGER");
    database.exec(utf8("CREATE TABLE " + quoted(entity.name()) + " (" + definitions.join(", ") + ")"));
    for (const AttributeDescription* attribute : columns.attributes) {
        if (attribute->isIndexed)
            createIndex(database, entity, *attribute);
    }
    for (const RelationshipDescription* relationship : columns.toMany) {
        const QString table = joinTable(entity, *relationship);
        database.exec(
            utf8("CREATE TABLE " + quoted(table) +
                 " (Z_SOURCE INTEGER NOT NULL, Z_TARGET INTEGER NOT NULL, Z_ORDER INTEGER NOT NULL)"));
        // This index on Z_SOURCE serves the per-row lookups of small reads and the deletes by
        // source during saves.
        database.exec(
            utf8("CREATE INDEX " + quoted(table + "_SOURCE") + " ON " + quoted(table) + " (Z_SOURCE)"));
    }
}

void writeModelVersion(SQLite::Database& database, const ManagedObjectModel& model)
{
    // The old row is deleted first because Z_KEY is the primary key, and a second modelVersion
    // insert would fail.
    database.exec("DELETE FROM Z_METADATA WHERE Z_KEY = 'modelVersion'");
    SQLite::Statement metadata(database,
                               "INSERT INTO Z_METADATA (Z_KEY, Z_VALUE) VALUES ('modelVersion', ?)");
    metadata.bind(1, utf8(model.versionHash()));
    metadata.exec();
}

void createSchema(SQLite::Database& database, const ManagedObjectModel& model, const QString& identifier)
{
    // Nothing is committed unless every step succeeds; a throw rolls the whole schema back and
    // leaves the database empty.
    SQLite::Transaction transaction(database);
    database.exec("CREATE TABLE Z_METADATA (Z_KEY TEXT PRIMARY KEY, Z_VALUE TEXT)");
    SQLite::Statement metadata(database, "INSERT INTO Z_METADATA (Z_KEY, Z_VALUE) VALUES ('identifier', ?)");
    metadata.bind(1, utf8(identifier));
    metadata.exec();
    writeModelVersion(database, model);
    for (const EntityDescription* entity : model.entities())
        createTables(database, *entity);
    transaction.commit();
}

} // namespace store::sqliteSchema
