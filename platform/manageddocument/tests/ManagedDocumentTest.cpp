/*
 * Checks a package document: a folder holding a "Metadata" property list and a SQLite store under
 * "StoreContent", read and written through TestDocument. The fixture saves a two-screenshot
 * package into a temporary folder and opens it with a scripted user interface; that interface
 * shares one UserScript, which supplies answers and records the errors reported. Tests damage or
 * relink files between these steps with the POSIX and SQLite helpers below. They then compare
 * folder snapshots, inodes and error messages to show that opening writes nothing, that saves
 * write in place or replace whole packages, and that claims and hooks can stop a Save As. The
 * rename that ends a save is also tested on its own through fileSystem::moveReplacing.
 */
#include "CapturedDiagnostics.h"
#include "TestDocument.h"
#include "TestSupport.h"
#include "foundation/PropertyListSerialization.h"
#include "manageddocument/FileSystem.h"
#include "manageddocument/PackageDocument.h"
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"
#include "store/PersistentStoreCoordinator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using manageddocument::PackageDocument;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate replaces the whole earlier content rather than overwriting its start.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QVariantMap metadataOnDisk(const QString& package)
{
    auto value = foundation::PropertyListSerialization::propertyListFromData(readFile(package + "/Metadata"));
    // A file that is missing, unparsable or has a non-dictionary root yields an empty map, so
    // these cases compare equal to an empty dictionary.
    return value ? value->toMap() : QVariantMap();
}

ino_t inodeOf(const QString& path)
{
    // Zero-initialised, so when stat fails, the inode returned is 0.
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    // The inode identifies a file or folder whatever its name, which lets tests tell whether a
    // save wrote into the same file or moved another folder into place.
    return status.st_ino;
}

void makePipe(const QString& path)
{
    // Owner-only read and write; the ASSERT ends only this helper, and the test then goes on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void hardLink(const QString& existing, const QString& path)
{
    // Both names then refer to one inode, so a write through either name changes what the other
    // shows.
    ASSERT_EQ(::link(QFile::encodeName(existing).constData(), QFile::encodeName(path).constData()), 0);
}

// A journal that looks left by an interrupted save (its first byte is not zero) and ends as one of a
// save over several databases does: the name of the file listing them, its length, its checksum and the
// journal's magic number. Rolling it back removes the file it names.
QByteArray journalNaming(const QString& file)
{
    // The journal stores the name as it is encoded on disk, so the checksum and length are taken
    // from these bytes.
    const QByteArray name = QFile::encodeName(file);
    quint32 checksum = 0;
    for (char c : name)
        checksum += quint32(c);
    // A 512-byte header, all zero except the first byte set below.
    QByteArray journal(512, '\0');
    journal[0] = 1;
    journal += name;
    // The length and checksum are each written most significant byte first; a 20-byte name gives
    // 00 00 00 14.
    for (quint32 word : {quint32(name.size()), checksum}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            journal += char(word >> shift);
    }
    return journal + QByteArray::fromHex("d9d505f920a163d7");
}

void setJournalMode(const QString& store, const char* mode)
{
    sqlite3* db = nullptr;
    // Opens the store directly through SQLite, outside any document, the way another program
    // would.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
    const QByteArray statement = QByteArray("PRAGMA journal_mode = ") + mode;
    // The WAL mode persists in the store file itself, so it stays in effect after this connection
    // closes.
    EXPECT_EQ(sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class ManagedDocumentTest : public testing::Test
{
protected:
    Watchdog m_watchdog{std::chrono::seconds(60)};

    // A saved package with two screenshots, "One" and "Two".
    QString makePackage(const QString& name = "Shots.pelorama")
    {
        QString path = m_folder.filePath(name);
        TestDocument document;
        document.initializeNewDocument(TestDocument::typeName);
        document.addScreenshot("One", 1, "picture one");
        document.addScreenshot("Two", 2, "picture two");
        // EXPECT rather than ASSERT, so the path is still returned after a failed save, and the
        // test goes on to fail later.
        auto saved = document.saveAs(path);
        EXPECT_TRUE(saved) << (saved ? "" : saved.error().message().toStdString());
        return path;
    }

    std::unique_ptr<TestDocument> open(const QString& path)
    {
        auto document = std::make_unique<TestDocument>();
        // Every document opened here shares m_user, so a test can set answers before a call and
        // count the errors and questions afterwards.
        document->setUserInterface(std::make_unique<ScriptedUserInterface>(m_user));
        auto read = document->readFromPath(path, TestDocument::typeName);
        EXPECT_TRUE(read) << (read ? "" : read.error().message().toStdString());
        // Null on failure; tests that call open(...)->captions() directly rely on the open
        // succeeding.
        return read ? std::move(document) : nullptr;
    }

    QTemporaryDir m_folder;
    std::shared_ptr<UserScript> m_user = std::make_shared<UserScript>();
};

// Package resources

TEST_F(ManagedDocumentTest, FirstSaveMakesThePackageWithStoreAndBinaryMetadata)
{
    const QString path = makePackage();
    EXPECT_TRUE(QFileInfo(PackageDocument::persistentStorePath(path)).isFile());
    // "bplist00" begins every binary property list, so this shows the Metadata is written in
    // binary form.
    EXPECT_TRUE(readFile(path + "/Metadata").startsWith("bplist00"));
    const QVariantMap metadata = metadataOnDisk(path);
    EXPECT_EQ(metadata.value("FileVersion").toLongLong(), 1);
    EXPECT_EQ(metadata.value("AppVersion").toString(), TestDocument::appVersion);
    // Exactly these two entries: no staging folder, journal or backup is left beside them.
    EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Metadata", "StoreContent"}));

    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->captions(), QStringList({"One", "Two"}));
    EXPECT_EQ(document->metadata().dictionary(), metadata);
    // A freshly opened document counts as unedited.
    EXPECT_FALSE(document->isEdited());
}

TEST_F(ManagedDocumentTest, SavingKeepsTheVersionThatMadeTheDocument)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    QVariantMap metadata = document->metadata().dictionary();
    // Overwrites the version recorded at creation; the saves below must keep "0.9" and not stamp
    // the current TestDocument::appVersion.
    metadata.insert("AppVersion", "0.9");
    document->metadata().setDictionary(metadata);
    document->screenshots().first()->setValueForKey("Changed", "caption");
    ASSERT_TRUE(document->save());
    // The second save has nothing new to write, yet it must leave the package in the same
    // two-entry state.
    ASSERT_TRUE(document->save());

    EXPECT_EQ(metadataOnDisk(path).value("AppVersion").toString(), "0.9");
    // Two saves leave one "Metadata" and nothing else beside the store.
    EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Metadata", "StoreContent"}));
}

TEST_F(ManagedDocumentTest, EverySaveLeavesTheCurrentMetadataInThePackage)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    document->metadata().setDictionary({{"Step", 1}});
    ASSERT_TRUE(document->save());
    document->metadata().setDictionary({{"Step", 2}});
    ASSERT_TRUE(document->save());
    EXPECT_EQ(metadataOnDisk(path).value("Step").toInt(), 2);

    // The file vanishes between saves; the next save, with nothing else changed, must write it
    // again from the dictionary held in memory.
    ASSERT_TRUE(QFile::remove(path + "/Metadata"));
    ASSERT_TRUE(document->save());
    EXPECT_EQ(metadataOnDisk(path).value("Step").toInt(), 2);
}

