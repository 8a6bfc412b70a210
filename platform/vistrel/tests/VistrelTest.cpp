/*
 * Tests the frame buffer and the image view. One test checks that a frame buffer keeps its pixels
 * and its size in points. Others check how a picture is fitted into the view and that support is
 * found once and then stays the same. The last two check the renderer-name test and, where a
 * context can be made, the pixels actually drawn. Only the drawing test needs OpenGL; the rest
 * exercise the view's geometry and static queries.
 */
#include "vistrel/Vistrel.h"

#include "graphics/BitmapImageRep.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using vistrel::FrameBuffer;
using vistrel::Vistrel;

namespace {

// A picture of size pixels, one point each, filled with colour.
graphics::Image picture(int width, int height, const QColor& colour)
{
    QImage pixels(width, height, graphics::BitmapImageRep::pixelFormat);
    pixels.fill(colour);
    return graphics::Image(pixels);
}

} // namespace

TEST(FrameBufferTest, HoldsTheFirstRepresentationAndTheSizeInPoints)
{
    graphics::Image image = picture(40, 20, Qt::red);
    // The picture keeps its 40 by 20 pixels but measures 20 by 10 points, two pixels per point, so
    // pixels() and size() must differ.
    image.setSize({20, 10});
    const FrameBuffer frameBuffer(image);
    EXPECT_FALSE(frameBuffer.isEmpty());
    EXPECT_EQ(frameBuffer.pixels().size(), QSize(40, 20));
    EXPECT_EQ(frameBuffer.size(), (graphics::Size{20, 10}));
    EXPECT_EQ(frameBuffer.pixels().pixelColor(3, 3), QColor(Qt::red));

    // An image made only from a size has no representation to take pixels from, so its frame
    // buffer is empty.
    const FrameBuffer empty(graphics::Image(graphics::Size{5, 5}));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(VistrelTest, FitsThePictureCentredInTheView)
{
    Vistrel view(QRect(0, 0, 300, 200));
    view.setBackgroundColor({1, 1, 1, 1});
    EXPECT_TRUE(view.imageRect().isEmpty());

    view.setFrameBuffer(std::make_shared<FrameBuffer>(picture(100, 200, Qt::blue)));
    // 100 by 200 in 300 by 200 scales by min(3, 1) = 1 and is centred at x = (300 - 100) / 2 =
    // 100.
    EXPECT_EQ(view.imageRect(), QRectF(100, 0, 100, 200));
    view.resize(400, 100);
    // In 400 by 100 the scale is min(4, 0.5) = 0.5, giving 50 by 100 at x = (400 - 50) / 2 = 175.
    EXPECT_EQ(view.imageRect(), QRectF(175, 0, 50, 100));
    view.setFrameBuffer(std::make_shared<FrameBuffer>(picture(400, 50, Qt::blue)));
    // A wide picture fills the width: scale min(1, 2) = 1, centred at y = (100 - 50) / 2 = 25.
    EXPECT_EQ(view.imageRect(), QRectF(0, 25, 400, 50));
    view.setFrameBuffer(nullptr);
    EXPECT_TRUE(view.imageRect().isEmpty());
}

TEST(VistrelTest, SupportIsFoundOnceAndStaysTheSame)
{
    const bool supported = Vistrel::isSupported();
    EXPECT_EQ(Vistrel::isSupported(), supported);
    // Known from then on, without another context, and the same answer.
    ASSERT_TRUE(Vistrel::knownSupport());
    EXPECT_EQ(*Vistrel::knownSupport(), Vistrel::support());
    EXPECT_EQ(Vistrel::support() != vistrel::OpenGLSupport::none, supported);
}

// Rasterisers on the processor by the names their drivers give; graphics processors by theirs, Mesa's
// own drivers for them included.
TEST(VistrelTest, TellsSoftwareRasterisersByTheirNames)
{
    // The graphics processor names include one with "LLVM" in it, which must not pass for
    // llvmpipe; the empty name matches nothing.
    const std::pair<const char*, bool> renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [renderer, software] : renderers)
        EXPECT_EQ(Vistrel::isSoftwareRenderer(QString::fromLatin1(renderer)), software) << renderer;
}

// Runs only where OpenGL works (a display with a GL driver); headless runs skip it.
TEST(VistrelTest, DrawsTheFrameBufferFittedOnTheBackground)
{
    if (!Vistrel::isSupported())
        GTEST_SKIP() << "no OpenGL context on this system";
    Vistrel view(QRect(0, 0, 120, 60));
    view.setBackgroundColor({1, 1, 1, 1});
    QImage pixels(40, 40, graphics::BitmapImageRep::pixelFormat);
    pixels.fill(Qt::red);
    // The top half blue, so a picture drawn upside down shows.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.setPixelColor(x, y, Qt::blue);
    view.setFrameBuffer(std::make_shared<FrameBuffer>(graphics::Image(pixels)));
    view.show();
    // Waits up to 30 000 ms for the window to be shown before grabbing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30'000));

    const QImage shown = view.grabFramebuffer();
    // The grab is in device pixels; ratio maps the view's points onto them, such as 2 on a display
    // with two pixels per point.
    const double ratio = shown.width() / 120.0;
    const auto at = [&](double x, double y) {
        return shown.pixelColor(int(x * ratio), int(y * ratio));
    };
    // 40 by 40 fitted into 120 by 60 scales by 1.5 to 60 by 60 at x = 30, so x = 10 and x = 110
    // fall in the white margins.
    EXPECT_EQ(at(10, 30), QColor(Qt::white));  // left margin
    EXPECT_EQ(at(110, 30), QColor(Qt::white)); // right margin
    EXPECT_EQ(at(60, 10), QColor(Qt::blue));
    EXPECT_EQ(at(60, 50), QColor(Qt::red));

    // Without a picture, paint only clears to the background.
    view.setFrameBuffer(nullptr);
    const QImage cleared = view.grabFramebuffer();
    EXPECT_EQ(cleared.pixelColor(cleared.width() / 2, cleared.height() / 2), QColor(Qt::white));
}
