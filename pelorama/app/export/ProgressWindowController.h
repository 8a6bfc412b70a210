#pragma once

#include "app/export/AnimatableProgressIndicator.h"
#include "app/export/ProgressIndicatorAnimation.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace pelorama::document {
class ExportJob;
} // namespace pelorama::document

namespace pelorama::app {

// A small modal window with a progress bar, shown while a job runs off the main thread (the export of
// every screenshot). Every other window is blocked while it is up; the event loop goes on as always, so
// the window draws and the job's progress reaches it. Each change of progress animates the bar; when the
// work is done the bar moves to 100 %, the window closes and the window that was active before becomes
// active again; with none active before, none is made active.
class ProgressWindowController : public QDialog
{
    Q_OBJECT

public:
    using Done = std::function<void(const document::ExportJob& job)>;

    // Shows a new progress window that follows job, which it takes over, and starts the job. Returns at
    // once. Once the job has finished and the bar stands at 100, the window closes, done is called with
    // the job, and window and job are deleted.
    static void showProgress(std::unique_ptr<document::ExportJob> job, Done done);

    explicit ProgressWindowController(QWidget* parent = nullptr);
    ~ProgressWindowController() override;

    // Shows the window over the window that is active now, before any work begins.
    void beginSession();
    // Percent, 0 to 100.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    // The work is done: the bar moves to 100, then the session ends (see sessionEnded) as that animation
    // reaches its end.
    void finish();
    // How long after finish a backup looks whether the bar's last animation still runs: one that was
    // stopped, or that stands still, no longer ends the session, so the backup ends it; one that moves
    // is looked at again as long again later. Ten times the animation's duration unless set.
    std::chrono::milliseconds backupInterval() const { return m_backupInterval; }
    void setBackupInterval(std::chrono::milliseconds interval) { m_backupInterval = interval; }

    AnimatableProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    bool isSessionRunning() const { return m_sessionRunning; }

signals:
    // The bar stands at 100, the window has closed and the window active before is active again.
    void sessionEnded();

protected:
    // The user cannot close the window while the work runs.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void backupTimedOut();
    void endSession();

    QPointer<AnimatableProgressIndicator> m_progressIndicator;
    double m_progress = 0;
    bool m_sessionRunning = false;
    bool m_finishing = false;
    QPointer<QWidget> m_previousKeyWindow;
    std::chrono::milliseconds m_backupInterval{10 * ProgressIndicatorAnimation::durationMilliseconds};
    QTimer m_backup;
    // Where the animation stood when the backup last looked; none before it looked.
    int m_backupSawTime = -1;
};

} // namespace pelorama::app
