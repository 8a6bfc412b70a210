/*
 * Exercises the SQLite store end to end through a PersistentStoreCoordinator built on the library
 * model. Each test writes a store, often reshapes or damages the file behind the store's back with
 * its own SQLite connection or raw byte writes, and then checks what reopening, fetching or saving
 * does. The helpers open coordinators, fingerprint files, run SQL straight on a file, list indexed
 * columns and stage the journal of an interrupted save. Most refusals and failed saves are checked
 * by taking a SHA-256 digest before and after, so the file is shown to be untouched byte for byte.
 */
#include "TestLibrary.h"
#include "store/ManagedObjectModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using store::FetchRequest;
using store::ManagedObject;
using store::PersistentStore;
using store::PersistentStoreCoordinator;
using store::Predicate;

namespace {

// Builds a coordinator on the library model and adds one SQLite store at path with the given
// access. On failure it returns null and, when error is given, copies the store's message into it;
// the refusal tests read the reason from there.
std::shared_ptr<PersistentStoreCoordinator>
sqliteCoordinator(const QString& path, QString* error = nullptr,
                  PersistentStore::Access access = PersistentStore::Access::readWrite)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(libraryModel());
    auto store = coordinator->addPersistentStore(PersistentStore::Type::sqlite, path, access);
    // A failed add yields no coordinator at all, so callers check the pointer both for success and
    // for the expected refusal.
    if (!store) {
        if (error)
            *error = store.error().message();
        return nullptr;
    }
    return coordinator;
}

// The file's fingerprint is the SHA-256 of all of its bytes. A missing or unreadable file gives an
// empty array, so two missing files compare equal.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Saves context while the tag transformer is away, so that the save fails at the first tagged row.
store::Result<void> saveWithoutTagTransformer(store::ManagedObjectContext& context)
{
    // The current transformer is kept so it can be put back. Registering null under the same name
    // is what takes it away for the duration of the save.
    auto transformer = store::ValueTransformer::valueTransformer("TestTagTransformer");
    store::ValueTransformer::setValueTransformer(nullptr, "TestTagTransformer");
    store::Result<void> saved = context.save();
    // The transformer is restored whatever the save returned, so a retry in the same test finds it
    // again.
    store::ValueTransformer::setValueTransformer(transformer, "TestTagTransformer");
    return saved;
}

// Runs sql on the file through a connection of its own, outside the store, to shape or damage a
// file between opens; sqlite3_open creates the file if none is there. ASSERT_EQ returns only from
// this void helper, so a failed open ends the helper but not the calling test.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    // The SQLite error text is printed with the failure; message stays null when there is none.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The columns of table that an index leads with, sorted.
QStringList indexedColumns(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    QStringList columns;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // Joins each index on table with its columns and keeps only seqno 0, the first column of
        // each index, so a composite index adds just its leading column. Example: Book with its
        // title and subtitle indexes gives subtitle, title once sorted.
        sqlite3_prepare_v2(
            db,
            "SELECT info.name FROM pragma_index_list(?1) AS list, pragma_index_info(list.name) "
            "AS info WHERE info.seqno = 0",
            -1, &query, nullptr);
        // SQLITE_STATIC is enough because table outlives the statement, which is finalized before
        // the function returns.
        sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(query) == SQLITE_ROW)
            columns.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))));
        sqlite3_finalize(query);
    }
    // Closed even when the open failed, since sqlite3_open can still hand back a handle that has
    // to be released.
    sqlite3_close(db);
    columns.sort();
    return columns;
}

// Leaves the store at path as a save killed halfway leaves it: pages of the store changed, and beside it
// the journal holding what they held before, which SQLite rolls back at the next read.
void leaveJournalOfACutShortSave(const QString& path)
{
    // The store and its journal are copied while the transaction is still open, which captures the
    // half-written state. The original is then rolled back and replaced by the copies.
    const QString copy = path + ".copy";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // A cache of two pages spills the changed pages into the store before the transaction ends.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size = 2; BEGIN; "
                           "UPDATE Book SET cover = randomblob(3000), title = 'changed';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // At this point the store holds the spilled, changed pages and the -journal file holds those
    // pages as they were before the transaction.
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::copy(path + "-journal", copy + "-journal"));
    // The live connection rolls back and closes on the original only, without touching the copies.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The rolled-back file gives way to the copy, so path now pairs changed pages with a journal
    // still waiting to be rolled back.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(copy, path));
    ASSERT_TRUE(QFile::rename(copy + "-journal", path + "-journal"));
}

} // namespace

