/*
 * Ends the program when the session ends. begin() runs once: it ends the event loops, stops the
 * window exports with a line each on standard error, and saves the documents. finish() saves
 * again, waits for the render pool when an export was stopped, and answers the exit status.
 * saveDocuments() serves both, and also the session manager's request to save; m_named keeps each
 * failing document to one warning across all these calls and decides the status.
 */
#include "app/SessionEnd.h"

#include "app/export/ExportsUnderWay.h"
#include "appkit/core/Document.h"
#include "appkit/widgets/DocumentController.h"
#include "foundation/Diagnostics.h"
#include "model/rendering/RenderPool.h"

#include <QCoreApplication>
#include <cstdio>

namespace pelorama::app {

SessionEnd::SessionEnd(appkit::DocumentController& documents, ExportsUnderWay& exports, QObject* parent)
    : QObject(parent)
    , m_documents(documents)
    , m_exports(exports)
{}

void SessionEnd::begin(const QString& reason)
{
    // A second signal returns here, so no export is stopped twice and no second line is printed.
    if (m_begun)
        return;
    m_begun = true;
    // First, so that a dialog the saving might show (none is expected) cannot hold the session.
    QCoreApplication::exit();
    for (const QString& line : m_exports.stop(reason)) {
        // Set only when stop() answered a line, that is when a job still running was stopped; only
        // then does finish() wait for the pool.
        m_exportsStopped = true;
        std::fputs(QStringLiteral("pelorama: %1\n").arg(line).toLocal8Bit().constData(), stderr);
    }
    // Flushed before saving, so the lines are out even if the process is ended during the save.
    std::fflush(stderr);
    saveDocuments();
}

int SessionEnd::finish()
{
    saveDocuments();
    // The renders the stopped exports left remove the files they wrote as they end.
    if (m_exportsStopped)
        model::renderPool().waitForDone();
    // Once any call has named a document in a warning, the status is 1; m_named only grows.
    return m_named.isEmpty() ? 0 : 1;
}

void SessionEnd::saveDocuments()
{
    for (appkit::Document* document : m_documents.documents()) {
        // Read before saving, since the save may change both; the path is compared with the answer
        // to pick the note.
        const QString previousPath = document->filePath();
        const QString previousName = document->displayName();
        const appkit::DocumentResult<QString> saved = document->saveWithoutAsking();
        if (!saved) {
            // The first failure of a document warns; later calls that fail again stay silent.
            if (!m_named.contains(document)) {
                m_named.insert(document);
                foundation::warning(saved.error().message());
            }
            continue;
        }
        // An empty answer gives no note. Otherwise the previous path picks one: empty for a
        // document never saved, equal to the answer when it was written back to its old place,
        // different when it went to a new package.
        if (saved->isEmpty())
            continue;
        if (previousPath.isEmpty())
            foundation::note(QStringLiteral("The document “%1” had never been saved; it was saved as “%2”.")
                                 .arg(previousName, *saved));
        else if (previousPath == *saved)
            foundation::note(
                QStringLiteral("The document “%1” was no longer at “%2”; it was saved there again.")
                    .arg(previousName, previousPath));
        else
            foundation::note(QStringLiteral("The document “%1” is no longer at “%2”; it was saved as “%3”.")
                                 .arg(previousName, previousPath, *saved));
    }
}

} // namespace pelorama::app
