#pragma once

#include "model/rendering/BackgroundSnapshot.h"
#include "model/rendering/CaptionSnapshot.h"
#include "model/rendering/DeviceImageSnapshot.h"
#include "model/rendering/GradientSnapshot.h"
#include "model/rendering/ImageSnapshot.h"

#include <QString>
#include <variant>

namespace pelorama::model {

// Everything one drawable of a canvas is drawn from, taken at one moment: plain values that keep no
// pointer into a context and share pictures without copying their pixels. A snapshot never changes, so
// any thread may draw it (CanvasRenderer) while the document goes on.
using DrawableSnapshot =
    std::variant<BackgroundSnapshot, ImageSnapshot, DeviceImageSnapshot, CaptionSnapshot, GradientSnapshot>;

class Drawable;

// What drawable looks like now, with its texts in language (a BCP 47 code of the document; empty for the
// base language): the snapshot of its kind (a screenshot's BackgroundSnapshot, an image's ImageSnapshot, and
// so on). Only captions have texts; everything else looks the same in every language. A drawable of no kind
// the document holds draws nothing (an empty GradientSnapshot). On the drawable's context queue.
DrawableSnapshot snapshotOf(const Drawable& drawable, const QString& language = {});

} // namespace pelorama::model