// Writes every kind of attribute, a missing value, an empty blob and to-many relationships from
// both sides, then reads everything back through a second coordinator that finds the shelf by its
// URI.
TEST(StoreTest, SQLiteStoreSavesAndReopensEveryAttributeType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    // The cover is 70000 bytes of i times 7 truncated to char, with zero bytes among them, so a
    // value cut short at a NUL or at some fixed size would show.
    QByteArray cover(70000, '\0');
    for (int i = 0; i < cover.size(); ++i)
        cover[i] = char(i * 7);
    store::ManagedObjectID shelfID;
    {
        auto coordinator = sqliteCoordinator(path);
        ASSERT_TRUE(coordinator);
        auto context = mainContext(coordinator);
        ManagedObject* shelf = context->insertNewObject("Shelf");
        shelf->setValueForKey("Fiction", "name");
        // Non-ASCII letters and both kinds of quote must come back exactly as they were written.
        ManagedObject* full = makeBook(*context, "Grüße, \"quoted\" & 'odd'");
        full->setValueForKey(412, "pages");
        full->setValueForKey(Q_INT64_C(9780441013593), "isbn");
        full->setValueForKey(-3, "edition");
        full->setValueForKey(9.99, "price");
        full->setValueForKey(true, "available");
        full->setValueForKey(cover, "cover");
        full->setValueForKey("classic", "tag");
        // note is expected to come back invalid after reopening, so it is an attribute that the
        // store does not keep.
        full->setValueForKey("not stored", "note");
        ManagedObject* empty = makeBook(*context, "Empty");
        empty->setValueForKey(QVariant(), "pages");
        empty->setValueForKey(QByteArray(""), "cover");
        // The shelf lists empty first while the author lists full first; both orders are checked
        // after reopening, so each side keeps its own order.
        shelf->setRelatedObjects({empty, full}, "books");
        ManagedObject* author = context->insertNewObject("Author");
        author->setRelatedObjects({full, empty}, "books");
        ASSERT_TRUE(context->save());
        shelfID = shelf->objectID();
    }
    // The store is one file at rest.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"library.store"}));

    auto coordinator = sqliteCoordinator(path);
    ASSERT_TRUE(coordinator);
    auto context = mainContext(coordinator);
    // The ID is resolved through its URI on the new coordinator rather than reused directly, since
    // it comes from a different coordinator instance.
    auto id = coordinator->managedObjectIDForURIRepresentation(shelfID.uriRepresentation());
    ASSERT_TRUE(id);
    ManagedObject* shelf = context->objectWithID(*id);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->valueForKey("name").toString(), "Fiction");
    const QList<ManagedObject*> books = shelf->relatedObjects("books");
    ASSERT_EQ(titles(books), QStringList({"Empty", "Grüße, \"quoted\" & 'odd'"}));
    // books[1] is the full book because the shelf's order put empty first.
    ManagedObject* full = books[1];
    // Integers come back as qlonglong whatever integer type was set.
    EXPECT_EQ(full->valueForKey("pages"), QVariant(qlonglong(412)));
    EXPECT_EQ(full->valueForKey("isbn"), QVariant(qlonglong(9780441013593)));
    EXPECT_EQ(full->valueForKey("edition"), QVariant(qlonglong(-3)));
    EXPECT_EQ(full->valueForKey("price"), QVariant(9.99));
    EXPECT_EQ(full->valueForKey("available"), QVariant(true));
    EXPECT_EQ(full->valueForKey("cover").toByteArray(), cover);
    EXPECT_EQ(full->valueForKey("tag"), QVariant(QString("classic")));
    EXPECT_FALSE(full->valueForKey("note").isValid());
    EXPECT_EQ(full->relatedObject("shelf"), shelf);
    ManagedObject* empty = books[0];
    EXPECT_FALSE(empty->valueForKey("pages").isValid());
    EXPECT_EQ(empty->valueForKey("cover").toByteArray(), QByteArray(""));
    EXPECT_FALSE(empty->valueForKey("tag").isValid());
    ASSERT_EQ(full->relatedObjects("authors").size(), 1);
    EXPECT_EQ(titles(full->relatedObjects("authors").first()->relatedObjects("books")),
              QStringList({"Grüße, \"quoted\" & 'odd'", "Empty"}));

    // Updates and deletes reach the file as well.
    full->setValueForKey(500, "pages");
    // The delete is saved while the second coordinator is still alive; the third coordinator below
    // opens the same file and must see both the update and the delete.
    context->deleteObject(empty);
    ASSERT_TRUE(context->save());
    auto reopened = mainContext(sqliteCoordinator(path));
    auto all = reopened->execute(FetchRequest("Book", Predicate::equal("pages", 500)));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 1);
    // Deleting empty also removed it from the shelf's membership, which leaves one book.
    EXPECT_EQ(titles(reopened->objectWithID(*id)->relatedObjects("books")).size(), 1);
}

