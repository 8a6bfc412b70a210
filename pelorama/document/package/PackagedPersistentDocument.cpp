/*
 * Keeps a persistent document as a folder package, with its store file inside under storeFilename
 * and one file per registered resource beside it. Reading checks that the path is a plain folder,
 * opens the store if its file exists, then reads each resource. Writing first gathers every
 * resource into a PackageContents. It then either writes into the existing package and saves the
 * context, or stages a new package, adds or migrates the store into it and commits it. The
 * coordinator's path for the store is kept in step with the document when the package moves, on
 * Save As and on revert.
 */
#include "document/package/PackagedPersistentDocument.h"

#include "manageddocument/FileSystem.h"
#include "manageddocument/ManagedDocument.h"
#include "manageddocument/StagedPath.h"
#include "store/PersistentStoreCoordinator.h"

#include <QDir>
#include <QFileInfo>

namespace pelorama::document {

using appkit::DocumentResult;
using manageddocument::PackageContents;

PackagedPersistentDocument::PackagedPersistentDocument(std::shared_ptr<const store::ManagedObjectModel> model,
                                                       QObject* parent)
    : PersistentDocument(std::move(model), parent)
{}

QString PackagedPersistentDocument::storePathFor(const QString& packagePath) const
{
    // QDir::filePath only joins strings and never looks at the disk, so "/nowhere/Notes.notes"
    // gives "/nowhere/Notes.notes/Database" even when nothing is there.
    return QDir(packagePath).filePath(storeFilename());
}

std::vector<manageddocument::PackageResource*>& PackagedPersistentDocument::resources()
{
    // The vector is made on first use, so a subclass constructor that pushes resources and every
    // later reader share the one vector; the pointers in it are not owned here.
    if (!m_resources)
        m_resources.emplace();
    return *m_resources;
}

void PackagedPersistentDocument::setFilePath(const QString& path)
{
    // Only a move from one known path to another repoints the store: an empty new path, or a
    // document with no path yet, leaves the coordinator alone.
    if (!path.isEmpty() && !filePath().isEmpty()) {
        store::PersistentStoreCoordinator& coordinator = persistentStoreCoordinator();
        // The store is looked up under the old package path, so this must run before the base
        // class takes the new path. A package opened without a Database has no store to repoint,
        // and a failed setPath is ignored, so the document still takes the new path. The new path
        // is made absolute, so a relative name still places the store fully.
        if (store::PersistentStore* store = coordinator.persistentStoreForPath(storePathFor(filePath())))
            (void)coordinator.setPath(store, storePathFor(QFileInfo(path).absoluteFilePath()));
    }
    PersistentDocument::setFilePath(path);
}

DocumentResult<> PackagedPersistentDocument::readResources(const QString& packagePath)
{
    // Resources are read in the order they were added; the first failure is returned as is, and
    // the resources after it stay unread.
    for (manageddocument::PackageResource* resource : resources()) {
        if (DocumentResult<> read = manageddocument::ManagedDocument::readResource(*resource, packagePath);
            !read)
            return read;
    }
    return {};
}

DocumentResult<> PackagedPersistentDocument::updateContents(PackageContents& contents)
{
    // Each resource puts its file into contents in memory only, so a failing resource leaves the
    // package on disk as it was.
    for (const manageddocument::PackageResource* resource : resources()) {
        if (DocumentResult<> written = manageddocument::ManagedDocument::writeResource(*resource, contents);
            !written)
            return written;
    }
    return {};
}

DocumentResult<> PackagedPersistentDocument::read(const QString& path, const QString& typeName)
{
    // Checks run from cheapest to most thorough: existence, then folder, then a walk of the whole
    // folder for links and special files. All of them run before the store is opened, so a refused
    // package leaves no store registered.
    const QFileInfo package(path);
    if (!package.exists())
        return appkit::documentFailure("There is nothing at “" + path + "”.");
    if (!package.isDir())
        return appkit::documentFailure("“" + path + "” is a file, but a document is a folder (a package).");
    if (DocumentResult<> plainEntries = manageddocument::fileSystem::refuseLinksAndSpecialFilesInside(path);
        !plainEntries)
        return plainEntries;
    // A package without a store opens without one.
    if (QFileInfo(storePathFor(path)).isFile()) {
        // The store at the package's Database is opened before any resource, and its failure is
        // returned without reading resources.
        if (DocumentResult<> opened = configurePersistentStoreCoordinator(storePathFor(path), typeName);
            !opened)
            return opened;
    }
    // A resource failure after the store opened calls removeStores before returning, so the
    // document does not stay with a store but without its resources.
    if (DocumentResult<> read = readResources(path); !read) {
        removeStores();
        return read;
    }
    return {};
}

DocumentResult<> PackagedPersistentDocument::write(const QString& path, const QString& typeName,
                                                   appkit::SaveOperation operation,
                                                   const QString& previousPath)
{
    // All resource data is gathered before anything is written, so a failing resource stops the
    // save with no file changed.
    PackageContents contents;
    if (DocumentResult<> updated = updateContents(contents); !updated)
        return updated;
    // A resource file with the store's name would overwrite the live database, so such contents
    // are refused before any writing.
    if (contents.containsFile(storeFilename()))
        return appkit::documentFailure("A package file may not be named “" + storeFilename() + "”.");
    // A Save As, or any save whose target differs from previousPath (a first save, where
    // previousPath is empty, for instance), builds a whole new package instead of writing in
    // place.
    if (operation == appkit::SaveOperation::saveAs || path != previousPath)
        return saveToNewPackage(path, typeName, contents, previousPath);

    // Saving in place needs the folder to exist already: a deleted package is not made again, and
    // the context is left unsaved.
    if (!QFileInfo(path).isDir())
        return appkit::documentFailure("There is no package at “" + path + "”.");
    // Resources are written before the context is saved, so a failed resource write leaves the
    // store's changes unsaved.
    if (DocumentResult<> written = contents.writeInto(path); !written)
        return written;
    return saveContext();
}

DocumentResult<> PackagedPersistentDocument::saveToNewPackage(const QString& path, const QString& typeName,
                                                              const PackageContents& contents,
                                                              const QString& previousPath)
{
    // The package is built under a staged path and moved to path only at commit, so the
    // destination is untouched until the package is whole.
    DocumentResult<manageddocument::StagedPath> staged =
        manageddocument::StagedPath::make(path, manageddocument::StagedPath::Kind::directory);
    if (!staged)
        return foundation::Unexpected<appkit::DocumentError>(staged.error());

    store::PersistentStoreCoordinator& coordinator = persistentStoreCoordinator();
    const QString previousStorePath = previousPath.isEmpty() ? QString() : storePathFor(previousPath);
    store::PersistentStore* previous = coordinator.persistentStoreForPath(previousStorePath);
    store::PersistentStore* current = nullptr;
    // Three cases follow. A first save adds a fresh store inside the staged folder. A previous
    // package with a store has that store migrated into the staged folder. A previous package
    // without a store gets none here, and current stays null.
    if (previousPath.isEmpty()) {
        store::Result<store::PersistentStore*> added =
            coordinator.addPersistentStore(persistentStoreType(typeName), storePathFor(staged->path()));
        if (!added)
            return appkit::documentFailure(added.error().message());
        current = *added;
    } else if (previous) {
        store::Result<store::PersistentStore*> migrated = coordinator.migratePersistentStore(
            previous, storePathFor(staged->path()), persistentStoreType(typeName));
        if (!migrated)
            return appkit::documentFailure(migrated.error().message());
        current = *migrated;
    }

    // Until the new package is whole, a failure puts the document back on its previous store.
    auto restore = [&] {
        // restore removes the new store and opens the previous one again at its old path; after a
        // first save there is no previous store, so only the added store goes.
        if (current)
            (void)coordinator.removePersistentStore(current);
        if (previous)
            (void)configurePersistentStoreCoordinator(previousStorePath, typeName);
    };
    // The resources go into the staged folder first; then the context is saved into the store that
    // now lives there.
    if (DocumentResult<> written = contents.writeInto(staged->path()); !written) {
        restore();
        return written;
    }
    if (DocumentResult<> saved = saveContext(); !saved) {
        restore();
        return saved;
    }
    // commit moves the staged folder to path.
    if (DocumentResult<> committed = staged->commit(); !committed) {
        // The changes are saved in the new package only; it stays, under its hidden name.
        const QString kept = staged->keep();
        // The base setFilePath is called directly, because the override would look for the store
        // under the old package path, while it already sits in the kept folder.
        PersistentDocument::setFilePath(kept);
        return appkit::documentFailure(committed.error().message() + " The document was saved as “" + kept +
                                       "” instead.");
    }
    // After commit the coordinator still has the store at its staged path, so it is renamed to its
    // place in the final package; with no store there is nothing to move.
    if (current) {
        if (store::Result<void> moved = coordinator.setPath(current, storePathFor(path)); !moved)
            return appkit::documentFailure(moved.error().message());
    }
    return {};
}

DocumentResult<> PackagedPersistentDocument::revert(const QString& path, const QString& typeName)
{
    store::PersistentStoreCoordinator& coordinator = persistentStoreCoordinator();
    // The open store is removed from the coordinator before the base revert runs, so the store
    // comes back from the Database file now on disk rather than from the old connection. A package
    // with no registered store goes straight to the base revert.
    if (store::PersistentStore* store = coordinator.persistentStoreForPath(storePathFor(path))) {
        if (store::Result<void> removed = coordinator.removePersistentStore(store); !removed)
            return appkit::documentFailure(removed.error().message());
    }
    return PersistentDocument::revert(path, typeName);
}

} // namespace pelorama::document
