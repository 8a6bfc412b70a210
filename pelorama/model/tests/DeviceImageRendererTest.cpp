/*
 * Tests how a device image is drawn on a canvas: which way its picture turns for each orientation,
 * how the frame turns about its position, and what fills an empty screen in each rendering mode.
 * It also checks shadows and that drawing restores the graphics state. The fixture places one
 * iPhone 7 image in a 200 x 200 canvas and renders it through a DetachedCanvas. Points are checked
 * with pixelAt, and the expected coordinates count y upwards: a top quarter lies above y 100, and
 * a shadow "below" the frame is at y 4.
 */
#include "DocumentStack.h"
#include "graphics/GraphicsContext.h"
#include "model/devices/DeviceFamily.h"
#include "model/entities/Canvas.h"
#include "model/entities/DeviceImage.h"
#include "model/rendering/CanvasRenderingContext.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/DrawableSnapshot.h"
#include "model/rendering/RenderResources.h"
#include "model/rendering/SnapshotDrawing.h"

#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// The four quarters of the screen, used to say where the red mark should appear.
enum class Corner
{
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// Quarter checks go through the corners in this order.
const Corner corners[] = {Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight};

// A blue picture whose top-left quarter is red.
graphics::Image markedPicture(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(Qt::blue);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            pixels.setPixel(x, y, qRgb(255, 0, 0));
    return graphics::Image(pixels);
}

// Loose thresholds, so pixels softened by scaling still count as red while blue ones don't.
bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.blue() < 60 && colour.alpha() == 255;
}

} // namespace

// An iPhone 7 (frame 1000 x 1800) at a tenth of its size in the middle of a 200 x 200 canvas: the frame
// covers (50, 10)-(150, 190), its screen is 75 x 133.4 points centred on (100, 100).
class DeviceImageRendering : public testing::Test
{
protected:
    RenderResources resources;
    DocumentStack stack = DocumentStack::inMemory();
    // Inserted at the canvas centre (100, 100) at scale 0.1.
    DeviceImage* device = DeviceImage::insertInto(*stack.context, {100, 100}, 0.1);
    const graphics::Size canvasSize{200, 200};

    // Renders a fresh snapshot each time, so any change made to the device before the call shows.
    QImage render(CanvasRenderingMode mode)
    {
        const graphics::Image rendered =
            DetachedCanvas(Canvas(canvasSize, {device})).render(resources, mode, canvasSize, 1);
        return rendered.representations().at(0).bitmap();
    }

    // The middle of a quarter of the screen as it looks on the canvas (turned sideways for landscape).
    static QPoint quarter(Corner corner, bool sideways)
    {
        const double width = sideways ? 133.4 : 75;
        const double height = sideways ? 75 : 133.4;
        const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
        const bool top = corner == Corner::topLeft || corner == Corner::topRight;
        // For example, top-left upright gives x int(100 - 75 / 4) = 81 and y int(100 + 133.4 / 4)
        // = 133. int() truncates toward zero.
        return QPoint(int(100 + (left ? -width : width) / 4), int(100 + (top ? height : -height) / 4));
    }
};

TEST_F(DeviceImageRendering, PictureMarkLandsWhereEachOrientationPutsIt)
{
    struct Case
    {
        DeviceOrientation orientation;
        bool wide;
        Corner mark;
    };
    // A picture shaped like the upright screen turns with a landscape device; one of the other shape is
    // turned to fit an upright device and drawn upright in a landscape one. Never upside down.
    const Case cases[] = {
        {DeviceOrientation::portrait, false, Corner::topLeft},
        {DeviceOrientation::portraitUpsideDown, false, Corner::topLeft},
        {DeviceOrientation::landscapeLeft, false, Corner::bottomLeft},
        {DeviceOrientation::landscapeRight, false, Corner::topRight},
        {DeviceOrientation::portrait, true, Corner::topRight},
        {DeviceOrientation::portraitUpsideDown, true, Corner::bottomLeft},
        {DeviceOrientation::landscapeLeft, true, Corner::topLeft},
        {DeviceOrientation::landscapeRight, true, Corner::topLeft},
    };
    // The picture is 30 x 40 when tall and 40 x 30 when wide. The mark must show in exactly one
    // quarter, and not show in the other three.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "orientation " << int(c.orientation) << (c.wide ? " wide" : " tall"));
        device->setOrientation(c.orientation);
        device->setImage(c.wide ? markedPicture(40, 30) : markedPicture(30, 40));
        const QImage bitmap = render(CanvasRenderingMode::exportImage);
        // Landscape swaps the screen's width and height on the canvas.
        const bool sideways = c.orientation == DeviceOrientation::landscapeLeft ||
                              c.orientation == DeviceOrientation::landscapeRight;
        for (Corner corner : corners) {
            const QPoint point = quarter(corner, sideways);
            EXPECT_EQ(isRed(pixelAt(bitmap, point.x(), point.y())), corner == c.mark)
                << "corner " << int(corner);
        }
    }
}

