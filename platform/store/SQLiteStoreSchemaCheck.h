#pragma once

#include <QString>
#include <optional>

namespace SQLite {
class Database;
} // namespace SQLite

namespace store {
class ManagedObjectModel;
struct SQLiteStoreAbsentSchema;
} // namespace store

// Whether the schema of a SQLite file serves a model as a store's.
namespace store::sqliteSchema {

// Whether name is an ordinary table with row IDs (not a view, a virtual table or a table without row
// IDs), as every table of a store is.
bool isPlainTable(SQLite::Database& database, const QString& name);

// Why the schema cannot serve model, if it cannot, as the end of a sentence. Every table and column the
// model needs must be there, in plain tables whose Z_PK is the integer row key; extra tables and columns
// are left alone. Tables and columns of what was added to the model later may be missing, as long as
// nothing else takes their names; they are collected in absent, and so are the indexes of indexed
// attributes whose names nothing takes. A table or column held under the model's name in another letter
// case is refused: SQLite would read it, but every save would fail in making the one the model names.
std::optional<QString> problem(SQLite::Database& database, const ManagedObjectModel& model,
                               SQLiteStoreAbsentSchema& absent);

} // namespace store::sqliteSchema