// Files that are not stores of this model are refused with a reason, and the refusal leaves the
// file exactly as it was.
TEST(StoreTest, SQLiteStoreRefusesFilesThatAreNotStoresOfTheModelAndLeavesThemAsTheyAre)
{
    QTemporaryDir dir;
    QString error;
    // Checks both the digest and the size, so a refused open is shown to have written neither a
    // header nor a journal into the file.
    auto refusedUnchanged = [&](const QString& path, const char* reason) {
        const QByteArray before = fileDigest(path);
        const qint64 size = QFileInfo(path).size();
        EXPECT_FALSE(sqliteCoordinator(path, &error)) << reason;
        EXPECT_TRUE(error.contains("could not be opened")) << error.toStdString();
        EXPECT_EQ(fileDigest(path), before) << reason;
        EXPECT_EQ(QFileInfo(path).size(), size) << reason;
    };
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };

    // A 4096-byte text file is about the size of one database page but is not a database.
    refusedUnchanged(write("notes.txt", QByteArray(4096, 'x')), "text");
    // An empty existing file is refused rather than taken as a new store. A path with no file
    // behind it is created instead, as the library.store case below shows.
    refusedUnchanged(write("empty.store", {}), "empty");
    EXPECT_TRUE(error.contains("empty or not a document store")) << error.toStdString();
    refusedUnchanged(write("one.store", "x"), "one byte");
    // A single byte, and a single zero byte, are both too short to be a database header.
    refusedUnchanged(write("zero.store", QByteArray(1, '\0')), "one zero byte");

    // A valid SQLite database that holds only tables of its own is not a store of this model.
    const QString foreign = dir.filePath("foreign.sqlite");
    execute(foreign, "CREATE TABLE people (name TEXT)");
    refusedUnchanged(foreign, "foreign table");
    EXPECT_TRUE(error.contains("not a document store")) << error.toStdString();
    // A file whose only schema object is a view is refused as well.
    const QString viewOnly = dir.filePath("view.sqlite");
    execute(viewOnly, "CREATE VIEW numbers AS SELECT 1 AS n");
    refusedUnchanged(viewOnly, "only a view");

    // Something that is not a regular file is refused without being opened.
    const QString fifo = dir.filePath("fifo.store");
    // Creates a FIFO at the store's path to check refusal of something that is not a regular file.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(sqliteCoordinator(fifo, &error));
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    // The FIFO is still there and still not a regular file, so nothing was created in its place.
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    // A store is created here and then loses one column behind its back. The error says the schema
    // does not match and names the missing column.
    const QString path = dir.filePath("library.store");
    ASSERT_TRUE(sqliteCoordinator(path));
    execute(path, "ALTER TABLE Book DROP COLUMN price");
    EXPECT_FALSE(sqliteCoordinator(path, &error));
    EXPECT_TRUE(error.contains("does not match the data model")) << error.toStdString();
    EXPECT_TRUE(error.contains("price")) << error.toStdString();

    // A directory given as the store path is refused too.
    EXPECT_FALSE(sqliteCoordinator(dir.path(), &error));
}

// Views that pose as the store's tables are refused before their rows are read. Triggers that a
// file brings along are left unfired.
TEST(StoreTest, SQLiteStoreRefusesTablesThatAreNotWhatTheySeemAndRunsNoTriggers)
{
    QTemporaryDir dir;
    // The columns of the Book table, for views that pose as it.
    const char* bookColumns = "0 AS pages, 0 AS isbn, 0 AS edition, 0 AS price, 0 AS available, "
                              "NULL AS cover, NULL AS tag, NULL AS shelf";
    // name labels each case and its file; sql reshapes a fresh store; problem is a fragment that
    // the error must contain.
    struct Case
    {
        const char* name;
        QString sql;
        const char* problem;
    };
    // Each view would be costly to read if the plain-table check did not come first. For example,
    // huge values would carry 7 rows of 900000000 bytes, about 6.3 GB. The unchanged digest shows
    // that none of them was run.
    const std::vector<Case> cases{
        // Each row would carry a value of 900 MB.
        {"huge values",
         QString(
             "DROP TABLE Book; CREATE VIEW Book AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
             "FROM r LIMIT 7) SELECT n AS Z_PK, zeroblob(900000000) AS title, %1 FROM r")
             .arg(bookColumns),
         "no table for Book"},
        // Rows without end, sorted: a temporary file that grows until the disk is full.
        {"endless rows",
         QString(
             "DROP TABLE Book; CREATE VIEW Book AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
             "FROM r) SELECT n AS Z_PK, randomblob(1000) AS title, %1 FROM r ORDER BY 2")
             .arg(bookColumns),
         "no table for Book"},
        {"endless members",
         "DROP TABLE Z_Shelf_books; CREATE VIEW Z_Shelf_books AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
         "SELECT n + 1 FROM r) SELECT 1 AS Z_SOURCE, n AS Z_TARGET, n AS Z_ORDER FROM r",
         "no table for Shelf.books"},
        {"metadata view", "ALTER TABLE Z_METADATA RENAME TO M; CREATE VIEW Z_METADATA AS SELECT * FROM M",
         "not a document store"},
        {"text keys", "DROP TABLE Author; CREATE TABLE Author (Z_PK TEXT, name TEXT)",
         "Z_PK of Author is not its integer primary key"},
    };
    // Every case starts from a store just created at its own path, so the cases do not affect one
    // another.
    for (const Case& test : cases) {
        const QString path = dir.filePath(QString(test.name) + ".store");
        ASSERT_TRUE(sqliteCoordinator(path));
        execute(path, test.sql.toUtf8().constData());
        const QByteArray before = fileDigest(path);
        QString error;
        EXPECT_FALSE(sqliteCoordinator(path, &error)) << test.name;
        EXPECT_TRUE(error.contains(test.problem)) << test.name << ": " << error.toStdString();
        EXPECT_EQ(fileDigest(path), before) << test.name;
    }

    // A trigger that a file brings along does not run when the store writes.
    const QString path = dir.filePath("triggered.store");
    // The trigger adds three Author rows for each Book insert. After one book is saved, Author is
    // still empty, so the store's writes did not fire it.
    ASSERT_TRUE(sqliteCoordinator(path));
    execute(path, "CREATE TRIGGER planted AFTER INSERT ON Book BEGIN INSERT INTO Author (Z_PK, name) "
                  "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r LIMIT 3) "
                  "SELECT n, 'planted' FROM r; END");
    {
        auto context = mainContext(sqliteCoordinator(path));
        makeBook(*context, "Written");
        ASSERT_TRUE(context->save());
    }
    auto context = mainContext(sqliteCoordinator(path));
    // Exactly the one book written is there, and none of the trigger's planted authors.
    EXPECT_EQ(context->execute(FetchRequest("Book"))->size(), 1);
    EXPECT_TRUE(context->execute(FetchRequest("Author"))->isEmpty());
}

