#pragma once

#include "manageddocument/PackageContents.h"
#include "manageddocument/PersistentDocument.h"

namespace manageddocument {

// A persistent document kept as a package: a folder holding the store at "StoreContent/persistentStore"
// and the additional content of subclasses beside it. It autosaves in place.
//
// Reading opens the store, then calls readAdditionalContent. A package holding a link, a named pipe, a
// socket or a device anywhere inside is refused, so that nothing the document reads or writes lies
// outside its folder and no open blocks. Links above the package (a linked home or documents folder) are
// followed: the package's path is resolved once, and everything inside is opened from there. Saving asks for
// additionalContent before anything is written, writes the store, then calls writeAdditionalContent with the
// package being written and the package's previous place.
//
// Saving in place writes the store through its own transaction and each additional file through a
// temporary file and a rename; the live store file is never copied or replaced under its connection.
// Save As builds the whole new package beside its destination (the store migrated into it, the
// additional files, then the unsaved changes saved into its store) and moves it into place in one step.
class PackageDocument : public PersistentDocument
{
    Q_OBJECT

public:
    using PersistentDocument::PersistentDocument;

    static QString persistentStorePath(const QString& packagePath);

    bool autosavesInPlace() const override { return true; }

protected:
    // After the store of the package at packagePath is open. A failure fails the read.
    virtual appkit::DocumentResult<> readAdditionalContent(const QString& packagePath);
    // The files to write beside the store; asked before anything is written, so a failure here leaves
    // the package as it was. The default has none.
    virtual appkit::DocumentResult<PackageContents> additionalContent(const QString& packagePath,
                                                                      appkit::SaveOperation operation);
    // After the store has been written into the package at packagePath. previousContentsPath is where
    // the document lived before (the same place when saving in place, empty when it was untitled).
    virtual appkit::DocumentResult<> writeAdditionalContent(const PackageContents& content,
                                                            const QString& packagePath,
                                                            const QString& previousContentsPath);

    // Save As (and a save whose package must be made anew) builds the new package in the folder at
    // stagedPath, which then takes the package's place by a rename: the same folder, under the package's
    // name. Called once that folder is made, before anything is written into it, so that what a
    // subclass ties to the folder (a lock) holds the package from the moment it appears. A failure stops the
    // save with the document as it was. The default does nothing.
    virtual appkit::DocumentResult<> newPackageStaged(const QString& stagedPath);
    // A save that makes a new package claims, before anything is written, what stands at its destination
    // and every other package staged for it (another save of the same place under way), and claims again
    // at the last step whatever it replaces: what another holds (a document open elsewhere, a save of
    // another process) is never replaced or removed, and the save stops at the first refusal with the
    // refusal's error. Before anything is written, the document stays as it was; at the last step it is
    // saved in its staged package instead, which keeps it. A subclass takes here what it ties to a package
    // folder (a lock) and keeps it until the save ends; claiming what it holds already succeeds. The
    // default holds nothing and refuses nothing.
    virtual appkit::DocumentResult<> claimPackage(const QString& path);

    appkit::DocumentResult<> read(const QString& path, const QString& typeName) override;
    appkit::DocumentResult<> write(const QString& path, const QString& typeName,
                                   appkit::SaveOperation operation, const QString& previousPath) override;
    // Drops the unsaved changes (the objects return to what the store holds) and reads the additional
    // content again.
    appkit::DocumentResult<> revert(const QString& path, const QString& typeName) override;

private:
    appkit::DocumentResult<> saveInPlace(const QString& path, const PackageContents& content);
    appkit::DocumentResult<> saveToNewPackage(const QString& path, const QString& typeName,
                                              const PackageContents& content, const QString& previousPath);
};

} // namespace manageddocument
