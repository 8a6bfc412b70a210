/*
 * Tests DetachedCanvas, which copies a Canvas's drawables into snapshots (background first, then
 * device images) when it is built. Rendering then reads only those snapshots, so later changes to
 * the managed objects don't show. That is also what lets a render run on another thread while the
 * object context keeps changing. The tests use an in-memory document stack and compare rendered
 * bitmaps.
 */
#include "model/rendering/DetachedCanvas.h"

#include "DocumentStack.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Drawable.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"

#include <gtest/gtest.h>
#include <thread>

using namespace pelorama;
using model::CanvasRenderingMode;

namespace {

const graphics::Color red{1, 0, 0, 1};
const graphics::Color green{0, 1, 0, 1};

// Inserts a 40 x 30 screenshot with a plain background of the given colour into the context and
// returns a reference to it.
model::Screenshot& solidScreenshot(store::ManagedObjectContext& context, graphics::Color color)
{
    model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
    screenshot.setSize({40, 30});
    screenshot.setBackgroundType(model::BackgroundType::solid);
    screenshot.setSolidBackgroundColor(color);
    return screenshot;
}

// The first representation's bitmap, which a render here is expected to have.
QImage pixels(const graphics::Image& image)
{
    return image.representations().at(0).bitmap();
}

} // namespace

TEST(DetachedCanvas, DrawsTheDrawablesAsTheyWereWhenItWasTaken)
{
    DocumentStack stack = DocumentStack::inMemory();
    model::Screenshot& screenshot = solidScreenshot(*stack.context, red);
    model::DeviceImage& device = *model::DeviceImage::insertInto(*stack.context, {20, 15}, 0.01);
    // Placing the device image on the screenshot makes it the canvas's second drawable, after the
    // background.
    model::DrawableMapping::insert(device, screenshot, *stack.context);
    const model::Canvas original = screenshot.makeCanvas();
    const model::DetachedCanvas detached(original);
    model::RenderResources resources;

    EXPECT_EQ(detached.size(), (graphics::Size{40, 30}));
    ASSERT_EQ(detached.drawables().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<model::BackgroundSnapshot>(detached.drawables()[0]));
    ASSERT_TRUE(std::holds_alternative<model::DeviceImageSnapshot>(detached.drawables()[1]));
    EXPECT_EQ(std::get<model::DeviceImageSnapshot>(detached.drawables()[1]).position,
              (graphics::Point{20, 15}));

    // The snapshot still holds red and the old position, so the second render must match the first
    // pixel for pixel.
    const QImage before = pixels(detached.render(resources, CanvasRenderingMode::exportImage, {40, 30}, 1));
    screenshot.setSolidBackgroundColor(green);
    device.setPosition({0, 0});
    const QImage detachedPixels =
        pixels(detached.render(resources, CanvasRenderingMode::exportImage, {40, 30}, 1));
    EXPECT_EQ(detachedPixels, before);
    EXPECT_EQ(detachedPixels.pixelColor(0, 0), QColor(Qt::red));
    // A new DetachedCanvas from the same Canvas sees the green background, so the Canvas reads the
    // live objects and only the detached copy is frozen.
    EXPECT_EQ(pixels(model::DetachedCanvas(original).render(resources, CanvasRenderingMode::exportImage,
                                                            {40, 30}, 1))
                  .pixelColor(0, 0),
              QColor(Qt::green));
}

TEST(DetachedCanvas, RendersOnAnotherThreadWhileTheContextGoesOn)
{
    DocumentStack stack = DocumentStack::inMemory();
    model::Screenshot& screenshot = solidScreenshot(*stack.context, red);
    // Held through a unique_ptr so the render thread itself can destroy it when it is done.
    auto detached = std::make_unique<model::DetachedCanvas>(screenshot.makeCanvas());
    model::RenderResources resources;
    QImage rendered;
    std::thread renderer([&] {
        for (int pass = 0; pass < 20; ++pass)
            rendered = pixels(detached->render(resources, CanvasRenderingMode::templatePreview, {20, 20}, 2));
        // The detached canvas is destroyed on the render thread while the main thread may still be
        // changing the context.
        detached.reset();
    });
    // Inserting new screenshots and changing this one's colour race with the renders, and none of
    // it may reach the snapshot.
    for (int index = 0; index < 50; ++index) {
        solidScreenshot(*stack.context, green);
        screenshot.setSolidBackgroundColor(graphics::Color{0, 0, index / 50.0, 1});
    }
    renderer.join();
    // The last render is expected at the screenshot's 40 x 30 and still red, from before any of
    // the changes.
    EXPECT_EQ(rendered.size(), QSize(40, 30));
    EXPECT_EQ(rendered.pixelColor(5, 5), QColor(Qt::red));
}