// A value of the wrong type read from the file becomes a missing value instead of an error.
// Memberships that point nowhere are dropped.
TEST(StoreTest, SQLiteStoreReadsWronglyTypedValuesAsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    {
        auto context = mainContext(sqliteCoordinator(path));
        ManagedObject* shelf = context->insertNewObject("Shelf");
        shelf->addRelatedObject(makeBook(*context, "Fine"), "books");
        ASSERT_TRUE(context->save());
    }
    // Every column gets a value its attribute does not take: a blob title, text numbers, a real
    // for the boolean, text for the blob, a blob tag and text for the shelf key. edition gets an
    // integer and is still expected to read as missing.
    execute(path, "UPDATE Book SET title = X'00FF', pages = 'many', edition = 100000, price = 'cheap', "
                  "available = 2.5, cover = 'text', tag = X'0102', shelf = 'one'");
    // Two more memberships are added for shelf 1: one to a Book key that has no row, and one with
    // a text target.
    execute(path, "INSERT INTO Z_Shelf_books (Z_SOURCE, Z_TARGET, Z_ORDER) VALUES (1, 999, 5), (1, 'x', 6)");

    auto context = mainContext(sqliteCoordinator(path));
    auto books = context->execute(FetchRequest("Book"));
    ASSERT_TRUE(books);
    ASSERT_EQ(books->size(), 1);
    ManagedObject* book = books->first();
    for (const char* key : {"title", "pages", "edition", "price", "available", "cover", "tag"})
        EXPECT_FALSE(book->valueForKey(key).isValid()) << key;
    EXPECT_EQ(book->relatedObject("shelf"), nullptr);
    auto shelves = context->execute(FetchRequest("Shelf"));
    ASSERT_TRUE(shelves);
    // The real member stays; the dangling and malformed ones are skipped.
    EXPECT_EQ(shelves->first()->relatedObjects("books"), QList<ManagedObject*>{book});
}

// A store that lacks a column, tables and indexes added to the model later opens without being
// written to. Its first successful save adds all of them.
TEST(StoreTest, AStoreWrittenBeforeAdditionsToTheModelOpensUnchangedAndGainsThemAtItsFirstSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("older.store");
    {
        auto context = mainContext(sqliteCoordinator(path));
        makeBook(*context, "Old")->setValueForKey("kept", "tag");
        ASSERT_TRUE(context->save());
    }
    // A fresh store has indexes leading with subtitle and with title.
    EXPECT_EQ(indexedColumns(path, "Book"), (QStringList{"subtitle", "title"}));
    // What a store of the model before the subtitle, the reviews and the index of titles holds.
    execute(path, "DROP INDEX Z_Book_title_INDEX; DROP INDEX Z_Book_subtitle_INDEX; "
                  "ALTER TABLE Book DROP COLUMN subtitle; DROP TABLE Z_Review_books; DROP TABLE Review");
    // This digest is the state that opening and failed saves must leave unchanged.
    const QByteArray older = fileDigest(path);
    {
        auto context = mainContext(sqliteCoordinator(path));
        auto books = context->execute(FetchRequest("Book"));
        ASSERT_TRUE(books);
        ASSERT_EQ(books->size(), 1);
        EXPECT_FALSE(books->first()->valueForKey("subtitle").isValid());
        // The missing column reads as null, so equality with null matches the one book and
        // equality with x matches none.
        EXPECT_EQ(context->execute(FetchRequest("Book", Predicate::equal("subtitle", QVariant())))->size(),
                  1);
        EXPECT_TRUE(context->execute(FetchRequest("Book", Predicate::equal("subtitle", "x")))->isEmpty());
        EXPECT_TRUE(context->execute(FetchRequest("Review"))->isEmpty());
    }
    // Opening and fetching wrote nothing: the absent schema is created only when a save runs.
    EXPECT_EQ(fileDigest(path), older);

    auto coordinator = sqliteCoordinator(path);
    auto context = mainContext(coordinator);
    ManagedObject* book = context->execute(FetchRequest("Book"))->first();
    book->setValueForKey("Revised", "subtitle");
    ManagedObject* review = context->insertNewObject("Review");
    review->setValueForKey(5, "stars");
    review->setRelatedObjects({book}, "books");
    // A first save that fails adds nothing; the next one adds the column and the tables with the rows.
    makeBook(*context, "Tagged")->setValueForKey("lost", "tag");
    // This save fails at the tagged row, after the subtitle change and the review were already
    // pending.
    auto failed = saveWithoutTagTransformer(*context);
    ASSERT_FALSE(failed);
    // The file is unchanged, so the column and tables that this save created were undone together
    // with its rows.
    EXPECT_EQ(fileDigest(path), older);
    ASSERT_TRUE(context->save());
    // The coordinator is dropped before the file is inspected from another connection.
    coordinator.reset();
    // The successful save also recreated both indexes that had been dropped.
    EXPECT_EQ(indexedColumns(path, "Book"), (QStringList{"subtitle", "title"}));

    auto reopened = mainContext(sqliteCoordinator(path));
    auto revised = reopened->execute(FetchRequest("Book", Predicate::equal("subtitle", "Revised")));
    ASSERT_TRUE(revised);
    ASSERT_EQ(revised->size(), 1);
    EXPECT_EQ(revised->first()->valueForKey("tag"), "kept");
    auto reviews = reopened->execute(FetchRequest("Review"));
    ASSERT_TRUE(reviews);
    ASSERT_EQ(reviews->size(), 1);
    EXPECT_EQ(reviews->first()->valueForKey("stars").toLongLong(), 5);
    EXPECT_EQ(reviews->first()->relatedObjects("books"), QList<ManagedObject*>{revised->first()});
}

