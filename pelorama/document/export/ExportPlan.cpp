/*
 * Builds the plan of an export and says why parts of it are refused. Each factory first opens or
 * refuses the target directory, then reads each document's screenshots and languages, narrows them
 * to the names asked for, and leaves out documents whose files would collide, appending refusals
 * to plan.refusals in the order found. A refused directory ends the factory before any document is
 * read. items(), fileCount() and languageFolders() derive the files from the documents afterwards,
 * and refuseDuplicates runs items() on one document at a time, so the names it compares are
 * exactly those that would be written.
 */
#include "document/export/ExportPlan.h"

#include "document/export/ExportDirectory.h"
#include "document/export/ExportFileNames.h"
#include "document/package/DocumentPackage.h"
#include "foundation/Expected.h"
#include "model/entities/Screenshot.h"
#include "model/languages/DocumentLanguages.h"
#include "store/ManagedObjectContext.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace pelorama::document {

namespace {

using Reason = ExportRefusal::Reason;

// Keeps a guarded pointer to the live object beside its store address and name, all taken while
// the object exists.
ExportPlan::Screenshot planned(model::Screenshot& screenshot)
{
    return {&screenshot, screenshot.objectID().uriRepresentation(), screenshot.name()};
}

// Opens the plan's directory, or refuses it when it takes no file (ExportDirectory); documents are those
// exported, as named.
void openDirectory(ExportPlan& plan, const QStringList& documents)
{
    auto opened = ExportDirectory::open(plan.directory, documents);
    if (opened)
        plan.folder = std::move(*opened);
    else
        plan.refusals.append(opened.error());
    // Every caller passes a fresh plan, so refusals is non-empty here only when the directory was
    // just refused.
    plan.directoryRefused = !plan.refusals.isEmpty();
}

// Opens the folder of a file a user named, refused when it lies inside a document package; a folder that
// cannot be opened makes its file fail as it is written, saying why.
void openFolderOfFile(ExportPlan& plan, const QStringList& documents)
{
    // A folder that does not open leaves its error in plan.folder rather than a refusal, so the
    // named file fails as it is written; only an opened folder is checked against the packages.
    plan.folder = ExportFileWriter::Folder::open(plan.directory);
    if (plan.folder)
        plan.refusals.append(ExportDirectory::insidePackages(*plan.folder, plan.directory, documents));
    plan.directoryRefused = !plan.refusals.isEmpty();
}

QStringList named(const QString& documentPath)
{
    // An empty path names no document, so no empty entry reaches a refusal's list of documents.
    return documentPath.isEmpty() ? QStringList() : QStringList{documentPath};
}

// The screenshots of the document of context, in the order of the fetch, and the languages written: those
// asked for, or else every language when it has several. Refused when the screenshots cannot be fetched
// or a language asked for is not the document's.
foundation::Expected<ExportPlan::Document, ExportRefusal>
read(store::ManagedObjectContext& context, const QString& path, const QStringList& languagesAsked)
{
    using foundation::Unexpected;
    const QStringList documents = path.isEmpty() ? QStringList() : QStringList{path};
    const auto found = context.execute(model::Screenshot::fetchRequest());
    // The fetch error's message becomes the refusal's subject, with the document's path when it
    // has one.
    if (!found)
        return Unexpected(ExportRefusal{Reason::fetchFailed, documents, found.error().message(), {}});
    ExportPlan::Document document{path, {}, {}};
    // Fetched objects that are not screenshots are skipped, keeping the fetch's order for the
    // rest.
    for (store::ManagedObject* object : *found) {
        if (auto* screenshot = dynamic_cast<model::Screenshot*>(object))
            document.screenshots.append(planned(*screenshot));
    }
    const model::DocumentLanguages languages = model::DocumentLanguages::of(context);
    // With no languages asked, a document with one language gets an empty list and writes straight
    // into the directory.
    if (languagesAsked.isEmpty()) {
        if (languages.hasTranslations())
            document.languages = languages.codes;
        return document;
    }
    // Only the first language the document lacks is refused; asking "fr" of a document with "en"
    // and "de" gives subject "fr" and detail "en, de".
    const auto lacking = std::find_if(languagesAsked.begin(), languagesAsked.end(),
                                      [&](const QString& code) { return !languages.contains(code); });
    if (lacking != languagesAsked.end())
        return Unexpected(ExportRefusal{Reason::missingLanguage, documents, *lacking,
                                        languages.codes.join(QStringLiteral(", "))});
    document.languages = languagesAsked;
    return document;
}

// Keeps only the screenshots named; each name that matches none is refused once, in the order given,
// with the documents it was looked for in. With none read, no name was looked for: the documents are
// refused already, each saying why.
void choose(ExportPlan& plan, const QStringList& names)
{
    // With no names there is nothing to narrow; with no documents read, no name is refused either.
    if (names.isEmpty() || plan.documents.empty())
        return;
    // Names are matched exactly, letter case included.
    const QSet<QString> wanted(names.begin(), names.end());
    QSet<QString> found;
    QStringList searched;
    for (ExportPlan::Document& document : plan.documents) {
        searched.append(document.path);
        QList<ExportPlan::Screenshot> chosen;
        for (const ExportPlan::Screenshot& screenshot : document.screenshots) {
            if (wanted.contains(screenshot.name)) {
                chosen.append(screenshot);
                found.insert(screenshot.name);
            }
        }
        // A document left with no chosen screenshots stays in the plan and makes no file.
        document.screenshots = chosen;
    }
    // A name given twice is refused once: names "A", "B", "A" with only "B" found give one
    // refusal, for "A".
    QSet<QString> reported;
    for (const QString& name : names) {
        if (!found.contains(name) && !reported.contains(name)) {
            reported.insert(name);
            plan.refusals.append({Reason::missingScreenshot, searched, name, {}});
        }
    }
}

// Leaves out the documents whose screenshots would share a file, with any other document's or their
// own, names compared as the file system gets them and as sensitivity says.
void refuseDuplicates(ExportPlan& plan, Qt::CaseSensitivity sensitivity)
{
    QStringList fileNames;
    // The document of each file.
    QList<std::size_t> owners;
    for (std::size_t index = 0; index < plan.documents.size(); ++index) {
        // Each document goes through items() alone, so the names compared carry the same language
        // folders and leaf names that would be written.
        ExportPlan alone;
        alone.documents = {plan.documents[index]};
        for (const ExportPlan::Item& item : alone.items()) {
            fileNames.append(item.fileName);
            // owners runs parallel to fileNames: the occurrence at index at belongs to document
            // owners[at].
            owners.append(index);
        }
    }
    std::vector<bool> refused(plan.documents.size(), false);
    for (const ExportFileNames::Duplicate& duplicate :
         ExportFileNames::duplicateOccurrences(fileNames, sensitivity)) {
        // Each document once (also one given twice), in the order its files come.
        QStringList documents;
        for (const qsizetype at : duplicate.occurrences) {
            const std::size_t owner = owners[at];
            // Every document with a colliding file is left out, also one whose own screenshots
            // collide with each other.
            refused[owner] = true;
            if (!documents.contains(plan.documents[owner].path))
                documents.append(plan.documents[owner].path);
        }
        // The window's document has an empty path and is not named among the documents.
        documents.removeAll(QString());
        plan.refusals.append({Reason::duplicateNames, documents, duplicate.fileName, {}});
    }
    // The kept documents keep their order.
    std::vector<ExportPlan::Document> kept;
    for (std::size_t index = 0; index < plan.documents.size(); ++index) {
        if (!refused[index])
            kept.push_back(std::move(plan.documents[index]));
    }
    plan.documents = std::move(kept);
}

Qt::CaseSensitivity nameSensitivity(const ExportPlan& plan)
{
    // Without an opened folder, letter case cannot be asked of the file system, so names are
    // compared case-sensitively and "Home" and "home" are not counted as one file.
    return !plan.folder || ExportFileNames::isCaseSensitive(*plan.folder) ? Qt::CaseSensitive
                                                                          : Qt::CaseInsensitive;
}

} // namespace

