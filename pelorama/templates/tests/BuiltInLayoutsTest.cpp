// Where the built-in layouts put their pictures, devices and captions, in every theme. Numbers are the
// layouts' own: fractions of the canvas width W and height H, and captions placed against the device or
// picture added last. A device's rectangle is its variant's frame picture scaled and centred on the device,
// width and height exchanged when the device is turned.
#include "NearRect.h"
#include "TestStore.h"
#include "model/devices/DeviceFamily.h"
#include "model/devices/DeviceVariant.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "templates/TemplateCategory.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <variant>

using namespace pelorama::templates;
using namespace pelorama::model;
using graphics::Point;
using graphics::Rect;
using graphics::TextAlignment;

namespace {

struct Picture
{
    Rect rect;
    FillMode fillMode;
};

struct Device
{
    const char* family;
    Point centre;
    double scaleFactor;
    DeviceOrientation orientation = DeviceOrientation::portrait;
    bool secondary = false;
};

struct Caption
{
    // The caption's rectangle from the rectangle of the device or picture placed last.
    std::function<Rect(const Rect& anchor)> rect;
    TextAlignment alignment = TextAlignment::center;
};

struct Layout
{
    const char* name;
    // What lies under the captions, in drawing order.
    std::vector<std::variant<Picture, Device>> underneath;
    std::vector<Caption> captions;
};

// r shrunk by dx on the left and the right and by dy at the bottom and the top.
Rect inset(const Rect& r, double dx, double dy)
{
    return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
}

Caption at(const Rect& rect, TextAlignment alignment = TextAlignment::center)
{
    return {[rect](const Rect&) { return rect; }, alignment};
}

// Across the canvas between the anchor's top edge and the canvas's top, or below the anchor.
Caption above(graphics::Size canvas)
{
    return {[canvas](const Rect& d) {
        return inset({0, d.maxY(), canvas.width, canvas.height - d.maxY()}, 50, 25);
    }};
}

Caption below(graphics::Size canvas)
{
    return {[canvas](const Rect& d) {
        return inset({0, 0, canvas.width, d.minY()}, 50, 25);
    }};
}

// The variant a theme gives a device of family: its preferred one where the family has it, else the
// family's first.
const DeviceVariant& themedVariant(const Theme& theme, const DeviceFamily& family, bool secondary)
{
    const QString wanted =
        (secondary ? theme.preferredSecondaryDeviceVariants : theme.preferredDeviceVariants)
            .value(family.identifier());
    const DeviceVariant* variant = family.findVariantWithIdentifier(wanted);
    return variant ? *variant : family.variants().front();
}

// Builds every template of the layout, one per theme, and compares what it placed with expected; captions
// take face where the category fixes one, else the theme's face at 50 points.
void expectLayout(const TemplateCategory& category, const Layout& expected,
                  const std::optional<graphics::Font>& face)
{
    TestStore store;
    for (const TemplateGroup& group : category.templateGroups()) {
        const Template* item = nullptr;
        for (const std::unique_ptr<Template>& candidate : group.templates()) {
            if (candidate->name() == QLatin1String(expected.name))
                item = candidate.get();
        }
        ASSERT_NE(item, nullptr) << expected.name;
        SCOPED_TRACE((group.name() + " " + item->name()).toStdString());
        const Theme& theme = item->theme();
        const std::vector<Drawable*> placed = placedDrawables(item->instantiateScreenshot(*store.context));
        ASSERT_EQ(placed.size(), expected.underneath.size() + expected.captions.size());

        std::optional<Rect> anchor;
        for (std::size_t index = 0; index < expected.underneath.size(); ++index) {
            if (const auto* picture = std::get_if<Picture>(&expected.underneath[index])) {
                const auto* image = dynamic_cast<Image*>(placed[index]);
                ASSERT_NE(image, nullptr) << "drawable " << index;
                EXPECT_TRUE(near(image->rect(), picture->rect));
                EXPECT_EQ(image->fillMode(), picture->fillMode);
                EXPECT_FALSE(image->image().has_value());
                anchor = picture->rect;
                continue;
            }
            const Device& device = std::get<Device>(expected.underneath[index]);
            const auto* placedDevice = dynamic_cast<DeviceImage*>(placed[index]);
            ASSERT_NE(placedDevice, nullptr) << "drawable " << index;
            const DeviceFamily* family = DeviceFamily::findWithIdentifier(QLatin1String(device.family));
            ASSERT_NE(family, nullptr);
            const DeviceVariant& variant = themedVariant(theme, *family, device.secondary);
            EXPECT_EQ(&placedDevice->deviceFamily(), family);
            EXPECT_EQ(&placedDevice->deviceVariant(), &variant);
            EXPECT_EQ(placedDevice->orientation(), device.orientation);
            EXPECT_EQ(placedDevice->scaleFactor(), device.scaleFactor);
            EXPECT_NEAR(placedDevice->position().x, device.centre.x, 1e-9);
            EXPECT_NEAR(placedDevice->position().y, device.centre.y, 1e-9);
            const bool turned = device.orientation == DeviceOrientation::landscapeLeft ||
                                device.orientation == DeviceOrientation::landscapeRight;
            const double width = variant.frameSize().width * device.scaleFactor;
            const double height = variant.frameSize().height * device.scaleFactor;
            const double across = turned ? height : width;
            const double up = turned ? width : height;
            const Rect frame(device.centre.x - 0.5 * across, device.centre.y - 0.5 * up, across, up);
            EXPECT_TRUE(near(placedDevice->rect(), frame));
            anchor = frame;
        }

        for (std::size_t index = 0; index < expected.captions.size(); ++index) {
            const auto* caption = dynamic_cast<TextRect*>(placed[expected.underneath.size() + index]);
            ASSERT_NE(caption, nullptr) << "caption " << index;
            EXPECT_TRUE(near(caption->rect(), expected.captions[index].rect(anchor.value_or(Rect()))))
                << "caption " << index;
            EXPECT_EQ(caption->text(), "Your text here!");
            EXPECT_EQ(caption->horizontalAlignment(), expected.captions[index].alignment);
            EXPECT_EQ(caption->verticalAlignment(), VerticalAlignment::center);
            EXPECT_EQ(caption->font(), face.value_or(graphics::Font(theme.fontFamily, 50)));
        }
    }
}

} // namespace

