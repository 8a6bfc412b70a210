#include "app/launch/X11DisplayProbe.h"

#include <X11/Xauth.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace pelorama::app {

namespace {

// What the child tells the parent, a byte each: that the reply has begun to come, then its verdict.
constexpr char begun = 'b';
constexpr char answered = 'y';
constexpr char refused = 'n';
constexpr char garbage = 'g';
constexpr char noScreen = 's';

constexpr int firstTcpPort = 6000;
constexpr std::uint16_t protocolVersion = 11;

// Where the X11 library looks for the socket of a display on this machine.
constexpr std::string_view socketFolder = "/tmp/.X11-unix/X";

// A display name as the X11 library reads it.
struct Address
{
    // What stood before a '/': "unix", "tcp", "inet", "inet6"; empty for the library's own choice.
    std::string protocol;
    std::string host;
    int display = 0;
    int screen = 0;
};

std::optional<Address> parse(const char* name)
{
    char* host = nullptr;
    Address address;
    if (xcb_parse_display(name, &host, &address.display, &address.screen) == 0)
        return std::nullopt;
    address.host = host;
    std::free(host); // NOLINT(cppcoreguidelines-no-malloc): the library's own allocation.
    // The library drops the protocol in front of a '/' from the host, and still goes by it.
    const char* whole = name ? name : std::getenv("DISPLAY");
    if (const char* slash = std::strrchr(whole, '/'))
        address.protocol.assign(whole, slash);
    return address;
}

// A connected socket, or -1 with errno set.
int connectedUnix(std::string_view path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(&address.sun_path[offset], path.data(), path.size());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    const auto length = abstract ? socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size())
                                 : socklen_t(sizeof address);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        return descriptor;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
}

int connectedTcp(const std::string& protocol, const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = protocol == "inet" ? AF_INET : protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
    if (!protocol.empty() && protocol != "tcp" && hints.ai_family == AF_UNSPEC)
        return -1;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? "localhost" : host.c_str(), std::to_string(port).c_str(), &hints,
                      &found) != 0)
        return -1;
    int descriptor = -1;
    for (const addrinfo* candidate = found; candidate && descriptor < 0; candidate = candidate->ai_next) {
        descriptor =
            ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (descriptor >= 0 && ::connect(descriptor, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    ::freeaddrinfo(found);
    return descriptor;
}

// The socket the library connects to for address: TCP for a host, else this machine's socket (its
// abstract name first, then the file), else TCP on this machine where nothing names the way.
int connected(const Address& address)
{
    const int port = firstTcpPort + address.display;
    if (address.protocol != "unix" && !address.host.empty() && address.host != "unix")
        return connectedTcp(address.protocol, address.host, port);
    if (!address.protocol.empty() && address.protocol != "unix")
        return -1;
    const std::string path = std::string(socketFolder) + std::to_string(address.display);
    int descriptor = connectedUnix(path, true);
    if (descriptor >= 0 || (errno != ENOENT && errno != ECONNREFUSED))
        return descriptor;
    descriptor = connectedUnix(path, false);
    if (descriptor < 0 && address.protocol.empty() && address.host.empty())
        descriptor = connectedTcp({}, {}, port);
    return descriptor;
}

struct Authorisation
{
    std::string name;
    std::string data;
};

// The entry of the user's authority file for the display at the other end of descriptor, found as the X11
// library finds it: by this machine's name for a local peer, else by the peer's address.
Authorisation authorisationFor(int descriptor, int display)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0 &&
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return {};
    unsigned short family = FamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET6) {
        const auto* inet6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        const auto* bytes = reinterpret_cast<const char*>(&inet6->sin6_addr);
        if (IN6_IS_ADDR_V4MAPPED(&inet6->sin6_addr)) {
            address.assign(bytes + 12, 4);
        } else {
            address.assign(bytes, sizeof inet6->sin6_addr);
            if (!IN6_IS_ADDR_LOOPBACK(&inet6->sin6_addr))
                family = XCB_FAMILY_INTERNET_6;
        }
    } else if (peer.ss_family == AF_INET) {
        const auto* inet = reinterpret_cast<const sockaddr_in*>(&peer);
        address.assign(reinterpret_cast<const char*>(&inet->sin_addr), sizeof inet->sin_addr);
    } else if (peer.ss_family != AF_UNIX) {
        return {};
    }
    if (address.size() == 4) {
        in_addr_t inet = 0;
        std::memcpy(&inet, address.data(), sizeof inet);
        if (inet != htonl(INADDR_LOOPBACK))
            family = XCB_FAMILY_INTERNET;
    }
    if (family == FamilyLocal) {
        std::array<char, 256> hostName{};
        if (::gethostname(hostName.data(), hostName.size() - 1) != 0)
            return {};
        address = hostName.data();
    }
    const std::string number = std::to_string(display);
    std::array<char, 19> cookie{"MIT-MAGIC-COOKIE-1"};
    std::array<char*, 1> names{cookie.data()};
    const std::array<int, 1> nameLengths{int(cookie.size() - 1)};
    Xauth* entry = XauGetBestAuthByAddr(family, (unsigned short)(address.size()), address.data(),
                                        (unsigned short)(number.size()), number.data(), 1, names.data(),
                                        nameLengths.data());
    if (!entry)
        return {};
    Authorisation authorisation{std::string(entry->name, entry->name_length),
                                std::string(entry->data, entry->data_length)};
    XauDisposeAuth(entry);
    return authorisation;
}

