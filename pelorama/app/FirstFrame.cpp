#include "app/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace pelorama::app {

namespace {

void callSoon(QObject* context, std::function<void()> done)
{
    QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

// Watches a native window for its first expose, then goes.
class FirstExpose : public QObject
{
public:
    FirstExpose(QWindow& window, QObject* context, std::function<void()> done)
        : QObject(&window)
        , m_context(context)
        , m_done(std::move(done))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        // Seen before the window handles it: the call queued now runs once it has been painted.
        if (event->type() == QEvent::Expose && window && window->isExposed() && m_done) {
            if (m_context)
                callSoon(m_context, std::move(m_done));
            m_done = nullptr;
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_done;
};

} // namespace

void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> done)
{
    QWindow* native = window && window->isVisible() ? window->windowHandle() : nullptr;
    if (!native || native->isExposed()) {
        callSoon(context, std::move(done));
        return;
    }
    new FirstExpose(*native, context, std::move(done));
}

} // namespace pelorama::app
