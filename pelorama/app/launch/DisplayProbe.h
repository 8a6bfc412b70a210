#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// Whether a display answers, asked with a time limit before Qt connects to it: Qt's own connection waits
// for good on a display whose socket accepts and never answers (a hung X server, a stalled forwarded
// display), and stops the program on one that is not there.
namespace pelorama::app::DisplayProbe {

enum class Answer
{
    answers,
    // Nothing there, or the connection was refused.
    unreachable,
    // Connected, and no answer within the limit.
    silent,
};

// The X11 display name as DISPLAY names it (":0", "host:1", ...; empty: DISPLAY's), connected to as Qt
// connects to it (xcb), with its authorisation. On silence the connection is left to itself on a thread
// of its own, blocked in the display's socket until the process ends: nothing can end a connection
// attempt of xcb's from outside.
Answer x11(const QByteArray& name, std::chrono::milliseconds limit);

// The Wayland display whose socket is at socketPath, asked for one round trip (wl_display.sync).
Answer wayland(const QString& socketPath, std::chrono::milliseconds limit);

} // namespace pelorama::app::DisplayProbe
