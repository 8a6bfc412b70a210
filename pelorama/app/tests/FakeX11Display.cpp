#include "FakeX11Display.h"

#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xproto.h>

namespace pelorama::app::testing {

namespace {

// Copies the object's raw bytes in host byte order, which is the order greeting() promises; Part
// is expected to be a plain protocol struct with no pointers.
template <typename Part> void append(std::string& bytes, const Part& part)
{
    bytes.append(reinterpret_cast<const char*>(&part), sizeof part);
}

// The reply of an X11 server with screens screens to a client's connection setup, in the client's byte
// order (this machine's).
std::string greeting(int screens)
{
    // Four characters long, so the vendor string ends on a 4-byte boundary without any padding
    // after it, and the division below comes out even.
    const std::string vendor = "Fake";
    xcb_setup_t setup{};
    setup.status = 1;
    setup.protocol_major_version = 11;
    setup.resource_id_base = 0x200000;
    setup.resource_id_mask = 0x1fffff;
    setup.vendor_len = std::uint16_t(vendor.size());
    setup.maximum_request_length = 0xffff;
    // The count must match the number of screen blocks the loop appends, since the client walks
    // roots_len screens through the reply.
    setup.roots_len = std::uint8_t(screens);
    setup.pixmap_formats_len = 1;
    setup.bitmap_format_scanline_unit = 32;
    setup.bitmap_format_scanline_pad = 32;
    setup.min_keycode = 8;
    setup.max_keycode = 255;
    std::string rest = vendor;
    append(rest, xcb_format_t{24, 32, 32, {}});
    for (int screen = 0; screen < screens; ++screen) {
        xcb_screen_t root{};
        root.root = 0x100U + std::uint32_t(screen);
        root.default_colormap = 0x20;
        root.white_pixel = 0xffffff;
        root.width_in_pixels = 1024;
        root.height_in_pixels = 768;
        root.width_in_millimeters = 271;
        root.height_in_millimeters = 203;
        root.min_installed_maps = 1;
        root.max_installed_maps = 1;
        root.root_visual = 0x21;
        root.root_depth = 24;
        root.allowed_depths_len = 1;
        append(rest, root);
        append(rest, xcb_depth_t{24, 0, 1, {}});
        append(rest, xcb_visualtype_t{0x21, XCB_VISUAL_CLASS_TRUE_COLOR, 8, 256, 0xff0000, 0xff00, 0xff, {}});
    }
    // The length counts the bytes after the first 8 of the fixed setup block, in 4-byte units. For
    // one screen, (40 − 8 + 4 + 8 + 40 + 8 + 24) / 4 = 116 / 4 = 29.
    setup.length = std::uint16_t((sizeof setup - 8 + rest.size()) / 4);
    std::string bytes;
    append(bytes, setup);
    return bytes + rest;
}

} // namespace

// Leaves name() empty and starts no thread when no number from 150 to 399 can be bound.
FakeX11Display::FakeX11Display(Behaviour behaviour, int screens)
    : m_behaviour(behaviour)
    , m_screens(screens)
{
    // Stops at the first number whose bind and listen both succeed, because m_name is then no
    // longer empty.
    for (int number = 150; number < 400 && m_name.isEmpty(); ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // Skips a number whose filesystem socket exists, so a display already in use is not
        // shadowed on the abstract name the library tries first.
        if (QFileInfo::exists(QString::fromStdString(path)))
            continue;
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The first byte of sun_path stays zero, which makes the name abstract: no file is
        // created, and bind fails if another process already holds the name.
        std::memcpy(&address.sun_path[1], path.data(), path.size());
        // The length covers the leading zero byte and the path only, with no terminating NUL, so
        // the abstract name is exactly the path.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(listening, 16) == 0) {
            m_listening = listening;
            m_name = QStringLiteral(":%1").arg(number);
        } else {
            ::close(listening);
        }
    }
    // The pipe exists only to wake poll() in serve() at destruction; without it, no thread is
    // started.
    if (m_listening >= 0 && ::pipe2(m_stop, O_CLOEXEC) == 0)
        m_thread = std::thread([this] { serve(); });
}

FakeX11Display::~FakeX11Display()
{
    if (m_thread.joinable()) {
        // Any byte makes the stop end readable, which ends the serve() loop before join().
        [[maybe_unused]] const ssize_t written = ::write(m_stop[1], "x", 1);
        m_thread.join();
    }
    // Descriptors left at −1 by a failed setup are skipped.
    for (const int descriptor : {m_listening, m_stop[0], m_stop[1]}) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

int FakeX11Display::connections() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

bool FakeX11Display::waitForConnections(int count, std::chrono::milliseconds within) const
{
    std::unique_lock lock(m_mutex);
    // wait_for with a predicate returns the predicate's final value, so the result is false only
    // when fewer than count clients came in time.
    return m_changed.wait_for(lock, within, [&] { return m_connections >= count; });
}

bool FakeX11Display::waitUntilClientsLeft(std::chrono::milliseconds within) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, within, [&] { return m_open == 0; });
}

void FakeX11Display::serve()
{
    // Each client with the bytes it has sent, and whether it was answered.
    struct Client
    {
        std::size_t received = 0;
        bool answered = false;
    };
    std::map<int, Client> clients;
    for (;;) {
        // The list is rebuilt on each pass so it matches the current clients. Index 0 is the stop
        // pipe, index 1 is the listener, and clients follow from index 2.
        std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listening, POLLIN, 0}};
        for (const auto& [descriptor, client] : clients)
            watched.push_back({descriptor, POLLIN, 0});
        // A failed poll, for example one interrupted by a signal, is retried rather than ending
        // the thread.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Any event on the stop pipe ends serving, even with client data pending.
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents & POLLIN) {
            if (const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC); client >= 0) {
                clients.emplace(client, Client{});
                const std::lock_guard lock(m_mutex);
                ++m_connections;
                ++m_open;
                m_changed.notify_all();
            }
        }
        for (std::size_t index = 2; index < watched.size(); ++index) {
            if (watched[index].revents == 0)
                continue;
            const int descriptor = watched[index].fd;
            Client& client = clients.at(descriptor);
            char bytes[256];
            const ssize_t received = ::recv(descriptor, bytes, sizeof bytes, 0);
            // Zero means the client hung up and below zero means an error. Both close the socket
            // and lower m_open, which is what waitUntilClientsLeft() waits on.
            if (received <= 0) {
                ::close(descriptor);
                clients.erase(descriptor);
                const std::lock_guard lock(m_mutex);
                --m_open;
                m_changed.notify_all();
                continue;
            }
            client.received += std::size_t(received);
            // The setup request's fixed part has come (the authorisation after it matters not).
            if (client.answered || client.received < sizeof(xcb_setup_request_t))
                continue;
            client.answered = true;
            std::string reply;
            switch (m_behaviour) {
            case Behaviour::silent:
                break;
            case Behaviour::greetsThenStalls:
                reply = greeting(m_screens);
                break;
            case Behaviour::garbage:
                reply = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
                break;
            case Behaviour::beginsThenStalls:
                // Only the first 4 bytes of the greeting, so the client has begun reading a reply
                // that never completes.
                reply = greeting(m_screens).substr(0, 4);
                break;
            }
            // Behaviour::silent leaves reply empty, so nothing is sent. MSG_NOSIGNAL keeps a
            // client that has already gone from raising SIGPIPE in the test process.
            if (!reply.empty())
                ::send(descriptor, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }
    for (const auto& [descriptor, client] : clients)
        ::close(descriptor);
}

} // namespace pelorama::app::testing