// A save that fails partway leaves the file, its directory and the context's pending changes as
// they were, and the same changes save later.
TEST(StoreTest, AFailedSQLiteSaveLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    auto coordinator = sqliteCoordinator(path);
    auto context = mainContext(coordinator);
    makeBook(*context, "Saved")->setValueForKey("kept", "tag");
    ASSERT_TRUE(context->save());
    const QByteArray before = fileDigest(path);

    // The transformer is gone half-way through the save: the rows before it must not stay.
    for (int i = 0; i < 20; ++i)
        makeBook(*context, QString("New %1").arg(i));
    // The tagged book comes after 20 plain ones, so the save fails once many rows are already
    // written.
    makeBook(*context, "Tagged")->setValueForKey("lost", "tag");
    auto failed = saveWithoutTagTransformer(*context);
    ASSERT_FALSE(failed);
    // The error names the transformer that was missing.
    EXPECT_TRUE(failed.error().message().contains("TestTagTransformer"));
    EXPECT_EQ(fileDigest(path), before);
    // No journal or any other file is left beside the store.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"library.store"}));
    // The changes are still pending and every inserted object keeps a temporary ID, so the undone
    // save handed out no permanent keys.
    EXPECT_TRUE(context->hasChanges());
    for (ManagedObject* object : context->insertedObjects())
        EXPECT_TRUE(object->objectID().isTemporaryID());

    // The same changes save once the transformer is back.
    ASSERT_TRUE(context->save());
    coordinator.reset();
    auto fresh = mainContext(sqliteCoordinator(path));
    // 22 books: the first one saved, the 20 new ones and the tagged one.
    EXPECT_EQ(fresh->execute(FetchRequest("Book"))->size(), 22);
}

// When the largest key is taken, inserting into that entity fails with a clear error and writes
// nothing. Other entities still take new objects.
TEST(StoreTest, AStoreHoldingTheLargestKeyRefusesNewObjectsCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    ASSERT_TRUE(sqliteCoordinator(path));
    // 9223372036854775807 is the largest signed 64-bit integer, so no key above it is left for the
    // next Book.
    execute(path, "INSERT INTO Book (Z_PK, title) VALUES (9223372036854775807, 'Last')");
    const QByteArray before = fileDigest(path);

    auto coordinator = sqliteCoordinator(path);
    auto context = mainContext(coordinator);
    ManagedObject* book = makeBook(*context, "One too many");
    auto refused = context->save();
    ASSERT_FALSE(refused);
    // The error code is storeSaveFailed and the message names the entity with no keys left.
    EXPECT_EQ(refused.error().code(), store::Error::Code::storeSaveFailed);
    EXPECT_TRUE(refused.error().message().contains("no keys left for new Book objects"))
        << refused.error().message().toStdString();
    // The refused book stays inserted with a temporary ID, so it can be deleted or saved
    // elsewhere.
    EXPECT_TRUE(book->isInserted());
    EXPECT_TRUE(book->objectID().isTemporaryID());
    EXPECT_EQ(fileDigest(path), before);

    // Other entities still take new objects, and the same holds for a copy in memory.
    context->deleteObject(book);
    // The book has just been deleted, so this save carries only the shelf.
    context->insertNewObject("Shelf");
    ASSERT_TRUE(context->save());
    // The in-memory copy takes over the store's rows, the largest Book key among them.
    auto memory = coordinator->migratePersistentStore(coordinator->persistentStoreForPath(path), {},
                                                      PersistentStore::Type::inMemory);
    ASSERT_TRUE(memory);
    // Through the in-memory store, a new Book is refused for the same reason.
    makeBook(*context, "Still too many");
    refused = context->save();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().contains("no keys left"))
        << refused.error().message().toStdString();
}

