#pragma once

#include "LaunchFrames.h"

#include <memory>
#include <optional>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace launchtime {

// Watches the X display for the first large window a process maps and samples what the screen shows where
// it lies: rows spread evenly over its height, read back from the server as they are on screen.
class WindowWatcher
{
public:
    // Connects to the display the environment names; isConnected() says whether that worked. Windows
    // created from now on are seen.
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // Reads the events so far; answers the window of process once it is mapped, at least minimumWidth by
    // minimumHeight.
    std::optional<xcb_window_t> mappedWindow(pid_t process, int minimumWidth, int minimumHeight);
    // The rows of the screen now where window lies, rowCount of them; empty when it cannot be read.
    Frame sample(xcb_window_t window, int rowCount);

private:
    std::optional<pid_t> processOf(xcb_window_t window);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_processAtom = 0;
};

} // namespace launchtime
