/*
 * Carries out the hooks for a lost X11 connection: the constructor installs a Qt message handler
 * and, when the application runs on X11, an Xlib I/O error handler and I/O error exit handler, all
 * of them reaching the live object through the atomic installed pointer. Each path leads to
 * beginLost, which moves the state from connected to lost while lost() runs and to handled after
 * it. The destructor puts back the previous handlers and clears the pointer.
 */
#include "app/launch/DisplayConnectionLoss.h"

#include "foundation/Fatal.h"

#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace pelorama::app {

namespace {

// Qt's message handler and Xlib's I/O error handler are plain functions, process-wide: they find the
// object through this, which only the main thread changes, as the object comes and goes.
std::atomic<DisplayConnectionLoss*> installed{nullptr};

// False before the application object exists, so beginLost then does nothing.
bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

struct DisplayConnectionLoss::Xlib
{
    Display* display = nullptr;
    XIOErrorHandler previous = nullptr;

    // Returning 0 while the break is being handled lets the failing Xlib call return; otherwise
    // the previous handler decides, or the process exits with status 1.
    static int handleIOError(Display* display)
    {
        DisplayConnectionLoss* loss = installed.load();
        if (loss && loss->beginLost())
            return 0;
        if (loss && loss->m_xlib->previous)
            return loss->m_xlib->previous(display);
        std::exit(1);
    }

    // Xlib ends the process here once the handler has returned, unless the break is being handled.
    static void handleIOErrorExit(Display*, void*)
    {
        DisplayConnectionLoss* loss = installed.load();
        if (!loss || loss->m_state != State::lost)
            std::exit(1);
    }
};

DisplayConnectionLoss::DisplayConnectionLoss(std::function<void()> lost)
    : m_lost(std::move(lost))
    , m_xlib(std::make_unique<Xlib>())
{
    DisplayConnectionLoss* none = nullptr;
    // The swap succeeds only when no other instance is installed.
    if (!installed.compare_exchange_strong(none, this))
        foundation::fatal(QStringLiteral("Only one DisplayConnectionLoss may live at a time"));
    m_previous = qInstallMessageHandler(handleMessage);
    // Off X11 the display is null, and only the message handler is installed.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_xlib->display = x11 ? x11->display() : nullptr;
    if (m_xlib->display) {
        m_xlib->previous = XSetIOErrorHandler(Xlib::handleIOError);
        XSetIOErrorExitHandler(m_xlib->display, Xlib::handleIOErrorExit, nullptr);
    }
}

DisplayConnectionLoss::~DisplayConnectionLoss()
{
    if (m_xlib->display) {
        XSetIOErrorHandler(m_xlib->previous);
        // Xlib's own: it ends the process.
        XSetIOErrorExitHandler(m_xlib->display, nullptr, nullptr);
    }
    qInstallMessageHandler(m_previous);
    installed.store(nullptr);
}

bool DisplayConnectionLoss::saysConnectionBroke(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void DisplayConnectionLoss::handleMessage(QtMsgType type, const QMessageLogContext& context,
                                          const QString& message)
{
    DisplayConnectionLoss* loss = installed.load();
    if (!loss)
        return;
    // The message is passed on to the previous handler, or printed formatted to standard error,
    // before it is checked for the break.
    if (loss->m_previous)
        loss->m_previous(type, context, message);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
    if (saysConnectionBroke(message))
        loss->beginLost();
}

bool DisplayConnectionLoss::beginLost()
{
    // First break on the main thread: connected becomes lost, lost() runs, and the state becomes
    // handled, so this call returns false; a call made from inside lost() sees lost and returns
    // true.
    if (m_state == State::connected && onMainThread()) {
        m_state = State::lost;
        m_lost();
        m_state = State::handled;
    }
    return m_state == State::lost;
}

} // namespace pelorama::app