int ExportPlan::Document::filesPerScreenshot() const
{
    // A document with no languages writes one file per screenshot into the directory; three
    // languages make three.
    return std::max(int(languages.size()), 1);
}

ExportPlan ExportPlan::ofDocument(store::ManagedObjectContext& context, const QString& directory,
                                  const QString& documentPath)
{
    ExportPlan plan;
    plan.directory = directory;
    // The directory is checked against documentPath before the context is read.
    openDirectory(plan, named(documentPath));
    if (plan.directoryRefused)
        return plan;
    // The window's document has no path here and no languages asked, so it is written in all its
    // languages when it has several.
    auto document = read(context, {}, {});
    if (!document) {
        plan.refusals.append(document.error());
        return plan;
    }
    plan.documents.push_back(std::move(*document));
    refuseDuplicates(plan, nameSensitivity(plan));
    return plan;
}

ExportPlan ExportPlan::ofDocuments(const QString& directory, const QStringList& paths,
                                   const QStringList& screenshotNames, const QStringList& languages)
{
    ExportPlan plan;
    plan.directory = directory;
    // The directory is checked against every path before any document is opened.
    openDirectory(plan, paths);
    if (plan.directoryRefused)
        return plan;
    // Only one document is open at a time: each is closed again once read.
    for (const QString& path : paths) {
        const auto opened = DocumentPackage::openForReading(path);
        // A document that does not open is refused under its own path and the others go on.
        if (!opened) {
            plan.refusals.append({Reason::unreadable, {path}, opened.error().message(), {}});
            continue;
        }
        auto document = read(*(*opened)->managedObjectContext(), path, languages);
        if (document)
            plan.documents.push_back(std::move(*document));
        else
            plan.refusals.append(document.error());
    }
    // Names are chosen only after every document is read, so a missing name is refused with every
    // document it was searched in, and duplicates are sought only among the screenshots kept.
    choose(plan, screenshotNames);
    refuseDuplicates(plan, nameSensitivity(plan));
    return plan;
}

