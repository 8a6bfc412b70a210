#include "app/launch/WaylandDisplayProbe.h"

#include <QFile>
#include <algorithm>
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

// The largest message libwayland sends.
constexpr std::uint32_t maximumMessageSize = 4096;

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

// Waits for events on the socket until deadline; the events that came, 0 on silence.
short await(int descriptor, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        pollfd watched{descriptor, events, 0};
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&watched, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 ? watched.revents : 0;
    }
}

} // namespace

DisplayAnswer ask(const QString& socketPath, std::chrono::steady_clock::time_point deadline)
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
        if ((await(socket.descriptor(), POLLOUT, deadline) & POLLOUT) == 0)
            return DisplayAnswer::silent;
    }
    // wl_display (object 1) request sync (opcode 0, 12 bytes) making the callback object 2, in the wire
    // format's host byte order; the display answers first with the callback's done event (object 2, event
    // 0, 12 bytes), then with the display's delete_id event.
    constexpr std::uint32_t callback = 2;
    constexpr std::uint32_t sizeAndOpcode = 12U << 16U;
    const std::array<std::uint32_t, 3> sync{1, sizeAndOpcode, callback};
    if (::send(socket.descriptor(), sync.data(), sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync))
        return DisplayAnswer::unreachable;
    std::array<std::uint32_t, 2> reply{};
    std::size_t received = 0;
    while (received < sizeof reply) {
        const short events = await(socket.descriptor(), POLLIN, deadline);
        if (events == 0)
            return received == 0 ? DisplayAnswer::silent : DisplayAnswer::unfinished;
        const ssize_t got =
            (events & POLLIN) ? ::recv(socket.descriptor(), reinterpret_cast<char*>(reply.data()) + received,
                                       sizeof reply - received, 0)
                              : 0;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return received == 0 ? DisplayAnswer::unreachable : DisplayAnswer::garbled;
        received += std::size_t(got);
    }
    // The header of a message of the display's or the callback's, of a size the wire format allows.
    const std::uint32_t size = reply[1] >> 16U;
    const bool message = (reply[0] == 1 || reply[0] == callback) && size >= sizeof reply &&
                         size <= maximumMessageSize && size % 4 == 0;
    return message ? DisplayAnswer::answers : DisplayAnswer::garbled;
}

} // namespace pelorama::app::WaylandDisplayProbe
