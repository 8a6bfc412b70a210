#pragma once

#include "document/editing/ActionAlert.h"
#include "document/export/ExportFailure.h"
#include "document/export/ExportFileWriter.h"
#include "document/export/ExportRefusal.h"
#include "foundation/Expected.h"
#include "store/StoreForward.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace pelorama::model {
class Screenshot;
} // namespace pelorama::model

namespace pelorama::document {

// What an export writes, settled and checked before the first file: the documents, each with its
// screenshots and the languages they are written in, and why a document is left out or nothing may be
// written at all. The document window and the command line make theirs here, by the same checks in the
// same order, and each says a refusal in its own words (ExportRefusal); ExportJob carries a plan out and
// checks nothing again.
//
// Into a directory, every screenshot makes a file named after it (ExportFileNames); a document with
// several languages makes one in each, in a folder named by the language's code, a screenshot in one
// language after another so that what its languages share is drawn and compressed once.
//
// A directory inside a document package takes no file, on any road (ExportDirectory): the files would
// become part of that document (one being exported, opened only to be read, or any other).
struct ExportPlan
{
    // A screenshot to write: the object while its document is open, and its address in the document's
    // store (which holds from one opening of the document to the next) with its name.
    struct Screenshot
    {
        QPointer<model::Screenshot> object;
        QUrl address;
        QString name;
    };

    // One document's part of the export.
    struct Document
    {
        // As it was named; empty for the document of a window.
        QString path;
        // In the order of the fetch.
        QList<Screenshot> screenshots;
        // The languages written, a folder each; none when the document's one language goes straight into
        // the directory.
        QStringList languages;

        // How many files each screenshot makes: one per language folder, at least one.
        int filesPerScreenshot() const;
    };

    // A file of the export.
    struct Item
    {
        QPointer<model::Screenshot> screenshot;
        // The screenshot's name.
        QString name;
        // The file's name inside the directory ("de-DE/Home.png").
        QString fileName;
        // The language folder it goes into, empty for the directory itself, and its name there.
        QString folder;
        QString leafName;
        // The language its captions are drawn in: a code of the document's languages, empty for the base
        // language.
        QString language;
    };

    // One screenshot to a file a user named, whatever the screenshot's name, in one language.
    struct NamedFile
    {
        QString fileName;
        QString language;
    };

    // Where the files go: the chosen directory, or the folder of the one file a user named.
    QString directory;
    std::vector<Document> documents;
    std::optional<NamedFile> namedFile;
    // Why documents were left out, or nothing is written at all, in the order found.
    QList<ExportRefusal> refusals;
    // Whether the directory takes no file: no document was read then.
    bool directoryRefused = false;
    // The directory, opened once as the plan was checked (ExportDirectory): the export writes everything
    // relative to it, so the folder checked is the folder written into, whatever comes to stand under its
    // path meanwhile. Otherwise why it could not be opened, which fails every file.
    foundation::Expected<ExportFileWriter::Folder, QString> folder =
        foundation::Unexpected(QStringLiteral("The directory was not opened."));

    // The document window's Export All, once the directory is chosen: every screenshot of context into
    // directory, in each of the document's languages when it has several. Refused when directory takes no
    // file (inside the package at documentPath, the document's own, however reached, or any other), when
    // the screenshots cannot be fetched, and when two screenshots would be written to one file there, names
    // its file system does not tell apart by letter case included.
    static ExportPlan ofDocument(store::ManagedObjectContext& context, const QString& directory,
                                 const QString& documentPath = {});
    // The command line's export of the documents at paths into directory, each opened only to be read
    // and closed again: only the screenshots of screenshotNames when there are any; only the languages
    // (canonical codes) of languages when there are any, each into a folder, and otherwise every language
    // of a document with several. A document that does not open, lacks a language asked for or has a
    // screenshot whose file another one would write is left out; a name that matches no screenshot is
    // refused. The others are written.
    static ExportPlan ofDocuments(const QString& directory, const QStringList& paths,
                                  const QStringList& screenshotNames, const QStringList& languages);
    // Only screenshots, in that order, into folder (opened as directory), once in each of languages
    // (codes of their document's languages), or straight into it when there are none. Unchecked: whoever
    // chose them has checked the folder and the names already.
    static ExportPlan ofScreenshots(const QList<model::Screenshot*>& screenshots,
                                    const ExportFileWriter::Folder& folder, const QString& directory,
                                    const QStringList& languages);
    // One screenshot to the file at path, whatever its name, with its captions in language. Refused, as
    // ofDocument refuses, when the file's folder lies inside a document package.
    static ExportPlan ofScreenshot(model::Screenshot& screenshot, const QString& path,
                                   const QString& language = {}, const QString& documentPath = {});

    // Before the document window asks for a directory: whether two screenshots of context would be
    // written to one file. The alert "Error" when the screenshots cannot be fetched, "Duplicate names"
    // when two file names are equal, none when the export may go ahead.
    static std::optional<ActionAlert> checkNames(store::ManagedObjectContext& context);

    // The files, document after document, each screenshot in every language before the next.
    std::vector<Item> items() const;
    // How many files the documents make.
    int fileCount() const;
    // The most files a screenshot of the documents makes.
    int filesPerScreenshot() const;
    // The language folders made inside the directory, each once.
    QStringList languageFolders() const;

    // The one alert that names every file an export could not write.
    static ActionAlert failureAlert(const QList<ExportFailure>& failures);
};

} // namespace pelorama::document
