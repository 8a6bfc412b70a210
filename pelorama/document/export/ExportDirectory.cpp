#include "document/export/ExportDirectory.h"

#include "document/package/DocumentPackage.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>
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

} // namespace

QList<ExportRefusal> insidePackages(const QString& directory, const QStringList& documents)
{
    const QFileInfo place(directory);
    if (!place.isDir())
        return {};
    QList<std::pair<QString, Identity>> packages;
    for (const QString& path : documents) {
        if (const std::optional<Identity> identity = identityOf(path))
            packages.append({path, *identity});
    }
    // From the directory up, the nearest package holds it.
    for (QString folder = place.canonicalFilePath(); folder.size() > 1; folder = QFileInfo(folder).path()) {
        const std::optional<Identity> identity = identityOf(folder);
        QList<ExportRefusal> inside;
        for (const auto& [path, package] : packages) {
            if (identity == package)
                inside.append(
                    {Reason::insideDocument, {path}, directory, QFileInfo(path).canonicalFilePath()});
        }
        if (!inside.isEmpty())
            return inside;
        if (QFileInfo(folder).suffix().compare(DocumentPackage::extension(), Qt::CaseInsensitive) == 0)
            return {{Reason::insideDocument, {}, directory, folder}};
    }
    return {};
}

QList<ExportRefusal> refusals(const QString& directory, const QStringList& documents)
{
    const QFileInfo place(directory);
    if (!place.isDir()) {
        const bool there = place.exists() || place.isSymLink();
        return {{there ? Reason::notADirectory : Reason::missingDirectory, {}, directory, {}}};
    }
    return insidePackages(directory, documents);
}

} // namespace pelorama::document::ExportDirectory
