/*
 * Exercises the device-image entity in a new in-memory document for each test. It covers how the
 * stored family and variant strings are read back, kept consistent and announced to key-value
 * observers. It also checks how the frame picture and rectangle follow the variant through undo,
 * redo and raw writes, and when the resolution warning appears. The fixture creates the document,
 * one device image and a frame cache loaded from resources, and the later tests drive the device
 * through the rows of its inspector collection.
 */
#include "model/entities/DeviceImage.h"

#include "DocumentStack.h"
#include "TestPictures.h"
#include "foundation/KeyValueCoding.h"
#include "foundation/KeyValueObservation.h"
#include "ledgerline/core/EnumerationProperty.h"
#include "ledgerline/core/ImageProperty.h"
#include "ledgerline/core/NumericProperty.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/attributes/WarningProperty.h"
#include "model/devices/DeviceFamily.h"
#include "model/devices/DeviceFrameCache.h"
#include "model/entities/Asset.h"
#include "model/rendering/RenderResources.h"
#include "model/rendering/SnapshotDrawing.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// Dereferences the lookup result without a check, so only identifiers the catalogue holds may be
// passed, here and in variant below.
const DeviceFamily& family(const char* identifier)
{
    return *DeviceFamily::findWithIdentifier(QString::fromLatin1(identifier));
}

const DeviceVariant& variant(const char* familyIdentifier, const char* identifier)
{
    // The variant is looked up within the named family, so each variant must be named together
    // with the family that owns it.
    return *family(familyIdentifier).findVariantWithIdentifier(QString::fromLatin1(identifier));
}

graphics::Image picture(int width, int height)
{
    // Only the size matters to the warning tests; the red fill just gives the picture real pixels
    // in a 32-bit format.
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    return graphics::Image(pixels);
}

// A frame of size at scale 1 centred on the origin.
graphics::Rect centred(const graphics::Size& size)
{
    // Worked example: a 1000 by 1800 frame gives {-500, -900, 1000, 1800}.
    return {-size.width / 2, -size.height / 2, size.width, size.height};
}

