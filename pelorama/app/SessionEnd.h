#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace appkit {
class Document;
class DocumentController;
} // namespace appkit

namespace pelorama::app {

class ExportsUnderWay;

// The end of the program when the desktop session ends it (a logout or shutdown sends SIGTERM, a closed
// terminal SIGHUP, Ctrl+C SIGINT): the program ends as Quit ends it, except that nobody is asked anything
// and nothing is thrown away. The exports the windows run stop first, each saying in a line on standard
// error how far it came, with only whole files left. Every edited document is saved without asking,
// taking what an open editor holds as Quit does (appkit::Document::saveWithoutAsking): in place, or, for a
// document never saved or whose package went away while it was open, as a new package in the documents
// folder, named in a note. A document whose changes could not be kept is named in a warning.
//
// The session manager's request to save (before a logout, which may still be cancelled) saves the same
// way, and the program goes on: it ends when the session does, by a signal or its display going.
//
// It may begin at any depth of the event loop, also while a dialog waits for an answer (an alert, Quit's
// own question): the documents are saved at once, since a session manager may end the process as soon as
// it is told the data is saved; then every event loop ends, and a dialog shown from then on returns at
// once without an answer, so that nothing keeps the session waiting. The program then ends where it is,
// once finish() has saved, with its documents and windows open: leaving the event loops and closing
// windows asks things of the display, which may be gone or no longer answer, and the display drops a
// program's windows as its connection closes.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    SessionEnd(appkit::DocumentController& documents, ExportsUnderWay& exports, QObject* parent = nullptr);

    // Stops the exports for reason ("SIGTERM"), saves the documents and ends the event loops; a second
    // call (another signal, say) changes nothing.
    void begin(const QString& reason = QStringLiteral("the end of the session"));
    bool hasBegun() const { return m_begun; }
    // Saves what changed since begin(), waits for the renders of the exports stopped, and answers the
    // program's exit status: 0, or 1 when changes of a document are not kept.
    int finish();

    // Saves every open document that needs it, without asking; one saved in a new place is named in a
    // note, one whose changes are not kept in a warning, once.
    void saveDocuments();

private:
    appkit::DocumentController& m_documents;
    ExportsUnderWay& m_exports;
    bool m_begun = false;
    bool m_exportsStopped = false;
    QSet<const appkit::Document*> m_named;
};

} // namespace pelorama::app
