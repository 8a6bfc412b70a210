/*
 * Implements the document's life: its place and display name, reading, saving, autosaving,
 * reverting and closing. Every write goes through saveToPath and every read through the subclass's
 * read; only after those succeed do the path, file type, undo stack and timer change, so a failure
 * leaves the document as it was. The edited state is the undo stack's clean state, so setClean
 * after a save and clear after a read or revert are what make the document unedited. Menu commands
 * commit open editors first, ask through userInterfaceOrUnattended and present their errors there.
 */
#include "appkit/core/Document.h"

#include "appkit/core/ClaimedPath.h"
#include "appkit/core/StartingFolders.h"

#include <QDir>
#include <QFileInfo>

namespace appkit {

namespace {

// Fifteen seconds from the first unsaved change; setAutosaveDelay replaces it.
constexpr std::chrono::milliseconds defaultAutosaveDelay{15000};

// An empty path stays empty, so that it keeps meaning untitled after being made absolute.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString quotedName(const QString& name)
{
    return "“" + name + "”";
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
    , m_undoStack(std::make_unique<QUndoStack>())
{
    // Seeded here so that emitDisplayNameIfChanged fires only when the name really differs from
    // this first one.
    m_lastDisplayName = displayName();
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(defaultAutosaveDelay);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &Document::autosaveTimerFired);
    // cleanChanged reports clean, so it is inverted to report edited.
    connect(m_undoStack.get(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit editedChanged(!clean); });
    connect(m_undoStack.get(), &QUndoStack::indexChanged, this, &Document::undoIndexChanged);
}

Document::~Document()
{
    // The user interface goes first: its windows may still refer to the rest of the document.
    m_userInterface.reset();
}

void Document::setFilePath(const QString& path)
{
    const QString absolutePath = absolute(path);
    // Compared after making the path absolute, so a relative spelling of the same place emits
    // nothing.
    if (absolutePath == m_filePath)
        return;
    m_filePath = absolutePath;
    emit filePathChanged(m_filePath);
    emitDisplayNameIfChanged();
}

void Document::setDocumentType(DocumentType type)
{
    m_documentType = std::move(type);
    // The type name is the fallback only while nothing has set a file type yet.
    if (m_fileType.isEmpty())
        m_fileType = m_documentType.name;
}

QString Document::displayName() const
{
    if (!m_filePath.isEmpty()) {
        const QFileInfo file(m_filePath);
        // For a type matching "/x/Shots.pelorama" the name is "Shots"; a path the type does not
        // match keeps its extension, as "Shots.txt".
        return m_documentType.matchesPath(m_filePath) ? file.completeBaseName() : file.fileName();
    }
    return m_untitledName.isEmpty() ? QStringLiteral("Untitled") : m_untitledName;
}

void Document::setUntitledName(const QString& name)
{
    m_untitledName = name;
    emitDisplayNameIfChanged();
}

void Document::emitDisplayNameIfChanged()
{
    // The name depends on the path, the type and the untitled name, so each setter compares
    // against the last name sent.
    const QString name = displayName();
    if (name == m_lastDisplayName)
        return;
    m_lastDisplayName = name;
    emit displayNameChanged(name);
}

void Document::initializeNewDocument(const QString& typeName)
{
    m_fileType = typeName;
}

DocumentResult<> Document::readFromPath(const QString& path, const QString& typeName)
{
    const QString absolutePath = absolute(path);
    if (DocumentResult<> result = read(absolutePath, typeName); !result)
        return documentFailure("The document " + quotedName(QFileInfo(absolutePath).fileName()) +
                               " could not be opened. " + result.error().message());
    // Set only after read succeeded, so a failed open changes nothing of the document.
    m_fileType = typeName;
    setFilePath(absolutePath);
    // Clearing leaves the stack clean, so the document just read is unedited.
    m_undoStack->clear();
    return {};
}

DocumentResult<> Document::save()
{
    if (isUntitled())
        return documentFailure("The document " + quotedName(displayName()) +
                               " has not been saved before; choose where to save it.");
    return saveToPath(m_filePath, SaveOperation::save);
}

DocumentResult<> Document::saveAs(const QString& path)
{
    const QString absolutePath = absolute(path);
    if (absolutePath.isEmpty())
        return documentFailure("The document " + quotedName(displayName()) +
                               " could not be saved: no place was given.");
    // Saving to its own place is a plain Save and skips the check for another open document there.
    if (absolutePath == m_filePath)
        return saveToPath(m_filePath, SaveOperation::save);
    if (m_openElsewhere)
        if (const std::optional<QString> other = m_openElsewhere(absolutePath))
            return documentFailure("The document " + quotedName(displayName()) +
                                   " could not be saved. The document " + quotedName(*other) +
                                   " is open in another window at that place; close it first and try again.");
    return saveToPath(absolutePath, SaveOperation::saveAs);
}

DocumentResult<> Document::autosave()
{
    // Not autosaving is not a failure: the answer is success with nothing written.
    if (!autosavesInPlace() || isUntitled())
        return {};
    // Committed before isEdited is asked, since text still in an editor may be the only change.
    commitEditing(EditorsAfterCommit::keptOpen);
    if (!isEdited())
        return {};
    return saveToPath(m_filePath, SaveOperation::autosave);
}

DocumentResult<> Document::saveToPath(const QString& path, SaveOperation operation)
{
    // write receives the old m_filePath as previousPath; setFilePath below must come after it.
    if (DocumentResult<> result = write(path, m_fileType, operation, m_filePath); !result)
        return documentFailure("The document " + quotedName(displayName()) + " could not be saved. " +
                               result.error().message());
    m_autosaveTimer.stop();
    // Cleared on success so that the next streak of autosave failures is reported once again.
    m_autosaveFailureShown = false;
    setFilePath(path);
    m_undoStack->setClean();
    emit saved(m_filePath, operation);
    return {};
}

DocumentResult<> Document::revertToSaved()
{
    if (isUntitled())
        return documentFailure("The document " + quotedName(displayName()) +
                               " has never been saved, so there is nothing to revert to.");
    if (DocumentResult<> result = revert(m_filePath, m_fileType); !result)
        return documentFailure("The document " + quotedName(displayName()) + " could not be reverted. " +
                               result.error().message());
    // The edits the timer would have saved are dropped by the revert.
    m_autosaveTimer.stop();
    m_undoStack->clear();
    emit reverted();
    return {};
}

DocumentResult<> Document::revert(const QString& path, const QString& typeName)
{
    return read(path, typeName);
}

std::chrono::milliseconds Document::autosaveDelay() const
{
    return m_autosaveTimer.intervalAsDuration();
}

void Document::setAutosaveDelay(std::chrono::milliseconds delay)
{
    m_autosaveTimer.setInterval(delay);
}

void Document::undoIndexChanged()
{
    // The timer runs from the first unsaved change, so a stream of edits cannot put the save off.
    if (isEdited() && !isUntitled() && autosavesInPlace() && !m_closed && !m_autosaveTimer.isActive())
        m_autosaveTimer.start();
}

void Document::autosaveTimerFired()
{
    DocumentResult<> result = autosave();
    // One message per failing streak: a folder that became read-only would otherwise interrupt every
    // edit. The changes stay in memory and the document stays edited.
    if (!result && !m_autosaveFailureShown) {
        m_autosaveFailureShown = true;
        presentError(result.error());
    }
}

bool Document::saveDocument()
{
    commitEditing(EditorsAfterCommit::ended);
    if (isUntitled())
        return saveDocumentAs();
    if (DocumentResult<> result = save(); !result) {
        presentError(result.error());
        return false;
    }
    return true;
}

bool Document::saveDocumentAs()
{
    commitEditing(EditorsAfterCommit::ended);
    const QString extension = m_documentType.preferredExtension();
    // An untitled document with extension "pelorama" suggests "Untitled.pelorama"; a saved one
    // suggests its own file name.
    const QString name = isUntitled() ? displayName() + (extension.isEmpty() ? QString() : "." + extension)
                                      : QFileInfo(m_filePath).fileName();
    // A document never saved starts where Open… starts: in the user's documents folder the first time.
    const QString kind = QString::fromLatin1(StartingFolders::documentsKind);
    const QString folder = m_filePath.isEmpty()
                               ? StartingFolders::folderFor(kind, QStandardPaths::DocumentsLocation)
                               : StartingFolders::folderFor(kind, m_filePath);
    QString path =
        userInterfaceOrUnattended().chooseSaveLocation(m_documentType, QDir(folder).filePath(name));
    // Empty means cancelled; the unattended interface always answers empty, so without a user
    // interface this returns false.
    if (path.isEmpty())
        return false;
    // A chosen "Shots" becomes "Shots.pelorama" when the type does not match the path as given.
    if (!extension.isEmpty() && !m_documentType.matchesPath(path))
        path += "." + extension;
    if (DocumentResult<> result = saveAs(path); !result) {
        presentError(result.error());
        return false;
    }
    // The folder is remembered only after the save succeeded.
    StartingFolders::remember(QString::fromLatin1(StartingFolders::documentsKind),
                              QFileInfo(path).absolutePath());
    return true;
}

bool Document::revertDocumentToSaved()
{
    // An untitled document is not asked about, as there is nothing to revert to.
    if (isUntitled() || !userInterfaceOrUnattended().confirmRevert(displayName()))
        return false;
    if (DocumentResult<> result = revertToSaved(); !result) {
        presentError(result.error());
        return false;
    }
    return true;
}

bool Document::canClose()
{
    commitEditing(EditorsAfterCommit::ended);
    if (!isEdited())
        return true;
    bool autosaveFailed = false;
    // A successful autosave lets the document close without asking; a failure is shown, then the
    // user is asked.
    if (autosavesInPlace() && !isUntitled()) {
        DocumentResult<> result = autosave();
        if (result)
            return true;
        presentError(result.error());
        autosaveFailed = true;
    }
    switch (userInterfaceOrUnattended().askToSaveChanges(displayName())) {
    case DocumentUserInterface::UnsavedChangesAnswer::save:
        // Where saving in place has just failed, saving again there would fail again.
        return autosaveFailed ? saveDocumentAs() : saveDocument();
    case DocumentUserInterface::UnsavedChangesAnswer::dontSave:
        return true;
    case DocumentUserInterface::UnsavedChangesAnswer::cancel:
        return false;
    }
    // Reached only for an answer outside the three cases.
    return false;
}

DocumentResult<QString> Document::saveWithoutAsking()
{
    commitEditing(EditorsAfterCommit::ended);
    // An empty string is the answer both for nothing to save and for a document that kept its
    // place.
    if (!isEdited())
        return QString();
    // A saved document that does not autosave cannot be saved without a choice, so its changes are
    // reported as lost.
    if (!isUntitled() && !autosavesInPlace())
        return documentFailure("The document " + quotedName(displayName()) +
                               " has unsaved changes, and nobody was there to say whether to save them: they "
                               "are not kept.");
    // A file moved or deleted while open has no place left to autosave into.
    if (isUntitled() || !QFileInfo::exists(m_filePath))
        return saveInNewPlace();
    // The error already carries saveToPath's message, so it is passed on unchanged.
    if (DocumentResult<> saved = autosave(); !saved)
        return foundation::Unexpected<DocumentError>(saved.error());
    return QString();
}

DocumentResult<QString> Document::saveInNewPlace()
{
    // Where the user looks for documents, whatever folder was used last: the user's documents folder,
    // where Save As of a new document starts the first time, else the home folder.
    const QString folder = StartingFolders::userFolder(QStandardPaths::DocumentsLocation);
    // The place is taken before writing; if saveToPath fails, the claim is destroyed unfilled on
    // return and its empty item is removed.
    DocumentResult<ClaimedPath> claimed = ClaimedPath::claim(
        folder, displayName(), m_documentType.preferredExtension(), m_documentType.isPackage);
    if (!claimed)
        return documentFailure("The document " + quotedName(displayName()) + " could not be saved. " +
                               claimed.error().message());
    // A new package also where the document lived before (its package deleted from the documents
    // folder): what it held is read from the store still open.
    if (DocumentResult<> saved = saveToPath(claimed->path(), SaveOperation::saveAs); !saved)
        return foundation::Unexpected<DocumentError>(saved.error());
    // Only after a successful save, so the claim's destructor leaves the saved document standing.
    claimed->fill();
    return claimed->path();
}

bool Document::close()
{
    // Closing twice answers true without asking again.
    if (m_closed)
        return true;
    if (!canClose())
        return false;
    closeWithoutAsking();
    return true;
}

void Document::closeWithoutAsking()
{
    if (m_closed)
        return;
    // Set before the user interface is told, so undoIndexChanged no longer restarts the timer
    // during teardown.
    m_closed = true;
    m_autosaveTimer.stop();
    if (m_userInterface)
        m_userInterface->documentDidClose();
    emit closed();
}

void Document::presentError(const DocumentError& error)
{
    userInterfaceOrUnattended().presentError(error);
}

void Document::setUserInterface(std::unique_ptr<DocumentUserInterface> userInterface)
{
    m_userInterface = std::move(userInterface);
}

DocumentUserInterface& Document::userInterfaceOrUnattended()
{
    // Without an installed interface, questions fall to m_unattended, which cancels them and
    // writes errors as warnings.
    if (m_userInterface)
        return *m_userInterface;
    return m_unattended;
}

} // namespace appkit
