/*
 * Tests the built-in device catalogue: the families, their variants in stored order, and how
 * lookups and size checks answer. findWithIdentifier and findVariantWithIdentifier match
 * identifiers exactly and only within their own scope. A variant accepts its own screen size, or
 * twice that, in either orientation. A family accepts any of its display sizes, turned either way.
 * Documents and templates refer to entries by identifier, so the tests pin every identifier, name,
 * screen rect and the order of the whole catalogue.
 */
#include "model/devices/DeviceFamily.h"

#include <gtest/gtest.h>

using namespace pelorama::model;
using graphics::Size;

namespace {

// Throws instead of returning null, so a missing family fails the test at once rather than
// dereferencing null.
const DeviceFamily& family(const char* identifier)
{
    const DeviceFamily* found = DeviceFamily::findWithIdentifier(QString::fromLatin1(identifier));
    if (!found)
        throw std::runtime_error(identifier);
    return *found;
}

} // namespace

TEST(DeviceCatalogue, LookupsMatchExactlyAndOnlyWithinTheFamily)
{
    // The families are in the order iPhone, iPad, MacBook, iMac, which puts iMac at index 3.
    EXPECT_EQ(DeviceFamily::findWithIdentifier("iMac"), &DeviceFamily::all()[3]);
    // Matching is case-sensitive, and an unknown or empty identifier gives null.
    EXPECT_EQ(DeviceFamily::findWithIdentifier("iphone"), nullptr);
    EXPECT_EQ(DeviceFamily::findWithIdentifier(""), nullptr);
    EXPECT_EQ(DeviceFamily::findWithIdentifier("Watch"), nullptr);

    // A variant is found only through its own family, and only by its exact identifier.
    EXPECT_EQ(family("iPhone").findVariantWithIdentifier("iPadMini4Gold"), nullptr);
    EXPECT_EQ(family("iPhone").findVariantWithIdentifier("iphone7gold"), nullptr);
    // iPad variants 0-5 are the six iPad Pro models and 6-10 the iPad Mini 4 models, so Mini 4
    // Gold is index 8.
    EXPECT_EQ(family("iPad").findVariantWithIdentifier("iPadMini4Gold"), &family("iPad").variants()[8]);
}

TEST(DeviceCatalogue, VariantAcceptsItsScreenSizeOrTwiceItEitherWayRound)
{
    // Variant 0 is the iPhone 7 Jet Black, with a 750 x 1334 screen.
    const DeviceVariant& jetBlack = family("iPhone").variants()[0];
    for (Size size : {Size{750, 1334}, Size{1334, 750}, Size{1500, 2668}, Size{2668, 1500}})
        EXPECT_TRUE(jetBlack.isValidDisplaySize(size)) << size.width << "x" << size.height;
    // Rejects half size, another model's size, a fractional width and a square with only one
    // matching side.
    for (Size size : {Size{375, 667}, Size{1242, 2208}, Size{750.5, 1334}, Size{1334, 1334}})
        EXPECT_FALSE(jetBlack.isValidDisplaySize(size)) << size.width << "x" << size.height;

    const DeviceVariant& iMac = family("iMac").variants()[0];
    EXPECT_TRUE(iMac.isValidDisplaySize({2560, 1440}));
    EXPECT_TRUE(iMac.isValidDisplaySize({5120, 2880}));
    const DeviceVariant& macBook = family("MacBook").variants()[0];
    // 2880 x 1800 is this variant's own screen and 5760 x 3600 is twice that.
    EXPECT_TRUE(macBook.isValidDisplaySize({2880, 1800}));
    EXPECT_TRUE(macBook.isValidDisplaySize({5760, 3600}));
    // 2560 x 1600 is one of the family's display sizes but not this variant's screen, so the
    // variant check is stricter than the family's.
    EXPECT_FALSE(macBook.isValidDisplaySize({2560, 1600}));
}

