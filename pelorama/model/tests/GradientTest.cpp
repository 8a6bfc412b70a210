/*
 * Tests the gradient rasterizer, which fills a bitmap context row by row from stop one at the top
 * towards stop zero, with premultiplied, clamped and truncated bytes, and the Gradient entity. The
 * entity recognises the stock gradient whose two colours it has, takes both colours when a stock
 * gradient is set by key, and draws over its whole target bitmap regardless of the canvas scale.
 * The rasterized helper makes a bitmap and fills it directly through fillBitmapContext.
 */
#include "model/entities/Gradient.h"

#include "DocumentStack.h"
#include "foundation/KeyValueCoding.h"
#include "model/entities/Canvas.h"
#include "model/entities/StockGradient.h"
#include "model/rendering/CanvasRenderingContext.h"
#include "model/rendering/DrawableSnapshot.h"
#include "model/rendering/GradientRasterizer.h"
#include "model/rendering/RenderResources.h"
#include "model/rendering/SnapshotDrawing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace pelorama::model;
using Pixel = std::array<int, 4>;

namespace {

QImage rasterized(int width, int height, const graphics::Color& stop0, const graphics::Color& stop1)
{
    QImage bitmap = graphics::GraphicsContext::makeBitmap(width, height);
    graphics::GraphicsContext context(bitmap);
    fillBitmapContext(context, graphics::Gradient(stop0, stop1));
    return bitmap;
}

} // namespace

TEST(GradientRasterizer, RowsRunFromStopOneAtTheTopTowardsStopZero)
{
    // Row r of 4 takes 255 x (1 - r / 4) truncated: 255, 191.25, 127.5 and 63.75 become 255, 191,
    // 127 and 63, so the bottom row never reaches stop zero.
    const QImage bitmap = rasterized(4, 4, {0, 0, 0, 1}, {1, 1, 1, 1});
    const int greys[] = {255, 191, 127, 63};
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bytesAt(bitmap, x, row), (Pixel{greys[row], greys[row], greys[row], 255}));
    }
    // A single row is stop one alone: 0.2 x 255 = 51 and 0.4 x 255 = 102.
    const QImage single = rasterized(3, 1, {0, 0, 0, 1}, {0.2, 0.4, 1, 1});
    EXPECT_EQ(bytesAt(single, 2, 0), (Pixel{51, 102, 255, 255}));
}

TEST(GradientRasterizer, ColoursArePremultipliedByTheirAlpha)
{
    // Alpha 0.5 gives 127.5, truncated to 127, and white premultiplied by it gives 127 in each
    // colour byte.
    const QImage half = rasterized(2, 2, {1, 1, 1, 0.5}, {1, 1, 1, 0.5});
    EXPECT_EQ(bytesAt(half, 0, 0), (Pixel{127, 127, 127, 127}));
    EXPECT_EQ(bytesAt(half, 1, 1), (Pixel{127, 127, 127, 127}));
    const QImage red = rasterized(1, 1, {0, 0, 0, 0}, {1, 0, 0, 0.5});
    EXPECT_EQ(bytesAt(red, 0, 0), (Pixel{127, 0, 0, 127}));
    // Transparent stays transparent whatever its colour components.
    EXPECT_EQ(bytesAt(rasterized(1, 1, {1, 1, 1, 0}, {1, 1, 1, 0}), 0, 0), (Pixel{0, 0, 0, 0}));
}