TEST_F(ManagedDocumentTest, MissingMetadataOpensEmptyAndTheNextSaveWritesAnEmptyDictionary)
{
    const QString path = makePackage();
    ASSERT_TRUE(QFile::remove(path + "/Metadata"));
    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->metadata().dictionary().isEmpty());

    ASSERT_TRUE(document->save());
    ASSERT_TRUE(QFileInfo(path + "/Metadata").isFile());
    auto value = foundation::PropertyListSerialization::propertyListFromData(readFile(path + "/Metadata"));
    ASSERT_TRUE(value);
    // An empty dictionary is written as a dictionary root, not as an empty file or another type.
    EXPECT_EQ(value->typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(value->toMap().isEmpty());
}

TEST_F(ManagedDocumentTest, MetadataWhoseRootIsNoDictionaryOpensEmpty)
{
    const QString path = makePackage();
    // An array root, unlike the unparsable Metadata among the damaged packages, does not stop the
    // open.
    auto array = foundation::PropertyListSerialization::dataFromPropertyList(QVariantList{1, "two"});
    writeFile(path + "/Metadata", *array);
    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->metadata().dictionary().isEmpty());
}

TEST_F(ManagedDocumentTest, MetadataFolderWarnsOnceAndOpensEmpty)
{
    const QString path = makePackage();
    ASSERT_TRUE(QFile::remove(path + "/Metadata"));
    ASSERT_TRUE(QDir(path).mkdir("Metadata"));
    // Captures the diagnostics printed during the open, so the next check can require exactly one
    // warning line.
    testsupport::CapturedDiagnostics diagnostics;
    auto document = open(path);
    const std::string output = diagnostics.take();
    ASSERT_TRUE(document);
    EXPECT_EQ(output, "Warning: resource was modified during reading!\n");
    EXPECT_TRUE(document->metadata().dictionary().isEmpty());

    // Saving puts a file in the folder's place.
    document->screenshots().first()->setValueForKey("Changed", "caption");
    ASSERT_TRUE(document->save());
    EXPECT_TRUE(QFileInfo(path + "/Metadata").isFile());
}

TEST_F(ManagedDocumentTest, MetadataInTheTextFormatOpens)
{
    const QString path = makePackage();
    writeFile(path + "/Metadata",
              "// kept by hand\n{ FileVersion = 1; AppVersion = \"0.9\"; Tags = (a, b); }\n");
    auto document = open(path);
    ASSERT_TRUE(document);
    // Values in the text form have no types, so FileVersion comes back as the string "1" and not
    // as a number.
    EXPECT_EQ(document->metadata().dictionary(),
              (QVariantMap{{"FileVersion", "1"}, {"AppVersion", "0.9"}, {"Tags", QVariantList{"a", "b"}}}));
    // Saved back in the binary form, unchanged otherwise.
    ASSERT_TRUE(document->save());
    // The save converts the file to the binary form, while the dictionary it writes keeps those
    // string values.
    EXPECT_TRUE(readFile(path + "/Metadata").startsWith("bplist00"));
    EXPECT_EQ(metadataOnDisk(path), document->metadata().dictionary());
}

