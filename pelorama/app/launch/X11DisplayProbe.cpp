#include "app/launch/X11DisplayProbe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace pelorama::app {

namespace {

constexpr char connected = 'y';

} // namespace

X11DisplayProbe::X11DisplayProbe(const QByteArray& name)
{
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        // The child only connects, says how it went and ends, running nothing of the parent's at exit.
        xcb_connection_t* connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        const char answer = xcb_connection_has_error(connection) == 0 ? connected : 'n';
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], &answer, 1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    if (m_child < 0) {
        ::close(pipe[0]);
        return;
    }
    m_answerPipe = pipe[0];
}

X11DisplayProbe::~X11DisplayProbe()
{
    endChild(true);
}

DisplayAnswer X11DisplayProbe::answer(std::chrono::steady_clock::time_point deadline)
{
    if (m_answerPipe < 0)
        return DisplayAnswer::unreachable;
    pollfd watched{m_answerPipe, POLLIN, 0};
    int ready = 0;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = ::poll(&watched, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    char answer = 0;
    const bool told = ready > 0 && ::read(m_answerPipe, &answer, 1) == 1;
    endChild(ready == 0);
    if (ready == 0)
        return DisplayAnswer::silent;
    return told && answer == connected ? DisplayAnswer::answers : DisplayAnswer::unreachable;
}

void X11DisplayProbe::endChild(bool kill)
{
    if (m_child > 0) {
        if (kill)
            ::kill(m_child, SIGKILL);
        while (::waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_child = -1;
    }
    if (m_answerPipe >= 0) {
        ::close(m_answerPipe);
        m_answerPipe = -1;
    }
}

} // namespace pelorama::app
