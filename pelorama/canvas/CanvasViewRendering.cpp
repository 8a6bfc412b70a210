/*
 * Picks how the canvas view reaches the screen: the OpenGL renderer only for hardware support and
 * only when OpenGLCanvasViewRenderer::make succeeds, else the raster renderer, with a note only
 * when support is known.
 */
#include "canvas/CanvasViewRendering.h"

#include "canvas/OpenGLCanvasViewRenderer.h"
#include "canvas/RasterCanvasViewRenderer.h"
#include "foundation/Diagnostics.h"
#include "vistrel/Vistrel.h"

namespace pelorama::canvas {

std::unique_ptr<CanvasViewRendering>
CanvasViewRendering::choose(CanvasView& view, std::optional<vistrel::OpenGLSupport> support)
{
    if (support == vistrel::OpenGLSupport::hardware) {
        if (auto openGL = OpenGLCanvasViewRenderer::make(view, true))
            return std::move(*openGL);
    }
    // A hardware answer whose OpenGL renderer could not be made also reaches here, and
    // noteFallback prints nothing for hardware.
    if (support)
        noteFallback(*support);
    return std::make_unique<RasterCanvasViewRenderer>(view);
}

void CanvasViewRendering::noteFallback(vistrel::OpenGLSupport support)
{
    if (support == vistrel::OpenGLSupport::software)
        foundation::note("OpenGL draws in software on this system. Using software rendering");
    else if (support == vistrel::OpenGLSupport::none)
        foundation::note("OpenGL not supported on this system. Using software rendering");
}

} // namespace pelorama::canvas