void appendPadded(std::string& bytes, const std::string& part)
{
    bytes += part;
    bytes.append((4 - part.size() % 4) % 4, '\0');
}

bool sendAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(std::size_t(sent));
    }
    return true;
}

// Reads exactly size bytes into data, telling the parent of the first byte that comes; false where the
// stream ends before.
bool receiveAll(int descriptor, char* data, std::size_t size, int parent, bool& told)
{
    while (size > 0) {
        const ssize_t received = ::recv(descriptor, data, size, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return false;
        if (!told) {
            told = ::write(parent, &begun, 1) == 1;
        }
        data += received;
        size -= std::size_t(received);
    }
    return true;
}

// In the child: the verdict on the display name stands for, after the connection setup.
char verdictOn(const QByteArray& name, int parent)
{
    const std::optional<Address> address = parse(name.isEmpty() ? nullptr : name.constData());
    if (!address)
        return refused;
    const int descriptor = connected(*address);
    if (descriptor < 0)
        return refused;
    const Authorisation authorisation = authorisationFor(descriptor, address->display);
    xcb_setup_request_t request{};
    request.byte_order = std::endian::native == std::endian::little ? 'l' : 'B';
    request.protocol_major_version = protocolVersion;
    request.authorization_protocol_name_len = std::uint16_t(authorisation.name.size());
    request.authorization_protocol_data_len = std::uint16_t(authorisation.data.size());
    std::string bytes(reinterpret_cast<const char*>(&request), sizeof request);
    appendPadded(bytes, authorisation.name);
    appendPadded(bytes, authorisation.data);
    if (!sendAll(descriptor, bytes))
        return refused;

    // Every reply starts with its status (0 failed, 1 success, 2 authenticate) and ends where its length, in
    // words after the first eight bytes, says; a failure and a success name the protocol's version.
    bool told = false;
    xcb_setup_t setup{};
    auto* head = reinterpret_cast<char*>(&setup);
    constexpr std::size_t headSize = 8;
    if (!receiveAll(descriptor, head, headSize, parent, told))
        return told ? garbage : refused;
    if (setup.status > 2 || (setup.status != 2 && setup.protocol_major_version != protocolVersion))
        return garbage;
    std::vector<char> rest(std::size_t(setup.length) * 4);
    if (!receiveAll(descriptor, rest.data(), rest.size(), parent, told))
        return garbage;
    if (setup.status != 1)
        return refused;
    if (rest.size() < sizeof setup - headSize)
        return garbage;
    std::memcpy(head + headSize, rest.data(), sizeof setup - headSize);
    return address->screen < setup.roots_len ? answered : noScreen;
}

} // namespace

X11DisplayProbe::X11DisplayProbe(const QByteArray& name)
{
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        return;
    const pid_t parent = ::getpid();
    m_child = ::fork();
    if (m_child == 0) {
        // Killed when the parent ends (the thread that made the probe, which waits for it); a parent that
        // ended before that was asked for has made this process another's child.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(0);
        // Asks, says how it went and ends, running nothing of the parent's at exit.
        const char verdict = verdictOn(name, pipe[1]);
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], &verdict, 1);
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
    bool begunToAnswer = false;
    for (;;) {
        pollfd watched{m_answerPipe, POLLIN, 0};
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&watched, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            endChild(true);
            return begunToAnswer ? DisplayAnswer::unfinished : DisplayAnswer::silent;
        }
        char told = 0;
        const ssize_t read = ready > 0 ? ::read(m_answerPipe, &told, 1) : -1;
        if (read < 0 && errno == EINTR)
            continue;
        if (read == 1 && told == begun) {
            begunToAnswer = true;
            continue;
        }
        // A verdict, or a child that ended without one.
        endChild(true);
        switch (read == 1 ? told : refused) {
        case answered:
            return DisplayAnswer::answers;
        case garbage:
            return DisplayAnswer::garbled;
        case noScreen:
            return DisplayAnswer::noSuchScreen;
        default:
            return DisplayAnswer::unreachable;
        }
    }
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
