// The inspector's groups of each entity, as the user finds them: their names, their order and their
// rows, for a screenshot which of them its background type shows, and what the choice rows offer.
#include "DocumentStack.h"
#include "foundation/KeyValueCoding.h"
#include "foundation/Values.h"
#include "ledgerline/core/EnumerationProperty.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/attributes/AttributeTable.h"
#include "model/devices/DeviceFamily.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Gradient.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/StockGradient.h"
#include "model/entities/StockGradientProperty.h"
#include "model/entities/TextRect.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// One inspector group as the tests compare it: its name, its row names in order and whether the
// user sees it.
struct Group
{
    QString name;
    QStringList rows;
    bool shown;

    // Equality compares all three fields; PrintTo lets GoogleTest print a group readably when a
    // comparison fails.
    friend bool operator==(const Group&, const Group&) = default;
    friend void PrintTo(const Group& group, std::ostream* stream)
    {
        *stream << group.name.toStdString() << " (" << group.rows.join(", ").toStdString() << ") "
                << (group.shown ? "shown" : "hidden");
    }
};

// A group counts as shown when its first row is: the shadow group hides only rows its type does not use.
std::vector<Group> groupsOf(store::ManagedObject& entity)
{
    // A reference dynamic_cast throws std::bad_cast when the object is not an Entity, ending the
    // test rather than going on with a null collection.
    const auto collection = dynamic_cast<Entity&>(entity).makePropertyCollection();
    std::vector<Group> groups;
    for (const auto& group : collection->groups()) {
        QStringList rows;
        for (const auto& property : group->properties())
            rows.append(property->name());
        // A group without rows counts as hidden.
        groups.push_back(
            {group->name(), rows, !group->properties().empty() && !group->properties()[0]->isHidden()});
    }
    return groups;
}

// The row named row in the group named group; nullptr when there is none.
ledgerline::Property* rowOf(const ledgerline::PropertyCollection& collection, const QString& group,
                            const QString& row)
{
    // Only groups with the given name are searched, so a row name repeated in another group is not
    // found by mistake; the first match wins.
    for (const auto& candidate : collection.groups()) {
        if (candidate->name() != group)
            continue;
        for (const auto& property : candidate->properties()) {
            if (property->name() == row)
                return property.get();
        }
    }
    return nullptr;
}

struct Option
{
    QString title;
    QVariant value;
};

// Values are wrapped as qint64 so that the option check compares the value's type as well as its
// number.
std::vector<Option> rawOptions(std::initializer_list<std::pair<const char*, qint64>> options)
{
    std::vector<Option> result;
    for (const auto& [title, value] : options)
        result.push_back({QString::fromUtf8(title), QVariant(value)});
    return result;
}

// The device models of a family as the device image offers them: each variant's name, standing for the
// variant itself.
std::vector<Option> modelsOf(const char* familyIdentifier)
{
    std::vector<Option> result;
    // The family is looked up by identifier without a check; each option holds a pointer to the
    // family's own variant object.
    for (const DeviceVariant& variant :
         DeviceFamily::findWithIdentifier(QString::fromLatin1(familyIdentifier))->variants())
        result.push_back({variant.name(), QVariant::fromValue(&variant)});
    return result;
}

} // namespace

TEST(InspectorGroups, EachEntityOffersItsGroupsInOrder)
{
    auto stack = DocumentStack::inMemory();
    store::ManagedObjectContext& context = *stack.context;
    // Image and caption share these six shadow rows in this order.
    const QStringList shadowRows{"Type", "Angle", "Depth", "Distance", "Blur radius", "Color"};
    const StockGradient& first = *StockGradient::all()[0];

    // Each case makes a fresh entity in the same context; the screenshot cases differ only in
    // background type, which swaps the shown groups.
    const struct
    {
        const char* entity;
        std::function<store::ManagedObject*()> make;
        std::vector<Group> groups;
    } cases[] = {
        {"gradient screenshot",
         [&] { return Screenshot::insertInto(context); },
         {{"Design", {"Name", "Background"}, true},
          {"Gradients", {""}, true},
          {"Colors", {"Top", "Bottom"}, true},
          {"Background Color", {"Background"}, false}}},
        {"solid screenshot",
         [&] {
             Screenshot* screenshot = Screenshot::insertInto(context);
             screenshot->setBackgroundType(BackgroundType::solid);
             return screenshot;
         },
         {{"Design", {"Name", "Background"}, true},
          {"Gradients", {""}, false},
          {"Colors", {"Top", "Bottom"}, false},
          {"Background Color", {"Background"}, true}}},
        {"image",
         [&] { return Image::insertInto(context); },
         {{"Image", {"Resizing mode", "Image"}, true}, {"Shadow", shadowRows, true}}},
        {"caption",
         [&] { return TextRect::insertInto(context); },
         {{"Text", {"Font", "Color", "Horizontal Alignment", "Vertical Alignment", "Text"}, true},
          {"Shadow", shadowRows, true}}},
        {"gradient",
         [&] { return Gradient::insertInto(context, first.startColor(), first.endColor()); },
         {{"Gradients", {""}, true}, {"Colors", {"Top", "Bottom"}, true}}},
    };
    // make() returns the new object, which groupsOf reads through its property collection.
    for (const auto& expected : cases)
        EXPECT_EQ(groupsOf(*expected.make()), expected.groups) << expected.entity;
}

