#pragma once

#include "app/launch/DisplayAnswer.h"

#include <QByteArray>
#include <chrono>
#include <sys/types.h>

namespace pelorama::app {

// Asks an X11 display whether it answers, in a child process: it connects to the display as the X11
// library does for Qt (the same socket for the name, the same authorisation), sends the connection setup
// and reads the server's reply, telling the parent as soon as the first bytes of it come. A name or
// address lookup and a connection attempt cannot be ended from outside but by ending the process: a child
// that has no verdict in time is killed, and one whose parent ends, however it ends, ends with it, so
// that nothing is left behind. The asking starts when the probe is made, so that other displays can be
// asked meanwhile.
class X11DisplayProbe
{
public:
    // name as DISPLAY names it (":0", "host:1", ":0.1", ...); empty: DISPLAY's.
    explicit X11DisplayProbe(const QByteArray& name);
    // A child still asking is killed.
    ~X11DisplayProbe();
    X11DisplayProbe(const X11DisplayProbe&) = delete;
    X11DisplayProbe& operator=(const X11DisplayProbe&) = delete;

    // Waits for the answer until deadline; once only.
    DisplayAnswer answer(std::chrono::steady_clock::time_point deadline);

private:
    void endChild(bool kill);

    pid_t m_child = -1;
    int m_answerPipe = -1;
};

} // namespace pelorama::app
