#pragma once

#include "foundation/Expected.h"

#include <QString>
#include <memory>
#include <sys/types.h>

namespace pelorama::app {

// Keeps a document that one Pelorama process has open in its windows from being opened by another: each
// would autosave its own changes into the same store, and show what it loaded while the other changed it.
//
// The lock is an exclusive advisory lock (flock) on the package folder itself, held through a descriptor
// of the folder. It belongs to the folder's inode, so every way of reaching the package meets it: a
// linked folder, a bind mount, a container's volume, processes with different runtime folders. Nothing is
// written into the package or anywhere else, and the system lets go of the lock when the process ends,
// however it ends, so nothing is ever left behind to be cleared. Locks are descriptions of open files: a
// second descriptor of the folder conflicts with the first also within one process, so each document holds
// its own. They are the kernel's: shared by the processes of one machine, also for a package on a
// read-only or network volume (a folder there is locked on this machine alone), not with other machines.
//
// Nothing but a lock that another holder keeps makes "It is open in another Pelorama window."; any other
// failure (too many open files, no memory for locks) refuses too, naming the cause, and is never taken for
// a free document. Held until destroyed.
class DocumentLock
{
    // Only acquire makes locks.
    struct Key
    {
        explicit Key() = default;
    };

public:
    // Holds the lock taken through descriptor, the open folder, and closes it in the end.
    DocumentLock(Key, int descriptor);
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;
    ~DocumentLock();

    // The lock of the package folder at packagePath (links followed), or why it may not be had: "It is
    // open in another Pelorama window.", or the cause ("It could not be locked against other Pelorama
    // windows. (Too many open files)"). None when no folder is there to lock (nothing, or a file): opening
    // such a package fails by itself, and a place nothing holds yet is free to be written.
    static foundation::Expected<std::unique_ptr<DocumentLock>, QString> acquire(const QString& packagePath);

    // Whether this is the lock of the folder at packagePath, however it is named.
    bool locks(const QString& packagePath) const;

private:
    int m_descriptor;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace pelorama::app
