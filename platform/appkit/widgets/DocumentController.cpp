/*
 * Owns the application's open documents and makes them from the registered document types. Opening
 * a file reuses a document already open on it, or replaces a lone untouched untitled one. Each
 * document gets the controller's dialogs, a check for other documents open on a path, and a
 * handler that removes it when it closes. The recent-documents list is kept in QSettings and feeds
 * the Open Recent menu. Errors are shown through the dialogs over the active document's window.
 */
#include "appkit/widgets/DocumentController.h"

#include "appkit/core/Document.h"
#include "appkit/core/StartingFolders.h"
#include "appkit/widgets/DocumentWindows.h"
#include "appkit/widgets/Mnemonics.h"
#include "appkit/widgets/StandardDocumentDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QWidget>

namespace appkit {

namespace {

// The QSettings key holding the recent paths as a string list.
const QString recentDocumentsKey = QStringLiteral("RecentDocuments");

// Symbolic links and ".." are resolved, so two paths to one existing file compare equal.
// canonicalFilePath is empty for a missing file, so that case falls back to the absolute path.
QString canonical(const QString& path)
{
    const QFileInfo file(path);
    const QString canonicalPath = file.canonicalFilePath();
    return canonicalPath.isEmpty() ? file.absoluteFilePath() : canonicalPath;
}

} // namespace

// Standard dialogs are used until setDialogs replaces them.
DocumentController::DocumentController(QObject* parent)
    : QObject(parent)
    , m_dialogs(std::make_shared<StandardDocumentDialogs>())
{}

DocumentController::~DocumentController() = default;

// Types are kept in the order they were added. Both lookups return the first match, so an earlier
// type wins a shared name or extension.
void DocumentController::addDocumentType(DocumentType type)
{
    m_types.append(std::move(type));
}

// The pointer points into m_types, so it only holds until another type is added.
const DocumentType* DocumentController::documentTypeNamed(const QString& name) const
{
    for (const DocumentType& type : m_types) {
        if (type.name == name)
            return &type;
    }
    return nullptr;
}

const DocumentType* DocumentController::documentTypeForPath(const QString& path) const
{
    for (const DocumentType& type : m_types) {
        if (type.matchesPath(path))
            return &type;
    }
    return nullptr;
}

void DocumentController::setDialogs(std::shared_ptr<DocumentDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
    // Documents already open switch to the new dialogs as well.
    for (const auto& document : m_documents)
        DocumentWindows::of(*document).setDialogs(m_dialogs);
}

Document* DocumentController::newDocument()
{
    // With no registered types nothing is made and no error is shown.
    if (m_types.isEmpty())
        return nullptr;
    // New documents always use the first registered type.
    DocumentResult<Document*> made = makeUntitledDocument(m_types.front().name);
    if (!made) {
        m_dialogs->presentError(currentWindow(), made.error());
        return nullptr;
    }
    return *made;
}

DocumentResult<Document*> DocumentController::makeUntitledDocument(const QString& typeName, bool display)
{
    const DocumentType* type = documentTypeNamed(typeName);
    if (!type || !type->makeDocument)
        return documentFailure("Documents of the type “" + typeName + "” cannot be made.");
    std::unique_ptr<Document> document = type->makeDocument();
    // The registered entry is set on the document whatever its constructor set.
    document->setDocumentType(*type);
    // The name is picked before the document is added, so it does not count against itself.
    document->setUntitledName(nextUntitledName());
    document->initializeNewDocument(type->name);
    Document* added = addDocument(std::move(document));
    if (display)
        DocumentWindows::of(*added).showWindows();
    return added;
}

QList<Document*> DocumentController::openDocuments()
{
    QList<Document*> opened;
    // Each chosen path opens separately. A failure is reported and skipped, and the other paths
    // still open.
    for (const QString& path : m_dialogs->chooseDocumentsToOpen(currentWindow(), m_types)) {
        if (Document* document = openDocumentPresentingErrors(path))
            opened.append(document);
    }
    return opened;
}

Document* DocumentController::openDocumentPresentingErrors(const QString& path)
{
    DocumentResult<Document*> opened = openDocument(path);
    if (opened)
        return *opened;
    // A file that no longer exists leaves the recent list, so the menu stops offering it.
    if (!QFileInfo::exists(path))
        removeRecentDocumentPath(path);
    m_dialogs->presentError(currentWindow(), opened.error());
    return nullptr;
}

DocumentResult<Document*> DocumentController::openDocument(const QString& path, bool display)
{
    // A file that is already open is brought forward and moved to the front of the recent list; no
    // second copy is made.
    if (Document* open = documentForPath(path)) {
        noteRecentDocumentPath(open->filePath());
        if (display)
            DocumentWindows::of(*open).showWindows();
        return open;
    }
    const QString name = "“" + QFileInfo(path).fileName() + "”";
    // Existence is checked before the type, so a missing file gets the missing-file message.
    if (!QFileInfo::exists(path))
        return documentFailure("The document " + name + " could not be opened. The file “" + path +
                               "” does not exist.");
    const DocumentType* type = documentTypeForPath(path);
    if (!type || !type->makeDocument)
        return documentFailure("The document " + name + " could not be opened. Files of its kind (“" +
                               QFileInfo(path).suffix() + "”) are not documents of this application.");
    std::unique_ptr<Document> document = type->makeDocument();
    document->setDocumentType(*type);
    // The dialogs are set before the read, so questions asked while reading use the controller's
    // dialogs.
    DocumentWindows::of(*document).setDialogs(m_dialogs);
    if (DocumentResult<> read = document->readFromPath(path, type->name); !read)
        return foundation::Unexpected<DocumentError>(read.error());
    // The document to replace is found before adding, because replaceableDocument needs exactly
    // one document open.
    Document* replaced = display ? replaceableDocument() : nullptr;
    Document* added = addDocument(std::move(document));
    noteRecentDocumentPath(added->filePath());
    if (display) {
        const DocumentWindows* replacedWindows = replaced ? DocumentWindows::find(*replaced) : nullptr;
        // When the replaced document has no windows, showWindows gets nullptr.
        DocumentWindows::of(*added).showWindows(replacedWindows ? replacedWindows->window() : nullptr);
        // Only once the opened document is there, so that the application never has none open.
        if (replaced)
            replaced->close();
    }
    return added;
}

Document* DocumentController::replaceableDocument() const
{
    if (m_documents.size() != 1)
        return nullptr;
    Document* only = m_documents.front().get();
    // Any undo history counts as touched, even when the edits were undone.
    const bool untouched = !only->isEdited() && only->undoStack()->count() == 0;
    // For example, a blank "Untitled" at startup is closed once a file opened from the menu has
    // shown its window.
    return only->isUntitled() && untouched && !only->isClosed() ? only : nullptr;
}

QList<Document*> DocumentController::documents() const
{
    QList<Document*> list;
    for (const auto& document : m_documents)
        list.append(document.get());
    return list;
}

Document* DocumentController::documentForPath(const QString& path) const
{
    const QString wanted = canonical(path);
    for (const auto& document : m_documents) {
        // Untitled documents are skipped, since they have no file of their own.
        if (!document->isUntitled() && canonical(document->filePath()) == wanted)
            return document.get();
    }
    return nullptr;
}

Document* DocumentController::currentDocument() const
{
    // With no active window this returns nullptr, so dialogs get no parent.
    const QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    for (const auto& document : m_documents) {
        const DocumentWindows* windows = DocumentWindows::find(*document);
        // find never creates a window set, so documents without windows are passed over.
        if (windows && !windows->windowControllers().isEmpty() && windows->window() == active)
            return document.get();
    }
    return nullptr;
}

QWidget* DocumentController::currentWindow() const
{
    const Document* document = currentDocument();
    const DocumentWindows* windows = document ? DocumentWindows::find(*document) : nullptr;
    return windows ? windows->window() : nullptr;
}

Document* DocumentController::addDocument(std::unique_ptr<Document> document)
{
    Document* added = document.get();
    DocumentWindows::of(*added).setDialogs(m_dialogs);
    // Given a path, returns the display name of another document open on it. It returns nullopt
    // when none is open or when the match is this document.
    added->setOpenElsewhere([this, added](const QString& path) -> std::optional<QString> {
        const Document* open = documentForPath(path);
        if (!open || open == added)
            return std::nullopt;
        return open->displayName();
    });
    connect(added, &Document::closed, this, [this, added] { documentClosed(added); });
    // Only Save As adds to the recent list; a plain save keeps the path already noted.
    connect(added, &Document::saved, this, [this](const QString& path, SaveOperation operation) {
        if (operation == SaveOperation::saveAs)
            noteRecentDocumentPath(path);
    });
    m_documents.push_back(std::move(document));
    // Emitted after the push, so listeners already find the document in documents().
    emit documentAdded(added);
    return added;
}

void DocumentController::documentClosed(Document* document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [document](const auto& owned) { return owned.get() == document; });
    // A document that is unknown or already removed is ignored, so a repeated closed signal does
    // nothing.
    if (it == m_documents.end())
        return;
    // The document may be closing from inside one of its own calls; it is deleted once that is over.
    it->release()->deleteLater();
    // After release the entry holds null, so erasing it deletes nothing.
    m_documents.erase(it);
    emit documentRemoved(document);
}

