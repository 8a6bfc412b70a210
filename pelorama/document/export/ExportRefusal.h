#pragma once

#include "document/editing/ActionAlert.h"

#include <QString>
#include <QStringList>

namespace pelorama::document {

// Why an export plan leaves a document out, or writes nothing at all: found once, by the plan, and told
// in the words of the road that asked, an alert in the document window or a line of the command line.
struct ExportRefusal
{
    enum class Reason
    {
        // The directory: not there, something else than a directory, not to be opened (the system's
        // reason in detail), inside a document package.
        missingDirectory,
        notADirectory,
        unreachableDirectory,
        insideDocument,
        // A document: it does not open, its screenshots cannot be fetched, it lacks a language asked for.
        unreadable,
        fetchFailed,
        missingLanguage,
        // No screenshot of the documents has a name asked for.
        missingScreenshot,
        // Screenshots would be written to one file.
        duplicateNames,
    };

    Reason reason;
    // The documents concerned, as they were named (none for the document of a window): the one left
    // out, those searched for a screenshot, those whose screenshots share a file, the one exported that
    // the directory lies inside.
    QStringList documents;
    // What it is about: the directory, the error's description, the language, the screenshot's name, the
    // file's name.
    QString subject;
    // For insideDocument the package the directory lies inside, for unreachableDirectory the system's
    // reason, for missingLanguage the languages the document has.
    QString detail;

    // As the document window says it.
    ActionAlert alert() const;
    // As the command line says it, on one line that names its documents.
    QString line() const;

    friend bool operator==(const ExportRefusal&, const ExportRefusal&) = default;
};

} // namespace pelorama::document
