#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace SQLite {
class Database;
} // namespace SQLite

namespace store {

class ManagedObjectModel;

// What a SQLite store written by an earlier model lacks of what was added to it since.
struct SQLiteStoreAbsentSchema
{
    QSet<QString> tables;                  // of entities, by name
    QHash<QString, QSet<QString>> columns; // of attributes, by entity name
    QHash<QString, QSet<QString>> indexes; // of indexed attributes, by entity name

    // Inside a save's transaction: makes the tables, columns and indexes the store lacks, and records
    // that its schema now serves model.
    void addTo(SQLite::Database& database, const ManagedObjectModel& model) const;
};

} // namespace store
