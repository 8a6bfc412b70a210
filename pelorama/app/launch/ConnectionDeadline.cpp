#include "app/launch/ConnectionDeadline.h"

#include <cstdlib>
#include <unistd.h>

namespace pelorama::app {

ConnectionDeadline::ConnectionDeadline(QByteArray line, std::chrono::milliseconds limit)
{
    m_watch = std::thread([this, line = std::move(line), limit] {
        std::unique_lock lock(m_mutex);
        if (m_letGo.wait_for(lock, limit, [this] { return m_done; }))
            return;
        // The thread that waits on the display holds what it holds: nothing of the process's is run at exit.
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, line.constData(), std::size_t(line.size()));
        std::_Exit(2);
    });
}

ConnectionDeadline::~ConnectionDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_letGo.notify_one();
    m_watch.join();
}

} // namespace pelorama::app
