/*
 * Opens or creates the SQLite connection behind a store and returns it with the store's
 * identifier, whether it is read only, and what its schema lacks of the model. openExisting()
 * checks the files at the path, the path's length and any journal before SQLite opens it, reads
 * the contents to check them, and sets journal settings last. createNew() makes the file itself,
 * then writes the schema. Each connection goes through bound() before any query.
 */
#include "store/SQLiteStoreDatabase.h"

#include "foundation/Utf8Text.h"
#include "store/SQLiteStoreFiles.h"
#include "store/SQLiteStoreSchema.h"
#include "store/SQLiteStoreSchemaCheck.h"
#include "store/SQLiteTextLength.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace store {
namespace {

using sqliteSchema::createSchema;
using sqliteSchema::utf8;

// The longest string or blob, and so the largest row, SQLite may read or write for a store; pictures
// are kept as blobs, so this is far above any real one.
constexpr int maxValueBytes = 256 * 1024 * 1024;
// The longest SQL text a single statement may have, applied as SQLITE_LIMIT_SQL_LENGTH in bound().
constexpr int maxStatementBytes = 1024 * 1024;

// Bounds what a file can make SQLite do on this connection: no value or row longer than
// maxValueBytes, no triggers or views (a store has none, and ones a file brings along are not run),
// nothing in the schema that may have side effects, and temporary data kept in memory, where our
// queries only ever sort rows of the file itself.
void bound(SQLite::Database& database)
{
    sqlite3* handle = database.getHandle();
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, maxStatementBytes);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Defensive mode keeps SQL on this connection from corrupting the file through features such
    // as writable_schema.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    database.exec("PRAGMA temp_store = MEMORY");
    // Registered on every connection, new or opened, so queries can call the text-length function.
    sqliteTextLength::registerFunction(handle);
}

// The reason a store cannot be opened at path when SQLite cannot take a path that long.
std::optional<QString> pathTooLong(const QString& path)
{
    // Measured in UTF-8 bytes, as SQLite sees the path: 300 characters of two bytes each make a
    // 600-byte path.
    const qsizetype length = utf8(path).size();
    if (length <= sqliteFiles::longestPath())
        return std::nullopt;
    return "its path is " + QString::number(length) +
           " bytes long, and a store can be opened at a path of at most " +
           QString::number(sqliteFiles::longestPath()) + " bytes. Move it to a folder with a shorter path.";
}

QString rollbackProblem()
{
    return "a save that was cut short left its journal beside it, and reading the store would roll that save "
           "back, which writes into it; opened to be read only, it is left as it is. Open it once to be "
           "changed, which recovers it, or read a copy of it.";
}

} // namespace

