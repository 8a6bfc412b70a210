#include "app/launch/WaylandDisplayProbe.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pelorama::app::WaylandDisplayProbe {

namespace {

class Socket
{
public:
    Socket()
        : m_descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {}
    ~Socket()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Waits for events on the socket until limit; the events that came, 0 on silence.
short await(int descriptor, short events, std::chrono::milliseconds limit)
{
    pollfd watched{descriptor, events, 0};
    const int ready = ::poll(&watched, 1, int(limit.count()));
    return ready > 0 ? watched.revents : 0;
}

} // namespace

DisplayAnswer ask(const QString& socketPath, std::chrono::milliseconds limit)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return DisplayAnswer::unreachable;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const Socket socket;
    if (socket.descriptor() < 0)
        return DisplayAnswer::unreachable;
    if (::connect(socket.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A listener whose queue is full takes no more for now: as good as silent.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return DisplayAnswer::unreachable;
        if ((await(socket.descriptor(), POLLOUT, limit) & POLLOUT) == 0)
            return DisplayAnswer::silent;
    }
    // wl_display (object 1) request sync (opcode 0, 12 bytes) making the callback object 2, in the wire
    // format's host byte order; the display answers with the callback's done event.
    const std::array<std::uint32_t, 3> sync{1, (12U << 16U) | 0U, 2};
    if (::send(socket.descriptor(), sync.data(), sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync))
        return DisplayAnswer::unreachable;
    const short events = await(socket.descriptor(), POLLIN, limit);
    if (events == 0)
        return DisplayAnswer::silent;
    std::array<char, 8> reply{};
    return (events & POLLIN) && ::recv(socket.descriptor(), reply.data(), reply.size(), 0) > 0
               ? DisplayAnswer::answers
               : DisplayAnswer::unreachable;
}

} // namespace pelorama::app::WaylandDisplayProbe