TEST_F(ManagedDocumentTest, EverySaveWritesTheMetadataBackOverWhatTheFileHoldsMeanwhile)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->save());
    const QVariantMap kept = document->metadata().dictionary();
    // Someone else rewrites Metadata while the document is open; the next save must overwrite it
    // with the document's own dictionary.
    writeFile(path + "/Metadata", *foundation::PropertyListSerialization::dataFromPropertyList(
                                      QVariantMap{{"Foreign", "written by someone else"}}));
    document->screenshots().first()->setValueForKey("Changed", "caption");
    ASSERT_TRUE(document->save());
    EXPECT_EQ(metadataOnDisk(path), kept);
}

TEST_F(ManagedDocumentTest, HugeMetadataIsRefusedWithoutBeingRead)
{
    const QString path = makePackage();
    QFile metadata(path + "/Metadata");
    // A gigabyte of zeros that takes no room on disk.
    ASSERT_TRUE(metadata.resize(qint64(1) << 30));
    ASSERT_EQ(QFileInfo(metadata).size(), qint64(1) << 30);

    TestDocument document;
    auto read = document.readFromPath(path, TestDocument::typeName);
    ASSERT_FALSE(read);
    const QString message = read.error().message();
    // 1 << 30 bytes is reported as 1.00 GiB against the 4.00 MiB limit, a size judged without
    // reading the file.
    EXPECT_TRUE(message.contains("“" + path +
                                 "/Metadata” could not be read. It is 1.00 GiB, more than the "
                                 "4.00 MiB such a file may hold."))
        << message.toStdString();
    EXPECT_TRUE(document.isUntitled());
    // The failed read leaves no store attached, so the document is not partly open.
    EXPECT_TRUE(document.persistentStoreCoordinator().persistentStores().isEmpty());
    // Its size is unchanged, so reading neither truncated nor rewrote the file.
    EXPECT_EQ(QFileInfo(metadata).size(), qint64(1) << 30);
}

TEST_F(ManagedDocumentTest, ValueThatIsNoPropertyListFailsTheSaveBeforeAnythingIsWritten)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    const QMap<QString, QByteArray> before = snapshotOfFolder(path);
    QVariantMap metadata = document->metadata().dictionary();
    // QPointF has no property list form, so serialising the metadata must fail.
    metadata.insert("Bad", QVariant::fromValue(QPointF(1, 2)));
    document->metadata().setDictionary(metadata);
    document->screenshots().first()->setValueForKey("Changed", "caption");

    auto saved = document->save();
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().message().contains("Metadata"));
    // The package is byte for byte as before: the store was not written ahead of the failing
    // Metadata.
    EXPECT_EQ(snapshotOfFolder(path), before);
    // The failed save leaves the changes counted as unsaved.
    EXPECT_TRUE(document->isEdited());
}

// Packages that cannot be opened

struct DamagedPackage
{
    const char* name;
    // Receives the package path right after makePackage and breaks it in one particular way.
    std::function<void(const QString& package)> damage;
    // "." names the package folder itself, and cleanPath reduces path + "/." to the package path.
    const char* namedFile; // relative to the package
    // A part of the error message that must appear in it.
    const char* problem;
};

class DamagedPackageTest : public ManagedDocumentTest, public testing::WithParamInterface<DamagedPackage>
{
};