bool DocumentController::hasEditedDocuments() const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const auto& document) { return document->isEdited(); });
}

bool DocumentController::closeAllDocuments()
{
    // Works on a copy, since each close removes its entry from m_documents. It stops at the first
    // refused close, and documents already closed stay closed.
    for (Document* document : documents()) {
        if (!document->close())
            return false;
    }
    return true;
}

// Picks the lowest free name. For example, with "Untitled" and "Untitled 3" taken, it returns
// "Untitled 2"; the loop ends because the taken list is finite.
QString DocumentController::nextUntitledName() const
{
    QStringList taken;
    for (const auto& document : m_documents) {
        if (document->isUntitled())
            taken.append(document->displayName());
    }
    if (!taken.contains("Untitled"))
        return QStringLiteral("Untitled");
    for (int number = 2;; ++number) {
        QString name = "Untitled " + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

QStringList DocumentController::recentDocumentPaths() const
{
    return QSettings().value(recentDocumentsKey).toStringList();
}

void DocumentController::writeRecentDocumentPaths(const QStringList& paths)
{
    QSettings settings;
    // An empty list removes the key instead of storing an empty value.
    if (paths.isEmpty())
        settings.remove(recentDocumentsKey);
    else
        settings.setValue(recentDocumentsKey, paths);
    emit recentDocumentsChanged();
}

void DocumentController::noteRecentDocumentPath(const QString& path)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentDocumentPaths();
    // An existing entry moves to the front. For example, noting a in [b, a, c] gives [a, b, c].
    // The oldest entries are then dropped past maximumRecentDocumentCount.
    paths.removeAll(absolutePath);
    paths.prepend(absolutePath);
    while (paths.size() > maximumRecentDocumentCount)
        paths.removeLast();
    writeRecentDocumentPaths(paths);
    // Open… starts where the document last opened or saved lies.
    StartingFolders::remember(QString::fromLatin1(StartingFolders::documentsKind),
                              QFileInfo(absolutePath).absolutePath());
}

void DocumentController::removeRecentDocumentPath(const QString& path)
{
    QStringList paths = recentDocumentPaths();
    // Settings are written and the signal sent only when something was removed.
    if (paths.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        writeRecentDocumentPaths(paths);
}

void DocumentController::clearRecentDocuments()
{
    writeRecentDocumentPaths({});
}

void DocumentController::fillOpenRecentMenu(QMenu* menu)
{
    menu->clear();
    const QString clearText = QStringLiteral("Clear &Menu");
    // The letter of Clear Menu goes into taken first, and taken is passed on for every file name.
    QSet<QChar> taken{Mnemonics::of(clearText)};
    for (const QString& path : recentDocumentPaths()) {
        // Missing files are left out of the menu but stay in the stored list.
        if (!QFileInfo::exists(path))
            continue;
        QAction* action = menu->addAction(Mnemonics::marked(QFileInfo(path).fileName(), taken));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openDocumentPresentingErrors(path); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(clearText);
    // Enabled whenever the stored list has entries, even if every one was skipped as missing.
    clear->setEnabled(!recentDocumentPaths().isEmpty());
    connect(clear, &QAction::triggered, this, &DocumentController::clearRecentDocuments);
}

} // namespace appkit
