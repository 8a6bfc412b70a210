#pragma once

#include <functional>

class QObject;
class QWidget;

namespace pelorama::app {

// Calls done once window has put its first frame on screen: on the pass of the event loop after the first
// expose of its native window, in which Qt paints the window and hands the picture to the window system.
// On the next pass when window is null, hidden or already exposed. Nothing when context goes first.
void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> done);

} // namespace pelorama::app