void expectRect(const graphics::Rect& actual, const graphics::Rect& expected)
{
    // Each edge is compared within 1e-9 rather than exactly, since the rectangles come from
    // scaling and halving doubles.
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

// Members are built in declaration order, so the stack must stay above the device, whose insertion
// needs the stack's context.
class DeviceImageTest : public testing::Test
{
protected:
    DocumentStack stack = DocumentStack::inMemory();
    DeviceImage* device = DeviceImage::insertInto(*stack.context);
    DeviceFrameCache frames{&DeviceFrameCache::loadFromResources};

    // Counts stored assets by fetching the asset entity; used to check that a picture set from the
    // inspector became exactly one asset.
    qsizetype assetCount() { return stack.context->count(Asset::fetchRequest()).value(); }
    std::shared_ptr<const graphics::Image> frame(const char* identifier)
    {
        return frames.frame(QString::fromLatin1(identifier));
    }
};

TEST_F(DeviceImageTest, UnknownIdentifiersFallBackWithoutBeingRewritten)
{
    // The family string names no family and the variant string belongs to another family, so both
    // read as the default family and its first variant, while the primitive values keep the
    // strings exactly as written.
    device->setPrimitiveValue(QStringLiteral("Watch"), "deviceFamily");
    device->setPrimitiveValue(QStringLiteral("iPadMini4Gold"), "deviceVariant");
    EXPECT_EQ(device->deviceFamily().identifier(), QStringLiteral("iPhone"));
    EXPECT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPhone7JetBlack"));
    EXPECT_EQ(device->primitiveValue("deviceFamily"), QVariant(QStringLiteral("Watch")));
    EXPECT_EQ(device->primitiveValue("deviceVariant"), QVariant(QStringLiteral("iPadMini4Gold")));
}

TEST_F(DeviceImageTest, ChangingTheFamilyKeepsOnlyAVariantOfThatFamily)
{
    // Switching to another family replaces the stored variant with that family's first.
    device->setDeviceFamily(family("iPad"));
    EXPECT_EQ(device->primitiveValue("deviceVariant"), QVariant(QStringLiteral("iPadPro97SpaceGrey")));

    device->setDeviceFamily(family("iPhone"));
    device->setDeviceVariant(variant("iPhone", "iPhone7Gold"));
    // Setting the family the device already has leaves a chosen variant of that family in place.
    device->setDeviceFamily(family("iPhone"));
    EXPECT_EQ(device->primitiveValue("deviceVariant"), QVariant(QStringLiteral("iPhone7Gold")));
    device->setDeviceFamily(family("iPad"));
    EXPECT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPadPro97SpaceGrey"));

    // A variant of another family is stored as given, and read as the family's first.
    device->setDeviceVariant(variant("iMac", "iMacFlat"));
    EXPECT_EQ(device->primitiveValue("deviceVariant"), QVariant(QStringLiteral("iMacFlat")));
    EXPECT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPadPro97SpaceGrey"));
}

TEST_F(DeviceImageTest, KeyValueCodingSeesCatalogueObjectsAndObserversHearVariantChanges)
{
    std::vector<QVariant> variants;
    // The initial value is skipped, so each entry is one change notification.
    foundation::KeyValueObservation observation(device, "deviceVariant",
                                                foundation::KeyValueObservation::InitialValue::skip,
                                                [&](const QVariant& value) { variants.push_back(value); });
    const DeviceVariant* silver = &variant("iPhone", "iPhoneSESilver");
    // Values cross key-value coding as pointers to catalogue objects, and reading back returns the
    // same pointer.
    foundation::setValueForKey(device, QVariant::fromValue(silver), "deviceVariant");
    EXPECT_EQ(foundation::valueForKey(device, "deviceVariant").value<const DeviceVariant*>(), silver);
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants[0].value<const DeviceVariant*>(), silver);

    // The family's store is heard as a change of the variant too, then the store of the family's first.
    foundation::setValueForKey(device, QVariant::fromValue(&family("iMac")), "deviceFamily");
    EXPECT_EQ(foundation::valueForKey(device, "deviceFamily").value<const DeviceFamily*>(), &family("iMac"));
    // One family store gives two notifications; the third entry is the new family's first variant.
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants[2].value<const DeviceVariant*>(), &family("iMac").variants().front());
    // A string where a variant pointer is expected is rejected with a KeyValueError instead of
    // being looked up.
    EXPECT_THROW(foundation::setValueForKey(device, QStringLiteral("iMac"), "deviceVariant"),
                 foundation::KeyValueError);
}

TEST_F(DeviceImageTest, AFamilyThatKeepsAStoredVariantOfItsOwnIsHeardAsAVariantChange)
{
    // Stored by an earlier family change, read as the phone's first variant while the family is the phone.
    device->setDeviceFamily(family("iPhone"));
    device->setPrimitiveValue(QStringLiteral("iPadMini4Gold"), "deviceVariant");
    ASSERT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPhone7JetBlack"));
    ASSERT_EQ(device->deviceImage(frames), frame("iPhone7JetBlack"));

    std::vector<QString> heard;
    foundation::KeyValueObservation observation(
        device, "deviceVariant", foundation::KeyValueObservation::InitialValue::skip,
        [&](const QVariant& value) { heard.push_back(value.value<const DeviceVariant*>()->identifier()); });
    // The new family owns the stored variant, so it is kept, heard once as a change, and the frame
    // and rectangle switch to it without any variant setter.
    device->setDeviceFamily(family("iPad"));
    EXPECT_EQ(heard, std::vector<QString>{"iPadMini4Gold"});
    EXPECT_EQ(device->deviceImage(frames), frame("iPadMini4Gold"));
    expectRect(device->rect(), centred(frame("iPadMini4Gold")->size()));
}