TEST_P(DamagedPackageTest, FailsWithAClearErrorAndChangesNothing)
{
    const QString path = makePackage();
    GetParam().damage(path);
    // Snapshots the whole temporary folder, not only the package, so files that some cases move or
    // create beside it must stay untouched as well.
    const QMap<QString, QByteArray> before = snapshotOfFolder(m_folder.path());

    TestDocument document;
    auto read = document.readFromPath(path, TestDocument::typeName);
    ASSERT_FALSE(read);
    const QString message = read.error().message();
    EXPECT_TRUE(message.startsWith("The document “Shots.pelorama” could not be opened."))
        << message.toStdString();
    // The message must name the damaged file by its full cleaned path.
    EXPECT_TRUE(message.contains(QDir::cleanPath(path + "/" + GetParam().namedFile)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(GetParam().problem)) << message.toStdString();
    EXPECT_EQ(snapshotOfFolder(m_folder.path()), before);
    EXPECT_TRUE(document.isUntitled());
    // A failed open must leave no store attached.
    EXPECT_TRUE(document.persistentStoreCoordinator().persistentStores().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Packages, DamagedPackageTest,
    testing::Values(
        DamagedPackage{"NoFolder",
                       [](const QString& package) {
                           QDir(package).removeRecursively();
                           // The package path now holds an ordinary file where a folder should be.
                           writeFile(package, "just a file");
                       },
                       ".", "is a file, but a document is a folder"},
        DamagedPackage{"NoStore",
                       [](const QString& package) { QDir(package + "/StoreContent").removeRecursively(); },
                       "StoreContent/persistentStore", "has no store"},
        DamagedPackage{
            "EmptyStore",
            [](const QString& package) { writeFile(package + "/StoreContent/persistentStore", ""); },
            "StoreContent/persistentStore", "is empty"},
        DamagedPackage{"OtherSchema",
                       [](const QString& package) {
                           const QString store = PackageDocument::persistentStorePath(package);
                           QFile::remove(store);
                           // A store built from another data model takes the place of the
                           // document's own store.
                           store::PersistentStoreCoordinator other(TestDocument::otherModel());
                           ASSERT_TRUE(other.addPersistentStore(store::PersistentStore::Type::sqlite, store));
                       },
                       "StoreContent/persistentStore", "does not match the data model"},
        DamagedPackage{"GarbageStore",
                       [](const QString& package) {
                           writeFile(package + "/StoreContent/persistentStore", QByteArray(4096, 'x'));
                       },
                       "StoreContent/persistentStore", "could not be opened"},
        DamagedPackage{"TruncatedStore",
                       [](const QString& package) {
                           QFile store(PackageDocument::persistentStorePath(package));
                           // Half the store is cut off, so pages the schema refers to are missing.
                           ASSERT_TRUE(store.resize(store.size() / 2));
                       },
                       "StoreContent/persistentStore", "could not be opened"},
        DamagedPackage{"StoreCutInItsHeader",
                       [](const QString& package) {
                           QFile store(PackageDocument::persistentStorePath(package));
                           // 60 bytes is less than SQLite's 100-byte database header, so the
                           // header itself is cut short.
                           ASSERT_TRUE(store.resize(60));
                       },
                       "StoreContent/persistentStore", "could not be opened"},
        DamagedPackage{
            "GarbageMetadata",
            [](const QString& package) { writeFile(package + "/Metadata", "{ not a property list"); },
            "Metadata", "is not a property list"},
        DamagedPackage{"LargeMetadata",
                       [](const QString& package) {
                           // A well-formed property list, but no settings file is this large.
                           writeFile(package + "/Metadata",
                                     *foundation::PropertyListSerialization::dataFromPropertyList(
                                         QVariantMap{{"Padding", QByteArray(5 << 20, 'x')}}));
                       },
                       "Metadata", "such a file may hold"},
        DamagedPackage{"LinkedMetadata",
                       [](const QString& package) {
                           // The real file moves next to the package, and a symbolic link to it
                           // takes its place.
                           const QString outside = package + "/../outside.plist";
                           ASSERT_TRUE(QFile::rename(package + "/Metadata", outside));
                           ASSERT_TRUE(QFile::link(outside, package + "/Metadata"));
                       },
                       "Metadata", "is a link, and a document package may not hold links"},
        DamagedPackage{"LinkedStoreFolder",
                       [](const QString& package) {
                           // A whole, valid store, but outside the package.
                           const QString outside = package + "/../OutsideStoreContent";
                           ASSERT_TRUE(QDir().rename(package + "/StoreContent", outside));
                           ASSERT_TRUE(QFile::link(outside, package + "/StoreContent"));
                       },
                       "StoreContent", "is a link, and a document package may not hold links"},
        DamagedPackage{"LinkedStore",
                       [](const QString& package) {
                           const QString store = PackageDocument::persistentStorePath(package);
                           const QString outside = package + "/../outsideStore";
                           ASSERT_TRUE(QFile::rename(store, outside));
                           ASSERT_TRUE(QFile::link(outside, store));
                       },
                       "StoreContent/persistentStore",
                       "is a link, and a document package may not hold links"},
        // SQLite would block in opening either pipe for reading.
        DamagedPackage{"PipeAsJournal",
                       [](const QString& package) {
                           makePipe(PackageDocument::persistentStorePath(package) + "-journal");
                       },
                       "StoreContent/persistentStore-journal",
                       "is a named pipe, and a document package may hold only files and folders"},
        DamagedPackage{
            "PipeAsWriteAheadLog",
            [](const QString& package) { makePipe(PackageDocument::persistentStorePath(package) + "-wal"); },
            "StoreContent/persistentStore-wal",
            "is a named pipe, and a document package may hold only files and folders"},
        DamagedPackage{"HardLinkedStore",
                       [](const QString& package) {
                           // The store keeps its name inside the package, but it gains a second
                           // name outside it.
                           hardLink(PackageDocument::persistentStorePath(package),
                                    package + "/../outsideStore");
                       },
                       "StoreContent/persistentStore", "is a hard link"},
        DamagedPackage{"WriteAheadLogWithChanges",
                       [](const QString& package) {
                           // A non-empty write-ahead log beside the store holds changes not yet in
                           // the store file.
                           writeFile(PackageDocument::persistentStorePath(package) + "-wal",
                                     QByteArray(4096, 'x'));
                       },
                       "StoreContent/persistentStore-wal", "holds changes"},
        DamagedPackage{"JournalNamingAFileElsewhere",
                       [](const QString& package) {
                           // A file outside the package that rolling back the journal would
                           // delete; the folder snapshot shows it survives the refused open.
                           const QString notes = QDir::cleanPath(package + "/../notes.txt");
                           writeFile(notes, "kept");
                           writeFile(PackageDocument::persistentStorePath(package) + "-journal",
                                     journalNaming(notes));
                       },
                       "StoreContent/persistentStore-journal", "names another file"}),
    [](const testing::TestParamInfo<DamagedPackage>& info) { return info.param.name; });

// Opening writes nothing, whatever journal mode the store was left in by another program; the first
// save turns a store with a write-ahead log back into one file.
TEST_F(ManagedDocumentTest, OpeningChangesNoByteOfThePackage)
{
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        // The name holds a space and the characters ?, # and %20, which have meaning in URLs, so
        // the path must be taken literally.
        const QString path = makePackage(QString("Odd ?#%20 ") + mode + ".pelorama");
        const QString store = PackageDocument::persistentStorePath(path);
        // The journal mode is set before the snapshot, so the snapshot shows the store as that
        // other program left it.
        setJournalMode(store, mode);
        const QMap<QString, QByteArray> before = snapshotOfFolder(path);

        auto document = open(path);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->captions(), QStringList({"One", "Two"}));
        EXPECT_EQ(snapshotOfFolder(path), before);
        EXPECT_TRUE(document->close());
        document.reset();
        // Closing and destroying the document must leave no journal, WAL or shared-memory file,
        // and must change no byte.
        EXPECT_EQ(snapshotOfFolder(path), before);

        document = open(path);
        ASSERT_TRUE(document);
        document->screenshots().first()->setValueForKey("Saved", "caption");
        ASSERT_TRUE(document->save());
        document.reset();
        // Bytes 18 and 19 of the SQLite header mark WAL mode; both being 1 means the store is back
        // to the rollback journal.
        EXPECT_EQ(readFile(store).mid(18, 2), QByteArray("\1\1"));
        // System is included so that sockets and pipes would also show up; only the store file may
        // be there.
        EXPECT_EQ(QDir(path + "/StoreContent")
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({"persistentStore"}));
        EXPECT_EQ(open(path)->captions(), QStringList({"Saved", "Two"}));
    }
}

