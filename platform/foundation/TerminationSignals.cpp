#include "foundation/TerminationSignals.h"

#include "foundation/Fatal.h"

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace foundation {

namespace {

constexpr std::array<int, 3> terminationSignals{SIGTERM, SIGHUP, SIGINT};

// The write ends of the pipes, for the handler: the one thing it reads. They are process-wide because a
// signal handler is, and atomic because a signal may come on any thread; -1 while no object lives (the
// watchdog's also while none counts).
std::atomic<int> pipeWriteEnd{-1};
std::atomic<int> watchdogWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");

// What the object writes to its watchdog as it goes, and once the event loop has taken a signal; no signal
// has those numbers.
constexpr unsigned char stopWatching = 0;
constexpr unsigned char signalTaken = 255;

void writeByte(const std::atomic<int>& writeEnd, unsigned char byte)
{
    const int descriptor = writeEnd.load(std::memory_order_acquire);
    // A full pipe (thousands of signals not yet read) drops the byte: they all ask for the same.
    if (descriptor >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
}

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    writeByte(pipeWriteEnd, static_cast<unsigned char>(signal));
    writeByte(watchdogWriteEnd, static_cast<unsigned char>(signal));
    errno = savedErrno;
}

// Waits until readEnd has bytes, or until deadline when there is one; answers whether it has.
bool waitForBytes(int readEnd, std::optional<std::chrono::steady_clock::time_point> deadline)
{
    pollfd watched{readEnd, POLLIN, 0};
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const int ready = ::poll(&watched, 1, timeout);
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// The watchdog's thread: from the first signal on it counts, and once limit has passed without the event
// loop taking a signal, or endingLimit since it took one, it ends the process by that signal's default
// action; the object going stops it.
void watch(int readEnd, std::chrono::milliseconds limit, std::chrono::milliseconds endingLimit)
{
    std::array<unsigned char, 64> bytes{};
    int signal = 0;
    bool taken = false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    while (waitForBytes(readEnd, deadline)) {
        const ssize_t count = ::read(readEnd, bytes.data(), bytes.size());
        for (ssize_t index = 0; index < count; ++index) {
            const unsigned char byte = bytes[std::size_t(index)];
            if (byte == stopWatching)
                return;
            if (byte == signalTaken) {
                if (signal != 0 && !taken) {
                    taken = true;
                    deadline = std::chrono::steady_clock::now() + endingLimit;
                }
                continue;
            }
            if (signal == 0) {
                signal = byte;
                deadline = std::chrono::steady_clock::now() + limit;
            }
        }
    }
    if (signal == 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    std::raise(signal);
    // Not reached: the default action of every signal handled here ends the process.
    std::_Exit(128 + signal);
}

} // namespace

// The pipe and the dispositions the signals had before, put back when the object goes.
struct TerminationSignals::Installed
{
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, terminationSignals.size()> previous{};
    std::array<bool, terminationSignals.size()> handled{};
    std::array<int, 2> watchdogPipe{-1, -1};
    std::thread watchdog;

    ~Installed()
    {
        for (std::size_t index = 0; index < terminationSignals.size(); ++index) {
            if (handled[index])
                sigaction(terminationSignals[index], &previous[index], nullptr);
        }
        pipeWriteEnd.store(-1, std::memory_order_release);
        watchdogWriteEnd.store(-1, std::memory_order_release);
        if (watchdog.joinable()) {
            // Blocking, so that a pipe full of signals still takes it once the watchdog reads.
            const int flags = ::fcntl(watchdogPipe[1], F_GETFL);
            ::fcntl(watchdogPipe[1], F_SETFL, flags & ~O_NONBLOCK);
            [[maybe_unused]] const ssize_t written = ::write(watchdogPipe[1], &stopWatching, 1);
            watchdog.join();
        }
        for (const int descriptor : {pipe[0], pipe[1], watchdogPipe[0], watchdogPipe[1]}) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }
};

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
    , m_installed(std::make_unique<Installed>())
{
    if (pipeWriteEnd.load() >= 0)
        fatal(QStringLiteral("Only one TerminationSignals may live at a time"));
    if (::pipe2(m_installed->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        fatal(QStringLiteral("No pipe for the termination signals: ") + qt_error_string(errno));
    pipeWriteEnd.store(m_installed->pipe[1], std::memory_order_release);
    m_notifier = std::make_unique<QSocketNotifier>(m_installed->pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < terminationSignals.size(); ++index) {
        struct sigaction& previous = m_installed->previous[index];
        if (sigaction(terminationSignals[index], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        m_installed->handled[index] = sigaction(terminationSignals[index], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    // The notifier reads the pipe the handlers write: it goes first, and the handlers before the pipe.
    m_notifier.reset();
    m_installed.reset();
}

void TerminationSignals::endProcessWithin(std::chrono::milliseconds limit,
                                          std::chrono::milliseconds endingLimit)
{
    if (m_installed->watchdog.joinable())
        fatal(QStringLiteral("TerminationSignals::endProcessWithin is called once"));
    std::array<int, 2>& watchdogPipe = m_installed->watchdogPipe;
    if (::pipe2(watchdogPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        fatal(QStringLiteral("No pipe for the termination signals' watchdog: ") + qt_error_string(errno));
    m_installed->watchdog = std::thread(watch, watchdogPipe[0], limit, endingLimit);
    watchdogWriteEnd.store(watchdogPipe[1], std::memory_order_release);
}

QString TerminationSignals::nameOf(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(signal);
    }
}

void TerminationSignals::readPipe()
{
    std::array<unsigned char, 64> bytes{};
    ssize_t count = 0;
    while ((count = ::read(m_installed->pipe[0], bytes.data(), bytes.size())) > 0) {
        writeByte(watchdogWriteEnd, signalTaken);
        for (ssize_t index = 0; index < count; ++index)
            emit received(bytes[std::size_t(index)]);
    }
}

} // namespace foundation
