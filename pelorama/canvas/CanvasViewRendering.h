#pragma once

#include "graphics/Image.h"
#include "vistrel/OpenGLSupport.h"

#include <memory>
#include <optional>

namespace pelorama::canvas {

class CanvasView;

// How the canvas view puts its canvas on screen. The view makes one renderer when it is set up and
// keeps it for its life; the rest of the view never knows which one it has.
class CanvasViewRendering
{
public:
    // The renderer of view for support (what vistrel::Vistrel::support() answers): the GPU image view
    // where OpenGL runs on a graphics processor, else the view's own painting, with a note saying why
    // (noteFallback). Painting a picture is faster than handing it to OpenGL drawn in software, and a
    // window without OpenGL is on screen sooner. Without an answer yet, the view's own painting and no
    // note: the view settles its renderer once the answer is there (RendererSettling).
    static std::unique_ptr<CanvasViewRendering> choose(CanvasView& view,
                                                       std::optional<vistrel::OpenGLSupport> support);
    // Prints why the view paints the picture itself: OpenGL is missing, or drawn in software.
    static void noteFallback(vistrel::OpenGLSupport support);

    virtual ~CanvasViewRendering() = default;
    CanvasViewRendering(const CanvasViewRendering&) = delete;
    CanvasViewRendering& operator=(const CanvasViewRendering&) = delete;

    // After every assignment of the view's canvas, before the render the view schedules: a view left
    // without a canvas shows nothing from here on.
    virtual void canvasDidChange() = 0;
    // Shows picture, the view's canvas rendered in canvasView mode into the view's bounds at scale 2,
    // opaque when no pixel of it lets the white behind it through; shows nothing when the view has no
    // canvas.
    virtual void show(graphics::Image picture, bool opaque) = 0;

protected:
    CanvasViewRendering() = default;
};

} // namespace pelorama::canvas
