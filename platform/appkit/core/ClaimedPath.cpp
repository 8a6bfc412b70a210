#include "appkit/core/ClaimedPath.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace appkit {

namespace {

// Enough for any folder a person fills by hand; past it something else is wrong with the folder.
constexpr int maximumAttempts = 10000;

// Makes the empty item at path where nothing stands; false with errno set otherwise.
bool makeEmptyItem(const QByteArray& path, bool isPackage)
{
    if (isPackage)
        return ::mkdir(path.constData(), 0777) == 0;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

} // namespace

ClaimedPath::ClaimedPath(QString path, bool isPackage)
    : m_path(std::move(path))
    , m_isPackage(isPackage)
{}

ClaimedPath::ClaimedPath(ClaimedPath&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_isPackage(other.m_isPackage)
    , m_empty(std::exchange(other.m_empty, false))
{}

ClaimedPath::~ClaimedPath()
{
    if (!m_empty)
        return;
    // Only the empty item made for the claim: whatever has come to stand there is left alone.
    const QByteArray path = QFile::encodeName(m_path);
    if (m_isPackage) {
        ::rmdir(path.constData());
        return;
    }
    struct stat status = {};
    if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
        ::unlink(path.constData());
}

DocumentResult<ClaimedPath> ClaimedPath::claim(const QString& folder, const QString& name,
                                               const QString& extension, bool isPackage)
{
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    const QDir directory(folder);
    for (int attempt = 0; attempt < maximumAttempts; ++attempt) {
        const QString candidate = attempt == 0 ? name : name + ' ' + QString::number(attempt + 1);
        const QString path = directory.absoluteFilePath(candidate + suffix);
        if (makeEmptyItem(QFile::encodeName(path), isPackage))
            return ClaimedPath(path, isPackage);
        if (errno != EEXIST)
            return documentFailure("Nothing could be made in the folder “" + folder +
                                   "”: " + qt_error_string(errno) + ".");
    }
    return documentFailure("The folder “" + folder + "” has no free name left for “" + name + "”.");
}

} // namespace appkit
