#pragma once

#include "app/launch/DisplayAnswer.h"

#include <QByteArray>
#include <chrono>
#include <sys/types.h>

namespace pelorama::app {

// Asks an X11 display whether it answers, connecting to it as Qt does (xcb, with the display's
// authorisation), in a child process: nothing can end a connection attempt of xcb's from outside, and a
// child that has had no answer in time is killed, leaving nothing behind. The asking starts when the probe
// is made, so that other displays can be asked meanwhile.
class X11DisplayProbe
{
public:
    // name as DISPLAY names it (":0", "host:1", ...); empty: DISPLAY's.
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