// A save writes the store and its journal in place, so another name given to either while the document
// is open makes the save fail rather than change the file under that name.
TEST_F(ManagedDocumentTest, SavingWritesThroughNoOtherNameOfTheStoreOrItsJournal)
{
    // In the first case the store gets an outside name; in the second, the journal's name is a
    // hard link to an outside file.
    for (const char* journal : {"", "-journal"}) {
        SCOPED_TRACE(journal);
        const QString path = makePackage(QString("Linked") + journal + ".pelorama");
        const QString outside = m_folder.filePath(QString("outside") + journal);
        auto document = open(path);
        ASSERT_TRUE(document);
        const QString store = PackageDocument::persistentStorePath(path);
        if (*journal) {
            // A leading zero byte keeps SQLite from taking it for the journal of an interrupted save.
            writeFile(outside, QByteArray("\0kept", 5));
            // The link is made after the document opened, so only the save can notice it.
            hardLink(outside, store + journal);
        } else {
            hardLink(store, outside);
        }
        const QByteArray kept = readFile(outside);
        document->screenshots().first()->setValueForKey("Changed", "caption");
        auto saved = document->save();
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().message().contains("is a hard link"))
            << saved.error().message().toStdString();
        // The outside file keeps its bytes, so nothing was written through the shared inode.
        EXPECT_EQ(readFile(outside), kept);
        EXPECT_TRUE(document->isEdited());
    }
}

// Saving, reverting, undo

TEST_F(ManagedDocumentTest, SavingInPlaceWritesIntoTheLiveStoreFile)
{
    const QString path = makePackage();
    const QString storePath = PackageDocument::persistentStorePath(path);
    // Recorded before the saves, so the check below can show that all three wrote into the same
    // store file rather than replacing it.
    const ino_t store = inodeOf(storePath);
    auto document = open(path);
    ASSERT_TRUE(document);
    for (int round = 0; round < 3; ++round) {
        document->screenshots().first()->setValueForKey("Round " + QString::number(round), "caption");
        ASSERT_TRUE(document->save());
    }
    // The same inode after three saves shows that no save replaced the store by rename or copy.
    EXPECT_EQ(inodeOf(storePath), store);
    document.reset();
    EXPECT_EQ(open(path)->captions(), QStringList({"Round 2", "Two"}));
}

TEST_F(ManagedDocumentTest, SaveAsWritesANewPackageAndLeavesTheOldOneAsSaved)
{
    const QString original = makePackage();
    const QString copy = m_folder.filePath("Copy.pelorama");
    auto document = open(original);
    ASSERT_TRUE(document);
    document->screenshots().first()->setValueForKey("Unsaved", "caption");
    ASSERT_TRUE(document->saveAs(copy));
    EXPECT_EQ(document->filePath(), copy);
    // The display name is the file name without its extension.
    EXPECT_EQ(document->displayName(), "Copy");
    EXPECT_FALSE(document->isEdited());

    // Later saves go to the new package.
    document->addScreenshot("Three", 3);
    ASSERT_TRUE(document->save());
    document.reset();
    EXPECT_EQ(open(original)->captions(), QStringList({"One", "Two"}));
    EXPECT_EQ(open(copy)->captions(), QStringList({"Unsaved", "Two", "Three"}));
    // Save As carries the metadata over unchanged, including the version that made the document.
    EXPECT_EQ(metadataOnDisk(copy), metadataOnDisk(original));
    // The destination holds no staging folder or other leftover from the save.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Copy.pelorama", "Shots.pelorama"}));
}

TEST_F(ManagedDocumentTest, SaveAsReplacesWhatIsAtTheDestination)
{
    const QString original = makePackage();
    const QString other = makePackage("Other.pelorama");
    auto document = open(original);
    ASSERT_TRUE(document);
    document->screenshots().last()->setValueForKey("Mine", "caption");
    ASSERT_TRUE(document->saveAs(other));
    document.reset();
    EXPECT_EQ(open(other)->captions(), QStringList({"One", "Mine"}));
    // The replaced Other.pelorama leaves no backup or staging folder behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Other.pelorama", "Shots.pelorama"}));
}