TEST_F(DeviceImageRendering, OrientableFrameTurnsAboutThePosition)
{
    // The upright frame spans x 50...150 and the turned one x 10...190, so x 180 is only covered
    // after turning.
    const QPoint besideUpright(180, 100); // outside the upright frame, inside the turned one
    EXPECT_EQ(pixelAt(render(CanvasRenderingMode::exportImage), 180, 100).alpha(), 0);
    device->setOrientation(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(pixelAt(render(CanvasRenderingMode::exportImage), besideUpright.x(), besideUpright.y()).alpha(),
              255);
}

TEST_F(DeviceImageRendering, DesktopIgnoresOrientation)
{
    // The iMac family is not orientable, so every orientation must give the same pixels as
    // upright.
    device->setDeviceFamily(*DeviceFamily::findWithIdentifier("iMac"));
    device->setScaleFactor(0.05);
    device->setImage(markedPicture(40, 30));
    const QImage upright = render(CanvasRenderingMode::exportImage);
    device->setOrientation(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(render(CanvasRenderingMode::exportImage), upright);
    device->setOrientation(DeviceOrientation::portraitUpsideDown);
    EXPECT_EQ(render(CanvasRenderingMode::exportImage), upright);
}

TEST_F(DeviceImageRendering, EmptyScreenDependsOnTheRenderingMode)
{
    // Exported and thumbnail renders fill an empty screen with the same opaque near-black.
    const QImage exported = render(CanvasRenderingMode::exportImage);
    const QColor screen = pixelAt(exported, 100, 100);
    EXPECT_EQ(screen.alpha(), 255);
    EXPECT_LT(screen.lightness(), 20);
    EXPECT_EQ(render(CanvasRenderingMode::thumbnail), exported);

    // The canvas view marks the screen and nothing else.
    const QImage canvasView = render(CanvasRenderingMode::canvasView);
    int changedInside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The screen is 75 x 133.4 centred on (100, 100), covering x 62.5...137.5 and y
            // 33.3...166.7. The whole-pixel bounds here stay just inside that.
            const bool inScreen = x >= 63 && x < 137 && y >= 34 && y < 166;
            if (pixelAt(canvasView, x, y) == pixelAt(exported, x, y))
                continue;
            EXPECT_TRUE(inScreen) << x << "," << y;
            ++changedInside;
        }
    }
    EXPECT_GT(changedInside, 0);

    // Template previews show the placeholder picture, whose edge is a light grey.
    const QColor preview = pixelAt(render(CanvasRenderingMode::templatePreview), 65, 164);
    EXPECT_NEAR(preview.red(), 0xe8, 6);
    EXPECT_NEAR(preview.blue(), 0xee, 6);
}

TEST_F(DeviceImageRendering, DropShadowFallsBelowTheFrame)
{
    // The frame's lower edge is at y 10, so y 4 is clear without a shadow.
    EXPECT_EQ(pixelAt(render(CanvasRenderingMode::exportImage), 100, 4).alpha(), 0);
    device->setShadowType(ShadowType::drop);
    EXPECT_GT(pixelAt(render(CanvasRenderingMode::exportImage), 100, 4).alpha(), 0);
}

TEST_F(DeviceImageRendering, DrawingLeavesTheGraphicsStateAsItFoundIt)
{
    QImage bitmap = graphics::GraphicsContext::makeBitmap(200, 200);
    graphics::GraphicsContext context(bitmap);
    // A known fill colour, so the drawing below can be checked to restore it.
    context.setFillColor({0.2, 0.4, 0.6, 1});
    device->setShadowType(ShadowType::drop);
    for (DeviceOrientation orientation : {DeviceOrientation::portrait, DeviceOrientation::landscapeLeft}) {
        device->setOrientation(orientation);
        for (CanvasRenderingMode mode :
             {CanvasRenderingMode::canvasView, CanvasRenderingMode::templatePreview}) {
            // Draws the snapshot straight into the context, without going through a canvas render,
            // so any state it leaves behind stays visible.
            draw(std::get<DeviceImageSnapshot>(snapshotOf(*device)),
                 CanvasRenderingContext{context, resources, {}, 1, mode, canvasSize});
            EXPECT_TRUE(context.transform().isIdentity());
            EXPECT_FALSE(context.shadow());
            EXPECT_EQ(context.fillColor(), (graphics::Color{0.2, 0.4, 0.6, 1}));
        }
        // The second orientation is drawn with a picture on the screen, so both the empty and the
        // image path are checked.
        device->setImage(markedPicture(30, 40));
    }
}

TEST_F(DeviceImageRendering, DirectionalShadowPointsAlongItsAngleOnTheCanvasWhateverTheTurn)
{
    device->setShadowType(ShadowType::directional);
    // An angle of 270 points the shadow straight down the canvas.
    device->setShadowAngle(270);
    device->setShadowDepth(0.1);
    const QImage upright = render(CanvasRenderingMode::exportImage);
    EXPECT_GT(pixelAt(upright, 100, 4).alpha(), 0);
    // The band shows below the frame at y 4 and nothing appears above it at y 195.
    EXPECT_EQ(pixelAt(upright, 100, 195).alpha(), 0);

    // Turned a quarter, the frame spans x 10...190 and y 50...150; the band still falls downwards.
    device->setOrientation(DeviceOrientation::landscapeLeft);
    const QImage turned = render(CanvasRenderingMode::exportImage);
    // The turned frame ends at y 50, so y 40 is in the shadow. Above the frame (y 160) and beyond
    // either side (x 5 and 195) nothing is drawn.
    EXPECT_GT(pixelAt(turned, 100, 40).alpha(), 0);
    EXPECT_EQ(pixelAt(turned, 100, 160).alpha(), 0);
    EXPECT_EQ(pixelAt(turned, 195, 100).alpha(), 0);
    EXPECT_EQ(pixelAt(turned, 5, 100).alpha(), 0);
}