TEST(GradientRasterizer, ComponentsOutsideTheRangeAreClamped)
{
    // Top row is stop one clamped to 1, 0, 1, 1. The second row is halfway: red from 0 to 1 gives
    // 127, green with NaN gives 0, blue from 0.5 to 1 gives 0.75 x 255 = 191.25, so 191.
    const QImage bitmap = rasterized(1, 2, {-3, NAN, 0.5, 1}, {2, -1, INFINITY, 7});
    EXPECT_EQ(bytesAt(bitmap, 0, 0), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(bytesAt(bitmap, 0, 1), (Pixel{127, 0, 191, 255}));
}

TEST(GradientRasterizer, PaddingBeyondTheWidthIsLeftAlone)
{
    // Eight pixel rowBytes per row, six of them in the image.
    std::vector<uchar> memory(8 * 4 * 3, 0xab);
    // Each line has 32 bytes but the image is 6 pixels, or 24 bytes, wide; bytes 24 to 31 are
    // padding prefilled with 0xab and must stay so.
    QImage bitmap(memory.data(), 6, 3, 32, QImage::Format_RGBA8888_Premultiplied);
    {
        graphics::GraphicsContext context(bitmap);
        fillBitmapContext(context,
                          graphics::Gradient(graphics::Color{0, 0, 0, 1}, graphics::Color{0, 0, 1, 1}));
    }
    for (int row = 0; row < 3; ++row) {
        const uchar* rowBytes = memory.data() + row * 32;
        EXPECT_EQ(rowBytes[5 * 4 + 3], 255) << row;
        for (int byte = 24; byte < 32; ++byte)
            EXPECT_EQ(rowBytes[byte], 0xab) << row;
    }
    // In RGBA8888 byte 2 is blue: row 0 is stop one's full blue, and row 2 of 3 gets 255 x (1 - 2
    // / 3) = 85.
    EXPECT_EQ(memory[2], 255);
    EXPECT_EQ(memory[32 * 2 + 2], 85);
}

class GradientEntity : public testing::Test
{
protected:
    DocumentStack stack = DocumentStack::inMemory();
};

TEST_F(GradientEntity, TakesItsStockGradientFromItsColours)
{
    const StockGradient* row9 = StockGradient::all()[9];
    Gradient* gradient = Gradient::insertInto(*stack.context, row9->startColor(), row9->endColor());
    // The new gradient has a 36-character identifier and finds stock gradient 9 from its two
    // colours alone.
    EXPECT_EQ(gradient->uniqueIdentifier().size(), 36);
    EXPECT_EQ(gradient->stockGradient(), row9);
    // Setting the stock gradient by key copies both of its colours; changing one colour afterwards
    // leaves no matching stock gradient, so the key reads null.
    foundation::setValueForKey(gradient, QVariant::fromValue(StockGradient::all()[4]), "stockGradient");
    EXPECT_EQ(gradient->startColor(), StockGradient::all()[4]->startColor());
    EXPECT_EQ(gradient->endColor(), StockGradient::all()[4]->endColor());
    gradient->setStartColor(graphics::Color{1, 1, 1, 1});
    EXPECT_TRUE(foundation::valueForKey(gradient, "stockGradient").isNull());
}

TEST_F(GradientEntity, DrawsOverTheWholeBitmap)
{
    Gradient* gradient = Gradient::insertInto(*stack.context, {0, 0, 0, 1}, {1, 1, 1, 1});
    RenderResources resources;
    QImage bitmap = graphics::GraphicsContext::makeBitmap(4, 4);
    // Red marks any pixel the gradient fails to cover.
    bitmap.fill(Qt::red);
    {
        graphics::GraphicsContext context(bitmap);
        // The half scale maps the 8 x 8 canvas onto the 4 x 4 bitmap; the rows still step as the
        // rasterizer's four rows (255 at the top, 63 at the bottom), so the gradient fills bitmap
        // pixels rather than canvas points.
        context.scale(0.5, 0.5);
        draw(std::get<GradientSnapshot>(snapshotOf(*gradient)),
             CanvasRenderingContext{context,
                                    resources,
                                    graphics::AffineTransform::scale(0.5, 0.5),
                                    0.5,
                                    CanvasRenderingMode::canvasView,
                                    {8, 8}});
    }
    EXPECT_EQ(bytesAt(bitmap, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(bytesAt(bitmap, 3, 3), (Pixel{63, 63, 63, 255}));
}
