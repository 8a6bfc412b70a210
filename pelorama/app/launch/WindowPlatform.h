#pragma once

#include "foundation/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

namespace pelorama::app {

class QtArguments;

// The platform Qt shows the windows on, chosen before the application object is made. Qt's own choice
// waits for good on a display that accepts and never answers, and stops the program with a message about
// its plugins where a display named is not there (a WAYLAND_DISPLAY left over from another session, say).
// So every display that could be used is asked first, with a time limit: a Wayland display counts where
// it answers and Qt has a Wayland platform, an X11 display where it answers (WaylandDisplayProbe,
// X11DisplayProbe). A platform the user named (-platform, QT_QPA_PLATFORM) is taken as named, but for its
// Wayland or X11 display, which must answer in the same way; of a list ("wayland;xcb") the first that works
// is taken. Every display is asked once, all at once, so that the wait is one limit at most.
struct WindowPlatform
{
    // How long a display may take to answer: setting up a connection takes a round trip or two, which is
    // milliseconds on the machine and well under a second over a slow forwarded link; five seconds leave
    // room for such a link, and name a hung display while the user still waits for the window.
    static constexpr std::chrono::milliseconds answerLimit{5000};

    // What the process's environment says about displays and Qt's platforms.
    struct Environment
    {
        QByteArray qpaPlatform;            // QT_QPA_PLATFORM
        QByteArray display;                // DISPLAY
        QByteArray waylandDisplay;         // WAYLAND_DISPLAY
        QByteArray sessionType;            // XDG_SESSION_TYPE
        QByteArray runtimeFolder;          // XDG_RUNTIME_DIR
        QStringList platformPluginFolders; // where Qt looks for its platform plugins

        static Environment ofProcess();
    };

    // The platform to name to Qt; empty for Qt's own choice, which then can only fall on a display that
    // answers.
    QByteArray platform;
    // Whether the user named it, so that Qt failing to start it is theirs to see named.
    bool named = false;
    // What names each display Qt may connect to, as the user set it ("DISPLAY=:0"); none for a platform
    // without one.
    QStringList displays;

    // The line that says that the displays Qt connects to stopped answering, as the line of a display that
    // never answered says it.
    QString noAnswer(std::chrono::milliseconds limit = answerLimit) const;

    // The windows' platform, or the line that says why there is no display for them, naming what the user
    // set.
    static foundation::Expected<WindowPlatform, QString>
    choose(const QtArguments& arguments, const Environment& environment,
           std::chrono::milliseconds limit = answerLimit);
};

} // namespace pelorama::app
