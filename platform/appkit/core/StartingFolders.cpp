/*
 * Finds the folder a dialog starts in, trying in turn the folder remembered under
 * "StartingFolders/<kind>" in QSettings, then the document's folder or the user's standard folder,
 * then the home folder. A candidate counts only if it is an existing directory, so a remembered
 * folder that was deleted is passed over.
 */
#include "appkit/core/StartingFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace appkit::StartingFolders {

namespace {

QString settingKey(const QString& kind)
{
    // The kind "Documents" is stored under "StartingFolders/Documents".
    return QStringLiteral("StartingFolders/") + kind;
}

bool isFolder(const QString& path)
{
    // Empty is refused first, so an unset setting never counts as a folder.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString folderFor(const QString& kind, const QString& documentPath)
{
    if (QString remembered = QSettings().value(settingKey(kind)).toString(); isFolder(remembered))
        return remembered;
    if (QString documentFolder = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath();
        isFolder(documentFolder))
        return documentFolder;
    return QDir::homePath();
}

QString folderFor(const QString& kind, QStandardPaths::StandardLocation firstTime)
{
    if (QString remembered = QSettings().value(settingKey(kind)).toString(); isFolder(remembered))
        return remembered;
    return userFolder(firstTime);
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    if (QString standard = QStandardPaths::writableLocation(location); isFolder(standard))
        return standard;
    return QDir::homePath();
}

void remember(const QString& kind, const QString& folder)
{
    // Only an existing folder is stored, and as an absolute path.
    if (isFolder(folder))
        QSettings().setValue(settingKey(kind), QDir(folder).absolutePath());
}

} // namespace appkit::StartingFolders