// When the highest keys cannot be read, the save error reports the damage.
TEST(StoreTest, AStoreThatCannotFindItsNextKeySaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    {
        auto context = mainContext(sqliteCoordinator(path));
        // 2000 books spread the Book table over many leaf pages.
        for (int i = 0; i < 2000; ++i)
            makeBook(*context, QString("Book %1").arg(i));
        ASSERT_TRUE(context->save());
    }
    // Damage the page that holds the highest keys; the lowest ones stay readable.
    sqlite3* db = nullptr;
    // Its own connection locates the page to damage before any coordinator opens the file.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // dbstat lists the table's pages. The leaf with the greatest path is the rightmost one, which
    // holds the highest Z_PK values.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat "
                                 "WHERE name = 'Book' AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1",
                                 -1, &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(query, 0);
    const qint64 pageSize = sqlite3_column_int64(query, 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
    // A page above 2 keeps the overwrite off the first pages, so the file still opens and only the
    // highest keys are lost.
    ASSERT_GT(page, 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page n starts at (n - 1) times the page size. With 4096-byte
    // pages, page 10 starts at byte 36864.
    file.seek((page - 1) * pageSize);
    file.write(QByteArray(int(pageSize), '\xff'));
    file.close();

    auto context = mainContext(sqliteCoordinator(path));
    makeBook(*context, "New");
    auto refused = context->save();
    ASSERT_FALSE(refused);
    // The message reports a malformed database.
    EXPECT_TRUE(refused.error().message().contains("malformed")) << refused.error().message().toStdString();
    // The error must not read as a UNIQUE conflict.
    EXPECT_FALSE(refused.error().message().contains("UNIQUE")) << refused.error().message().toStdString();
}

// Covers three operations on a live store: following its file to a new path, copying to a new file
// or to memory while object IDs stay valid, and removal.
TEST(StoreTest, StoresMoveMigrateAndGetRemoved)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.store");
    auto coordinator = sqliteCoordinator(first);
    auto context = mainContext(coordinator);
    ManagedObject* book = makeBook(*context, "Moving");
    ASSERT_TRUE(context->save());
    PersistentStore* store = coordinator->persistentStoreForPath(first);
    ASSERT_NE(store, nullptr);

    // Move: the file is renamed, the store follows it.
    const QString moved = dir.filePath("moved.store");
    // The file is renamed first; setPath then points the same store object at the new path.
    ASSERT_TRUE(QFile::rename(first, moved));
    ASSERT_TRUE(coordinator->setPath(store, moved));
    EXPECT_EQ(coordinator->persistentStoreForPath(moved), store);
    book->setValueForKey("Moved", "title");
    ASSERT_TRUE(context->save());
    // setPath to a path with no file fails.
    EXPECT_FALSE(coordinator->setPath(store, dir.filePath("missing.store")));

    // Migrate: a copy at a new place takes over; object IDs stay valid.
    const QString migrated = dir.filePath("migrated.store");
    // Migrating writes a copy at migrated and makes it the coordinator's store in place of the old
    // one.
    auto target = coordinator->migratePersistentStore(store, migrated, PersistentStore::Type::sqlite);
    ASSERT_TRUE(target) << target.error().message().toStdString();
    // Afterwards the coordinator holds only the target.
    EXPECT_EQ(coordinator->persistentStores(), QList<PersistentStore*>{*target});
    // Migrating onto the existing moved file is refused.
    EXPECT_FALSE(coordinator->migratePersistentStore(*target, moved, PersistentStore::Type::sqlite));
    ManagedObject* added = makeBook(*context, "After migration");
    ASSERT_TRUE(context->save());
    auto fresh = mainContext(coordinator);
    EXPECT_EQ(fresh->objectWithID(book->objectID())->valueForKey("title").toString(), "Moved");
    // The book added after migration got a key different from the migrated book's.
    EXPECT_NE(added->objectID().primaryKey(), book->objectID().primaryKey());
    auto reopened = mainContext(sqliteCoordinator(migrated));
    EXPECT_EQ(reopened->execute(FetchRequest("Book"))->size(), 2);
    // The old file keeps only the one book it held when migrated; the later insert went to the new
    // file.
    auto old = mainContext(sqliteCoordinator(moved));
    EXPECT_EQ(old->execute(FetchRequest("Book"))->size(), 1);

    // Migrate into memory, then remove.
    auto memory = coordinator->migratePersistentStore(*target, {}, PersistentStore::Type::inMemory);
    // The in-memory store still answers fetches through contexts made before the migration.
    ASSERT_TRUE(memory);
    EXPECT_EQ(fresh->execute(FetchRequest("Book"))->size(), 2);
    ASSERT_TRUE(coordinator->removePersistentStore(*memory));
    EXPECT_TRUE(coordinator->persistentStores().isEmpty());
    book->setValueForKey("Nowhere", "title");
    // With no store left, a change has nowhere to be saved.
    EXPECT_FALSE(context->save());
}

// SQLite takes names that differ only by letter case for one name: a table or column held so would be
// read, but every save would fail in making the one the model names beside it.
TEST(StoreTest, SchemaNamesThatDifferOnlyByLetterCaseAreRefusedUnchanged)
{
    // Each case renames one schema object so that it differs from the model's name only by letter
    // case. The open must be refused, name both spellings and leave the file unchanged.
    QTemporaryDir dir;
    // name labels the case and its file, sql does the rename, and problem is the exact phrase
    // expected in the error.
    const struct
    {
        const char* name;
        const char* sql;
        const char* problem;
    } cases[] = {
        // SQLite renames a table into another letter case only by way of another name.
        {"table added later", "ALTER TABLE Review RENAME TO Renamed; ALTER TABLE Renamed RENAME TO review",
         "the table review differs from Review only by letter case"},
        {"column added later", "ALTER TABLE Book RENAME COLUMN subtitle TO Subtitle",
         "the column Subtitle of Book differs from subtitle only by letter case"},
        {"column", "ALTER TABLE Book RENAME COLUMN pages TO PAGES",
         "the column PAGES of Book differs from pages only by letter case"},
        {"join table",
         "ALTER TABLE Z_Shelf_books RENAME TO Renamed; ALTER TABLE Renamed RENAME TO z_shelf_books",
         "the table z_shelf_books differs from Z_Shelf_books only by letter case"},
    };
    for (const auto& test : cases) {
        const QString path = dir.filePath(QString(test.name) + ".store");
        {
            auto context = mainContext(sqliteCoordinator(path));
            makeBook(*context, "Kept");
            ASSERT_TRUE(context->save());
        }
        // The rename happens after one book is saved, so the refused file holds data as well as
        // schema.
        execute(path, test.sql);
        const QByteArray before = fileDigest(path);
        QString error;
        EXPECT_FALSE(sqliteCoordinator(path, &error)) << test.name;
        EXPECT_TRUE(error.contains(test.problem)) << test.name << ": " << error.toStdString();
        // The digest shows that the refusal wrote nothing.
        EXPECT_EQ(fileDigest(path), before) << test.name;
    }

    // An index is only looked up by name: one in another letter case serves, and saves go on.
    const QString path = dir.filePath("index.store");
    {
        auto context = mainContext(sqliteCoordinator(path));
        makeBook(*context, "Kept");
        ASSERT_TRUE(context->save());
    }
    // The title index is recreated under a lower-case name.
    execute(path, "DROP INDEX Z_Book_title_INDEX; CREATE INDEX z_book_title_index ON Book (title)");
    auto context = mainContext(sqliteCoordinator(path));
    makeBook(*context, "Added");
    // The save succeeds, so the title index under a lower-case name does not stop saves.
    EXPECT_TRUE(context->save());
}

// Opened to be read only, a store is never written: a journal whose rollback would write is refused
// with what to do, and a second name of the store, which only saving would write through, is no reason
// to refuse it.
TEST(StoreTest, AStoreOpenedToBeReadOnlyIsNeverWritten)
{
    // Forty 3000-byte covers make the Book table large enough that a two-page cache spills pages
    // when the journal is staged below.
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    {
        auto context = mainContext(sqliteCoordinator(path));
        for (int i = 0; i < 40; ++i)
            makeBook(*context, "Saved")->setValueForKey(QByteArray(3000, 'c'), "cover");
        ASSERT_TRUE(context->save());
    }
    // A second name is given to the file, which makes an open to be changed refuse with a
    // hard-link message.
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other")).constData()), 0);
    QString error;
    EXPECT_FALSE(sqliteCoordinator(path, &error));
    EXPECT_TRUE(error.contains("is a hard link")) << error.toStdString();
    {
        // Opened to be read only, the same file with two names is accepted, and its forty books
        // can be read.
        auto coordinator = sqliteCoordinator(path, &error, PersistentStore::Access::readOnly);
        ASSERT_TRUE(coordinator) << error.toStdString();
        auto context = mainContext(coordinator);
        EXPECT_EQ(context->execute(FetchRequest("Book"))->size(), 40);
        makeBook(*context, "Unsaved");
        // The save is refused with a message saying the store was opened to be read only.
        const auto saved = context->save();
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().message().contains("opened to be read only"))
            << saved.error().message().toStdString();
    }
    // The second name is removed so that the journal case below fails for its own reason only.
    ASSERT_TRUE(QFile::remove(dir.filePath("other")));

    // The store now has changed pages and a journal beside it, as if a save had been killed
    // halfway.
    leaveJournalOfACutShortSave(path);
    const QByteArray store = fileDigest(path);
    const QByteArray journal = fileDigest(path + "-journal");
    // The read-only open is refused with an explanation and a hint to open the store once to be
    // changed.
    EXPECT_FALSE(sqliteCoordinator(path, &error, PersistentStore::Access::readOnly));
    EXPECT_TRUE(error.contains("a save that was cut short left its journal")) << error.toStdString();
    EXPECT_TRUE(error.contains("Open it once to be changed, which recovers it")) << error.toStdString();
    // Neither the store nor its journal changed, so no rollback ran.
    EXPECT_EQ(fileDigest(path), store);
    EXPECT_EQ(fileDigest(path + "-journal"), journal);

    // Opened to be changed, the store is recovered from the journal.
    auto context = mainContext(sqliteCoordinator(path));
    // The forty books are found by their original title, so the pages changed to 'changed' were
    // restored from the journal, which is then gone.
    EXPECT_EQ(context->execute(FetchRequest("Book", Predicate::equal("title", "Saved")))->size(), 40);
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
}

