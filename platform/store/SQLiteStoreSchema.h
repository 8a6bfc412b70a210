#pragma once

#include "store/AttributeDescription.h"

#include <QString>
#include <string>

namespace SQLite {
class Database;
} // namespace SQLite

namespace store {
class EntityDescription;
class ManagedObjectModel;
struct RelationshipDescription;
} // namespace store

// The tables, columns and indexes of a SQLite store by their names, and making them (see SQLiteStore).
namespace store::sqliteSchema {

// name as SQL takes a table's or column's name, in double quotes.
QString quoted(const QString& name);

// text in UTF-8, as SQLite takes it.
std::string utf8(const QString& text);

// The table that holds a to-many relationship.
QString joinTable(const EntityDescription& entity, const RelationshipDescription& relationship);

// The index of an indexed attribute's column; "Z_" keeps its name apart from the model's names.
QString indexName(const EntityDescription& entity, const AttributeDescription& attribute);

// The declared type of the column of an attribute of type.
QString columnType(AttributeType type);

void createIndex(SQLite::Database& database, const EntityDescription& entity,
                 const AttributeDescription& attribute);

// The table of entity with the indexes of its indexed attributes, and the tables of its to-many
// relationships.
void createTables(SQLite::Database& database, const EntityDescription& entity);

// Records in Z_METADATA the version of model the store's schema now serves.
void writeModelVersion(SQLite::Database& database, const ManagedObjectModel& model);

// Makes in an empty database the schema of a store of model with identifier, in one transaction.
void createSchema(SQLite::Database& database, const ManagedObjectModel& model, const QString& identifier);

} // namespace store::sqliteSchema