TEST_F(DeviceImageTest, TheFrameFollowsTheVariantThroughUndoAndRedo)
{
    QUndoStack undo;
    stack.context->setUndoStack(&undo);
    // Runs the event loop once so pending events are delivered before the frame is compared.
    QCoreApplication::processEvents();
    ASSERT_EQ(device->deviceImage(frames), frame("iPhone7JetBlack"));
    device->setDeviceVariant(variant("iPhone", "iPhoneSEGold"));
    QCoreApplication::processEvents();
    ASSERT_EQ(device->deviceImage(frames), frame("iPhoneSEGold"));

    // Undo restores the default variant and the frame and rectangle follow it back; redo moves
    // both forward again.
    undo.undo();
    ASSERT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPhone7JetBlack"));
    EXPECT_EQ(device->deviceImage(frames), frame("iPhone7JetBlack"));
    expectRect(device->rect(), centred(frame("iPhone7JetBlack")->size()));
    undo.redo();
    EXPECT_EQ(device->deviceImage(frames), frame("iPhoneSEGold"));
    expectRect(device->rect(), centred(frame("iPhoneSEGold")->size()));

    // A write that bypasses the setter, as a reverted save makes.
    device->setPrimitiveValue(QStringLiteral("iPhone7Gold"), "deviceVariant");
    // The next read of frame and rectangle reflects the raw write too.
    EXPECT_EQ(device->deviceImage(frames), frame("iPhone7Gold"));
    expectRect(device->rect(), centred(frame("iPhone7Gold")->size()));
}

TEST_F(DeviceImageTest, RectIsTheScaledFrameCentredAndTurnedForOrientableFamilies)
{
    // Traced: the frame is 1000 by 1800 at scale 1, so at 0.5 it is 500 by 900, and centring on
    // (400, 300) gives 400 - 250 = 150 and 300 - 450 = -150.
    device->setScaleFactor(0.5);
    device->setPosition({400, 300});
    expectRect(device->rect(), {150, -150, 500, 900});
    // A half turn does not swap width and height, so the portrait box stays.
    device->setOrientation(DeviceOrientation::portraitUpsideDown);
    expectRect(device->rect(), {150, -150, 500, 900});
    for (DeviceOrientation turn : {DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight}) {
        device->setOrientation(turn);
        // Either landscape turn swaps the sides to 900 by 500 about the same centre: 400 - 450 =
        // -50 and 300 - 250 = 50.
        expectRect(device->rect(), {-50, 50, 900, 500});
        EXPECT_EQ(device->boundingRect(), device->rect());
    }
    device->setDeviceFamily(family("iMac"));
    // The orientation is still landscape, yet this family's rectangle stays upright: 1500 by 1225
    // at scale 0.5, centred on the position.
    expectRect(device->rect(), {400 - 750, 300 - 612.5, 1500, 1225});
}

TEST_F(DeviceImageTest, ResolutionWarningShowsOnlyForPicturesThatDoNotFitTheScreen)
{
    EXPECT_FALSE(device->resolutionWarning());
    device->setImage(picture(750, 1334));
    EXPECT_FALSE(device->resolutionWarning());
    // A picture at exactly twice the screen size also passes; another size gets the warning, which
    // names the expected resolution.
    device->setImage(picture(1500, 2668));
    EXPECT_FALSE(device->resolutionWarning());
    device->setImage(picture(1242, 2208));
    EXPECT_EQ(
        device->resolutionWarning(),
        QStringLiteral("**Warning:** for best results please use a screenshot that matches the resolution of "
                       "the device. (**1334** by **750** pixels)"));
    device->setImage(std::nullopt);
    EXPECT_FALSE(device->resolutionWarning());

    device->setImage(picture(750, 1334));
    // The warning is recomputed for the new variant: the picture that fitted before no longer
    // matches the smaller screen.
    device->setDeviceVariant(variant("iPhone", "iPhoneSESilver"));
    ASSERT_TRUE(device->resolutionWarning());
    EXPECT_TRUE(device->resolutionWarning()->endsWith("(**1136** by **640** pixels)"));
}

namespace {

const ledgerline::PropertyGroup& groupNamed(const ledgerline::PropertyCollection& collection,
                                            const QString& name)
{
    for (const auto& group : collection.groups()) {
        if (group->name() == name)
            return *group;
    }
    // Throwing instead of returning something makes a missing group fail the test with an
    // exception.
    throw std::runtime_error("no group " + name.toStdString());
}

} // namespace

