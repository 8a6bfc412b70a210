/*
 * Picks a drawable's snapshot kind by trying its concrete types in turn.
 */
#include "model/rendering/DrawableSnapshot.h"

#include "model/entities/DeviceImage.h"
#include "model/entities/Gradient.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"

namespace pelorama::model {

DrawableSnapshot snapshotOf(const Drawable& drawable, const QString& language)
{
    // Casts are tried in this order and the first match wins, so a type deriving from several
    // would take the earlier kind.
    if (const auto* screenshot = dynamic_cast<const Screenshot*>(&drawable))
        return BackgroundSnapshot::of(*screenshot);
    if (const auto* image = dynamic_cast<const Image*>(&drawable))
        return ImageSnapshot::of(*image);
    if (const auto* device = dynamic_cast<const DeviceImage*>(&drawable))
        return DeviceImageSnapshot::of(*device);
    if (const auto* caption = dynamic_cast<const TextRect*>(&drawable))
        return CaptionSnapshot::of(*caption, language);
    if (const auto* gradient = dynamic_cast<const Gradient*>(&drawable))
        return GradientSnapshot::of(*gradient);
    // A drawable of none of these kinds becomes an empty GradientSnapshot.
    return GradientSnapshot{};
}

} // namespace pelorama::model
