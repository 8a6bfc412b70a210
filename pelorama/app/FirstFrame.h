#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace pelorama::app {

// Calls done once a window of the application has put its first frame on screen: on the pass of the event
// loop after the first expose of any of its native windows, in which Qt paints that window and hands the
// picture to the window system. Any window counts, so a window closed before its first frame holds nothing
// back; and done comes once limit has passed in any case, so a window that is never exposed (shown on a
// hidden workspace, say) holds it back no longer than that. On the next pass when no window is shown or
// one is exposed already. Nothing when context goes first.
void afterFirstFrame(QObject* context, std::chrono::milliseconds limit, std::function<void()> done);

} // namespace pelorama::app