Result<SQLiteStoreDatabase> SQLiteStoreDatabase::openExisting(const QString& path,
                                                              const ManagedObjectModel& model,
                                                              bool forWriting, PersistentStore::Access access)
{
    const QString cannotOpen = "The store at " + path + " could not be opened";
    const bool readsOnly = access == PersistentStore::Access::readOnly;
    // The files are checked before SQLite touches them; a read-only open checks them as for
    // reading.
    if (std::optional<QString> problem =
            sqliteFiles::problem(path, readsOnly ? sqliteFiles::Use::reading : sqliteFiles::Use::writing))
        return failure(Error::Code::storeOpenFailed, cannotOpen + ": " + *problem);
    if (std::optional<QString> tooLong = pathTooLong(path))
        return failure(Error::Code::storeOpenFailed, cannotOpen + ": " + *tooLong);
    // Only a read-only open refuses a leftover journal; a writable one lets SQLite roll it back.
    if (readsOnly && sqliteFiles::hasJournalToRollBack(path))
        return failure(Error::Code::storeOpenFailed, cannotOpen + ": " + rollbackProblem());
    // A store in write-ahead-log mode opened without writing is opened immutable, and the
    // read-only flag stays until a reopen for writing.
    const bool immutable = !forWriting && sqliteFiles::readsInLogMode(path);
    const bool readOnly = immutable || readsOnly;
    try {
        // The immutable parameter is only read from a file URI, which needs the absolute path,
        // percent-encoded.
        auto database =
            immutable
                ? std::make_unique<SQLite::Database>(
                      QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded().toStdString() +
                          "?immutable=1",
                      SQLite::OPEN_READONLY | SQLite::OPEN_URI | SQLite::OPEN_NOFOLLOW)
                : std::make_unique<SQLite::Database>(
                      utf8(path),
                      (readsOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_NOFOLLOW);
        bound(*database);
        // Everything up to the journal settings below only reads.
        database->setBusyTimeout(5000);
        // Counts every schema entry; a file SQLite reads with none has no tables at all.
        int objects = 0;
        bool hasMetadata = false;
        {
            SQLite::Statement query(*database, "SELECT name FROM sqlite_master");
            while (query.executeStep()) {
                ++objects;
                hasMetadata = hasMetadata || query.getColumn(0).getString() == "Z_METADATA";
            }
        }
        if (objects == 0)
            return failure(Error::Code::storeSchemaMismatch,
                           cannotOpen + ": the file is empty or not a document store.");
        // Z_METADATA must be a plain table, not only an entry of that name.
        if (!hasMetadata || !sqliteSchema::isPlainTable(*database, "Z_METADATA"))
            return failure(Error::Code::storeSchemaMismatch,
                           cannotOpen + ": the file is an SQLite database, but not a document store.");
        QString identifier;
        {
            SQLite::Statement query(*database, "SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'identifier'");
            // Only a TEXT value is taken, lowercased; any other type leaves identifier empty.
            if (query.executeStep() && query.getColumn(0).getType() == SQLITE_TEXT)
                identifier = foundation::Utf8Text::decode(query.getColumn(0).getText()).toLower();
        }
        // QUuid is null for empty text or text that is not a UUID.
        if (QUuid(identifier).isNull())
            return failure(Error::Code::storeSchemaMismatch,
                           cannotOpen + ": its identifier is missing or damaged.");
        SQLiteStoreAbsentSchema absent;
        // problem() fills absent with what the file lacks of the model, which the first save adds.
        if (std::optional<QString> problem = sqliteSchema::problem(*database, model, absent))
            return failure(Error::Code::storeSchemaMismatch,
                           cannotOpen + ": it does not match the data model (" + *problem + ").");
        // Set only where writing is allowed, after every check, so a refused file is left
        // unchanged.
        if (!readOnly) {
            database->exec("PRAGMA journal_mode = DELETE");
            database->exec("PRAGMA synchronous = FULL");
        }
        return SQLiteStoreDatabase{std::move(database), identifier, readOnly, std::move(absent)};
    } catch (const SQLite::Exception& exception) {
        // A journal that appeared after it was looked for.
        if (exception.getExtendedErrorCode() == SQLITE_READONLY_ROLLBACK)
            return failure(Error::Code::storeOpenFailed, cannotOpen + ": " + rollbackProblem());
        // Any other SQLite failure is reported with SQLite's own message.
        return failure(Error::Code::storeOpenFailed,
                       cannotOpen + ": " + QString::fromUtf8(exception.what()) + ".");
    }
}

Result<SQLiteStoreDatabase> SQLiteStoreDatabase::createNew(const QString& path,
                                                           const ManagedObjectModel& model,
                                                           const QString& identifier)
{
    const QString cannotCreate = "The store at " + path + " could not be created";
    // Checked before the file exists, so a refused path leaves nothing behind.
    if (std::optional<QString> tooLong = pathTooLong(path))
        return failure(Error::Code::storeOpenFailed, cannotCreate + ": " + *tooLong);
    QFile file(path);
    // NewOnly fails when anything is already at the path, so an existing file is never replaced;
    // SQLite then opens the empty file without the create flag.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(Error::Code::storeOpenFailed, cannotCreate + ": " + file.errorString() + ".");
    file.close();
    try {
        auto database =
            std::make_unique<SQLite::Database>(utf8(path), SQLite::OPEN_READWRITE | SQLite::OPEN_NOFOLLOW);
        bound(*database);
        // Waits up to five seconds for another connection's lock before a statement fails.
        database->setBusyTimeout(5000);
        database->exec("PRAGMA journal_mode = DELETE");
        database->exec("PRAGMA synchronous = FULL");
        // An empty file opens as an empty database, so the schema and identifier are written here.
        createSchema(*database, model, identifier);
        return SQLiteStoreDatabase{std::move(database), identifier, false, {}};
    } catch (const SQLite::Exception& exception) {
        // The file made above is removed, so a failed creation leaves no half-made store.
        QFile::remove(path);
        return failure(Error::Code::storeOpenFailed,
                       cannotCreate + ": " + QString::fromUtf8(exception.what()) + ".");
    }
}

} // namespace store
