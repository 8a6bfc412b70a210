/*
 * Tests that CanvasPasteboardDataProvider offers a canvas only as PNG data, rendered from the
 * canvas each time it is requested. A small in-memory Store inserts the screenshots the canvases
 * start from. The cases cover the PNG's size and pixels, the enlargement of the built-in template
 * size, a canvas without pixels that gives nothing and a warning, and a picture that stays as
 * copied after the document is edited and destroyed.
 */
#include "canvas/CanvasPasteboardDataProvider.h"

#include "CapturedDiagnostics.h"
#include "DocumentStack.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using pelorama::canvas::CanvasPasteboardDataProvider;
using pelorama::model::Canvas;

namespace {

using namespace pelorama::model;

// A main-queue context over an in-memory store of the document model.
struct Store : DocumentStack
{
    Store()
        : DocumentStack(inMemory())
    {}

    // A screenshot of size painting a solid colour.
    Screenshot* screenshot(graphics::Size size, graphics::Color color) const
    {
        // The screenshot belongs to the store's context, so it is valid only while the Store
        // lives.
        Screenshot* made = Screenshot::insertInto(*context);
        made->setSize(size);
        made->setBackgroundType(BackgroundType::solid);
        made->setSolidBackgroundColor(color);
        return made;
    }
};

} // namespace

TEST(CanvasPasteboardDataProviderTest, ThePngIsMadeOnRequestAtTheCanvasSize)
{
    RenderResources resources;
    Store store;
    // The blue component of 1 is what the check at (600, 100) reads back as 255.
    Screenshot* fill = store.screenshot({1242, 2208}, {0, 0.5, 1, 1});
    QImage red(10, 10, QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    Image* corner =
        Image::insertInto(*store.context, graphics::Image(red), {0, 0, 10, 10}, FillMode::stretch);
    // The screenshot comes first as the background, and the corner image is drawn over it.
    const CanvasPasteboardDataProvider item(Canvas({1242, 2208}, {fill, corner}), resources);
    EXPECT_EQ(item.formats(), QStringList{"image/png"});
    EXPECT_TRUE(item.hasFormat("image/png"));
    EXPECT_FALSE(item.hasFormat("text/plain"));

    const QByteArray png = item.data("image/png");

    const QImage image = QImage::fromData(png, "PNG");
    EXPECT_EQ(image.size(), QSize(1242, 2208));
    // Canvas points are y-up: the corner square lies at the image's bottom left.
    EXPECT_EQ(image.pixelColor(5, 2208 - 5), QColor(255, 0, 0));
    // (600, 100) lies far outside the 10 x 10 corner square, so only the background shows there.
    EXPECT_EQ(image.pixelColor(600, 100).blue(), 255);
    // Every request renders anew, the same bytes for an unchanged canvas.
    EXPECT_EQ(item.data("image/png"), png);
    EXPECT_TRUE(item.data("text/plain").isEmpty());
}

TEST(CanvasPasteboardDataProviderTest, TheBuiltInTemplateSizeIsStretchedAsOnExport)
{
    RenderResources resources;
    Store store;
    const CanvasPasteboardDataProvider item(
        Canvas({750, 1334}, {store.screenshot({750, 1334}, {0, 1, 0, 1})}), resources);
    // A 750 x 1334 canvas comes out as 1242 x 2208, the enlargement that export applies.
    EXPECT_EQ(QImage::fromData(item.data("image/png"), "PNG").size(), QSize(1242, 2208));
}

TEST(CanvasPasteboardDataProviderTest, ACanvasWithoutPixelsGivesNoData)
{
    RenderResources resources;
    Store store;
    const CanvasPasteboardDataProvider item(Canvas({0, 0}, {store.screenshot({1, 1}, {0, 1, 0, 1})}),
                                            resources);
    // Output is captured only from here on, so take() returns just the warning printed by the
    // data() call below.
    testsupport::CapturedDiagnostics diagnostics;
    EXPECT_TRUE(item.data("image/png").isEmpty());
    EXPECT_EQ(diagnostics.take(), "Warning: PNG representation not available\n");
}

TEST(CanvasPasteboardDataProviderTest, TheItemKeepsItsPictureAfterTheDocumentIsEditedAndClosed)
{
    RenderResources resources;
    auto store = std::make_unique<Store>();
    Screenshot* screenshot = store->screenshot({120, 80}, {0, 0, 1, 1});
    TextRect* caption = TextRect::insertInto(*store->context, {0, 0, 120, 80}, "Shared",
                                             graphics::TextAlignment::center, VerticalAlignment::center);
    caption->setColor(graphics::Color{1, 1, 0, 1});
    DrawableMapping::insert(*caption, *screenshot, *store->context);

    // The canvas is made while the caption is mapped onto the screenshot, so the caption is part
    // of the picture.
    auto item = std::make_unique<CanvasPasteboardDataProvider>(screenshot->makeCanvas(), resources);
    const QByteArray shared = item->data("image/png");
    const QImage picture = QImage::fromData(shared, "PNG");
    ASSERT_EQ(picture.size(), QSize(120, 80));
    // (2, 2) is outside the centred caption, so it shows the blue background.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 255));
    int inked = 0;
    // Yellow text has red 255 and the blue background has red 0, so counting pixels with red above
    // 128 counts the caption's ink.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixelColor(x, y).red() > 128;
    }
    EXPECT_GT(inked, 20) << "the caption is drawn";

    // What is on the clipboard is what was copied, however the document goes on.
    caption->setText("Changed");
    screenshot->setSolidBackgroundColor(graphics::Color{1, 0, 0, 1});
    EXPECT_EQ(item->data("image/png"), shared);
    // Destroying the store destroys its context and the entities in it, so the data() check after
    // this needs nothing from the document.
    store.reset();
    EXPECT_EQ(item->data("image/png"), shared);
}
