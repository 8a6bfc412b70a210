/*
 * Finds the selectable drawable of a canvas under a point of the view, or null.
 */
#include "canvas/CanvasHitTesting.h"

#include "model/entities/Canvas.h"
#include "model/entities/Drawable.h"
#include "model/entities/Selectable.h"

namespace pelorama::canvas {

model::Selectable* selectableAt(const model::Canvas& canvas, const CanvasMapping& mapping,
                                graphics::Point viewPoint)
{
    // An invalid mapping, or a point outside the rect the canvas is fitted into, hits nothing.
    if (!mapping.isValid() || !mapping.fittedRect().contains(viewPoint))
        return nullptr;
    const graphics::Point canvasPoint = mapping.canvasPoint(viewPoint);
    const std::vector<model::Drawable*> drawables = canvas.drawables();
    // Walked from the end of the list, so where bounding rects overlap, the drawable listed last
    // is found; drawables that are not Selectable are skipped.
    for (auto drawable = drawables.rbegin(); drawable != drawables.rend(); ++drawable) {
        auto* selectable = dynamic_cast<model::Selectable*>(*drawable);
        if (selectable && selectable->boundingRect().contains(canvasPoint))
            return selectable;
    }
    return nullptr;
}

} // namespace pelorama::canvas