// SQLite opens no path longer than it can hold; such a store is refused with a message that says so.
TEST(StoreTest, AStorePathTooLongForSQLiteIsRefusedSayingSo)
{
    // A path SQLite will not open is refused with its length in UTF-8 bytes, both when creating a
    // store and when opening one.
    QTemporaryDir dir;
    QString deep = dir.path();
    // Adds 61-character segments until the path is at least 520 characters long.
    while (deep.size() < 520)
        deep += "/" + QString(60, 'f');
    ASSERT_TRUE(QDir().mkpath(deep));
    QString error;
    const QString created = deep + "/new.store";
    EXPECT_FALSE(sqliteCoordinator(created, &error));
    // The message gives the UTF-8 byte length of the path, which is what SQLite measures.
    EXPECT_TRUE(error.contains("could not be created: its path is " +
                               QString::number(created.toUtf8().size()) + " bytes long"))
        << error.toStdString();
    // The refused create left no file behind.
    EXPECT_FALSE(QFileInfo::exists(created));

    // A store made at a short path is moved under the deep directory by renaming its parent, so
    // the long path names an existing store.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("moved")));
    ASSERT_TRUE(sqliteCoordinator(dir.filePath("moved/library.store")));
    ASSERT_TRUE(QDir().rename(dir.filePath("moved"), deep + "/moved"));
    const QString opened = deep + "/moved/library.store";
    // This time the message says opened instead of created.
    EXPECT_FALSE(sqliteCoordinator(opened, &error));
    EXPECT_TRUE(error.contains("could not be opened: its path is " + QString::number(opened.toUtf8().size()) +
                               " bytes long"))
        << error.toStdString();
}