TEST(BuiltInLayouts, IPhoneLayoutsPlaceTheirPhonesOrPicturesAndOneCaption)
{
    // W = 1242, H = 2208.
    const graphics::Size canvas{1242, 2208};
    const FillMode stretch = FillMode::stretch;
    const Layout layouts[] = {
        {"Text Above", {Device{"iPhone", {621, 552}, 0.8}}, {above(canvas)}},
        {"Text Below", {Device{"iPhone", {621, 1656}, 0.8}}, {below(canvas)}},
        {"Text Above, full device", {Device{"iPhone", {621, 883.2}, 0.5}}, {above(canvas)}},
        // The secondary phone first, the primary one over it; the caption goes against the primary one.
        {"Staggered",
         {Device{"iPhone", {745.2, 640.32}, 0.65, DeviceOrientation::portrait, true},
          Device{"iPhone", {496.8, 750.72}, 0.65}},
         {above(canvas)}},
        {"Side By Side",
         {Device{"iPhone", {869.4, 883.2}, 0.45, DeviceOrientation::portrait, true},
          Device{"iPhone", {403.65, 883.2}, 0.5}},
         {above(canvas)}},
        // The picture reaches 100 below the canvas: (0.1W, -100, 0.8W, 0.8H); its top is at 1666.4.
        {"Plain Screenshot Text Above",
         {Picture{{124.2, -100, 993.6, 1766.4}, stretch}},
         {at({50, 1691.4, 1142, 491.6})}},
        // (0.1W, 0.2H + 100, 0.8W, 0.8H) reaches 100 above the canvas.
        {"Plain Screenshot Text Below",
         {Picture{{124.2, 541.6, 993.6, 1766.4}, stretch}},
         {at({50, 25, 1142, 491.6})}},
    };
    for (const Layout& layout : layouts)
        expectLayout(TemplateCategory::iPhone(), layout, std::nullopt);
}

