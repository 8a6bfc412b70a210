#pragma once

#include "document/export/ExportRefusal.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where an export may write: every road that writes files (Export All, Export Current, the captions for
// translation, the command line) asks here first, so that all refuse the same directories in the same
// words.
namespace pelorama::document::ExportDirectory {

// Why no file may go into directory for the package it lies inside. Packages are known by the device and
// inode of each folder on the way up, so that one of documents (as they were named) is found however the
// directory reaches it (a link, a bind mount, a container's volume); any other is known by its name's
// extension. One refusal for each time a document the directory lies inside is named, else one; none
// when it lies inside no package (or is no directory).
QList<ExportRefusal> insidePackages(const QString& directory, const QStringList& documents);

// Why directory takes no file: it is not there, it is no directory, or it lies inside a package
// (insidePackages); none when files may go there.
QList<ExportRefusal> refusals(const QString& directory, const QStringList& documents);

} // namespace pelorama::document::ExportDirectory
