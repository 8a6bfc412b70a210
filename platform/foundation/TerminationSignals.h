#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QSocketNotifier;

namespace foundation {

// Turns the signals that ask a process to end (SIGTERM: a logout or a shutdown; SIGHUP: its terminal
// closed; SIGINT: Ctrl+C) into received() on the thread that made the object, so that the program can
// end the way its Quit command does instead of being cut short.
//
// A signal handler may do almost nothing safely, least of all call Qt: it only writes the signal's number
// into a pipe, whose other end a socket notifier reads on the event loop. The handler is installed with
// SA_RESTART, so a save under way when a signal comes goes on as if none had come. A signal the process
// was started with ignored (a terminal's SIGHUP under nohup, SIGINT of a background job) stays ignored.
//
// A thread with an event loop may be held up where a signal never reaches it (waiting on a display that no
// longer answers, say); endProcessWithin() bounds that: from the first signal on, a thread of its own
// counts, and ends the process by that signal's default action once the limit has passed without the
// event loop taking the signal. Once it has, the program has a longer while to end as it sees fit (saving
// its documents, say), and is ended the same way if it is held up on the way.
//
// One at a time per process, made on a thread with an event loop; the signals are handled as before once
// it has gone.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Long enough for the event loop to take a signal behind what it is doing (a save under way, say),
    // short enough that a logout does not wait for its own time limit.
    static constexpr std::chrono::milliseconds defaultEndLimit{5000};
    // Long enough to save large documents once the signal is taken, within the time a logout or a
    // shutdown gives a program before it kills it.
    static constexpr std::chrono::milliseconds defaultEndingLimit{20000};
    // Ends the process limit after the first signal that comes from now on, unless received() has been
    // emitted by then, and endingLimit after received() was emitted, unless the process has ended or the
    // object has gone by then; once only.
    void endProcessWithin(std::chrono::milliseconds limit, std::chrono::milliseconds endingLimit);

    // "SIGTERM", "SIGHUP", "SIGINT"; the number for any other.
    static QString nameOf(int signal);

signals:
    // Once for every signal as the system delivers them, in order (the system may merge two of one kind
    // sent at once).
    void received(int signal);

private:
    void readPipe();

    struct Installed;
    std::unique_ptr<Installed> m_installed;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace foundation
