/*
 * Tests the inspector property collections that entities build, and the StockGradientProperty on
 * its own. It covers a screenshot's gradient picker kept in step with its two gradient colours, an
 * image's Shadow group whose visible rows depend on the shadow type, the limits of numeric rows,
 * and the picker's index against its value. The group and row helpers look things up by name and
 * throw std::runtime_error when a name is absent, so a missing name fails the test instead of
 * dereferencing nothing. Each test edits through the row or through the entity and checks that the
 * other side follows.
 */
#include "DocumentStack.h"
#include "ScreenshotFixture.h"
#include "foundation/KeyValueCoding.h"
#include "foundation/KeyValueObservation.h"
#include "ledgerline/core/EnumerationProperty.h"
#include "ledgerline/core/NumericProperty.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/StockGradient.h"
#include "model/entities/StockGradientProperty.h"

#include <gtest/gtest.h>
#include <limits>

using namespace pelorama::model;
using ledgerline::Property;
using ledgerline::PropertyGroup;

namespace {

// Linear search by exact name that returns the first match, so with duplicate group names the
// earliest one wins.
const PropertyGroup& group(const ledgerline::PropertyCollection& collection, const QString& name)
{
    for (const auto& group : collection.groups()) {
        if (group->name() == name)
            return *group;
    }
    // Throwing, rather than returning a dangling reference, makes gtest report the missing group
    // as an uncaught exception inside the test.
    throw std::runtime_error("no group " + name.toStdString());
}

// Same search as group, over one group's rows; the first row with the name is returned.
Property& row(const PropertyGroup& group, const QString& name)
{
    for (const auto& property : group.properties()) {
        if (property->name() == name)
            return *property;
    }
    throw std::runtime_error("no row " + name.toStdString());
}

} // namespace

// Empty subclass that only gives these tests their own suite name; `screenshot` comes from
// ScreenshotFixture.
class ScreenshotInspector : public ScreenshotFixture
{
};

TEST_F(ScreenshotInspector, TheGradientPickerFollowsTheColours)
{
    const auto collection = screenshot->makePropertyCollection();
    // The picker is taken to be the first row of the Gradients group; a dynamic_cast to a
    // reference throws std::bad_cast if that row is some other kind of property.
    auto& picker = dynamic_cast<StockGradientProperty&>(*group(*collection, "Gradients").properties().at(0));
    EXPECT_EQ(picker.valueIndex(), 0);
    EXPECT_EQ(picker.editorName(), "StockGradientPropertyTableCellView");

    // Setting through key-value coding under "valueIndex", not through a setter, also checks that
    // the key is reachable; index 7 must write both of entry 7's colours into the screenshot.
    foundation::setValueForKey(&picker, 7, "valueIndex");
    EXPECT_EQ(screenshot->gradientStartColor(), StockGradient::all()[7]->startColor());
    EXPECT_EQ(screenshot->gradientEndColor(), StockGradient::all()[7]->endColor());
    EXPECT_EQ(picker.stockGradient(), StockGradient::all()[7]);

    // Changing only the start colour leaves a pair that matches no stock gradient, so the picker
    // drops to none and -1, which shows it follows the screenshot rather than keeping its own
    // choice.
    screenshot->setGradientStartColor(graphics::Color{0.5, 0.5, 0.5, 1});
    EXPECT_EQ(picker.stockGradient(), nullptr);
    EXPECT_EQ(picker.valueIndex(), -1);
    // The Bottom row set to entry 7's start colour brings the pair back to entry 7's, and the
    // picker finds index 7 again; the test relies on Bottom writing the gradient start colour.
    row(group(*collection, "Colors"), "Bottom")
        .setValue(QVariant::fromValue(StockGradient::all()[7]->startColor()));
    EXPECT_EQ(picker.valueIndex(), 7);
}

TEST_F(ScreenshotInspector, ACollectionThatIsGoneNoLongerListens)
{
    // Destroying the collection before editing the screenshot checks that it stopped observing;
    // changes reaching a freed collection would break the setters that follow.
    auto collection = screenshot->makePropertyCollection();
    collection.reset();
    screenshot->setBackgroundType(BackgroundType::solid);
    screenshot->setName("Later");
    EXPECT_EQ(screenshot->name(), "Later");
}

class ShadowInspector : public testing::Test
{
protected:
    // Builds a new collection for `image` on each call, so a test that calls it twice gets
    // independent collections.
    std::unique_ptr<ledgerline::PropertyCollection> shadowCollection()
    {
        return image->makePropertyCollection();
    }

    // The rows of the shadow group shown, in order.
    static QStringList shown(const ledgerline::PropertyCollection& collection)
    {
        // Hidden rows are skipped while the group's order is kept, so the list reads as the
        // inspector shows it.
        QStringList names;
        for (const auto& property : group(collection, "Shadow").properties()) {
            if (!property->isHidden())
                names.append(property->name());
        }
        return names;
    }

