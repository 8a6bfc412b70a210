#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace pelorama::document {
class ExportJob;
} // namespace pelorama::document

namespace pelorama::app {

// The exports the document windows run (Export All, Export Current), so that the end of the session can
// stop them the way a signal stops the command line's export: the files written stay, whole, no file is
// left half-written or beside its name, and each export says how far it came. Lives on the main thread,
// for as long as the windows.
class ExportsUnderWay : public QObject
{
    Q_OBJECT

public:
    explicit ExportsUnderWay(QObject* parent = nullptr);

    // Follows job, counting the files it writes, until it finishes or goes.
    void add(document::ExportJob& job);
    bool isEmpty() const { return m_exports.isEmpty(); }

    // Stops every export under way for reason ("SIGTERM") and answers a line for each on how far it came:
    // "Stopped by SIGTERM: 5 of 12 files were written." The renders they started end on their own, on the
    // render pool, removing what they wrote; wait for the pool before the program ends.
    QStringList stop(const QString& reason);

private:
    struct Export
    {
        QPointer<document::ExportJob> job;
        int written = 0;
    };

    void forget(const document::ExportJob* job);

    QList<Export> m_exports;
};

} // namespace pelorama::app
