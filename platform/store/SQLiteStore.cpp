/*
 * Opens a store file through SQLiteStoreDatabase and wraps the connection, identifier, read-only
 * flag and absent schema it returns. open() chooses between creating and opening by whether
 * anything is at the path. reopen() swaps in a new connection to the same store, which setPath()
 * uses when the file moves, and setPath() also forgets the keys recorded per entity.
 */
#include "store/SQLiteStore.h"

#include "store/SQLiteStoreDatabase.h"

#include <QFileInfo>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>

namespace store {

SQLiteStore::SQLiteStore(QString identifier, QString path, std::shared_ptr<const ManagedObjectModel> model,
                         std::unique_ptr<SQLite::Database> database, Access access, bool readOnly,
                         SQLiteStoreAbsentSchema absent)
    : PersistentStore(std::move(identifier), std::move(path))
    , m_model(std::move(model))
    , m_database(std::move(database))
    , m_access(access)
    , m_readOnly(readOnly)
    , m_absent(std::move(absent))
{}

SQLiteStore::~SQLiteStore() = default;

Result<std::unique_ptr<PersistentStore>> SQLiteStore::open(const QString& path,
                                                           std::shared_ptr<const ManagedObjectModel> model,
                                                           const QString& identifier, Access access)
{
    if (path.isEmpty())
        return failure(Error::Code::storeOpenFailed, "A SQLite store needs a file path.");
    // Only a missing file becomes a new store; whatever else is there must already be one.
    const bool exists = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    if (!exists && access == Access::readOnly)
        return failure(Error::Code::storeOpenFailed,
                       "The store at " + path + " could not be opened: there is no such file.");
    Result<SQLiteStoreDatabase> opened =
        exists ? SQLiteStoreDatabase::openExisting(path, *model, false, access)
               : SQLiteStoreDatabase::createNew(
                     path, *model,
                     identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : identifier);
    if (!opened)
        return failure(opened.error());
    return std::unique_ptr<PersistentStore>(new SQLiteStore(opened->identifier, path, std::move(model),
                                                            std::move(opened->database), access,
                                                            opened->readOnly, std::move(opened->absent)));
}

Result<void> SQLiteStore::reopen(const QString& path, bool forWriting)
{
    Result<SQLiteStoreDatabase> opened =
        SQLiteStoreDatabase::openExisting(path, *m_model, forWriting, m_access);
    if (!opened)
        return failure(opened.error());
    // A file holding a different store is refused before any member changes, so a failed reopen
    // keeps the old connection.
    if (opened->identifier != m_identifier)
        return failure(Error::Code::storeOpenFailed, "The file at " + path + " holds a different store.");
    // Cached statements belong to the old connection, so they are dropped before it is replaced.
    m_readStatements.clear();
    m_database = std::move(opened->database);
    m_readOnly = opened->readOnly;
    m_absent = std::move(opened->absent);
    m_path = path;
    return {};
}

Result<void> SQLiteStore::setPath(const QString& path)
{
    // A store still read only, such as one read in log mode before its first save, is reopened
    // that way rather than for writing.
    if (Result<void> reopened = reopen(path, !m_readOnly); !reopened)
        return reopened;
    m_lastKeys.clear();
    return {};
}

} // namespace store
