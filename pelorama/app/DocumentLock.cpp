#include "app/DocumentLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorama::app {

namespace {

using Acquired = foundation::Expected<std::unique_ptr<DocumentLock>, QString>;

QString notLocked(int error)
{
    return QStringLiteral("It could not be locked against other Pelorama windows. (%1)")
        .arg(qt_error_string(error));
}

// The folder at path opened to be locked, -1 with errno set when it cannot be. O_DIRECTORY keeps
// anything else from being opened (a pipe would block).
int openFolder(const QByteArray& path)
{
    int descriptor = -1;
    do
        descriptor = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace

DocumentLock::DocumentLock(Key, int descriptor)
    : m_descriptor(descriptor)
{
    struct stat folder = {};
    if (fstat(m_descriptor, &folder) == 0) {
        m_device = folder.st_dev;
        m_inode = folder.st_ino;
    }
}

DocumentLock::~DocumentLock()
{
    close(m_descriptor);
}

Acquired DocumentLock::acquire(const QString& packagePath)
{
    const int descriptor = openFolder(QFile::encodeName(packagePath));
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::unique_ptr<DocumentLock>();
        return foundation::Unexpected(notLocked(errno));
    }
    // Owned from here on, so that every way out closes the descriptor.
    auto lock = std::make_unique<DocumentLock>(Key(), descriptor);
    int result = 0;
    do
        result = flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return lock;
    if (errno == EWOULDBLOCK)
        return foundation::Unexpected(QStringLiteral("It is open in another Pelorama window."));
    return foundation::Unexpected(notLocked(errno));
}

bool DocumentLock::locks(const QString& packagePath) const
{
    struct stat folder = {};
    return stat(QFile::encodeName(packagePath).constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
           folder.st_dev == m_device && folder.st_ino == m_inode;
}

} // namespace pelorama::app
