/*
 * Tests of how CanvasRenderer turns a DetachedCanvas into a graphics::Image: the output size for
 * each rendering mode, stretching to a template size on export, fitting thumbnails and previews
 * into their boxes, drawing order in y-up canvas points, empty results for sizes that give no
 * pixels, and skipping a drawable that has been destroyed. Every test renders through the local
 * render helper, which builds fresh RenderResources and a fresh renderer, so nothing is cached
 * from one render to the next. Pixels are read from the image's first representation.
 */
#include "model/rendering/CanvasRenderer.h"

#include "DocumentStack.h"
#include "model/entities/Canvas.h"
#include "model/entities/Drawable.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/DrawableSnapshot.h"
#include "model/rendering/RenderResources.h"

#include <QObject>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace pelorama::model;

namespace {

// A picture of one colour stretched over a rectangle of the canvas.
DrawableSnapshot swatch(graphics::Rect rect, graphics::Color color)
{
    QImage bitmap(4, 4, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color.toQColor());
    return ImageSnapshot{rect, FillMode::stretch, {}, PictureReference(graphics::Image(bitmap))};
}

// A drawable that is a QObject, and so may be destroyed while a canvas lives.
class Placeholder : public QObject, public Drawable
{
};

const graphics::Color red{1, 0, 0, 1};
const graphics::Color blue{0, 0, 1, 1};

graphics::Image render(const DetachedCanvas& canvas, CanvasRenderingMode mode, graphics::Size box,
                       double scale)
{
    // Each call gets its own resources, so results never depend on what an earlier test drew.
    RenderResources resources;
    CanvasRenderer renderer(resources);
    return renderer.render(canvas, mode, box, scale);
}

const QImage& pixels(const graphics::Image& image)
{
    // Reads the first representation's bitmap, so tests that use this expect a non-empty result.
    return image.representations().at(0).bitmap();
}

} // namespace

TEST(CanvasRenderer, ExportsAtTheCanvasSizeExceptForTheTemplateSizes)
{
    const DrawableSnapshot background = swatch(graphics::Rect(0, 0, 1242, 2208), red);
    const graphics::Image full =
        render(DetachedCanvas({1242, 2208}, {background}), CanvasRenderingMode::exportImage, {1242, 2208}, 1);
    EXPECT_EQ(full.size(), (graphics::Size{1242, 2208}));
    EXPECT_EQ(pixels(full).size(), QSize(1242, 2208));

    // An older iPhone canvas is stretched to the current template size.
    const DrawableSnapshot small = swatch(graphics::Rect(0, 0, 750, 1334), blue);
    const graphics::Image stretched =
        render(DetachedCanvas({750, 1334}, {small}), CanvasRenderingMode::exportImage, {750, 1334}, 1);
    // The 750×1334 canvas matches a template size exactly, so export gives 1242×2208 points, not
    // the size that was asked for.
    EXPECT_EQ(stretched.size(), (graphics::Size{1242, 2208}));
    ASSERT_EQ(stretched.representations().size(), 1u);
    EXPECT_EQ(pixels(stretched).size(), QSize(1242, 2208));
    // Both far corners are blue: the swatch filled the whole small canvas and was stretched with
    // it, leaving no border.
    EXPECT_EQ(pixelAt(pixels(stretched), 1241, 2207), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(pixels(stretched), 0, 0), QColor(Qt::blue));

    // Only exact sizes match, and only when exporting.
    const graphics::Image fraction =
        render(DetachedCanvas({750, 1334.5}, {small}), CanvasRenderingMode::exportImage, {750, 1334.5}, 1);
    // A height of 1334.5 matches no template, so the canvas is exported at its own size, cut down
    // to 1334 whole pixels.
    EXPECT_EQ(pixels(fraction).size(), QSize(750, 1334));
    const graphics::Image view =
        render(DetachedCanvas({750, 1334}, {small}), CanvasRenderingMode::canvasView, {750, 1334}, 1);
    EXPECT_EQ(pixels(view).size(), QSize(750, 1334));
}

TEST(CanvasRenderer, ThumbnailsAndPreviewsFitTheirBoxes)
{
    // The left half of the canvas.
    const DrawableSnapshot picture = swatch(graphics::Rect(0, 0, 621, 2208), red);
    const graphics::Image thumbnail =
        render(DetachedCanvas({1242, 2208}, {picture}), CanvasRenderingMode::thumbnail, {150, 100}, 2);
    // The 1242×2208 canvas in a 150×100 box is limited by height: 100 / 2208 × 1242 = 56.25 points
    // wide. At scale 2 that is 112.5 pixels, which becomes 112.
    EXPECT_EQ(thumbnail.size(), (graphics::Size{56.25, 100}));
    EXPECT_EQ(pixels(thumbnail).size(), QSize(112, 200));
    // Drawn under the scale 112 / 1242 pixels per point: the left half is 56 pixels wide (the picture's
    // smoothed edge may reach into the next pixel).
    EXPECT_EQ(pixelAt(pixels(thumbnail), 0, 199), QColor(Qt::red));
    EXPECT_EQ(pixelAt(pixels(thumbnail), 54, 0), QColor(Qt::red));
    EXPECT_EQ(pixelAt(pixels(thumbnail), 57, 100).alpha(), 0);

    const graphics::Image preview =
        render(DetachedCanvas({2732, 2048}, {picture}), CanvasRenderingMode::templatePreview, {200, 200}, 2);
    EXPECT_EQ(preview.size().width, 200);
    // Here the 2732×2048 canvas is limited by width: 200 / 2732 × 2048 ≈ 149.927 points. At scale
    // 2 that is 299.85 pixels, which becomes 299.
    EXPECT_NEAR(preview.size().height, 149.927, 5e-4);
    EXPECT_EQ(pixels(preview).size(), QSize(400, 299));
}

