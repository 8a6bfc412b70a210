#include "foundation/TerminationSignals.h"

#include "foundation/Fatal.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace foundation {

namespace {

constexpr std::array<int, 3> terminationSignals{SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe, for the handler: the one thing it reads. It is process-wide because a
// signal handler is, and atomic because a signal may come on any thread; -1 while no object lives.
std::atomic<int> pipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const int descriptor = pipeWriteEnd.load(std::memory_order_acquire);
    if (descriptor >= 0) {
        // A full pipe (thousands of signals not yet read) drops the byte: they all ask for the same.
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

// The pipe and the dispositions the signals had before, put back when the object goes.
struct TerminationSignals::Installed
{
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, terminationSignals.size()> previous{};
    std::array<bool, terminationSignals.size()> handled{};

    ~Installed()
    {
        for (std::size_t index = 0; index < terminationSignals.size(); ++index) {
            if (handled[index])
                sigaction(terminationSignals[index], &previous[index], nullptr);
        }
        pipeWriteEnd.store(-1, std::memory_order_release);
        for (const int descriptor : pipe) {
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
        for (ssize_t index = 0; index < count; ++index)
            emit received(bytes[std::size_t(index)]);
    }
}

} // namespace foundation
