#pragma once

#include "foundation/Expected.h"

#include <QString>
#include <memory>

namespace pelorama::app {

// Keeps a document that one Pelorama process has open in its windows from being opened by another: each
// would autosave its own changes into the same store, and show what it loaded while the other changed it.
//
// The lock is a file in the user's runtime folder named by a digest of the package's resolved path, so
// that opening writes nothing into the package and every way of naming the package (through a linked
// folder, say) meets the same lock. A process holds it by an exclusive advisory lock on the open file
// (flock), which the system lets go of when the process ends however it ends; the file names the
// holder's process for whoever looks. A lock file that no process holds, or whatever else lies in its
// place, is taken over with a warning: a process that died leaves one behind, and a process in another
// PID namespace may even have left its own PID in it. Only a lock that another live process holds keeps
// the document shut. Nothing in the lock's place is opened in a way that could block (a named pipe, a
// device). Held until destroyed.
class DocumentLock
{
public:
    // A lock held through descriptor, the open lock file at lockPath (-1 for none: the document is open
    // unlocked); acquire makes them.
    DocumentLock(QString packagePath, QString lockPath, int descriptor);
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;
    // Removes the lock file, then lets go of the lock.
    ~DocumentLock();

    // The lock of the package at path, or why it may not be opened: "It is open in another Pelorama
    // window." Where no lock can be made at all (there is no runtime folder, or it refuses the file), the
    // document is opened unlocked after a warning: refusing every document would be worse.
    static foundation::Expected<std::unique_ptr<DocumentLock>, QString> acquire(const QString& packagePath);

    // The package's resolved path.
    const QString& packagePath() const { return m_packagePath; }
    // Whether this process holds the lock (false for a document open unlocked).
    bool isHeld() const { return m_descriptor >= 0; }
    // The path a lock is keyed by: the package's path with every link resolved.
    static QString resolvedPath(const QString& packagePath);
    // Where the lock of the package at path lies; empty without a runtime folder.
    static QString lockFilePath(const QString& packagePath);

private:
    QString m_packagePath;
    QString m_lockPath;
    int m_descriptor = -1;
};

} // namespace pelorama::app