// Save As builds the new package in a folder of its own, told of before anything goes into it, and that
// very folder takes the package's place: what is tied to it (a lock) holds the package from the start. A
// failure of the hook stops the save with the document and the destination as they were.
TEST_F(ManagedDocumentTest, TheFolderASaveBuildsIsThePackageAndItsHookCanStopTheSave)
{
    const QString original = makePackage();
    auto document = open(original);
    ASSERT_TRUE(document);
    document->screenshots().first()->setValueForKey("Unsaved", "caption");
    QString staged;
    ino_t stagedFolder = 0;
    document->onPackageStaged = [&](const QString& path) {
        staged = path;
        stagedFolder = inodeOf(path);
        // Only files count here; the staged folder must hold none of them when the hook runs,
        // since nothing has been written yet.
        EXPECT_EQ(QDir(path).entryList(QDir::Files | QDir::Hidden), QStringList());
        return appkit::DocumentResult<>();
    };
    const QString copy = m_folder.filePath("Copy.pelorama");
    ASSERT_TRUE(document->saveAs(copy));
    EXPECT_NE(staged, copy);
    // The copy has the staged folder's inode, so that folder was renamed into place rather than
    // copied.
    EXPECT_EQ(inodeOf(copy), stagedFolder);

    document->screenshots().first()->setValueForKey("Unsaved again", "caption");
    document->onPackageStaged = [](const QString&) {
        // A failing hook; the check below requires its message to end the save error.
        return appkit::documentFailure("No lock for it.");
    };
    const QString other = m_folder.filePath("Other.pelorama");
    const auto refused = document->saveAs(other);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().endsWith("No lock for it."))
        << refused.error().message().toStdString();
    EXPECT_EQ(document->filePath(), copy);
    EXPECT_TRUE(document->isEdited());
    // The refused save leaves no staged folder behind, and its destination was never created.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Copy.pelorama", "Shots.pelorama"}));
    // Without the hook the in-place save to the copy goes ahead.
    document->onPackageStaged = nullptr;
    ASSERT_TRUE(document->save());
    document.reset();
    EXPECT_EQ(open(copy)->captions(), QStringList({"Unsaved again", "Two"}));
}

// What a Save As would replace, and every package staged for its place by another save under way, is
// claimed before anything is written: a refusal stops the save with the document and every folder as they
// were. What a save finds at its place only at the last step (another's save ended first) is claimed
// then: refused, it is not replaced, and the document is saved in its staged package instead.
TEST_F(ManagedDocumentTest, ASaveReplacesNothingItsClaimIsRefused)
{
    const QString heldMessage = QStringLiteral("It is held elsewhere.");
    const QString original = makePackage();
    const QString copy = m_folder.filePath("Copy.pelorama");
    const QString otherStaged = m_folder.filePath(".Copy.pelorama.saving-0ther");
    enum class Setting
    {
        packageAtThePlace,
        anotherSaveStaged,
        staleStagedFolder,
        packageArrivingDuringTheSave,
    };
    const struct
    {
        const char* what;
        Setting setting;
        // The claim of something present before any write is refused, so the save stops with
        // nothing written.
        bool refusedEarly;
        // Only the claim made at the last step is refused, so the document stays in its staged
        // package.
        bool keptStaged;
    } cases[] = {
        {"a package another holds at the place", Setting::packageAtThePlace, true, false},
        {"another save's staged package", Setting::anotherSaveStaged, true, false},
        {"a staged folder nobody holds", Setting::staleStagedFolder, false, false},
        {"a package arriving during the save", Setting::packageArrivingDuringTheSave, false, true},
    };
    for (const auto& [what, setting, refusedEarly, keptStaged] : cases) {
        SCOPED_TRACE(what);
        // Every case reuses the same folder, so the destination and the foreign staged folder are
        // cleared first.
        for (const QString& path : {copy, otherStaged})
            QDir(path).removeRecursively();
        QString held;
        if (setting == Setting::packageAtThePlace) {
            makePackage("Copy.pelorama");
            held = copy;
        } else if (setting != Setting::packageArrivingDuringTheSave) {
            ASSERT_TRUE(QDir().mkpath(otherStaged));
            // In the stale case the folder exists but nobody holds it, so its claim is accepted.
            held = setting == Setting::anotherSaveStaged ? otherStaged : QString();
        }
        auto document = open(original);
        ASSERT_TRUE(document);
        document->screenshots().first()->setValueForKey("Unsaved", "caption");
        QStringList claimed;
        const bool arriving = setting == Setting::packageArrivingDuringTheSave;
        // The inode of the held folder, checked below to show it was not replaced.
        ino_t heldFolder = held.isEmpty() ? 0 : inodeOf(held);
        document->onClaim = [&](const QString& path) -> appkit::DocumentResult<> {
            claimed.append(QFileInfo(path).fileName());
            // Another's save ends while this one writes: its package, which it holds, is at the place.
            if (arriving && held.isEmpty()) {
                makePackage("Copy.pelorama");
                held = copy;
                heldFolder = inodeOf(held);
                return {};
            }
            // Refuses only the folder that is the held one, compared by inode, since a name alone
            // could point to a new folder.
            if (!held.isEmpty() && QFileInfo(path).exists() && inodeOf(path) == inodeOf(held))
                return appkit::documentFailure(heldMessage);
            return {};
        };
        const auto saved = document->saveAs(copy);
        QStringList entries =
            QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (refusedEarly) {
            ASSERT_FALSE(saved);
            EXPECT_TRUE(saved.error().message().endsWith(heldMessage))
                << saved.error().message().toStdString();
            EXPECT_EQ(document->filePath(), original);
            EXPECT_TRUE(document->isEdited());
            EXPECT_EQ(inodeOf(held), heldFolder);
            // The held folder is expected to remain; once it is removed from the list, only the
            // original package may be left.
            entries.removeAll(QFileInfo(held).fileName());
            EXPECT_EQ(entries, QStringList({"Shots.pelorama"}));
            document.reset();
            EXPECT_EQ(open(original)->captions(), QStringList({"One", "Two"}));
        } else if (keptStaged) {
            ASSERT_FALSE(saved);
            EXPECT_TRUE(saved.error().message().contains(heldMessage))
                << saved.error().message().toStdString();
            EXPECT_TRUE(saved.error().message().contains(document->filePath()));
            EXPECT_TRUE(QFileInfo(document->filePath()).fileName().startsWith(".Copy.pelorama.saving-"));
            EXPECT_EQ(inodeOf(copy), heldFolder);
            const QString kept = document->filePath();
            document.reset();
            // The other save's package keeps the destination with its own content, while the
            // document's changes sit in the staged package.
            EXPECT_EQ(open(copy)->captions(), QStringList({"One", "Two"}));
            EXPECT_EQ(open(kept)->captions(), QStringList({"Unsaved", "Two"}));
            // Removed so that no staged package outlives this case.
            QDir(kept).removeRecursively();
        } else {
            ASSERT_TRUE(saved) << saved.error().message().toStdString();
            EXPECT_EQ(document->filePath(), copy);
            document.reset();
            EXPECT_EQ(open(copy)->captions(), QStringList({"Unsaved", "Two"}));
        }
        // Every case claims the destination itself.
        EXPECT_TRUE(claimed.contains("Copy.pelorama")) << claimed.join(", ").toStdString();
        // The staged folder is claimed whenever one exists, whether held or stale.
        if (setting == Setting::anotherSaveStaged || setting == Setting::staleStagedFolder) {
            EXPECT_TRUE(claimed.contains(QFileInfo(otherStaged).fileName()))
                << claimed.join(", ").toStdString();
        }
    }
}

