#pragma once

#include <QStandardPaths>
#include <QString>

// Where a file dialog starts: in the folder last used for the kind of file it asks for (documents,
// exported pictures, translation files), remembered in the application's settings so that the next run
// starts there too; else in the document's own folder, or in the user's folder for that kind of file;
// else in the home folder. A folder that is gone is passed over.
namespace appkit::StartingFolders {

// The kind of file whose folder Open and Save As start in: that of the document last opened or saved.
inline constexpr const char* documentsKind = "Documents";

// The folder to start a dialog for files of kind in; documentPath is the file of the document the dialog
// is for, empty for a document never saved.
QString folderFor(const QString& kind, const QString& documentPath);
// The folder to start a dialog for files of kind in that belongs to no document; the first time, the
// user's own folder of firstTime (XDG user directories: Documents, Pictures).
QString folderFor(const QString& kind, QStandardPaths::StandardLocation firstTime);
// The user's own folder of location (XDG user directories: Documents, Pictures), else the home folder.
QString userFolder(QStandardPaths::StandardLocation location);
// Remembers folder as the one last used for files of kind.
void remember(const QString& kind, const QString& folder);

} // namespace appkit::StartingFolders