TEST(CanvasRenderer, AnEmptyCanvasIsTransparent)
{
    const graphics::Image image =
        render(DetachedCanvas({10, 20}, {}), CanvasRenderingMode::exportImage, {10, 20}, 1);
    ASSERT_EQ(pixels(image).size(), QSize(10, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(pixels(image).pixelColor(x, y).alpha(), 0);
    }
}

TEST(CanvasRenderer, DrawablesDrawInOrderInCanvasPointsYUp)
{
    const DrawableSnapshot background = swatch(graphics::Rect(0, 0, 10, 10), red);
    const DrawableSnapshot bottomLeft = swatch(graphics::Rect(0, 0, 5, 5), blue);
    const graphics::Image image = render(DetachedCanvas({10, 10}, {background, bottomLeft}),
                                         CanvasRenderingMode::canvasView, {20, 20}, 1);
    // The 20-pixel box doubles the 10-point canvas, so the blue square over points 0–5 covers
    // pixels 0–9 from the bottom left. (2,2) falls inside it, while (17,17) and (12,2) fall
    // outside.
    EXPECT_EQ(pixelAt(pixels(image), 2, 2), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(pixels(image), 17, 17), QColor(Qt::red));
    EXPECT_EQ(pixelAt(pixels(image), 12, 2), QColor(Qt::red));

    const graphics::Image reversed = render(DetachedCanvas({10, 10}, {bottomLeft, background}),
                                            CanvasRenderingMode::canvasView, {20, 20}, 1);
    // With the order reversed, the red background is drawn last and covers the blue square.
    EXPECT_EQ(pixelAt(pixels(reversed), 2, 2), QColor(Qt::red));
}

TEST(CanvasRenderer, SizesWithoutPixelsGiveAnEmptyImageAndDrawNothing)
{
    const DrawableSnapshot picture = swatch(graphics::Rect(0, 0, 10, 10), red);
    struct Case
    {
        graphics::Size canvas;
        graphics::Size box;
        double scale;
    };
    // The cases cover zero and collapsed sizes, NaN and infinite values, a zero scale, a box too
    // large to allocate, and a 0.4-point box that rounds to no pixels.
    for (const Case& each :
         {Case{{0, 0}, {100, 100}, 1}, Case{{100, 0}, {100, 100}, 1}, Case{{100, 100}, {0, 0}, 1},
          Case{{100, 100}, {100, 100}, 0}, Case{{100, 100}, {100, 100}, NAN}, Case{{NAN, 100}, {100, 100}, 1},
          Case{{100, 100}, {1e9, 1e9}, 1}, Case{{INFINITY, 100}, {100, 100}, 1},
          Case{{100, 100}, {0.4, 0.4}, 1}}) {
        const graphics::Image image = render(DetachedCanvas(each.canvas, {picture}),
                                             CanvasRenderingMode::exportImage, each.box, each.scale);
        EXPECT_TRUE(image.representations().empty())
            << each.canvas.width << " " << each.box.width << " " << each.scale;
    }
    const graphics::Image collapsed =
        render(DetachedCanvas({100, 50}, {picture}), CanvasRenderingMode::canvasView, {0, 0}, 2);
    // A collapsed box in canvas view still reports a size, and that size is zero.
    EXPECT_EQ(collapsed.size(), (graphics::Size{0, 0}));
}

TEST(CanvasRenderer, ADestroyedDrawableIsSkipped)
{
    auto drawable = std::make_unique<Placeholder>();
    const Canvas canvas({4, 4}, {drawable.get()});
    EXPECT_EQ(canvas.drawables().size(), 1u);
    // Destroying the QObject drops it from the canvas's drawables, so the detached copy has
    // nothing to draw and the pixel stays transparent.
    drawable.reset();
    EXPECT_TRUE(canvas.drawables().empty());
    const graphics::Image image = render(DetachedCanvas(canvas), CanvasRenderingMode::exportImage, {4, 4}, 1);
    EXPECT_EQ(pixels(image).pixelColor(1, 1).alpha(), 0);
}
