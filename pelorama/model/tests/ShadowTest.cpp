/*
 * Exercises the shadow settings of drawables: drop shadows built from distance, angle, blur and
 * colour times a pixel scale, directional shadows sized from the canvas diagonal, and stored
 * shadow numbers that must survive opening, inspecting, rendering and saving. ShadowSettings::of
 * reads an entity's shadow attributes into a value, and its dropShadow and directionalLength give
 * what drawing uses. The store test writes one SQLite document per case and reopens it twice,
 * comparing both the file bytes and the values, so each case runs in its own temporary directory.
 */
#include "DocumentStack.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/entities/Canvas.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/ShadowSettings.h"
#include "model/entities/TextRect.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelorama::model;

// Each test gets a fresh in-memory document stack, so entities inserted in one test never reach
// another.
class ShadowTest : public testing::Test
{
protected:
    DocumentStack stack = DocumentStack::inMemory();
};

TEST_F(ShadowTest, ADropShadowFallsAlongTheAngleScaledToThePixels)
{
    // A new image starts at the defaults checked below: distance 10, blur 10, angle 270 and a
    // quarter-black colour; only the type is switched to drop.
    Image* image = Image::insertInto(*stack.context);
    image->setShadowType(ShadowType::drop);
    // Reads the settings anew on each call, so a setter called in between shows up in the next
    // shadow.
    const auto dropShadow = [&](double scale) {
        return ShadowSettings::of(*image).dropShadow(scale);
    };
    const graphics::Shadow down = dropShadow(1);
    // The offset is distance times scale along the angle: at 270 degrees and scale 1, the height
    // is 10 × sin 270 = -10.
    EXPECT_NEAR(down.offset.height, -10, 1e-12);
    // The cosine of 270 degrees in doubles is not exactly zero.
    EXPECT_NE(down.offset.width, 0);
    EXPECT_NEAR(down.offset.width, -1.8e-15, 1e-15);
    // The blur is scaled too, here 10 × 1.
    EXPECT_EQ(down.blurRadius, 10);
    EXPECT_EQ(down.color, (graphics::Color{0, 0, 0, 0.25}));

    image->setShadowAngle(0);
    // Angle 0 at scale 2 gives width 10 × 2 × cos 0 = 20 and height 10 × 2 × sin 0 = 0 exactly, so
    // plain equality holds where the 270-degree case needed tolerances.
    const graphics::Shadow right = dropShadow(2);
    EXPECT_EQ(right.offset, (graphics::Size{20, 0}));
    // The blur radius doubles with the scale as well: 10 × 2.
    EXPECT_EQ(right.blurRadius, 20);
}

// The depth setting is a fraction of the canvas's diagonal: the length drawing hands the directional shadow.
TEST(ShadowSettings, ADirectionalShadowIsItsDepthTimesTheCanvasDiagonal)
{
    // Each case holds a canvas size, a depth, the expected length and the absolute tolerance of
    // the comparison; a tolerance of zero demands the exact double.
    const struct
    {
        graphics::Size canvas;
        double depth;
        double length;
        double tolerance;
    } cases[] = {
        // 0.5 x sqrt(1242^2 + 2208^2) = 0.5 x sqrt(6417828), given to a tenth of a point.
        {{1242, 2208}, 0.5, 1266.7, 0.05},
        // A 3-4-5 triangle: the diagonal is 500.
        {{300, 400}, 1.0, 500, 0},
        {{300, 400}, 0.1, 50, 1e-12},
        {{300, 400}, 0, 0, 0},
    };
    for (const auto& test : cases) {
        // A bare value with no entity behind it: directionalLength needs only the type, the depth
        // and the canvas passed in.
        ShadowSettings settings;
        settings.type = ShadowType::directional;
        settings.depth = test.depth;
        EXPECT_NEAR(settings.directionalLength(test.canvas), test.length, test.tolerance)
            << test.canvas.width << "x" << test.canvas.height << " at " << test.depth;
    }
}

TEST_F(ShadowTest, DepthPlaysNoPartInADropShadowNorDistanceInTheOthers)
{
    TextRect* text = TextRect::insertInto(*stack.context);
    // Taken before the depth changes, with every other setting at its default.
    const graphics::Shadow before = ShadowSettings::of(*text).dropShadow(1);
    text->setShadowDepth(5);
    EXPECT_EQ(ShadowSettings::of(*text).dropShadow(1), before);
    // Switching to directional and back must neither reset nor rescale the drop settings: distance
    // and blur still read their defaults of 10.
    text->setShadowType(ShadowType::directional);
    text->setShadowType(ShadowType::drop);
    EXPECT_EQ(text->shadowDistance(), 10);
    EXPECT_EQ(text->shadowBlurRadius(), 10);
}

