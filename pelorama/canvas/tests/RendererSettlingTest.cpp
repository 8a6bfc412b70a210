#include "CanvasViewFixture.h"
#include "CapturedDiagnostics.h"
#include "canvas/OpenGLCanvasViewRenderer.h"
#include "canvas/RasterCanvasViewRenderer.h"
#include "vistrel/Vistrel.h"

#include <QTest>

using pelorama::canvas::CanvasView;
using pelorama::canvas::CanvasViewRenderingError;
using pelorama::canvas::OpenGLCanvasViewRenderer;
using pelorama::canvas::RasterCanvasViewRenderer;

// Which renderer a canvas view has, and when it settles on it: views of their own, made with what is known
// of OpenGL, beside the fixture's, showing a 300 x 400 canvas with a blue background and a red square at
// the bottom-left corner.
class RendererSettlingTest : public CanvasViewFixture
{
protected:
    pelorama::model::Screenshot* background = makeBackground({300, 400}, blue);
    pelorama::model::Image* shape = makePicture({0, 0, 100, 100}, red, "shape");
};

TEST_F(RendererSettlingTest, FallsBackToItsOwnPaintingWithoutOpenGL)
{
    testsupport::CapturedDiagnostics diagnostics;
    CanvasView fallback(resources, nullptr, false);
    const std::string printed = diagnostics.take();
    EXPECT_EQ(printed, "Note: OpenGL not supported on this system. Using software rendering\n");
    EXPECT_NE(dynamic_cast<RasterCanvasViewRenderer*>(&fallback.renderer()), nullptr);
    EXPECT_EQ(fallback.findChild<vistrel::Vistrel*>(), nullptr);

    const auto refused = OpenGLCanvasViewRenderer::make(fallback, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CanvasViewRenderingError::unsupportedRenderer);
    EXPECT_EQ(fallback.findChild<vistrel::Vistrel*>(), nullptr) << "a refused renderer makes no view";
}

// OpenGL drawn by the processor shows a picture slower than the view paints it: the view paints itself.
TEST_F(RendererSettlingTest, PaintsItselfWhereOpenGLDrawsInSoftware)
{
    testsupport::CapturedDiagnostics diagnostics;
    CanvasView software(resources, nullptr, vistrel::OpenGLSupport::software);
    EXPECT_EQ(diagnostics.take(),
              "Note: OpenGL draws in software on this system. Using software rendering\n");
    EXPECT_TRUE(software.isRendererSettled());
    EXPECT_NE(dynamic_cast<RasterCanvasViewRenderer*>(&software.renderer()), nullptr);
    EXPECT_EQ(software.findChild<vistrel::Vistrel*>(), nullptr);
}

// Before OpenGL has been looked at, the view paints itself and says nothing; it looks once its first
// paint is on screen, and then says why it goes on painting itself.
TEST_F(RendererSettlingTest, LooksAtOpenGLOnlyAfterItsFirstPaint)
{
    testsupport::CapturedDiagnostics diagnostics;
    CanvasView early(resources, nullptr, std::nullopt);
    EXPECT_EQ(diagnostics.take(), "");
    EXPECT_FALSE(early.isRendererSettled());
    EXPECT_NE(dynamic_cast<RasterCanvasViewRenderer*>(&early.renderer()), nullptr);
    early.resize(300, 400);
    early.setCanvas(makeCanvas({300, 400}, {background, shape}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return early.contents().has_value(); }));
    EXPECT_FALSE(early.isRendererSettled()) << "never painted, so never looked";

    early.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.isRendererSettled(); }));
    const std::string printed = diagnostics.take();
    // Offscreen, as the tests run, there is no OpenGL to show with.
    EXPECT_EQ(printed, "Note: OpenGL not supported on this system. Using software rendering\n");
    EXPECT_NE(dynamic_cast<RasterCanvasViewRenderer*>(&early.renderer()), nullptr);
    EXPECT_TRUE(early.contents()) << "the picture painted stays";
}

// A graphics processor found after the first paint: the GPU image view takes over with the very picture
// the view painted, and the view paints no picture of its own under it any more.
TEST_F(RendererSettlingTest, HandsThePicturePaintedToTheImageViewTakingOver)
{
    CanvasView early(resources, nullptr, std::nullopt);
    early.resize(300, 400);
    early.setCanvas(makeCanvas({300, 400}, {background, shape}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.contents().has_value(); }));
    const QImage painted = early.contents()->representations().front().bitmap();

    early.settleRenderer(vistrel::OpenGLSupport::hardware);
    EXPECT_TRUE(early.isRendererSettled());
    auto* renderer = dynamic_cast<OpenGLCanvasViewRenderer*>(&early.renderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->vistrel(), nullptr);
    ASSERT_TRUE(renderer->vistrel()->frameBuffer());
    EXPECT_EQ(renderer->vistrel()->frameBuffer()->pixels(), painted);
    EXPECT_FALSE(early.contents());

    // Settled once: another answer changes nothing.
    early.settleRenderer(vistrel::OpenGLSupport::none);
    EXPECT_EQ(&early.renderer(), renderer);
}
