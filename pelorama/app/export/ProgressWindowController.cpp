/*
 * Shows an application-modal window with a progress bar while an export job runs. showProgress()
 * hands the job to a new window, wires the job's progress and end to it, shows the window, then
 * starts the job. When the job finishes, finish() animates the bar to 100 and then ends the
 * session, with a timer as backup. endSession() hides the window, gives focus back to the window
 * that was active before, and emits sessionEnded. On that signal the window deletes itself later
 * and calls done with the job.
 */
#include "app/export/ProgressWindowController.h"

#include "app/export/AnimatableProgressIndicator.h"
#include "app/export/ProgressIndicatorAnimation.h"
#include "document/export/ExportJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace pelorama::app {

ProgressWindowController::ProgressWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
    , m_progressIndicator(new AnimatableProgressIndicator(this))
{
    // A plain window: no title, no buttons in its frame.
    setWindowTitle(QString());
    // No other window of the program takes input while the export runs.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_progressIndicator);
    setFixedSize(360, 64);
    // Single-shot: backupTimedOut() restarts it only while the animation still moves.
    m_backup.setSingleShot(true);
    connect(&m_backup, &QTimer::timeout, this, &ProgressWindowController::backupTimedOut);
}

ProgressWindowController::~ProgressWindowController() = default;

void ProgressWindowController::showProgress(std::unique_ptr<document::ExportJob> job, Done done)
{
    // Both belong to the window, which deletes itself once its session has ended.
    auto* controller = new ProgressWindowController;
    document::ExportJob* running = job.release();
    // Parented to the window, so the job is deleted with it.
    running->setParent(controller);
    connect(running, &document::ExportJob::progressChanged, controller,
            &ProgressWindowController::setProgress);
    connect(running, &document::ExportJob::finished, controller, &ProgressWindowController::finish);
    connect(controller, &ProgressWindowController::sessionEnded, controller,
            [controller, running, done = std::move(done)] {
                controller->deleteLater();
                if (done)
                    done(*running);
            });
    // The session is running before the job starts, so a finished signal the job emits at once is
    // not ignored by finish().
    controller->beginSession();
    running->start();
}

void ProgressWindowController::beginSession()
{
    // Read before show() makes this window the active one.
    m_previousKeyWindow = QApplication::activeWindow();
    m_sessionRunning = true;
    // Over the window whose work it shows.
    if (m_previousKeyWindow)
        move(m_previousKeyWindow->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void ProgressWindowController::setProgress(double progress)
{
    m_progress = progress;
    m_progressIndicator->animateTo(progress);
}

void ProgressWindowController::finish()
{
    // Ignored once the session has ended, and on a second finished signal.
    if (!m_sessionRunning || m_finishing)
        return;
    m_finishing = true;
    // The completion runs inside the animation's last step; the window goes once that step is over.
    m_progressIndicator->animateTo(100, [this] { QTimer::singleShot(0, this, [this] { endSession(); }); });
    // A backup in case the animation never gets there: stopped by a later step, or standing still.
    m_backupSawTime = -1;
    m_backup.start(m_backupInterval);
}

void ProgressWindowController::backupTimedOut()
{
    ProgressIndicatorAnimation* animation = m_progressIndicator->animation();
    // Waits another interval only while the animation runs and its time has moved since the last
    // look. The -1 from finish() makes the first look count as moved: a time of 120 waits again,
    // and 120 at the next look ends the session.
    if (animation && animation->state() == QAbstractAnimation::Running &&
        animation->currentTime() != m_backupSawTime) {
        m_backupSawTime = animation->currentTime();
        m_backup.start(m_backupInterval);
        return;
    }
    endSession();
}

void ProgressWindowController::endSession()
{
    // Both the animation's completion and the backup lead here; whichever comes second returns.
    if (!m_sessionRunning)
        return;
    // Neither the timer nor the animation may call back once the window is hidden.
    m_backup.stop();
    if (ProgressIndicatorAnimation* animation = m_progressIndicator->animation())
        animation->stop();
    m_sessionRunning = false;
    hide();
    if (m_previousKeyWindow) {
        m_previousKeyWindow->activateWindow();
        m_previousKeyWindow->raise();
    }
    emit sessionEnded();
}

void ProgressWindowController::closeEvent(QCloseEvent* event)
{
    // While the session runs the window cannot be closed; it ends only through endSession().
    if (m_sessionRunning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ProgressWindowController::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog.
    if (event->key() == Qt::Key_Escape && m_sessionRunning)
        return;
    // Every other key, and Escape after the session, takes the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

} // namespace pelorama::app
