// Signals that ask the process to end arrive as a Qt signal on the event loop, whichever thread they
// came on, and leave the process's handling as it was once the watcher goes; a process whose event loop
// never takes the signal still ends by it, once the limit asked for has passed.
#include "foundation/TerminationSignals.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using foundation::testsupport::ensureApplication;

volatile std::sig_atomic_t handledByTest = 0;
extern "C" void countSignal(int)
{
    handledByTest = handledByTest + 1;
}

// Sets signal's disposition to handler while it lives, then puts back what was there.
class Disposition
{
public:
    Disposition(int signal, void (*handler)(int))
        : m_signal(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &m_previous);
    }
    ~Disposition() { sigaction(m_signal, &m_previous, nullptr); }
    Disposition(const Disposition&) = delete;
    Disposition& operator=(const Disposition&) = delete;

private:
    int m_signal;
    struct sigaction m_previous = {};
};

} // namespace

TEST(TerminationSignalsTest, EachSignalArrivesOnTheEventLoopFromAnyThread)
{
    ensureApplication();
    foundation::TerminationSignals watcher;
    QList<int> received;
    QObject::connect(&watcher, &foundation::TerminationSignals::received,
                     [&](int signal) { received.append(signal); });
    std::raise(SIGTERM);
    EXPECT_TRUE(received.isEmpty()) << "never inside the handler";
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
    std::thread([] { std::raise(SIGHUP); }).join();
    std::raise(SIGINT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP, SIGINT}));
    EXPECT_EQ(foundation::TerminationSignals::nameOf(SIGHUP), "SIGHUP");
}

TEST(TerminationSignalsTest, IgnoredSignalsStayIgnoredAndTheOldHandlingComesBack)
{
    ensureApplication();
    const Disposition ignored(SIGHUP, SIG_IGN);
    const Disposition counted(SIGTERM, countSignal);
    {
        foundation::TerminationSignals watcher;
        QList<int> received;
        QObject::connect(&watcher, &foundation::TerminationSignals::received,
                         [&](int signal) { received.append(signal); });
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(received, QList<int>{SIGTERM});
        EXPECT_EQ(handledByTest, 0);
    }
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    EXPECT_EQ(handledByTest, 1);
}

// In a child process (a death test): the event loop never runs, as where the main thread waits on
// something that does not come.
TEST(TerminationSignalsTest, ASignalTheEventLoopNeverTakesEndsTheProcessOnceTheLimitHasPassed)
{
    using namespace std::chrono_literals;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QElapsedTimer sinceStart;
        sinceStart.start();
        EXPECT_EXIT(
            {
                ensureApplication();
                foundation::TerminationSignals watcher;
                watcher.endProcessWithin(300ms, 60s);
                std::raise(signal);
                for (;;)
                    ::pause();
            },
            testing::KilledBySignal(signal), "")
            << signal;
        EXPECT_GE(sinceStart.elapsed(), 300) << signal;
    }
}

// Once the event loop has taken the signal, the program has the longer limit to end; past it, held up on
// the way (a save waiting on a display that stopped answering, say), it is ended all the same.
TEST(TerminationSignalsTest, OnceTheEventLoopHasTakenTheSignalTheProgramHasTheLongerLimitToEnd)
{
    using namespace std::chrono_literals;
    const auto takenThenHeldUp = [](std::chrono::milliseconds endingLimit) {
        ensureApplication();
        foundation::TerminationSignals watcher;
        watcher.endProcessWithin(100ms, endingLimit);
        ::usleep(300'000);
        bool received = false;
        QObject::connect(&watcher, &foundation::TerminationSignals::received, [&] { received = true; });
        std::raise(SIGTERM);
        if (!QTest::qWaitFor([&] { return received; }))
            std::_Exit(4);
        ::usleep(300'000);
        std::_Exit(3);
    };
    EXPECT_EXIT(takenThenHeldUp(60s), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(takenThenHeldUp(100ms), testing::KilledBySignal(SIGTERM), "");
}

// Nothing ends the process without a signal, nor once the watcher has gone, the count under way.
TEST(TerminationSignalsTest, NothingEndsTheProcessOnceTheWatcherHasGone)
{
    using namespace std::chrono_literals;
    EXPECT_EXIT(
        {
            ensureApplication();
            {
                foundation::TerminationSignals watcher;
                watcher.endProcessWithin(100ms, 100ms);
                ::usleep(300'000);
            }
            {
                foundation::TerminationSignals watcher;
                watcher.endProcessWithin(100ms, 100ms);
                std::raise(SIGTERM);
            }
            ::usleep(300'000);
            std::_Exit(3);
        },
        testing::ExitedWithCode(3), "");
}