ExportPlan ExportPlan::ofScreenshots(const QList<model::Screenshot*>& screenshots,
                                     const ExportFileWriter::Folder& folder, const QString& directory,
                                     const QStringList& languages)
{
    // The languages are taken as given, and the folder is stored without a check.
    Document document{{}, {}, languages};
    for (model::Screenshot* screenshot : screenshots)
        document.screenshots.append(planned(*screenshot));
    ExportPlan plan;
    plan.directory = directory;
    plan.documents.push_back(std::move(document));
    plan.folder = folder;
    return plan;
}

ExportPlan ExportPlan::ofScreenshot(model::Screenshot& screenshot, const QString& path,
                                    const QString& language, const QString& documentPath)
{
    // The directory becomes the file's absolute folder, while the file keeps the name the user
    // gave.
    const QFileInfo file(path);
    ExportPlan plan;
    plan.directory = file.absolutePath();
    plan.namedFile = NamedFile{file.fileName(), language};
    openFolderOfFile(plan, named(documentPath));
    // A refused folder leaves the plan with no document, so nothing is written.
    if (!plan.directoryRefused)
        plan.documents.push_back(Document{{}, {planned(screenshot)}, {}});
    return plan;
}

std::optional<ActionAlert> ExportPlan::checkNames(store::ManagedObjectContext& context)
{
    auto document = read(context, {}, {});
    if (!document)
        return ActionAlert{QStringLiteral("Error"),
                           QStringLiteral("Could not scan Screenshots for duplicates. (") +
                               document.error().subject + ')'};
    // Screenshots that share a file in one folder share it in every language's.
    document->languages.clear();
    ExportPlan plan;
    plan.documents.push_back(std::move(*document));
    // Case-sensitive whatever the file system, as no directory is chosen yet.
    refuseDuplicates(plan, Qt::CaseSensitive);
    if (plan.refusals.isEmpty())
        return std::nullopt;
    // Only the first refusal is shown; refuseDuplicates adds only duplicateNames refusals, whose
    // alert is titled "Duplicate names".
    return plan.refusals.front().alert();
}

std::vector<ExportPlan::Item> ExportPlan::items() const
{
    std::vector<Item> items;
    // Each screenshot of a named-file plan goes to the same file name, in no folder, in the named
    // file's language.
    if (namedFile) {
        for (const Document& document : documents) {
            for (const Screenshot& screenshot : document.screenshots)
                items.push_back(Item{screenshot.object,
                                     screenshot.name,
                                     namedFile->fileName,
                                     {},
                                     namedFile->fileName,
                                     namedFile->language});
        }
        return items;
    }
    // With folder "de-DE" and leaf name "Home.png", fileName is "de-DE/Home.png"; the folder is
    // also the language its captions are drawn in.
    const auto item = [](const Screenshot& screenshot, const QString& folder) {
        const QString leafName = ExportFileNames::fileName(screenshot.name);
        const QString fileName = folder.isEmpty() ? leafName : folder + '/' + leafName;
        return Item{screenshot.object, screenshot.name, fileName, folder, leafName, folder};
    };
    for (const Document& document : documents) {
        for (const Screenshot& screenshot : document.screenshots) {
            // A document without languages makes one item in the directory itself, in the base
            // language.
            if (document.languages.isEmpty())
                items.push_back(item(screenshot, {}));
            for (const QString& language : document.languages)
                items.push_back(item(screenshot, language));
        }
    }
    return items;
}

int ExportPlan::fileCount() const
{
    int count = 0;
    // Agrees with items(): every screenshot counts once per language, and once when there are
    // none.
    for (const Document& document : documents)
        count += int(document.screenshots.size()) * document.filesPerScreenshot();
    return count;
}

int ExportPlan::filesPerScreenshot() const
{
    // Starts at 1, so a plan without documents still reports one file per screenshot.
    int most = 1;
    for (const Document& document : documents)
        most = std::max(most, document.filesPerScreenshot());
    return most;
}

QStringList ExportPlan::languageFolders() const
{
    // Each code once, in the order first met across the documents.
    QStringList folders;
    for (const Document& document : documents) {
        for (const QString& language : document.languages) {
            if (!folders.contains(language))
                folders.append(language);
        }
    }
    return folders;
}

ActionAlert ExportPlan::failureAlert(const QList<ExportFailure>& failures)
{
    // The singular heading is for exactly one failure; an empty list gives only the plural
    // heading.
    QStringList lines{failures.size() == 1 ? QStringLiteral("This screenshot could not be exported:")
                                           : QStringLiteral("These screenshots could not be exported:")};
    for (const ExportFailure& failure : failures)
        lines.append(QStringLiteral("“%1”: %2").arg(failure.fileName, failure.reason));
    return {QStringLiteral("Export failed"), lines.join('\n')};
}

} // namespace pelorama::document
