/*
 * Tests snapshotOf, which turns a drawable into a variant holding the snapshot type its renderer
 * draws, and the renderer's use of the resources it is given. The first test checks which
 * alternative each kind of drawable yields and its values. The second checks that only a caption's
 * text depends on the language. The third renders an image stored as an asset and checks that the
 * decoded picture is cached only in the resources passed to the renderer.
 */
#include "model/rendering/DrawableSnapshot.h"

#include "DocumentStack.h"
#include "TestPictures.h"
#include "model/entities/Canvas.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Drawable.h"
#include "model/entities/Gradient.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/imaging/PictureCache.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/CanvasRenderer.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"

#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// A drawable of no kind a document holds.
class Stranger : public Drawable
{
};

} // namespace

// Each kind of drawable is snapshotted as the kind its renderer draws, with its own values.
TEST(DrawableSnapshot, EachKindOfDrawableGivesTheSnapshotOfItsKind)
{
    DocumentStack stack = DocumentStack::inMemory();
    Screenshot* screenshot = Screenshot::insertInto(*stack.context);
    Image* image = Image::insertInto(*stack.context, std::nullopt, {1, 2, 30, 40}, FillMode::aspectFit);
    DeviceImage* device = DeviceImage::insertInto(*stack.context, {50, 60}, 0.5);
    TextRect* caption = TextRect::insertInto(*stack.context, {0, 0, 100, 50}, "Hello",
                                             graphics::TextAlignment::left, VerticalAlignment::top);
    Gradient* gradient = Gradient::insertInto(*stack.context, {0, 0, 0, 1}, {1, 1, 1, 1});
    const Stranger stranger;

    const struct
    {
        const char* name;
        const Drawable* drawable;
        // The expected index of the alternative in the returned variant: 0 screenshot, 1 image, 2
        // device image, 3 caption, 4 gradient.
        std::size_t kind;
    } cases[] = {
        {"screenshot", screenshot, 0}, {"image", image, 1},       {"device image", device, 2},
        {"caption", caption, 3},       {"gradient", gradient, 4}, {"stranger", &stranger, 4},
    };
    for (const auto& test : cases) {
        // SCOPED_TRACE adds the case name to any failure inside the loop.
        SCOPED_TRACE(test.name);
        // The stranger shares index 4 with the gradient.
        EXPECT_EQ(snapshotOf(*test.drawable).index(), test.kind);
    }
    // Values are copied from the entity as inserted: rectangle and fill mode for the image,
    // position for the device.
    EXPECT_EQ(std::get<ImageSnapshot>(snapshotOf(*image)).rect, (graphics::Rect{1, 2, 30, 40}));
    EXPECT_EQ(std::get<ImageSnapshot>(snapshotOf(*image)).fillMode, FillMode::aspectFit);
    EXPECT_EQ(std::get<DeviceImageSnapshot>(snapshotOf(*device)).position, (graphics::Point{50, 60}));
    EXPECT_EQ(std::get<GradientSnapshot>(snapshotOf(*gradient)), GradientSnapshot::of(*gradient));
    EXPECT_EQ(std::get<GradientSnapshot>(snapshotOf(stranger)), GradientSnapshot{}) << "draws nothing";
}

// Only a caption's snapshot changes with the language; the others look the same in every language.
TEST(DrawableSnapshot, OnlyACaptionTakesTheLanguage)
{
    DocumentStack stack = DocumentStack::inMemory();
    // The language is added to the document before the caption is given text for it.
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "de-DE"));
    TextRect* caption = TextRect::insertInto(*stack.context, {0, 0, 100, 50}, "Hello",
                                             graphics::TextAlignment::left, VerticalAlignment::top);
    ASSERT_TRUE(CaptionLanguages::setText(*caption, "Hallo", "de-DE"));
    Screenshot* screenshot = Screenshot::insertInto(*stack.context);

    EXPECT_EQ(std::get<CaptionSnapshot>(snapshotOf(*caption)).style.text, "Hello");
    EXPECT_EQ(std::get<CaptionSnapshot>(snapshotOf(*caption, "de-DE")).style.text, "Hallo");
    EXPECT_EQ(std::get<CaptionSnapshot>(snapshotOf(*caption, "fr")).style.text, "Hello") << "no translation";
    // A screenshot's snapshot is equal with and without a language.
    EXPECT_EQ(snapshotOf(*screenshot, "de-DE"), snapshotOf(*screenshot));
}

// A renderer decodes the pictures it draws into the caches of the resources it was given, and no others:
// two sets of resources share nothing.
TEST(DrawableSnapshot, ARendererDecodesIntoTheResourcesItWasGiven)
{
    DocumentStack stack = DocumentStack::inMemory();
    Image* image = Image::insertInto(*stack.context, std::nullopt, {0, 0, 8, 8}, FillMode::stretch);
    // Storing the data makes the picture an asset, as checked below, so rendering must decode it.
    image->storeImageData(solidPng(8, 8, Qt::blue));
    const PictureReference picture = image->pictureReference();
    ASSERT_TRUE(picture.isAsset());

    RenderResources used;
    RenderResources unused;
    CanvasRenderer renderer(used);
    const graphics::Image rendered =
        renderer.render(DetachedCanvas(Canvas({8, 8}, {image})), CanvasRenderingMode::exportImage, {8, 8}, 1);
    ASSERT_FALSE(rendered.representations().empty());
    EXPECT_EQ(rendered.representations().front().bitmap().pixelColor(4, 4), QColor(Qt::blue));
    // The cache is keyed by the picture's SHA-1 and data; only the resources given to the renderer
    // keep it.
    EXPECT_EQ(used.pictures().state(picture.sha1(), picture.data()), PictureCache::State::kept);
    EXPECT_EQ(unused.pictures().state(picture.sha1(), picture.data()), PictureCache::State::absent);
}
