#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelorama::app {

// Ends the process with a line on standard error and exit status 2 unless it is let go of within a limit.
// A display that answered when asked can still stop answering before Qt's connection to it is set up, and
// Qt then waits for good with no window and no word; held while the application object is made, this
// says so instead, as a display that never answered is told of. Let go of when destroyed.
class ConnectionDeadline
{
public:
    ConnectionDeadline(QByteArray line, std::chrono::milliseconds limit);
    ~ConnectionDeadline();
    ConnectionDeadline(const ConnectionDeadline&) = delete;
    ConnectionDeadline& operator=(const ConnectionDeadline&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace pelorama::app
