#pragma once

#include <QObject>
#include <QSet>

namespace appkit {
class Document;
class DocumentController;
} // namespace appkit

namespace pelorama::app {

// The end of the program when the desktop session asks for it (its session manager asks the program to
// save, a logout or shutdown sends SIGTERM, a closed terminal SIGHUP, Ctrl+C SIGINT): the program ends as
// Quit ends it, except that nobody is asked anything. Every document is saved that quitting saves without
// asking, taking what an open editor holds as Quit does (appkit::Document::saveWithoutAsking); a document
// that Quit would ask about (one never saved) keeps its changes only in memory, which ends with the
// program, and a warning line names it.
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
    explicit SessionEnd(appkit::DocumentController& documents, QObject* parent = nullptr);

    // Saves the documents and ends the event loops; a second call (another signal, say) changes nothing.
    void begin();
    bool hasBegun() const { return m_begun; }
    // Saves what changed since begin() and answers the program's exit status: 0, or 1 when changes of a
    // document are not kept.
    int finish();

private:
    // Saves every open document that needs it; one whose changes are not kept is named in a warning, once.
    void saveDocuments();

    appkit::DocumentController& m_documents;
    bool m_begun = false;
    QSet<const appkit::Document*> m_named;
};

} // namespace pelorama::app
