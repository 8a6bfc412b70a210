#pragma once

#include "document/export/ExportFileWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files a directory export writes: one per screenshot, named after it.
namespace pelorama::document::ExportFileNames {

// The screenshot's name made a single file name in the chosen directory, with ".png" appended: "/"
// (which would reach into other directories) and NUL (which ends a path) become "-"; nothing else is
// changed. Every name makes one: "", "." and ".." make ".png", "..png" and "...png".
QString fileName(const QString& screenshotName);

// The name as the file system gets it: the bytes QFile::encodeName makes of it, read back. Text that no
// file name can hold (an unpaired surrogate, which a paste may carry) is written as U+FFFD, so names that
// differ only there name one file.
QString writtenName(const QString& fileName);

// The file names that name one file more than once, as the file system gets them (writtenName), each once,
// in the order they first occur again. With Qt::CaseInsensitive, names that differ only in letter case
// count as one.
QStringList duplicates(const QStringList& fileNames, Qt::CaseSensitivity sensitivity);

// A file that more than one name would write: its name as the file system gets it, as it first occurs
// again, and the index of every occurrence in order.
struct Duplicate
{
    QString fileName;
    QList<qsizetype> occurrences;
};
// The duplicates of fileNames as duplicates() finds them, each with where it occurs; in time that
// follows the count of names.
QList<Duplicate> duplicateOccurrences(const QStringList& fileNames, Qt::CaseSensitivity sensitivity);

// Whether the file system of the folder tells names apart by letter case, found by making a probe file
// in it (relative to it, so the probe goes nowhere else). A folder that cannot be probed counts as
// case-sensitive (writing there fails anyway).
bool isCaseSensitive(const ExportFileWriter::Folder& folder);

} // namespace pelorama::document::ExportFileNames