TEST_F(DeviceImageTest, InspectorOffersTheFamilysModelsScaleScreenshotAndWarning)
{
    const auto collection = device->makePropertyCollection();
    // The device's own group comes before the shadow group and holds exactly four rows in the
    // order checked.
    ASSERT_EQ(collection->groups().size(), 2u);
    EXPECT_EQ(collection->groups()[0]->name(), QStringLiteral("Device Image"));
    EXPECT_EQ(collection->groups()[1]->name(), QStringLiteral("Shadow"));
    const auto& rows = groupNamed(*collection, "Device Image").properties();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->name(), QStringLiteral("Device Model"));
    EXPECT_EQ(rows[1]->name(), QStringLiteral("Scale factor"));
    EXPECT_EQ(rows[2]->name(), QStringLiteral("Screenshot"));
    // The fourth row is recognised by its type alone; its name is not checked.
    EXPECT_NE(dynamic_cast<WarningProperty*>(rows[3].get()), nullptr);

    auto& models = dynamic_cast<ledgerline::EnumerationProperty&>(*rows[0]);
    // The model row lists the current family's variants; the default variant is the first option.
    ASSERT_EQ(models.options().size(), 13u);
    EXPECT_EQ(models.options()[7].title, QStringLiteral("iPhone SE Space Grey"));
    EXPECT_EQ(models.selectedIndex(), 0);
    // Selecting an option writes that variant to the device, and a variant set on the device moves
    // the selection, so row and entity stay in step both ways.
    models.selectOption(2);
    EXPECT_EQ(device->deviceVariant().identifier(), QStringLiteral("iPhone7Silver"));
    device->setDeviceVariant(variant("iPhone", "iPhoneSEGold"));
    EXPECT_EQ(models.selectedIndex(), 9);

    auto& scale = dynamic_cast<ledgerline::NumericProperty&>(*rows[1]);
    // The scale row writes straight through to the scale factor.
    scale.setValue(0.25);
    EXPECT_EQ(device->scaleFactor(), 0.25);
}

TEST_F(DeviceImageTest, InspectorWarningFollowsThePictureAndTheVariant)
{
    const auto collection = device->makePropertyCollection();
    auto& warning = dynamic_cast<WarningProperty&>(*groupNamed(*collection, "Device Image").properties()[3]);
    // Hidden at first because the device has no picture.
    EXPECT_TRUE(warning.isHidden());

    device->setImage(picture(1242, 2208));
    // Visibility and message follow both the picture and the variant without rebuilding the
    // collection.
    EXPECT_FALSE(warning.isHidden());
    EXPECT_TRUE(warning.message().endsWith("(**1334** by **750** pixels)"));
    device->setImage(picture(750, 1334));
    EXPECT_TRUE(warning.isHidden());
    device->setDeviceVariant(variant("iPhone", "iPhoneSEMonoWhite"));
    EXPECT_FALSE(warning.isHidden());
    EXPECT_TRUE(warning.message().endsWith("(**1136** by **640** pixels)"));
    device->setImage(std::nullopt);
    EXPECT_TRUE(warning.isHidden());
}

TEST_F(DeviceImageTest, InspectorScreenshotRowStoresThePictureAsAnAsset)
{
    const auto collection = device->makePropertyCollection();
    auto& screenshot =
        dynamic_cast<ledgerline::ImageProperty&>(*groupNamed(*collection, "Device Image").properties()[2]);
    // The row takes encoded PNG bytes; the decoded 5 by 7 picture becomes the device's image and
    // is stored as one asset that the device names by identifier.
    ASSERT_TRUE(screenshot.putImageData(solidPng(5, 7, Qt::blue, QImage::Format_ARGB32)));
    ASSERT_TRUE(device->image());
    EXPECT_EQ(device->image()->size(), (graphics::Size{5, 7}));
    EXPECT_TRUE(device->assetIdentifier());
    EXPECT_EQ(assetCount(), 1);
}