TEST(DeviceCatalogue, FamilyAcceptsItsDisplaySizesEitherWayRound)
{
    // 1920 x 1080 is the family's 1080 x 1920 turned, and 640 x 960 is listed as is.
    EXPECT_TRUE(family("iPhone").isValidDisplaySize({1920, 1080}));
    EXPECT_TRUE(family("iPhone").isValidDisplaySize({640, 960}));
    EXPECT_FALSE(family("iPhone").isValidDisplaySize({1334, 751}));
    // Accepted as 1440 x 900 turned, although the iMac family is not orientable: the family check
    // turns sizes regardless.
    EXPECT_TRUE(family("iMac").isValidDisplaySize({900, 1440}));

    // A family with an empty display-size list accepts nothing, whatever its variants' screens
    // are.
    const DeviceFamily empty(
        QStringLiteral("Empty"), QStringLiteral("Empty"), false, {},
        {DeviceVariant(QStringLiteral("Only"), QStringLiteral("Only"), {0, 0, 1, 1}, {1, 1})});
    EXPECT_FALSE(empty.isValidDisplaySize({0, 0}));
}

// The resolution a device image's warning asks for: the screen's size in landscape form.
TEST(DeviceCatalogue, EachVariantSuggestsItsScreensResolutionLongSideFirst)
{
    // Each row matches variants by family identifier and the start of their name. The trailing
    // spaces keep "iPhone 7 " and "iPhone SE " apart.
    const struct
    {
        const char* family;
        const char* model; // the start of the variants' names
        Size resolution;
    } models[] = {
        {"iPhone", "iPhone 7 ", {1334, 750}}, {"iPhone", "iPhone SE ", {1136, 640}},
        {"iPad", "iPad ", {2048, 1536}},      {"MacBook", "MacBook ", {2880, 1800}},
        {"iMac", "iMac", {2560, 1440}},
    };
    std::size_t checked = 0;
    for (const DeviceFamily& family : DeviceFamily::all()) {
        for (const DeviceVariant& variant : family.variants()) {
            for (const auto& model : models) {
                if (family.identifier() != QLatin1String(model.family) ||
                    !variant.name().startsWith(QLatin1String(model.model)))
                    continue;
                // For example, the iPhone 7's 750 x 1334 screen gives 1334 x 750.
                EXPECT_EQ(variant.suggestedResolution(), model.resolution)
                    << variant.identifier().toStdString();
                // Counting matches also catches a variant matched by two rows, since the total
                // would then exceed the catalogue's size.
                ++checked;
            }
        }
    }
    // Every one of the 30 variants, each once.
    EXPECT_EQ(checked, 30u);
}

