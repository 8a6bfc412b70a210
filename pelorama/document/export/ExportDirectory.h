#pragma once

#include "document/export/ExportFileWriter.h"
#include "document/export/ExportRefusal.h"
#include "foundation/Expected.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where an export may write: every road that writes files (Export All, Export Current, the captions for
// translation, the command line) asks here first, so that all refuse the same directories in the same
// words. The directory is opened once, checked through what was opened, and written into relative to it:
// a link swapped for another between the check and the writing changes nothing.
namespace pelorama::document::ExportDirectory {

// Why no file may go into folder, opened as directory, for the package it lies inside. Packages are known
// by the device and inode of each folder on the way up from the one opened, so that one of documents (as
// they were named) is found however the directory reaches it (a link, a bind mount, a container's
// volume); any other is known by its name's extension. One refusal for each time a document the folder
// lies inside is named, else one; none when it lies inside no package.
QList<ExportRefusal> insidePackages(const ExportFileWriter::Folder& folder, const QString& directory,
                                    const QStringList& documents);

// directory, opened once for an export to write into; or why it takes no file: it is not there, it is
// no directory, it cannot be opened (the system's reason), or it lies inside a package (insidePackages).
foundation::Expected<ExportFileWriter::Folder, QList<ExportRefusal>> open(const QString& directory,
                                                                          const QStringList& documents);

} // namespace pelorama::document::ExportDirectory
