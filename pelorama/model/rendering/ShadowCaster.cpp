/*
 * Sets up the shadow a drawable is drawn over. A drop shadow becomes the graphics context's shadow
 * at the render's scale. A directional shadow is drawn as filled bands around the caster's
 * picture, using the contour and shadow-band caches of the render's resources. The caster callback
 * runs only for directional shadows, so finding the picture and its rectangles is skipped for
 * every other type.
 */
#include "model/rendering/ShadowCaster.h"

#include "model/entities/ShadowSettings.h"
#include "model/imaging/DirectionalShadow.h"
#include "model/imaging/DrawingBounds.h"
#include "model/rendering/CanvasRenderingContext.h"
#include "model/rendering/RenderResources.h"

namespace pelorama::model {

void castShadow(const ShadowSettings& shadow, const CanvasRenderingContext& context,
                const std::function<std::optional<ShadowCaster>()>& caster)
{
    graphics::GraphicsContext& graphics = context.graphicsContext;
    switch (shadow.type) {
    case ShadowType::none:
        break;
    case ShadowType::drop:
        graphics.setShadow(shadow.dropShadow(context.scaleFactor));
        break;
    case ShadowType::directional:
        // An empty caster, such as an image with no picture to trace, draws no directional shadow
        // at all.
        if (const std::optional<ShadowCaster> cast = caster()) {
            // Only the copy's depth is changed, and only to compute the band length; the settings
            // passed in stay as they were.
            ShadowSettings drawn = shadow;
            drawn.depth = DrawingBounds::shadowDepth(shadow.depth);
            graphics.setFillColor(shadow.color);
            // The caster's turn is subtracted from the shadow's angle, so a turned picture takes
            // the angle relative to its own turn.
            drawDirectionalShadow(graphics, {context.resources.contours(), context.resources.shadowBands()},
                                  cast->picture, cast->imageRect, cast->clipRect, shadow.angle - cast->turn,
                                  drawn.directionalLength(context.canvasSize));
        }
        break;
    }
}

} // namespace pelorama::model
