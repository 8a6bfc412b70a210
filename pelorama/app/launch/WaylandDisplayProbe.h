#pragma once

#include "app/launch/DisplayAnswer.h"

#include <QString>
#include <chrono>

namespace pelorama::app::WaylandDisplayProbe {

// Asks the Wayland display whose socket is at socketPath for one round trip (wl_display.sync), waiting
// at most limit for the reply.
DisplayAnswer ask(const QString& socketPath, std::chrono::milliseconds limit);

} // namespace pelorama::app::WaylandDisplayProbe
