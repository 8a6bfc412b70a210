#pragma once

#include "canvas/CanvasViewRendering.h"
#include "vistrel/OpenGLSupport.h"

#include <memory>
#include <optional>

namespace pelorama::canvas {

class CanvasView;

// The canvas view's renderer, and its settling once the view's first frame is on screen. Where the
// system's OpenGL support is known when the view is made, the renderer is chosen for it at once and is
// settled. Otherwise the view paints itself, since finding the answer loads the OpenGL driver and would
// hold the first frame back, and the renderer settles on the pass of the event loop after the view's
// first paint. Main thread only.
class RendererSettling
{
public:
    // Chooses the renderer of view for support (CanvasViewRendering::choose); none settles it later.
    RendererSettling(CanvasView& view, std::optional<vistrel::OpenGLSupport> support);

    CanvasViewRendering& renderer() const { return *m_renderer; }
    // Whether the renderer is the one for this system's OpenGL: false while the view paints itself until
    // the answer has been found.
    bool isSettled() const { return m_settled; }

    // As the view paints: the first paint of an unsettled view queues settle() for the next pass of the
    // event loop, once that paint is on screen.
    void viewWillPaint();
    // Settles the renderer by what vistrel::Vistrel::support() answers; nothing once settled.
    void settle();
    // Settles the renderer for support: the GPU image view takes over, showing the picture the view
    // painted, on a graphics processor; elsewhere the view goes on painting itself and a note says why.
    // Nothing once settled.
    void settle(vistrel::OpenGLSupport support);

private:
    CanvasView& m_view;
    std::unique_ptr<CanvasViewRendering> m_renderer;
    bool m_settled;
    bool m_settlingQueued = false;
};

} // namespace pelorama::canvas