    // Members are initialised in declaration order: the stack must exist before `image` is
    // inserted into its context.
    DocumentStack stack = DocumentStack::inMemory();
    Image* image = Image::insertInto(*stack.context);
};

TEST_F(ShadowInspector, TheTypeShowsTheRowsItUses)
{
    const auto collection = shadowCollection();
    EXPECT_EQ(shown(*collection), (QStringList{"Type"}));
    auto& type = dynamic_cast<ledgerline::EnumerationProperty&>(row(group(*collection, "Shadow"), "Type"));
    // Option 1 is the drop shadow, as the next line checks; it shows Angle, Distance, Blur radius
    // and Color.
    type.selectOption(1);
    EXPECT_EQ(image->shadowType(), ShadowType::drop);
    EXPECT_EQ(shown(*collection), (QStringList{"Type", "Angle", "Distance", "Blur radius", "Color"}));
    type.selectOption(2);
    // Option 2 shows Depth in place of Distance and Blur radius, yet the image still holds 10 for
    // both hidden values.
    EXPECT_EQ(shown(*collection), (QStringList{"Type", "Angle", "Depth", "Color"}));
    EXPECT_EQ(image->shadowDistance(), 10);
    EXPECT_EQ(image->shadowBlurRadius(), 10);

    // A stored number that is no shadow type reads as none: only Type shows.
    image->storeValue(qint64(3), "shadowType");
    // storeValue writes the raw number past the setter, and primitiveValue reads 3 back unchanged;
    // only reading it as a shadow type turns it into none.
    EXPECT_EQ(image->primitiveValue("shadowType"), QVariant(qint64(3)));
    EXPECT_EQ(shown(*collection), (QStringList{"Type"}));
    EXPECT_EQ(type.selectedIndex(), 0);
    // A collection built after the bad value agrees with the one already open, which updated on
    // the store.
    EXPECT_EQ(shown(*shadowCollection()), (QStringList{"Type"}));
}

// The number rows keep what the user enters within the limits the document's rules give them, and none
// else; whatever a document holds, they show as it is.
TEST(InspectorNumberRows, KeepEntriesWithinTheirLimitsAndShowStoredNumbersAsTheyAre)
{
    DocumentStack stack = DocumentStack::inMemory();
    const double unlimited = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* group;
        const char* row;
        const char* key;
        double minimum;
        double maximum;
    };
    // Infinite bounds mean the row has no limit; Distance and Blur radius are held to 0 through
    // 100.
    const Case cases[] = {{"Shadow", "Depth", "shadowDepth", -unlimited, unlimited},
                          {"Shadow", "Distance", "shadowDistance", 0, 100},
                          {"Shadow", "Blur radius", "shadowBlurRadius", 0, 100},
                          {"Device Image", "Scale factor", "scaleFactor", -unlimited, unlimited}};
    DeviceImage* device = DeviceImage::insertInto(*stack.context);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row);
        // 250 lies above the 100 maximum of two rows. It is stored before the collection exists
        // and must still show and stay as 250, so the limits apply only to what is entered.
        device->storeValue(250.0, test.key);
        const auto collection = device->makePropertyCollection();
        auto& number =
            dynamic_cast<ledgerline::NumericProperty&>(row(group(*collection, test.group), test.row));
        EXPECT_EQ(number.minimumValue(), test.minimum);
        EXPECT_EQ(number.maximumValue(), test.maximum);
        EXPECT_EQ(number.value(), QVariant(250.0));
        EXPECT_EQ(device->primitiveValue(test.key), QVariant(250.0));
    }
}

TEST(InspectorProperties, TheStockGradientIndexStaysInStepWithTheValue)
{
    // A default-constructed property holds no value and reports index -1.
    StockGradientProperty property;
    EXPECT_EQ(property.valueIndex(), -1);
    EXPECT_FALSE(property.value().isValid());
    int announced = 0;
    // With the initial value skipped, only later changes are counted.
    foundation::KeyValueObservation observation(&property, "valueIndex",
                                                foundation::KeyValueObservation::InitialValue::skip,
                                                [&](const QVariant&) { ++announced; });
    property.setValue(QVariant::fromValue(StockGradient::all()[3]));
    EXPECT_EQ(property.valueIndex(), 3);
    // 21 is still accepted as an index; 22 clears both the index and the value.
    property.setValueIndex(21);
    EXPECT_EQ(property.stockGradient(), StockGradient::all()[21]);
    property.setValueIndex(22);
    EXPECT_EQ(property.valueIndex(), -1);
    EXPECT_FALSE(property.value().isValid());
    // A separate StockGradient with entry 0's colours is not an entry of all(), so the index stays
    // -1: matching is by entry, not by colours.
    const StockGradient lookalike("tivel", StockGradient::all()[0]->startColor(),
                                  StockGradient::all()[0]->endColor());
    property.setValue(QVariant::fromValue(&lookalike));
    EXPECT_EQ(property.valueIndex(), -1);
    // The four announcements are 3, 21, -1 for 22, and one for the lookalike even though the index
    // was already -1.
    EXPECT_EQ(announced, 4);
}