// The last step of a save: a rename that replaces nothing where nothing is, and otherwise a swap of what
// was claimed, removed only once it is known to be what was claimed; anything else goes back.
TEST_F(ManagedDocumentTest, TheLastStepOfASaveRemovesOnlyWhatItsClaimHolds)
{
    const QString from = m_folder.filePath(".Place.saving-1");
    const QString to = m_folder.filePath("Place");
    const struct
    {
        const char* what;
        bool occupied;
        bool takesThePlace;
        // False means the claim of what came out after the swap is refused, so the swap is undone.
        bool holdsWhatCameOut;
        bool moved;
        // The names passed to the claim, in order.
        QStringList asked;
    } cases[] = {
        {"nothing at the place", false, true, true, true, {}},
        {"a folder it holds", true, true, true, true, {"Place", ".Place.saving-1"}},
        {"a folder another holds", true, false, true, false, {"Place"}},
        {"another folder than the one claimed came out",
         true,
         true,
         false,
         false,
         {"Place", ".Place.saving-1"}},
    };
    for (const auto& [what, occupied, takesThePlace, holdsWhatCameOut, moved, asked] : cases) {
        SCOPED_TRACE(what);
        for (const QString& path : {from, to})
            QDir(path).removeRecursively();
        // The moving folder carries a "new" entry, and an occupied place an "old" one, so where
        // each ends up shows what moved.
        ASSERT_TRUE(QDir().mkpath(from + "/new"));
        if (occupied) {
            ASSERT_TRUE(QDir().mkpath(to + "/old"));
        }
        QStringList claims;
        const bool accepted[] = {takesThePlace, holdsWhatCameOut};
        const auto claim = [&](const QString& path) -> appkit::DocumentResult<> {
            claims.append(QFileInfo(path).fileName());
            // The first claim uses takesThePlace, and the second and later claims use
            // holdsWhatCameOut: with two claims, claims.size() is 2 and the index is 1.
            if (accepted[std::min<qsizetype>(claims.size(), 2) - 1])
                return {};
            return appkit::documentFailure("Held.");
        };
        const appkit::DocumentResult<> result = manageddocument::fileSystem::moveReplacing(from, to, claim);
        EXPECT_EQ(result.hasValue(), moved);
        if (!moved) {
            EXPECT_EQ(result.error().message(), "Held.");
        }
        EXPECT_EQ(claims, asked);
        // A move puts "new" at the place; a refusal leaves "old" there and "new" where it started.
        EXPECT_EQ(QFileInfo::exists(to + "/new"), moved);
        EXPECT_EQ(QFileInfo::exists(to + "/old"), occupied && !moved);
        EXPECT_EQ(QFileInfo::exists(from + "/new"), !moved);
        // After a move the staged name is gone, because whatever the swap put there was removed.
        EXPECT_EQ(QFileInfo::exists(from), !moved);
    }
}

