#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace pelorama::app {

// What the program does when its X11 display goes away (the server ended, as Xwayland ends with a Wayland
// session). Qt's X11 platform ends the process at once, with nothing of the program's on the way: from its
// event processing, after saying "The X11 connection broke", or from Xlib's handler of a broken connection,
// which Xlib calls from whichever of its functions found the break (Qt sets window titles through Xlib).
// Both moments come here first: there, on the main thread, while every document, window and Qt's own object
// still stands, lost() runs, once. Meanwhile the Xlib functions it reaches (a window title that follows the
// saving) return without doing anything instead of ending the process from inside it. When lost() returns,
// Qt ends the process as before; the program's own end (std::_Exit) does not return.
//
// lost() must not wait on the display; what Qt asks of it through xcb is answered at once once the
// connection has broken. A break found on another thread than the main one ends the process as before.
//
// One at a time per process, made once the application object exists; Qt's messages and Xlib's handler are
// as before once it has gone.
class DisplayConnectionLoss
{
public:
    explicit DisplayConnectionLoss(std::function<void()> lost);
    ~DisplayConnectionLoss();
    DisplayConnectionLoss(const DisplayConnectionLoss&) = delete;
    DisplayConnectionLoss& operator=(const DisplayConnectionLoss&) = delete;

    // Whether message is Qt's word that the connection to the X11 display broke.
    static bool saysConnectionBroke(const QString& message);

private:
    enum class State
    {
        connected,
        lost,
        handled,
    };
    struct Xlib;

    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Runs lost() when the main thread finds the break for the first time; answers whether the break is
    // being handled, so that what Xlib would do about it is left out.
    bool beginLost();

    std::function<void()> m_lost;
    QtMessageHandler m_previous = nullptr;
    State m_state = State::connected;
    std::unique_ptr<Xlib> m_xlib;
};

} // namespace pelorama::app
