#pragma once

#include "canvas/DecodingPictures.h"
#include "foundation/CoalescedPerform.h"
#include "graphics/Image.h"
#include "model/rendering/CanvasRenderer.h"
#include "model/rendering/RenderJobs.h"
#include "model/rendering/RenderResources.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace pelorama::model {
class Canvas;
} // namespace pelorama::model

namespace pelorama::canvas {

class CanvasView;

// When and where the canvas view's renders run, and what of them it announces (CanvasView::willRender and
// didRender, whose rules it keeps). Requests only set needsRendering, and one render follows at the end of
// the event that asked for it, however many requests came before: after the context has reported that
// event's changes, so that the render takes in every change the event made and no second render follows
// for the rest of them. It takes a snapshot of the view's canvas there and draws it on a thread of its
// own, so that the window answers while a big canvas draws; while it runs, requests wait for it, and one
// more render then draws the canvas as it is. The thread is the view's own rather than one of the render
// pool's: a render never waits behind thumbnails or an export, and the captions it laid out (which belong
// to the thread that laid them out) are there for the next render. The bands a render splits into still
// run on the render pool. Main thread only.
class CanvasRenderScheduler : public QObject
{
public:
    // Renders draw from resources, which outlive the scheduler. changesUnreported tells whether the context
    // of the canvas shown holds changes it has yet to report.
    CanvasRenderScheduler(CanvasView& view, model::RenderResources& resources,
                          std::function<bool()> changesUnreported);
    // A render running ends on its own, and its picture goes nowhere; the view waits for it here.
    ~CanvasRenderScheduler() override;

    // See CanvasView::needsRendering, setNeedsRendering and renderCanvas.
    bool needsRendering() const
    {
        return m_needsRendering || m_renders.currentCount() != 0 || m_announced != nullptr;
    }
    void setNeedsRendering(bool needsRendering);
    void renderCanvas();

    // As the view's canvas is about to be replaced: a render announced for it is over unless it still
    // runs (then it ends as it comes back), and the pictures of the next one are asked for afresh.
    void canvasWillChange();

private:
    struct Rendered
    {
        graphics::Image picture;
        bool opaque = false;  // no pixel of the picture lets the white behind it through
        bool complete = true; // no picture was left out for being decoded still
    };
    // Lent the view's one renderer, which keeps what it laid out for the next render.
    using Renders = model::RenderJobs<Rendered, std::shared_ptr<model::CanvasRenderer>>;

    // The render asked for, as the event that asked for it ends: once the context's report of the event's
    // changes, which comes on the same pass, is in.
    void performRender();
    void takeRender();
    // Emits didRender for the render announced and not yet done, if any.
    void endAnnouncement();

    CanvasView& m_view;
    // Back whenever no render runs.
    std::shared_ptr<model::CanvasRenderer> m_renderer;
    std::shared_ptr<const model::Canvas> m_renderingCanvas;
    // The canvas willRender announced, until didRender.
    std::shared_ptr<const model::Canvas> m_announced;
    DecodingPictures m_pictures;
    std::function<bool()> m_changesUnreported;
    bool m_needsRendering = false;
    // The render asked for waits for the context's report, once.
    bool m_waitedForReport = false;
    foundation::CoalescedPerform m_renderPerform;
    // One thread, kept for the view's life.
    QThreadPool m_renderThread;
    Renders m_renders;
};

} // namespace pelorama::canvas
