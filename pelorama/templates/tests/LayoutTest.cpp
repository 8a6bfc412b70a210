/*
 * Checks how templates turn layouts into placed drawables: first every built-in template in every
 * category and group, then hand-made TemplateLayout values whose lengths are expressions in the
 * canvas size W and H and in the edges minX, maxX, minY and maxY of the last device or picture
 * placed. Each case instantiates a screenshot through a TestStore context and sorts its drawables
 * by kind with place. The death test shows the build aborting on a device family the catalogue
 * lacks, or on an edge named before anything is placed.
 */
#include "NearRect.h"
#include "TestStore.h"
#include "model/devices/DeviceFamily.h"
#include "model/devices/DeviceVariant.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "templates/TemplateCategory.h"

#include <gtest/gtest.h>

using namespace pelorama::templates;
using namespace pelorama::model;

namespace {

// The drawables a template places, by kind, in drawing order.
struct Placed
{
    // Every drawable in drawing order; the three lists below keep that order within their kind.
    std::vector<Drawable*> all;
    std::vector<Image*> images;
    std::vector<DeviceImage*> devices;
    std::vector<TextRect*> captions;
};

// Sorts with three independent dynamic_cast checks, so a drawable of none of the three kinds
// appears only in all.
Placed place(TestStore& store, const Template& item)
{
    Placed placed;
    placed.all = placedDrawables(item.instantiateScreenshot(*store.context));
    for (Drawable* drawable : placed.all) {
        if (auto* image = dynamic_cast<Image*>(drawable))
            placed.images.push_back(image);
        if (auto* device = dynamic_cast<DeviceImage*>(drawable))
            placed.devices.push_back(device);
        if (auto* caption = dynamic_cast<TextRect*>(drawable))
            placed.captions.push_back(caption);
    }
    return placed;
}

} // namespace

TEST(TemplateLayout, EveryBuiltInCaptionLiesInsideItsCanvasDrawnOverTheDevicesAndPictures)
{
    TestStore store;
    for (const TemplateCategory& category : TemplateCategory::all()) {
        for (const TemplateGroup& group : category.templateGroups()) {
            for (const std::unique_ptr<Template>& item : group.templates()) {
                SCOPED_TRACE((group.name() + " " + item->name()).toStdString());
                const Placed placed = place(store, *item);
                ASSERT_FALSE(placed.captions.empty());
                const graphics::Rect canvas({0, 0}, item->size());
                for (const TextRect* caption : placed.captions) {
                    EXPECT_FALSE(caption->rect().isEmpty());
                    EXPECT_TRUE(canvas.contains(caption->rect()));
                    EXPECT_EQ(caption->text(), "Your text here!");
                    EXPECT_EQ(caption->verticalAlignment(), VerticalAlignment::center);
                }
                // Captions must be the last drawables: the tail of all, as long as the caption
                // list, must equal it element for element, so a caption drawn under a device or
                // picture fails here.
                const size_t underneath = placed.all.size() - placed.captions.size();
                EXPECT_EQ(std::vector<Drawable*>(placed.all.begin() + underneath, placed.all.end()),
                          std::vector<Drawable*>(placed.captions.begin(), placed.captions.end()));
            }
        }
    }
}

