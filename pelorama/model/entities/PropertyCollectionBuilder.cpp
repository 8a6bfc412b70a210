/*
 * Turns an entity's attribute table into an inspector property collection. build walks each
 * attribute row and each inspector descriptor in it, and makes one property per descriptor through
 * makeProperty. Each property is then bound in one of three ways: a warning gets observers that
 * refresh its message, a key registered with bindingKey goes to that target, and any other key
 * goes to the entity with a validator. Properties go into groups matched by name, in the order the
 * groups first appear. Rows with a shown-when condition are gathered per controlling key, so one
 * observer per key shows and hides all of them.
 */
#include "model/entities/PropertyCollectionBuilder.h"

#include "ledgerline/core/ColorProperty.h"
#include "ledgerline/core/EnumerationProperty.h"
#include "ledgerline/core/FontProperty.h"
#include "ledgerline/core/ImageProperty.h"
#include "ledgerline/core/NumericProperty.h"
#include "ledgerline/core/StringProperty.h"
#include "model/attributes/AngleProperty.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/WarningProperty.h"
#include "model/entities/Entity.h"
#include "model/entities/ImageLoadable.h"
#include "model/entities/StockGradientProperty.h"
#include "tessaline/Shared/Observer.h"

#include <QPointer>

namespace pelorama::model {

namespace {

using ledgerline::Property;

// Options come from the optionsOf callback when one is set, so they can depend on the entity;
// otherwise they come from the fixed options list. Each option is added in order as a title and
// value pair.
std::unique_ptr<Property> makeChoice(const Entity& entity, const InspectorRow& descriptor)
{
    auto choice = std::make_unique<ledgerline::EnumerationProperty>();
    choice->setDisplayStyle(descriptor.displayStyle);
    const std::vector<InspectorOption> options =
        descriptor.optionsOf ? descriptor.optionsOf(entity) : descriptor.options;
    for (const InspectorOption& option : options)
        choice->addOption(option.title, option.value);
    return choice;
}

// The length limit comes from the attribute row, not the descriptor, so every text row of an
// attribute shares the attribute's own limit.
std::unique_ptr<Property> makeText(const AttributeRow& row, const InspectorRow& descriptor)
{
    auto text = std::make_unique<ledgerline::StringProperty>(descriptor.initialValue.toString());
    text->setTextStyle(descriptor.textStyle);
    text->setMaximumLength(row.maximumLength);
    return text;
}

// The bounds are passed through as the descriptor gives them; Shadowable's distance and blur rows,
// for example, set 0 to 100.
std::unique_ptr<Property> makeNumber(const InspectorRow& descriptor)
{
    auto number = std::make_unique<ledgerline::NumericProperty>(descriptor.initialValue.toDouble());
    number->setMinimumValue(descriptor.minimum);
    number->setMaximumValue(descriptor.maximum);
    return number;
}

std::unique_ptr<Property> makePicture(Entity& entity)
{
    auto picture = std::make_unique<ledgerline::ImageProperty>();
    // The row may outlive the entity (the inspector keeps its collection until it is replaced).
    picture->setImageDataHandler([target = QPointer<Entity>(&entity)](const QByteArray& data) {
        // A QPointer reads null once its entity is destroyed, and dynamic_cast of null yields
        // null, so the bytes are then dropped. They are also dropped for an entity that is not
        // ImageLoadable.
        if (auto* loadable = dynamic_cast<ImageLoadable*>(target.data()))
            loadable->storeImageData(data);
    });
    return picture;
}

std::unique_ptr<Property> makeProperty(Entity& entity, const AttributeRow& row,
                                       const InspectorRow& descriptor)
{
    // Every kind returns from inside its case except warning. Any value outside the listed kinds
    // also reaches the warning code after the switch.
    switch (descriptor.kind) {
    case InspectorKind::text:
        return makeText(row, descriptor);
    case InspectorKind::number:
        return makeNumber(descriptor);
    case InspectorKind::choice:
        return makeChoice(entity, descriptor);
    case InspectorKind::colour:
        return std::make_unique<ledgerline::ColorProperty>(descriptor.initialValue.value<graphics::Color>());
    case InspectorKind::font:
        return std::make_unique<ledgerline::FontProperty>();
    case InspectorKind::picture:
        return makePicture(entity);
    case InspectorKind::angle:
        return std::make_unique<AngleProperty>();
    case InspectorKind::stockGradient:
        return std::make_unique<StockGradientProperty>();
    case InspectorKind::warning:
        break;
    }
    // The warning starts with initialValue's text; keepWarningCurrent later replaces it with the
    // result of the descriptor's message callback.
    auto warning = std::make_unique<WarningProperty>();
    warning->setMessage(descriptor.initialValue.toString());
    return warning;
}

// What the user types into a row is checked as a save would check it, so that no edit leaves the entity
// where no save takes it.
Property::Validator validatorOf(Entity& entity, const QString& key)
{
    // The row may outlive the entity (the inspector keeps its collection until it is replaced).
    return [target = QPointer<Entity>(&entity), key](const QVariant& value) -> std::optional<QString> {
        // Once the entity is gone, the edit is accepted with no message instead of being checked.
        if (!target)
            return std::nullopt;
        // A failed check becomes the error text shown for the edit; nullopt means no objection.
        if (const store::Result<void> valid = target->validateValueForKey(value, key); !valid)
            return valid.error().message();
        return std::nullopt;
    };
}

// The rows a shown-when key decides, with the raw values that show each.
struct VisibleRows
{
    // The entity key whose integer value decides whether these rows show.
    QString key;
    // Each property with the raw values that show it. The raw pointers stay valid after the
    // unique_ptrs move into groups, because a move does not change a property's address.
    std::vector<std::pair<Property*, QList<qint64>>> rows;
};

void showFor(std::vector<VisibleRows>& visibility, Property& property, const ShownWhen& shown)
{
    // Rows under the same key share one entry, found by linear search. For example, Shadowable's
    // angle, depth, distance, blur and colour rows all fall under shadowType and so share one
    // observer.
    auto found = std::find_if(visibility.begin(), visibility.end(),
                              [&](const VisibleRows& rows) { return rows.key == shown.key; });
    if (found == visibility.end())
        found = visibility.insert(visibility.end(), VisibleRows{shown.key, {}});
    found->rows.emplace_back(&property, shown.rawValues);
}

// The rows live in the collection's groups, which outlive the collection's observers.
void keepWarningCurrent(ledgerline::PropertyCollection& collection, Entity& entity, WarningProperty& warning,
                        const InspectorRow& descriptor)
{
    // The observed value is ignored and the message is worked out again from the entity. A message
    // shows the warning with that text; nullopt hides it and keeps its old text.
    const auto check = [&entity, &warning, message = descriptor.message](const QVariant&) {
        const std::optional<QString> text = message(entity);
        if (text)
            warning.setMessage(*text);
        warning.setHidden(!text);
    };
    // There is one observer per watched key, all running the same check. With no watched keys, the
    // warning keeps its initial text.
    for (const QString& key : descriptor.watchedKeys)
        collection.keepObserver(std::make_unique<tessaline::Observer>(&entity, key, check));
}

ledgerline::PropertyGroup& groupFor(std::vector<std::unique_ptr<ledgerline::PropertyGroup>>& groups,
                                    const InspectorRow& descriptor)
{
    // Groups match by name only, so the identifier of the first descriptor that names a group is
    // kept and later identifiers are ignored.
    for (const std::unique_ptr<ledgerline::PropertyGroup>& group : groups) {
        if (group->name() == descriptor.group)
            return *group;
    }
    auto group = std::make_unique<ledgerline::PropertyGroup>();
    group->setName(descriptor.group);
    group->setIdentifier(descriptor.groupIdentifier);
    // emplace_back returns a reference to the stored pointer, so the group is handed back after
    // the vector owns it.
    return *groups.emplace_back(std::move(group));
}

} // namespace

PropertyCollectionBuilder& PropertyCollectionBuilder::bindingKey(const QString& key, QObject& target,
                                                                 const QString& keyPath)
{
    // QHash::insert overwrites, so a second call for the same key replaces the earlier target.
    m_targets.insert(key, {&target, keyPath});
    return *this;
}

std::unique_ptr<ledgerline::PropertyCollection> PropertyCollectionBuilder::build() const
{
    auto collection = std::make_unique<ledgerline::PropertyCollection>();
    std::vector<std::unique_ptr<ledgerline::PropertyGroup>> groups;
    std::vector<VisibleRows> visibility;
    // Table order fixes both the order of properties within a group and the order of the groups.
    for (const AttributeRow& row : m_entity.attributeTable().rows()) {
        for (const InspectorRow& descriptor : row.inspector) {
            std::unique_ptr<Property> property = makeProperty(m_entity, row, descriptor);
            // An empty label or identifier leaves the property's own default in place.
            if (!descriptor.label.isEmpty())
                property->setName(descriptor.label);
            if (!descriptor.identifier.isEmpty())
                property->setIdentifier(descriptor.identifier);
            if (descriptor.kind == InspectorKind::warning) {
                keepWarningCurrent(*collection, m_entity, static_cast<WarningProperty&>(*property),
                                   descriptor);
            } else if (const Target target = m_targets.value(row.key); target.object) {
                property->bind(target.object, target.keyPath);
            } else {
                property->bind(&m_entity, row.key);
                property->setValidator(validatorOf(m_entity, row.key));
                if (descriptor.kind == InspectorKind::choice && row.holdsInteger())
                    property->setValue(m_entity.valueForKey(row.key));
            }
            // Visibility is only recorded here. Its observer is made after the loop, once every
            // row for that key is known.
            if (descriptor.shownWhen)
                showFor(visibility, *property, *descriptor.shownWhen);
            groupFor(groups, descriptor).addProperty(std::move(property));
        }
    }
    for (VisibleRows& shown : visibility) {
        collection->keepObserver(std::make_unique<tessaline::Observer>(
            &m_entity, shown.key, [rows = std::move(shown.rows)](const QVariant& value) {
                // A row is hidden unless the key's value, read as a 64-bit integer, is among its
                // raw values. For example, with raw values {1, 2}, a value of 2 shows the row and
                // 0 hides it.
                for (const auto& [property, rawValues] : rows)
                    property->setHidden(!rawValues.contains(value.toLongLong()));
            }));
    }
    // Groups are added after all their properties, in order of first appearance.
    for (std::unique_ptr<ledgerline::PropertyGroup>& group : groups)
        collection->addGroup(std::move(group));
    return collection;
}

} // namespace pelorama::model