// The background type shows its groups as it changes, in a collection made before.
TEST(InspectorGroups, TheBackgroundTypeShowsItsGroupsAsItChanges)
{
    auto stack = DocumentStack::inMemory();
    Screenshot* screenshot = Screenshot::insertInto(*stack.context);
    // The collection is made once before any change, so the test shows it follows later changes
    // rather than keeping the state it was made with.
    const auto collection = screenshot->makePropertyCollection();
    const auto shown = [&] {
        QStringList names;
        for (const auto& group : collection->groups()) {
            // Indexing the first row unchecked relies on every screenshot group having rows, as
            // the previous test shows.
            if (!group->properties()[0]->isHidden())
                names.append(group->name());
        }
        return names;
    };
    EXPECT_EQ(shown(), (QStringList{"Design", "Gradients", "Colors"}));
    screenshot->setBackgroundType(BackgroundType::solid);
    EXPECT_EQ(shown(), (QStringList{"Design", "Background Color"}));
    screenshot->setBackgroundType(BackgroundType::gradient);
    EXPECT_EQ(shown(), (QStringList{"Design", "Gradients", "Colors"}));
}

// Each choice row offers these titles standing for these values, in this order, shows the option of the
// entity's current value when it is made, and is a pop-up menu except for the caption's alignments.
TEST(InspectorChoices, EachRowOffersItsOptionsInOrderAndShowsTheCurrentOne)
{
    auto stack = DocumentStack::inMemory();
    store::ManagedObjectContext& context = *stack.context;
    const std::vector<Option> shadowTypes = rawOptions({{"None", 0}, {"Drop shadow", 1}, {"Directional", 2}});
    const int popUp = ledgerline::EnumerationProperty::popUpDisplay;
    const int segmented = ledgerline::EnumerationProperty::segmentedDisplay;

    // The entities get values other than their defaults, so a right selected index shows the
    // current value rather than the first option.
    Screenshot* solid = Screenshot::insertInto(context);
    solid->setBackgroundType(BackgroundType::solid);
    Image* filled = Image::insertInto(context);
    filled->setFillMode(FillMode::aspectFill);
    filled->setShadowType(ShadowType::directional);
    TextRect* caption = TextRect::insertInto(context);
    caption->setHorizontalAlignment(graphics::TextAlignment::right);
    caption->setVerticalAlignment(VerticalAlignment::bottom);
    DeviceImage* phone = DeviceImage::insertInto(context);
    phone->setShadowType(ShadowType::drop);
    DeviceImage* tablet = DeviceImage::insertInto(context);
    tablet->setDeviceFamily(*DeviceFamily::findWithIdentifier("iPad"));
    // The tablet is set to the iPad family first, so that its variant belongs to the family its
    // model row lists.
    tablet->setDeviceVariant(
        *DeviceFamily::findWithIdentifier("iPad")->findVariantWithIdentifier("iPadMini4Gold"));

    // selected is the index within options that the row shows for the entity's current value;
    // displayStyle is the pop-up or segmented constant.
    const struct
    {
        Entity* entity;
        const char* group;
        const char* row;
        std::vector<Option> options;
        int selected;
        int displayStyle;
    } rows[] = {
        {Screenshot::insertInto(context), "Design", "Background",
         rawOptions({{"Solid color", 0}, {"Gradient", 1}}), 1, popUp},
        {solid, "Design", "Background", rawOptions({{"Solid color", 0}, {"Gradient", 1}}), 0, popUp},
        {filled, "Image", "Resizing mode",
         rawOptions({{"Stretch", 0}, {"Aspect fit", 1}, {"Aspect fill", 2}}), 2, popUp},
        {filled, "Shadow", "Type", shadowTypes, 2, popUp},
        // Offered left to right, standing for the raw values left 0, center 2, right 1: right is the third.
        {caption, "Text", "Horizontal Alignment", rawOptions({{"Left", 0}, {"Center", 2}, {"Right", 1}}), 2,
         segmented},
        {caption, "Text", "Vertical Alignment", rawOptions({{"Top", 0}, {"Middle", 1}, {"Bottom", 2}}), 2,
         segmented},
        {caption, "Shadow", "Type", shadowTypes, 0, popUp},
        {phone, "Device Image", "Device Model", modelsOf("iPhone"), 0, popUp},
        {phone, "Shadow", "Type", shadowTypes, 1, popUp},
        // The ninth iPad: the Pro 9.7" has six finishes, and "iPad Mini 4 Gold" is the Mini's third.
        {tablet, "Device Image", "Device Model", modelsOf("iPad"), 8, popUp},
    };
    for (const auto& expected : rows) {
        SCOPED_TRACE(testing::Message() << expected.entity->metaObject()->className() << " " << expected.group
                                        << " / " << expected.row);
        const auto collection = expected.entity->makePropertyCollection();
        // The pointer dynamic_cast yields nullptr for a missing row or a row of another kind,
        // which the ASSERT below catches.
        auto* choice = dynamic_cast<ledgerline::EnumerationProperty*>(
            rowOf(*collection, QString::fromLatin1(expected.group), QString::fromLatin1(expected.row)));
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(choice->options().size(), expected.options.size());
        for (std::size_t index = 0; index < expected.options.size(); ++index) {
            EXPECT_EQ(choice->options()[index].title, expected.options[index].title) << index;
            // Matching the meta type keeps a value of another type from passing just because its
            // number is equal.
            EXPECT_EQ(choice->options()[index].value.metaType(), expected.options[index].value.metaType())
                << index;
            EXPECT_TRUE(
                foundation::valuesEqual(choice->options()[index].value, expected.options[index].value))
                << index;
        }
        EXPECT_EQ(choice->selectedIndex(), expected.selected);
        EXPECT_EQ(choice->displayStyle(), expected.displayStyle);
    }

    // The screenshot's Name row is made with "New design", which its binding replaces with the name.
    const AttributeRow* name = Screenshot::attributes().row("name");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->inspector.size(), 1u);
    EXPECT_EQ(name->inspector[0].label, "Name");
    EXPECT_EQ(name->inspector[0].initialValue, QVariant(QStringLiteral("New design")));
    const auto collection = Screenshot::insertInto(context)->makePropertyCollection();
    const ledgerline::Property* shown = rowOf(*collection, "Design", "Name");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->identifier(), "name");
    // A fresh screenshot's row shows "New Screenshot", not the initial "New design", so the value
    // shown comes from the entity's name.
    EXPECT_EQ(shown->value(), QVariant(QStringLiteral("New Screenshot")));
}