// A text comes back as it was stored, a leading U+FEFF and what follows a NUL included, and is measured
// as it comes back: every character counts, those after a NUL and the U+FFFD of each stray byte too.
TEST(StoreTest, TextsAreReadAndMeasuredWholeAsTheyWereStored)
{
    // Texts written as raw bytes are counted against a bound of 8 by the reader's decoding, and
    // are read back in full.
    QTemporaryDir dir;
    const QString path = dir.filePath("library.store");
    // marked is U+FEFF followed by Hello, saved through the store at the end to show that the
    // leading U+FEFF survives.
    const QString marked = QChar(0xFEFF) + QStringLiteral("Hello");
    {
        auto context = mainContext(sqliteCoordinator(path));
        for (const QString& title : {QString("fits"), QString("nul"), QString("stray"), QString("marked"),
                                     QString("pairs"), QString("longer")})
            makeBook(*context, title);
        ASSERT_TRUE(context->save());
    }
    // Bound by 8 characters.
    execute(path, "UPDATE Book SET subtitle = 'in eight' WHERE title = 'fits'");
    // The subtitles are set from raw bytes cast to text, so no encoding step changes them. Per the
    // read table below, nul comes back as a NUL and nine letters, ten characters, which is more
    // than 8.
    execute(path, "UPDATE Book SET subtitle = CAST(X'00414243444546474849' AS TEXT) WHERE title = 'nul'");
    // Per the read table, stray comes back as nine U+FFFD, one for each byte, which is more than
    // 8.
    execute(path, "UPDATE Book SET subtitle = CAST(X'808080808080808080' AS TEXT) WHERE title = 'stray'");
    // Per the read table, marked comes back as U+FEFF and the eight digits, nine characters.
    execute(path,
            "UPDATE Book SET subtitle = CAST(X'EFBBBF3132333435363738' AS TEXT) WHERE title = 'marked'");
    // pairs is expected not to be found, so by the reader's count it has no more than 8
    // characters.
    execute(path, "UPDATE Book SET subtitle = CAST(X'F09F9880F09F9880F09F9880F09F9880F09F9880F09F9880F09F9880"
                  "F09F9880' AS TEXT) WHERE title = 'pairs'");
    // 'nine long' is nine characters, one over the bound.
    execute(path, "UPDATE Book SET subtitle = 'nine long' WHERE title = 'longer'");

    auto coordinator = sqliteCoordinator(path);
    ASSERT_TRUE(coordinator);
    auto context = mainContext(coordinator);
    // Asks for the Book objects whose subtitle has more than 8 characters; each result pairs an
    // object ID with the attribute that is too long.
    const auto longer =
        coordinator->objectsWithTextsLongerThan(*libraryModel()->entity("Book"), {{"subtitle", 8}});
    ASSERT_TRUE(longer);
    QStringList found;
    for (const auto& [id, attribute] : *longer) {
        EXPECT_EQ(attribute, "subtitle");
        found.append(context->objectWithID(id)->valueForKey("title").toString());
    }
    found.sort();
    // fits and pairs stay within 8 characters; the other four go over.
    EXPECT_EQ(found, QStringList({"longer", "marked", "nul", "stray"}));

    // The expected read-back of the three byte-built texts. A NUL and what follows it, a U+FFFD
    // for each stray byte, and a leading U+FEFF all come back.
    const QHash<QString, QString> read{{"nul", QChar(0) + QStringLiteral("ABCDEFGHI")},
                                       {"stray", QString(9, QChar::ReplacementCharacter)},
                                       {"marked", QChar(0xFEFF) + QStringLiteral("12345678")}};
    auto books = context->execute(FetchRequest("Book"));
    ASSERT_TRUE(books);
    for (ManagedObject* book : *books) {
        const QString title = book->valueForKey("title").toString();
        if (read.contains(title)) {
            EXPECT_EQ(book->valueForKey("subtitle").toString(), read.value(title)) << title.toStdString();
        }
    }

    // Saved and read again as it was written.
    makeBook(*context, "saved")->setValueForKey(marked, "subtitle");
    // The marked text is saved through the store itself, and after reopening it must compare
    // equal, leading U+FEFF included.
    ASSERT_TRUE(context->save());
    auto reopened = mainContext(sqliteCoordinator(path));
    auto saved = reopened->execute(FetchRequest("Book", Predicate::equal("title", QStringLiteral("saved"))));
    ASSERT_TRUE(saved && saved->size() == 1);
    EXPECT_EQ(saved->first()->valueForKey("subtitle"), QVariant(marked));
}