TEST(BuiltInLayouts, IPadLayoutsTurnTheirTabletsBeforePlacingTheCaptionInAThinFace)
{
    const graphics::Size landscape{2732, 2048}, portrait{2048, 2732};
    const DeviceOrientation turned = DeviceOrientation::landscapeLeft;
    const Layout layouts[] = {
        // (0.5W, 0.3H) and (0.5W, 0.7H) on either canvas.
        {"Landscape Text Above", {Device{"iPad", {1366, 614.4}, 0.7, turned}}, {above(landscape)}},
        {"Landscape Text Below", {Device{"iPad", {1366, 1433.6}, 0.7, turned}}, {below(landscape)}},
        {"Portrait Text Above", {Device{"iPad", {1024, 819.6}, 0.7}}, {above(portrait)}},
        {"Portrait Text Below", {Device{"iPad", {1024, 1912.4}, 0.7}}, {below(portrait)}},
        // Pictures of 0.66W by 0.66H in the top left and the bottom right corners; captions inset by 50 all
        // round in the corners of 0.34W by 0.34H left free: (0.66W, 0.66H) and (0, 0).
        {"Two Screenshots",
         {Picture{{0, 696.32, 1803.12, 1351.68}, FillMode::stretch},
          Picture{{928.88, 0, 1803.12, 1351.68}, FillMode::stretch}},
         {at({1853.12, 1401.68, 828.88, 596.32}), at({50, 50, 828.88, 596.32})}},
    };
    for (const Layout& layout : layouts)
        expectLayout(TemplateCategory::iPad(), layout, graphics::Font("HelveticaNeue-Thin", 80));
}

TEST(BuiltInLayouts, MacLayoutsPutTheCaptionBesideOrAboveTheWindowOrComputer)
{
    // W = 2880, H = 1800.
    const graphics::Size canvas{2880, 1800};
    const FillMode fit = FillMode::aspectFit;
    const TextAlignment left = TextAlignment::left;
    const Caption rightOf{[](const Rect& d) { return Rect(d.maxX() + 50, 50, 2880 - d.maxX() - 150, 1700); },
                          left};
    const Caption leftOf{[](const Rect& d) { return Rect(100, 50, d.minX() - 150, 1700); }, left};
    // Beside a laptop the caption reaches 200 into the device; above it, it starts 100 below its top.
    const Caption rightOfLaptop{
        [](const Rect& d) { return Rect(d.maxX() - 200, 50, 2880 - d.maxX() + 100, 1700); }, left};
    const Caption leftOfLaptop{[](const Rect& d) { return Rect(100, 50, d.minX() + 100, 1700); }, left};
    const Caption aboveLaptop{[](const Rect& d) {
        return inset({0, d.maxY() - 100, 2880, 1800 - d.maxY() + 100}, 50, 25);
    }};
    const Layout layouts[] = {
        // (50, 50, W - 100, 0.66H); the caption above from its top at 1238.
        {"Text Above Window", {Picture{{50, 50, 2780, 1188}, fit}}, {at({50, 1263, 2780, 512})}},
        // (50, 0.34H - 50, W - 100, 0.66H).
        {"Text Below Window", {Picture{{50, 562, 2780, 1188}, fit}}, {at({50, 25, 2780, 512})}},
        // (50, 50, 0.5W - 75, H - 100); the caption from its right edge at 1415 plus 50.
        {"Text Right Of Window", {Picture{{50, 50, 1365, 1700}, fit}}, {at({1465, 50, 1315, 1700}, left)}},
        // (0.5W + 25, 50, 0.5W - 75, H - 100); the caption (100, 50, 0.5W - 125, H - 100).
        {"Text Left Of Window", {Picture{{1465, 50, 1365, 1700}, fit}}, {at({100, 50, 1315, 1700}, left)}},
        {"iMac Left", {Device{"iMac", {576, 900}, 0.7}}, {rightOf}},
        {"iMac Right", {Device{"iMac", {2304, 900}, 0.7}}, {leftOf}},
        {"Text Above iMac", {Device{"iMac", {1440, 630}, 0.7}}, {above(canvas)}},
        {"MacBook Left", {Device{"MacBook", {432, 900}, 0.75}}, {rightOfLaptop}},
        {"MacBook Right", {Device{"MacBook", {2448, 900}, 0.75}}, {leftOfLaptop}},
        {"Text Above MacBook", {Device{"MacBook", {1440, 540}, 0.7}}, {aboveLaptop}},
    };
    for (const Layout& layout : layouts)
        expectLayout(TemplateCategory::mac(), layout, graphics::Font("HelveticaNeue-Thin", 120));
}
