// Drives the program as a user does, from inside it, for the tests that run the program itself and end it
// from outside: Qt loads it at start ("-plugin PeloramaSessionDriver:STEPS"), and it goes through STEPS,
// separated by ",", in the first document window on screen, saying on standard output when it is done:
//
//   add        adds the first template in the template picker of a new document
//   duplicate  duplicates the selected screenshot (Ctrl+D)
//   open       opens the Open panel, a modal dialog (Ctrl+O)
//   quit       quits (File > Quit)
//   export=DIR exports every screenshot (File > Export…) into the folder DIR, chosen in the panel
//   still      from now on nothing is painted, so that the program asks nothing of the X11 display of
//              its own accord (Qt paints a window through the display), and what it says waits until no
//              event has come from the display for a while (Qt asks the display about some of them)
//   ask        from now on asks the X11 display where the pointer is on every check, saying "asking the
//              display" once; once the display stops answering, the program waits on it (there or
//              elsewhere), and a thread of the driver's says "waiting on the display" once no check has
//              come for a second
//   xlib       waits until the connection to the X11 display has broken, saying "watching the display"
//              first, then asks the display through Xlib, which is how Qt sets window titles
//
// It prints "shown" once the window is on screen, "edited" once it shows unsaved changes after the steps,
// and "asking" once a modal dialog waits for an answer.
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void waitForTheDisplayToGo();

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isOnScreen(const QWidget* widget)
{
    const QWindow* native = widget ? widget->window()->windowHandle() : nullptr;
    return widget && widget->isVisible() && native && native->isExposed();
}

QWidget* documentWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("pelorama::app::DocumentWindow") && isOnScreen(widget))
            return widget;
    }
    return nullptr;
}

QPushButton* pickerAddButton()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* button = widget->findChild<QPushButton*>(QStringLiteral("addButton")); isOnScreen(button))
            return button;
    }
    return nullptr;
}

// Takes a step each time the one before has shown its effect, checking on a timer.
class SessionDriver : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit SessionDriver(const QString& steps)
        : m_steps(steps.split(u',', Qt::SkipEmptyParts))
    {
        connect(&m_timer, &QTimer::timeout, this, &SessionDriver::check);
        m_timer.start(20);
    }

protected:
    bool nativeEventFilter(const QByteArray&, void*, qintptr*) override
    {
        m_sinceDisplayEvent.start();
        return false;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        return type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::Expose;
    }

private:
    void check()
    {
        if (m_lastCheck) {
            m_lastCheck->store(steadyMilliseconds());
            QCursor::pos();
        }
        QWidget* window = documentWindow();
        if (!window)
            return;
        if (!m_shownSaid) {
            m_shownSaid = true;
            say("shown");
        }
        if (!m_exportFolder.isEmpty())
            chooseExportFolder();
        // A step after an edit waits for the edit to show.
        const bool ready = !m_editTaken || window->isWindowModified();
        if (!m_steps.isEmpty() && ready && takeStep(window, m_steps.front())) {
            m_editTaken =
                m_steps.front() == QStringLiteral("add") || m_steps.front() == QStringLiteral("duplicate");
            m_steps.removeFirst();
        }
        if (m_sinceDisplayEvent.isValid() && !m_sinceDisplayEvent.hasExpired(500))
            return;
        if (m_steps.isEmpty() && !m_editedSaid && window->isWindowModified()) {
            m_editedSaid = true;
            say("edited");
        }
        if (m_steps.isEmpty() && !m_askingSaid && QApplication::activeModalWidget()) {
            m_askingSaid = true;
            say("asking");
        }
    }

    // Whether the step was taken.
    bool takeStep(QWidget* window, const QString& step)
    {
        if (step == QStringLiteral("add")) {
            QPushButton* add = pickerAddButton();
            if (!add)
                return false;
            // The first template, chosen with the keyboard, then added.
            for (QWidget* child : add->window()->findChildren<QWidget*>()) {
                if (child->inherits("pelorama::templates::CollectionView"))
                    QTest::keyClick(child, Qt::Key_Space);
            }
            QTest::mouseClick(add, Qt::LeftButton);
            return true;
        }
        if (QApplication::activeModalWidget() || pickerAddButton())
            return false;
        if (step == QStringLiteral("still")) {
            qApp->installEventFilter(this);
            qApp->installNativeEventFilter(this);
            m_sinceDisplayEvent.start();
            return true;
        }
        if (step == QStringLiteral("ask")) {
            m_lastCheck = std::make_shared<std::atomic<qint64>>(steadyMilliseconds());
            // Detached: it only reads what it shares, and goes with the process.
            std::thread([lastCheck = m_lastCheck] {
                for (;;) {
                    if (steadyMilliseconds() - lastCheck->load() > 1000) {
                        say("waiting on the display");
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }).detach();
            say("asking the display");
            return true;
        }
        if (step == QStringLiteral("xlib")) {
            waitForTheDisplayToGo();
            return true;
        }
        QApplication::setActiveWindow(window);
        // Later, from the event loop: a modal dialog the command opens runs its own loop inside it.
        if (step.startsWith(QStringLiteral("export="))) {
            m_exportFolder = step.mid(step.indexOf(u'=') + 1);
            if (auto* exportAll = window->findChild<QAction*>(QStringLiteral("export")))
                QTimer::singleShot(0, exportAll, &QAction::trigger);
            return true;
        }
        if (step == QStringLiteral("quit")) {
            // From the File menu: Quit's keys are the desktop's, and the offscreen platform has none.
            if (auto* quit = window->findChild<QAction*>(QStringLiteral("quit")))
                QTimer::singleShot(0, quit, &QAction::trigger);
            return true;
        }
        const QKeySequence keys = step == QStringLiteral("duplicate")
                                      ? QKeySequence(Qt::ControlModifier | Qt::Key_D)
                                      : QKeySequence(QKeySequence::Open);
        QTimer::singleShot(0, window, [window, keys] { QTest::keySequence(window, keys); });
        return true;
    }

    // In the export panel once it is up: the folder, then its accepting button, as a user chooses it.
    void chooseExportFolder()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<QFileDialog*>(widget);
            auto* buttons = panel ? panel->findChild<QDialogButtonBox*>() : nullptr;
            if (!buttons || !isOnScreen(panel))
                continue;
            panel->setDirectory(m_exportFolder);
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            m_exportFolder.clear();
            return;
        }
    }

    QStringList m_steps;
    QString m_exportFolder;
    QTimer m_timer;
    // When the last check began, once the step ask has been taken.
    std::shared_ptr<std::atomic<qint64>> m_lastCheck;
    QElapsedTimer m_sinceDisplayEvent;
    bool m_editTaken = false;
    bool m_shownSaid = false;
    bool m_editedSaid = false;
    bool m_askingSaid = false;
};

} // namespace

// Xlib's names (Expose, None, ...) would stand for Qt's above.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

// Blocks until Qt's connection to the display has broken (its reading thread finds it first), then makes
// the first Xlib call after it, so that Xlib rather than Qt's event processing finds the break.
void waitForTheDisplayToGo()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    say("watching the display");
    const QDeadlineTimer deadline(60'000);
    while (xcb_connection_has_error(x11->connection()) == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    XSync(x11->display(), False);
}

} // namespace

class SessionDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SessionDriverPlugin.json")

public:
    // Qt deletes what it is given with the application object: it has no parent.
    QObject* create(const QString&, const QString& steps) override { return new SessionDriver(steps); }
};

#include "SessionDriverPlugin.moc"