// Documents store the family and variant identifiers ("deviceFamily", "deviceVariant") and templates name
// them: the catalogue keeps every one of them, in this order, with its screen inside the frame picture.
TEST(DeviceCatalogue, HoldsTheStoredFamiliesAndVariantsInOrder)
{
    // MacBook and iMac share one display-size list.
    const std::vector<Size> macSizes{{1920, 1080}, {2560, 1440}, {4096, 2304}, {5120, 2880}, {1280, 800},
                                     {1440, 900},  {2304, 1440}, {2560, 1600}, {2880, 1800}};
    const struct
    {
        const char* identifier;
        bool isOrientable;
        std::vector<Size> displaySizes;
    } families[] = {
        {"iPhone", true, {{640, 960}, {640, 1136}, {750, 1334}, {1242, 2208}, {1080, 1920}}},
        {"iPad", true, {{1024, 768}, {2048, 1536}, {2732, 2048}}},
        {"MacBook", false, macSizes},
        {"iMac", false, macSizes},
    };
    // Screen rects in frame coordinates, whose last two numbers are the screen's width and height.
    const graphics::Rect iPhone7(125, 233, 750, 1334), iPhoneSE(80, 257, 640, 1136);
    const graphics::Rect iPadPro(132, 256, 1536, 2048), iPadMini(132, 276, 1536, 2048);
    const graphics::Rect macBook(560, 218, 2880, 1800), iMac(220, 163, 2560, 1440);
    const struct
    {
        const char* family;
        const char* name;
        const char* identifier;
        graphics::Rect screenshotRect;
    } variants[] = {
        {"iPhone", "iPhone 7 Jet Black", "iPhone7JetBlack", iPhone7},
        {"iPhone", "iPhone 7 Black", "iPhone7Black", iPhone7},
        {"iPhone", "iPhone 7 Silver", "iPhone7Silver", iPhone7},
        {"iPhone", "iPhone 7 Gold", "iPhone7Gold", iPhone7},
        {"iPhone", "iPhone 7 Rose Gold", "iPhone7RoseGold", iPhone7},
        {"iPhone", "iPhone 7 Monochrome Black", "iPhone7MonoBlack", iPhone7},
        {"iPhone", "iPhone 7 Monochrome White", "iPhone7MonoWhite", iPhone7},
        {"iPhone", "iPhone SE Space Grey", "iPhoneSESpaceGrey", iPhoneSE},
        {"iPhone", "iPhone SE Silver", "iPhoneSESilver", iPhoneSE},
        {"iPhone", "iPhone SE Gold", "iPhoneSEGold", iPhoneSE},
        {"iPhone", "iPhone SE Rose Gold", "iPhoneSERoseGold", iPhoneSE},
        {"iPhone", "iPhone SE Monochrome Black", "iPhoneSEMonoBlack", iPhoneSE},
        {"iPhone", "iPhone SE Monochrome White", "iPhoneSEMonoWhite", iPhoneSE},
        {"iPad", "iPad Pro 9.7\" Space Grey", "iPadPro97SpaceGrey", iPadPro},
        {"iPad", "iPad Pro 9.7\" Silver", "iPadPro97Silver", iPadPro},
        {"iPad", "iPad Pro 9.7\" Gold", "iPadPro97Gold", iPadPro},
        {"iPad", "iPad Pro 9.7\" Rose Gold", "iPadPro97RoseGold", iPadPro},
        {"iPad", "iPad Pro 9.7\" Monochrome Black", "iPadPro97MonoBlack", iPadPro},
        {"iPad", "iPad Pro 9.7\" Monochrome White", "iPadPro97MonoWhite", iPadPro},
        {"iPad", "iPad Mini 4 Space Grey", "iPadMini4SpaceGrey", iPadMini},
        {"iPad", "iPad Mini 4 Silver", "iPadMini4Silver", iPadMini},
        {"iPad", "iPad Mini 4 Gold", "iPadMini4Gold", iPadMini},
        {"iPad", "iPad Mini 4 Monochrome Black", "iPadMini4MonoBlack", iPadMini},
        {"iPad", "iPad Mini 4 Monochrome White", "iPadMini4MonoWhite", iPadMini},
        {"MacBook", "MacBook Pro", "MacBookPro", macBook},
        {"MacBook", "MacBook Pro Flat", "MacBookProFlat", macBook},
        {"iMac", "iMac", "iMac", iMac},
        {"iMac", "iMac Without Logo", "iMacNoLogo", iMac},
        {"iMac", "iMac Flat", "iMacFlat", iMac},
        {"iMac", "iMac Flat Without Logo", "iMacFlatNoLogo", iMac},
    };

    const std::vector<DeviceFamily>& all = DeviceFamily::all();
    ASSERT_EQ(all.size(), std::size(families));
    // The row counter runs across families, so variant order is checked over the whole catalogue
    // and not just within each family.
    std::size_t row = 0;
    for (std::size_t index = 0; index < all.size(); ++index) {
        const DeviceFamily& family = all[index];
        const auto& expected = families[index];
        EXPECT_EQ(family.identifier(), QLatin1String(expected.identifier));
        // Each family's name is expected to equal its identifier.
        EXPECT_EQ(family.name(), QLatin1String(expected.identifier));
        EXPECT_EQ(family.isOrientable(), expected.isOrientable) << expected.identifier;
        EXPECT_EQ(family.displaySizes(), expected.displaySizes) << expected.identifier;
        for (const DeviceVariant& variant : family.variants()) {
            // Stops before reading past the table if the catalogue holds more variants.
            ASSERT_LT(row, std::size(variants)) << "more variants than the catalogue has";
            const auto& want = variants[row++];
            EXPECT_EQ(family.identifier(), QLatin1String(want.family)) << want.identifier;
            EXPECT_EQ(variant.identifier(), QLatin1String(want.identifier));
            EXPECT_EQ(variant.name(), QString::fromUtf8(want.name)) << want.identifier;
            EXPECT_EQ(variant.screenshotRect(), want.screenshotRect) << want.identifier;
        }
    }
    // Catches a catalogue that holds fewer variants than the table.
    EXPECT_EQ(row, std::size(variants));
}
