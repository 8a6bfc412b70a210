#include "app/FirstFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace pelorama::app {

namespace {

void callSoon(QObject* context, std::function<void()> done)
{
    QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

// Watches every native window of the application for a first expose, until one comes or the limit has
// passed, then goes. It belongs to the context, not to any window, so no window takes it along when it is
// destroyed.
class FirstExpose : public QObject
{
public:
    FirstExpose(QObject& context, std::chrono::milliseconds limit, std::function<void()> done)
        : QObject(&context)
        , m_done(std::move(done))
    {
        qApp->installEventFilter(this);
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, &FirstExpose::finish);
        m_limit.start(limit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen before the window handles it: the call queued now runs once it has been painted.
        if (event->type() == QEvent::Expose) {
            if (const auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed())
                finish();
        }
        return false;
    }

private:
    void finish()
    {
        if (!m_done)
            return;
        m_limit.stop();
        qApp->removeEventFilter(this);
        callSoon(parent(), std::exchange(m_done, nullptr));
        deleteLater();
    }

    std::function<void()> m_done;
    QTimer m_limit;
};

} // namespace

void afterFirstFrame(QObject* context, std::chrono::milliseconds limit, std::function<void()> done)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const bool noneShown = std::none_of(windows.begin(), windows.end(),
                                        [](const QWindow* window) { return window->isVisible(); });
    const bool oneExposed = std::any_of(windows.begin(), windows.end(),
                                        [](const QWindow* window) { return window->isExposed(); });
    if (noneShown || oneExposed) {
        callSoon(context, std::move(done));
        return;
    }
    new FirstExpose(*context, limit, std::move(done));
}

} // namespace pelorama::app