TEST_F(ManagedDocumentTest, RevertDropsChangesAndReadsTheMetadataAgain)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    // The object is kept across the revert, and the check below requires it to show the saved
    // caption again.
    store::ManagedObject* first = document->screenshots().first();
    first->setValueForKey("Changed", "caption");
    document->addScreenshot("Three", 3);
    document->metadata().setDictionary({{"Other", "value"}});
    ASSERT_TRUE(document->isEdited());

    ASSERT_TRUE(document->revertToSaved());
    EXPECT_FALSE(document->isEdited());
    // The revert clears the undo history, so the dropped changes cannot be redone.
    EXPECT_EQ(document->undoStack()->count(), 0);
    EXPECT_EQ(document->captions(), QStringList({"One", "Two"}));
    EXPECT_EQ(first->valueForKey("caption").toString(), "One");
    // The metadata set in memory is replaced by what the package file holds.
    EXPECT_EQ(document->metadata().dictionary(), metadataOnDisk(path));
}

TEST_F(ManagedDocumentTest, EditedFollowsTheUndoStack)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    store::ManagedObject* first = document->screenshots().first();
    first->setValueForKey("Changed", "caption");
    EXPECT_TRUE(document->isEdited());
    ASSERT_TRUE(document->save());
    EXPECT_FALSE(document->isEdited());

    // Undoing past the save point counts as edited, even though an undo is not a new change.
    document->undoStack()->undo();
    EXPECT_TRUE(document->isEdited());
    EXPECT_EQ(first->valueForKey("caption").toString(), "One");
    // Redo returns to the saved state, so the document is no longer counted as edited.
    document->undoStack()->redo();
    EXPECT_FALSE(document->isEdited());
    EXPECT_EQ(first->valueForKey("caption").toString(), "Changed");

    // A change in the same pass of the event loop as the save still counts.
    first->setValueForKey("Again", "caption");
    EXPECT_TRUE(document->isEdited());
}

TEST_F(ManagedDocumentTest, ReadOnlyFolderReportsTheFailureAndKeepsTheChanges)
{
    const QString path = makePackage();
    auto document = open(path);
    ASSERT_TRUE(document);
    document->screenshots().first()->setValueForKey("Kept", "caption");
    {
        FilePermissionsEnforced enforced;
        // The package folder becomes unwritable, so the save cannot create or replace anything in
        // it.
        setFolderWritable(path, false);
        // Unlike save(), saveDocument reports the failure through the user interface, where m_user
        // records it.
        EXPECT_FALSE(document->saveDocument());
        ASSERT_EQ(m_user->errors.size(), 1);
        EXPECT_TRUE(m_user->errors.first().startsWith("The document “Shots” could not be saved."))
            << m_user->errors.first().toStdString();
        EXPECT_TRUE(document->isEdited());
        EXPECT_EQ(document->captions(), QStringList({"Kept", "Two"}));

        // Closing tries once more, reports it, and asks; cancelling keeps the document open.
        m_user->unsavedChangesAnswer = appkit::DocumentUserInterface::UnsavedChangesAnswer::cancel;
        // Close saves again, reports a second error, asks about the unsaved changes once, and the
        // cancel answer keeps the document open.
        EXPECT_FALSE(document->close());
        EXPECT_EQ(m_user->errors.size(), 2);
        EXPECT_EQ(m_user->unsavedChangesQuestions, 1);
        // Made writable again inside the scope, before the save below.
        setFolderWritable(path, true);
    }
    ASSERT_TRUE(document->saveDocument());
    document.reset();
    EXPECT_EQ(open(path)->captions(), QStringList({"Kept", "Two"}));
}

} // namespace

// Links above a package (a home or documents folder on another disk) are followed; links inside it are
// still refused.
TEST_F(ManagedDocumentTest, APackageUnderALinkedFolderOpensAndSaves)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("real"));
    // "linked" is a symbolic link to "real", so the package is reached only through a link above
    // it.
    ASSERT_TRUE(QFile::link(m_folder.filePath("real"), m_folder.filePath("linked")));
    const QString linked = m_folder.filePath("linked/Shots.pelorama");
    const QString real = m_folder.filePath("real/Shots.pelorama");
    // The package is moved into the real folder and then opened through the linked path.
    ASSERT_TRUE(QDir().rename(makePackage(), real));

    auto document = open(linked);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->captions(), QStringList({"One", "Two"}));
    document->screenshots().first()->setValueForKey("Saved", "caption");
    ASSERT_TRUE(document->save());
    const QString copy = m_folder.filePath("linked/Copy.pelorama");
    document->screenshots().first()->setValueForKey("Saved as", "caption");
    // The copy is written through the linked folder, and the check below finds it in the real one.
    ASSERT_TRUE(document->saveAs(copy));
    EXPECT_EQ(document->filePath(), copy);
    document->screenshots().first()->setValueForKey("Saved again", "caption");
    ASSERT_TRUE(document->save());
    document.reset();

    // The in-place save reached the real package, while later edits went only to the copy.
    EXPECT_EQ(open(real)->captions(), QStringList({"Saved", "Two"}));
    EXPECT_TRUE(QFileInfo(m_folder.filePath("real/Copy.pelorama")).isDir());
    EXPECT_EQ(open(copy)->captions(), QStringList({"Saved again", "Two"}));
}
