#pragma once

#include "app/launch/DisplayAnswer.h"

#include <QString>
#include <chrono>

namespace pelorama::app::WaylandDisplayProbe {

// Asks the Wayland display whose socket is at socketPath for one round trip (wl_display.sync), waiting
// until deadline at most for the reply.
DisplayAnswer ask(const QString& socketPath, std::chrono::steady_clock::time_point deadline);

} // namespace pelorama::app::WaylandDisplayProbe
