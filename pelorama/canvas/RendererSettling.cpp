#include "canvas/RendererSettling.h"

#include "canvas/CanvasView.h"
#include "vistrel/Vistrel.h"

namespace pelorama::canvas {

RendererSettling::RendererSettling(CanvasView& view, std::optional<vistrel::OpenGLSupport> support)
    : m_view(view)
    , m_renderer(CanvasViewRendering::choose(view, support))
    , m_settled(support.has_value())
{}

void RendererSettling::viewWillPaint()
{
    if (m_settled || m_settlingQueued)
        return;
    // Once this paint is on screen: finding the answer loads the OpenGL driver. Queued on the view, so
    // that it goes with the view.
    m_settlingQueued = true;
    QMetaObject::invokeMethod(
        &m_view, [this] { settle(); }, Qt::QueuedConnection);
}

void RendererSettling::settle()
{
    if (!m_settled)
        settle(vistrel::Vistrel::support());
}

void RendererSettling::settle(vistrel::OpenGLSupport support)
{
    if (m_settled)
        return;
    m_settled = true;
    if (support != vistrel::OpenGLSupport::hardware) {
        CanvasViewRendering::noteFallback(support);
        return;
    }
    m_renderer = CanvasViewRendering::choose(m_view, support);
    // The picture painted so far goes over to the new renderer, which shows it until the next render.
    std::optional<graphics::Image> shown = m_view.contents();
    const bool opaque = m_view.isContentsOpaque();
    m_view.setContents(std::nullopt);
    if (shown && m_view.canvas())
        m_renderer->show(std::move(*shown), opaque);
    else
        m_renderer->canvasDidChange();
}

} // namespace pelorama::canvas
