#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelorama::app::testing {

// An X11 display on the abstract socket the X11 library tries first for DISPLAY=:N, served on a thread
// of its own (so that a test may block on a process meanwhile): it takes every connection and answers the
// connection setup as its behaviour says, and tells how many clients came and whether they left.
class FakeX11Display
{
public:
    enum class Behaviour
    {
        // Never answers, as a hung server.
        silent,
        // Answers the setup as a server with the given number of screens does, then nothing more.
        greetsThenStalls,
        // Answers with what no X11 server says (a web server's refusal).
        garbage,
        // Sends the first bytes of a greeting, then nothing more.
        beginsThenStalls,
    };

    explicit FakeX11Display(Behaviour behaviour, int screens = 1);
    ~FakeX11Display();
    FakeX11Display(const FakeX11Display&) = delete;
    FakeX11Display& operator=(const FakeX11Display&) = delete;

    // What DISPLAY says (":N"); empty when no socket could be had.
    const QString& name() const { return m_name; }

    // How many clients have connected so far.
    int connections() const;
    // Waits until count clients have connected, at most within.
    bool waitForConnections(int count, std::chrono::milliseconds within) const;
    // Waits until every client that connected has gone, at most within.
    bool waitUntilClientsLeft(std::chrono::milliseconds within) const;

private:
    void serve();

    Behaviour m_behaviour;
    int m_screens;
    int m_listening = -1;
    int m_stop[2] = {-1, -1};
    QString m_name;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_connections = 0;
    int m_open = 0;
    std::thread m_thread;
};

} // namespace pelorama::app::testing