// The stock gradient rows of a screenshot and of a gradient show the stock gradient whose two colours the
// entity has, or none, and choosing one sets both colours.
TEST(InspectorChoices, StockGradientRowsShowTheGradientOfTheColoursAndSetBoth)
{
    auto stack = DocumentStack::inMemory();
    store::ManagedObjectContext& context = *stack.context;
    const std::vector<const StockGradient*>& stock = StockGradient::all();
    const graphics::Color grey{0.5, 0.5, 0.5, 1};
    Screenshot* greyScreenshot = Screenshot::insertInto(context);
    // A grey end colour keeps the screenshot from matching any stock gradient, so its row shows
    // -1.
    greyScreenshot->setGradientEndColor(grey);

    // shown is the stock index the picker should show, or -1 for none; start and end are the
    // entity's own key names for its two colours.
    const struct
    {
        Entity* entity;
        const char* start;
        const char* end;
        int shown;
    } rows[] = {
        {Screenshot::insertInto(context), "gradientStartColor", "gradientEndColor", 0},
        {greyScreenshot, "gradientStartColor", "gradientEndColor", -1},
        {Gradient::insertInto(context, stock[9]->startColor(), stock[9]->endColor()), "startColor",
         "endColor", 9},
        {Gradient::insertInto(context, stock[9]->startColor(), grey), "startColor", "endColor", -1},
    };
    for (const auto& expected : rows) {
        SCOPED_TRACE(testing::Message()
                     << expected.entity->metaObject()->className() << " " << expected.shown);
        const auto collection = expected.entity->makePropertyCollection();
        // The stock gradient picker is the row with an empty name in the Gradients group.
        auto* picker = dynamic_cast<StockGradientProperty*>(rowOf(*collection, "Gradients", ""));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->valueIndex(), expected.shown);
        // With no match the picker offers no stock gradient, null rather than any default.
        EXPECT_EQ(picker->stockGradient(), expected.shown < 0 ? nullptr : stock[std::size_t(expected.shown)]);
        // Choosing stock gradient 4 must set both colours, read back through the entity's own keys
        // for each kind of entity.
        picker->setValueIndex(4);
        EXPECT_EQ(expected.entity->valueForKey(expected.start).value<graphics::Color>(),
                  stock[4]->startColor());
        EXPECT_EQ(expected.entity->valueForKey(expected.end).value<graphics::Color>(), stock[4]->endColor());
    }
}
