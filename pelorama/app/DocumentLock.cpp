#include "app/DocumentLock.h"

#include "foundation/Diagnostics.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorama::app {

namespace {

// Tries before giving up on a lock path that others keep changing under this process.
constexpr int attempts = 8;
// More than any lock file this program writes: what is longer is no lock.
constexpr qsizetype longestLockText = 4096;

using Acquired = foundation::Expected<std::unique_ptr<DocumentLock>, QString>;

// The device and inode of the entry at path itself (a link is not followed), if there is one.
std::optional<std::pair<dev_t, ino_t>> identityAt(const QByteArray& path)
{
    struct stat entry = {};
    if (lstat(path.constData(), &entry) != 0)
        return std::nullopt;
    return std::pair(entry.st_dev, entry.st_ino);
}

bool isFileAt(int descriptor, const QByteArray& path)
{
    struct stat open = {};
    return fstat(descriptor, &open) == 0 && S_ISREG(open.st_mode) &&
           identityAt(path) == std::pair(open.st_dev, open.st_ino);
}

// The process a lock file names in its first line, if it names one.
std::optional<qint64> holderNamedIn(int descriptor)
{
    QByteArray text(longestLockText, '\0');
    const ssize_t read = pread(descriptor, text.data(), std::size_t(text.size()), 0);
    if (read <= 0 || read == longestLockText)
        return std::nullopt;
    text.truncate(read);
    bool isNumber = false;
    const qint64 process = text.left(text.indexOf('\n')).toLongLong(&isNumber);
    return isNumber && process > 0 ? std::optional(process) : std::nullopt;
}

// Writes who holds the lock into the file, as lock files name their holder: the process, the program,
// the machine.
void nameHolderIn(int descriptor)
{
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    if (ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, text.constData(), std::size_t(text.size()), 0) < 0)
        foundation::warning(QStringLiteral("the lock file could not name this process"));
}

Acquired unlocked(const QString& packagePath, const QString& lockPath)
{
    foundation::warning(
        QStringLiteral("the lock of “%1” could not be made at %2; another Pelorama window may "
                       "open it too")
            .arg(packagePath, lockPath));
    return std::make_unique<DocumentLock>(DocumentLock::resolvedPath(packagePath), QString(), -1);
}

// Removes what lies at path in the lock's place; false when it stays.
bool removeEntry(const QByteArray& path, bool isFolder)
{
    return (isFolder ? rmdir(path.constData()) : unlink(path.constData())) == 0 || errno == ENOENT;
}

} // namespace

DocumentLock::DocumentLock(QString packagePath, QString lockPath, int descriptor)
    : m_packagePath(std::move(packagePath))
    , m_lockPath(std::move(lockPath))
    , m_descriptor(descriptor)
{}

DocumentLock::~DocumentLock()
{
    if (m_descriptor < 0)
        return;
    // Removed while still held, so that nobody takes over a file that is about to go.
    const QByteArray path = QFile::encodeName(m_lockPath);
    if (isFileAt(m_descriptor, path))
        unlink(path.constData());
    close(m_descriptor);
}

QString DocumentLock::resolvedPath(const QString& packagePath)
{
    const QFileInfo package(packagePath);
    const QString canonical = package.canonicalFilePath();
    return canonical.isEmpty() ? package.absoluteFilePath() : canonical;
}

QString DocumentLock::lockFilePath(const QString& packagePath)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(resolvedPath(packagePath).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(
        QStringLiteral("pelorama-document-%1.lock").arg(QString::fromLatin1(digest)));
}

Acquired DocumentLock::acquire(const QString& packagePath)
{
    const QString lockPath = lockFilePath(packagePath);
    if (lockPath.isEmpty()) {
        foundation::warning(QStringLiteral("no runtime folder to lock “%1” in; another Pelorama window may "
                                           "open it too")
                                .arg(packagePath));
        return std::make_unique<DocumentLock>(resolvedPath(packagePath), QString(), -1);
    }
    const QByteArray path = QFile::encodeName(lockPath);
    const auto takeOver = [&](const QString& why) {
        foundation::warning(
            QStringLiteral("the lock of “%1” at %2 %3; it is taken over").arg(packagePath, lockPath, why));
    };
    for (int attempt = 0; attempt < attempts; ++attempt) {
        struct stat entry = {};
        const bool exists = lstat(path.constData(), &entry) == 0;
        if (!exists && errno != ENOENT)
            return unlocked(packagePath, lockPath);
        if (exists && !S_ISREG(entry.st_mode)) {
            // A folder, a link, a pipe, a device: no lock, and nothing to open.
            takeOver(QStringLiteral("is no file"));
            if (!removeEntry(path, S_ISDIR(entry.st_mode)))
                return unlocked(packagePath, lockPath);
            continue;
        }
        const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL);
        const int descriptor = open(path.constData(), flags, 0600);
        if (descriptor < 0) {
            if (errno == ENOENT || errno == EEXIST)
                continue;
            // A file this process may not open is no lock of its own.
            takeOver(QStringLiteral("cannot be opened"));
            if (!removeEntry(path, false))
                return unlocked(packagePath, lockPath);
            continue;
        }
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            close(descriptor);
            if (failure == EWOULDBLOCK)
                return foundation::Unexpected(QStringLiteral("It is open in another Pelorama window."));
            return unlocked(packagePath, lockPath);
        }
        // Held; but the file may have been removed or replaced since it was opened.
        if (!isFileAt(descriptor, path)) {
            close(descriptor);
            continue;
        }
        if (exists) {
            if (const std::optional<qint64> holder = holderNamedIn(descriptor))
                takeOver(QStringLiteral("was left by process %1, which holds it no more").arg(*holder));
            else
                takeOver(QStringLiteral("cannot be read as a lock"));
        }
        nameHolderIn(descriptor);
        return std::make_unique<DocumentLock>(resolvedPath(packagePath), lockPath, descriptor);
    }
    return unlocked(packagePath, lockPath);
}

} // namespace pelorama::app
