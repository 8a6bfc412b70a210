#pragma once

class QWidget;

namespace appkit::WindowTranslucency {

// Whether window, a top-level widget, can be shown see-through where it draws nothing. On X11 that takes
// a compositing manager for the window's screen: without one, the server shows the window's transparent
// pixels as black. Other platforms compose windows themselves.
bool available(QWidget* window);

} // namespace appkit::WindowTranslucency