// A store (made by hand, or by another program) may hold numbers far beyond what the inspector and the
// templates make. Opened, each reads, shows in the inspector and is saved again as it is stored; a render
// draws it within the renderer's bounds, and opening and rendering change nothing of the store.
TEST(StoredShadows, NumbersOpenShowAndSaveAsStoredAndRender)
{
    struct Case
    {
        ShadowType type;
        const char* key;
        double stored;
        const char* row;
    };
    // Each case stores one number under one key, for a drawable of the given type; row names the
    // inspector property that must show the number. The values run from ordinary to 1e300 and
    // below zero, and the scaleFactor cases include the type none.
    const Case cases[] = {{ShadowType::directional, "shadowDepth", 12, "Depth"},
                          {ShadowType::directional, "shadowDepth", 1e6, "Depth"},
                          {ShadowType::directional, "shadowDepth", -2, "Depth"},
                          {ShadowType::drop, "shadowBlurRadius", 150, "Blur radius"},
                          {ShadowType::drop, "shadowBlurRadius", 1e15, "Blur radius"},
                          {ShadowType::drop, "shadowDistance", 1e300, "Distance"},
                          {ShadowType::drop, "shadowDistance", -7, "Distance"},
                          {ShadowType::drop, "shadowAngle", -30, "Angle"},
                          {ShadowType::none, "scaleFactor", 7, "Scale factor"},
                          {ShadowType::directional, "scaleFactor", 25, "Scale factor"},
                          {ShadowType::drop, "scaleFactor", -1e300, "Scale factor"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.key << " " << test.stored);
        // scaleFactor is read off a device image; every other key is read off a text caption.
        const bool ofDevice = QString(test.key) == "scaleFactor";
        // A fresh temporary directory per case, so each store starts empty and is removed when the
        // iteration ends.
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("document.sqlite"));
        {
            DocumentStack saved = DocumentStack::sqlite(path);
            Screenshot* screenshot = Screenshot::insertInto(*saved.context);
            screenshot->setSize({600, 400});
            Entity* drawable = nullptr;
            if (ofDevice) {
                DeviceImage* device = DeviceImage::insertInto(*saved.context, {300, 200}, 0.1);
                device->setShadowType(test.type);
                drawable = device;
            } else {
                TextRect* caption =
                    TextRect::insertInto(*saved.context, {50, 150, 500, 100}, "Hello",
                                         graphics::TextAlignment::center, VerticalAlignment::center);
                caption->setShadowType(test.type);
                drawable = caption;
            }
            // Puts the raw number in under its key after the type is set.
            drawable->storeValue(test.stored, test.key);
            // The reference cast throws std::bad_cast unless the entity is a Drawable, which both
            // kinds must be to be mapped onto the screenshot.
            DrawableMapping::insert(dynamic_cast<Drawable&>(*drawable), *screenshot, *saved.context);
            // Saving inside the block lets the stack go away before the file bytes are read.
            ASSERT_TRUE(saved.context->save());
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // These are the stored bytes, compared again after opening and rendering to show that
        // neither step wrote to the file.
        const QByteArray before = file.readAll();
        file.close();

        // Finds the single screenshot and the drawable of its first mapping. It returns nulls when
        // the fetch fails or finds other than one screenshot, and the ASSERT_NE below then stops
        // the case.
        const auto open = [&](DocumentStack& stack) -> std::pair<Screenshot*, Entity*> {
            const auto screenshots = stack.context->execute(Screenshot::fetchRequest());
            if (!screenshots || screenshots->size() != 1)
                return {nullptr, nullptr};
            auto* screenshot = dynamic_cast<Screenshot*>(screenshots->front());
            return {screenshot, dynamic_cast<Entity*>(screenshot->drawableMappings().front()->drawable())};
        };
        {
            DocumentStack opened = DocumentStack::sqlite(path);
            const auto [screenshot, drawable] = open(opened);
            ASSERT_NE(drawable, nullptr);
            // The value must come back exactly, negatives and 1e300 included, with nothing clamped
            // on read.
            EXPECT_EQ(drawable->valueForKey(test.key), QVariant(test.stored));
            const auto inspector = drawable->makePropertyCollection();
            QVariant shown;
            // Walks every group and row of the inspector; if several rows share the name, the last
            // one wins.
            for (const auto& group : inspector->groups()) {
                for (const auto& property : group->properties()) {
                    if (property->name() == test.row)
                        shown = property->value();
                }
            }
            EXPECT_EQ(shown, QVariant(test.stored));
            RenderResources resources;
            // Renders at 600 by 400 at one pixel per point; even the extreme stored numbers must
            // still yield an image.
            const graphics::Image seen =
                DetachedCanvas(screenshot->makeCanvas())
                    .render(resources, CanvasRenderingMode::exportImage, {600, 400}, 1);
            EXPECT_FALSE(seen.representations().empty());
            // Neither reading nor rendering may mark the context as changed.
            EXPECT_FALSE(opened.context->hasChanges());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();

            // Saved again with another change, it keeps the number.
            screenshot->setName("Edited");
            // This save writes the name change, and the stored number must come through it
            // unchanged.
            ASSERT_TRUE(opened.context->save());
        }
        DocumentStack reopened = DocumentStack::sqlite(path);
        const auto [screenshot, drawable] = open(reopened);
        ASSERT_NE(drawable, nullptr);
        EXPECT_EQ(screenshot->name(), "Edited");
        // primitiveValue reads the attribute as held, so this checks the saved value itself.
        EXPECT_EQ(drawable->primitiveValue(test.key), QVariant(test.stored));
    }
}
