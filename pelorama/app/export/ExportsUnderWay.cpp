/*
 * Tracks the exports the windows run, each with the count of files it has written so far, which
 * its fileWritten signal raises. An entry goes when its job finishes or is destroyed. stop()
 * empties the list, stops each job still live and answers a line on how far it came.
 */
#include "app/export/ExportsUnderWay.h"

#include "document/export/ExportJob.h"

#include <algorithm>
#include <utility>

namespace pelorama::app {

ExportsUnderWay::ExportsUnderWay(QObject* parent)
    : QObject(parent)
{}

void ExportsUnderWay::add(document::ExportJob& job)
{
    m_exports.append(Export{&job, 0});
    connect(&job, &document::ExportJob::fileWritten, this, [this, job = &job] {
        // Found by pointer on each file, since forget() may have removed entries and shifted the
        // others.
        const auto found = std::find_if(m_exports.begin(), m_exports.end(),
                                        [job](const Export& running) { return running.job == job; });
        if (found != m_exports.end())
            ++found->written;
    });
    connect(&job, &document::ExportJob::finished, this, [this, job = &job] { forget(job); });
    connect(&job, &QObject::destroyed, this, [this, job = &job] { forget(job); });
}

void ExportsUnderWay::forget(const document::ExportJob* job)
{
    // Also drops entries whose job is already gone, left null by the QPointer.
    m_exports.removeIf([job](const Export& running) { return running.job == job || !running.job; });
}

QStringList ExportsUnderWay::stop(const QString& reason)
{
    QStringList lines;
    // Emptied first, so that if a job's signal calls forget() during stop(), it cannot change the
    // list being walked.
    for (const Export& running : std::exchange(m_exports, {})) {
        // A job that is gone or already stopped gives no line.
        if (!running.job || running.job->isStopped())
            continue;
        running.job->stop();
        lines.append(QStringLiteral("Stopped by %1: %2 of %3 files were written.")
                         .arg(reason)
                         .arg(running.written)
                         .arg(running.job->fileCount()));
    }
    return lines;
}

} // namespace pelorama::app
