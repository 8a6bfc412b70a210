#pragma once

#include "store/PersistentStore.h"
#include "store/Result.h"
#include "store/SQLiteStoreAbsentSchema.h"

#include <QString>
#include <memory>

namespace SQLite {
class Database;
} // namespace SQLite

namespace store {

class ManagedObjectModel;

// The SQLite database of a store as it was opened, bounded in what its file can make SQLite do, with
// what was read of the store on the way.
struct SQLiteStoreDatabase
{
    std::unique_ptr<SQLite::Database> database;
    QString identifier;
    bool readOnly = false;
    SQLiteStoreAbsentSchema absent;

    // Opens the store in the existing file at path, changing nothing in a file that is not one. Unless
    // forWriting, a store that SQLite would read in log mode is opened read-only and immutable, which
    // reads the file alone, as it is, and makes nothing beside it; the caller opens it again for writing
    // before it saves. Opened for writing, a store leaves log mode and keeps a rollback journal. Opened to
    // be read only (access), a store is never written: SQLite is given it read-only, and a journal it
    // would roll back is refused before it is asked to.
    static Result<SQLiteStoreDatabase> openExisting(const QString& path, const ManagedObjectModel& model,
                                                    bool forWriting, PersistentStore::Access access);

    // Makes a new store in a new file at path; fails if anything is there already.
    static Result<SQLiteStoreDatabase> createNew(const QString& path, const ManagedObjectModel& model,
                                                 const QString& identifier);
};

} // namespace store
