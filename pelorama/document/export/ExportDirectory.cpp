#include "document/export/ExportDirectory.h"

#include "document/export/FileDescriptor.h"
#include "document/package/DocumentPackage.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelorama::document::ExportDirectory {

namespace {

using Reason = ExportRefusal::Reason;
// A folder as the file system knows it, whatever path reaches it.
using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identityOf(const QString& path)
{
    struct stat folder = {};
    if (stat(QFile::encodeName(path).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    return Identity(folder.st_dev, folder.st_ino);
}

std::optional<Identity> identityOf(int descriptor)
{
    struct stat folder = {};
    if (descriptor < 0 || fstat(descriptor, &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    return Identity(folder.st_dev, folder.st_ino);
}

// The path the system knows the open folder by now, for the names on the way up; where it does not say
// (no /proc), the one it was opened by, made canonical.
QString pathOf(int descriptor, const QString& opened)
{
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = readlink(link.constData(), path, sizeof path);
    if (length > 0 && std::size_t(length) < sizeof path && path[0] == '/')
        return QFile::decodeName(QByteArray(path, qsizetype(length)));
    return QFileInfo(opened).canonicalFilePath();
}

bool isPackageName(const QString& path)
{
    return QFileInfo(path).suffix().compare(DocumentPackage::extension(), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<ExportRefusal> insidePackages(const ExportFileWriter::Folder& folder, const QString& directory,
                                    const QStringList& documents)
{
    QList<std::pair<QString, Identity>> packages;
    for (const QString& path : documents) {
        if (const std::optional<Identity> identity = identityOf(path))
            packages.append({path, *identity});
    }
    // From the folder up, the nearest package holds it. ".." leads where the system resolves it (out of a
    // bind mount to the folder it is mounted on), as the names do. A folder on the way that cannot be
    // looked at leaves the check unfinished, which refuses the folder as one that cannot be opened.
    const auto unfinished = [&] {
        return QList<ExportRefusal>{{Reason::unreachableDirectory, {}, directory, qt_error_string(errno)}};
    };
    std::optional<FileDescriptor> parent;
    int current = folder.descriptor();
    QString path = pathOf(current, directory);
    std::optional<Identity> identity = identityOf(current);
    if (!identity)
        return unfinished();
    for (;;) {
        QList<ExportRefusal> inside;
        for (const auto& [document, package] : packages) {
            if (*identity == package)
                inside.append(
                    {Reason::insideDocument, {document}, directory, QFileInfo(document).canonicalFilePath()});
        }
        if (!inside.isEmpty())
            return inside;
        if (path.size() > 1 && isPackageName(path))
            return {{Reason::insideDocument, {}, directory, path}};
        parent.emplace(openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        current = parent->get();
        const std::optional<Identity> above = identityOf(current);
        if (!above)
            return unfinished();
        // The root is its own parent.
        if (above == identity)
            return {};
        identity = above;
        path = QFileInfo(path).path();
    }
}

foundation::Expected<ExportFileWriter::Folder, QList<ExportRefusal>> open(const QString& directory,
                                                                          const QStringList& documents)
{
    using foundation::Unexpected;
    auto folder = ExportFileWriter::Folder::open(directory);
    if (!folder) {
        // What stands there, for the words: only a folder that is there and cannot be opened gives the
        // system's reason.
        const QByteArray encoded = QFile::encodeName(directory);
        struct stat status = {};
        if (stat(encoded.constData(), &status) == 0 ? S_ISDIR(status.st_mode)
                                                    : errno != ENOENT && errno != ENOTDIR)
            return Unexpected(
                QList<ExportRefusal>{{Reason::unreachableDirectory, {}, directory, folder.error()}});
        const bool there = !encoded.isEmpty() && lstat(encoded.constData(), &status) == 0;
        return Unexpected(QList<ExportRefusal>{
            {there ? Reason::notADirectory : Reason::missingDirectory, {}, directory, {}}});
    }
    if (QList<ExportRefusal> inside = insidePackages(*folder, directory, documents); !inside.isEmpty())
        return Unexpected(std::move(inside));
    return std::move(*folder);
}

} // namespace pelorama::document::ExportDirectory