TEST(TemplateLayout, LengthsCountFromTheCanvasAndTheLastDeviceOrPicturePlaced)
{
    using namespace layout;
    // On a 400 by 300 canvas the picture is (100, 10, 200, 150), giving maxX 300, minY 10 and maxY
    // 160; the first caption is then (305, 10, 90, 120) before its inset.
    const TemplateLayout layout{
        .name = "Made",
        .size = {400, 300},
        .elements = {TemplateLayout::Picture{{0.25 * W, 10, 0.5 * W, 0.5 * H}, FillMode::aspectFill},
                     TemplateLayout::Caption{{maxX + 5, minY, W - maxX - 10, H - maxY - 20},
                                             2,
                                             1,
                                             graphics::TextAlignment::right},
                     TemplateLayout::Caption{{0, 0, 0.25 * W, minY}}},
    };
    TestStore store;
    const Placed placed = place(store, Template(layout, Theme()));
    ASSERT_EQ(placed.images.size(), 1u);
    ASSERT_EQ(placed.captions.size(), 2u);
    EXPECT_EQ(placed.images[0]->rect(), (graphics::Rect{100, 10, 200, 150}));
    EXPECT_EQ(placed.images[0]->fillMode(), FillMode::aspectFill);
    // Right of the picture, level with its bottom, up to 20 below the top; then inset by 2 and 1.
    EXPECT_EQ(placed.captions[0]->rect(), (graphics::Rect{307, 11, 86, 118}));
    EXPECT_EQ(placed.captions[0]->horizontalAlignment(), graphics::TextAlignment::right);
    // The second caption still measures against the picture, not the caption before it: the
    // picture's minY of 10 gives its height.
    EXPECT_EQ(placed.captions[1]->rect(), (graphics::Rect{0, 0, 100, 10}));
    // Without a face of the layout's own, captions keep the theme's at their inserted size.
    EXPECT_EQ(placed.captions[1]->font(), graphics::Font("HelveticaNeue-Light", 50));
}

TEST(TemplateLayout, CaptionsArePlacedAgainstADeviceAsTurnedAndTakeTheLayoutsFace)
{
    using namespace layout;
    // Fractions 0.25 and 0.5 of a 2000 by 1000 canvas centre the device at (500, 500); turned to
    // landscapeRight, its frame is wider than tall, and the caption runs along the frame's bottom
    // edge.
    const TemplateLayout layout{
        .name = "Made",
        .size = {2000, 1000},
        .captionFace = TemplateLayout::CaptionFace{"HelveticaNeue-Thin", 33},
        .elements = {TemplateLayout::Device{"iPad", 0.25, 0.5, 0.3, DeviceOrientation::landscapeRight, true},
                     TemplateLayout::Caption{{minX, maxY, maxX - minX, 10}}},
    };
    TestStore store;
    const Placed placed = place(store, Template(layout, Theme::all().front()));
    ASSERT_EQ(placed.devices.size(), 1u);
    ASSERT_EQ(placed.captions.size(), 1u);
    const DeviceImage& device = *placed.devices[0];
    EXPECT_EQ(device.position(), (graphics::Point{500, 500}));
    EXPECT_EQ(device.orientation(), DeviceOrientation::landscapeRight);
    EXPECT_EQ(device.deviceVariant().identifier(), "iPadPro97SpaceGrey");
    const graphics::Rect frame = device.rect();
    EXPECT_GT(frame.width(), frame.height());
    // Compared with near, since the frame's edges come from a scaled frame size and may carry
    // rounding.
    EXPECT_TRUE(near(placed.captions[0]->rect(), {frame.minX(), frame.maxY(), frame.width(), 10}));
    EXPECT_EQ(placed.captions[0]->font(), graphics::Font("HelveticaNeue-Thin", 33));
}

TEST(TemplateLayoutDeathTest, AFamilyTheCatalogueLacksOrAnEdgeOfNothingStopsTheBuild)
{
    using namespace layout;
    TestStore store;
    const Template unknownFamily(
        {.name = "Made", .size = {100, 100}, .elements = {TemplateLayout::Device{"Phonograph"}}}, Theme());
    // Building with a family the catalogue lacks aborts with a message naming that family.
    EXPECT_DEATH(unknownFamily.instantiateScreenshot(*store.context), "no family \"Phonograph\"");
    // maxY names the bottom of an anchor, but this caption is the only element, so no device or
    // picture lies before it.
    const Template noAnchor(
        {.name = "Made", .size = {100, 100}, .elements = {TemplateLayout::Caption{{0, maxY, W, 10}}}},
        Theme());
    EXPECT_DEATH(noAnchor.instantiateScreenshot(*store.context), "\"Made\" places something against nothing");
}
