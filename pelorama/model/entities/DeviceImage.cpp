/*
 * Implements the device image entity: its attribute table, the resolution of the stored family and
 * variant identifiers against the device catalogue, its placement rect and the inspector's
 * resolution warning. Family and variant are stored as identifier text. Key-value coding and the
 * inspector see them as catalogue objects through the catalogueValue and setCatalogueValue
 * adapters. Reads resolve leniently: a missing or unknown family gives the catalogue's first
 * family, and a variant the family lacks gives the family's first variant, so a read never writes
 * back. setDeviceFamily keeps the stored variant one the new family has.
 */
#include "model/entities/DeviceImage.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/devices/DeviceFamily.h"
#include "model/devices/DeviceFrameCache.h"
#include "model/devices/DeviceFrameLayout.h"
#include "model/entities/AttributeRowOptions.h"
#include "store/FetchRequest.h"

namespace pelorama::model {

namespace attribute {
// Stored as text and read only through the resolving accessors below, never handed out raw to
// key-value coding.
constexpr Attribute<QString> deviceVariant{u"deviceVariant"};
constexpr Attribute<QString> deviceFamily{u"deviceFamily"};
} // namespace attribute

namespace {

// Shared by the warning row's initial value and by resolutionWarning, which appends the suggested
// resolution to it.
const QString resolutionWarningText = QStringLiteral(
    "**Warning:** for best results please use a screenshot that matches the resolution of the device.");

const DeviceImage& asDeviceImage(const Entity& entity)
{
    // These hooks sit only on DeviceImage's own rows, so the entity they get is a DeviceImage.
    return static_cast<const DeviceImage&>(entity);
}

// Key-value coding sees the family and the variant as the catalogue's own objects: T is the kind of
// object, read by get, written by set and stored under attribute.
template <typename T, const T& (DeviceImage::*get)() const> QVariant catalogueValue(const Entity& device)
{
    // Gives the address of the resolved catalogue object, not the stored text, so an unknown
    // identifier is seen as the first family or first variant.
    return QVariant::fromValue(&(asDeviceImage(device).*get)());
}

template <typename T, void (DeviceImage::*set)(const T&), const Attribute<QString>& attribute>
void setCatalogueValue(Entity& device, const QVariant& value)
{
    // A null pointer that has the right type passes requireValue, and is refused here through
    // throwWrongType.
    const T* object = device.requireValue<const T*>(value, attribute.key());
    if (!object)
        device.throwWrongType(attribute.key());
    (static_cast<DeviceImage&>(device).*set)(*object);
}

// The models of the device's family, as the catalogue's own objects.
std::vector<InspectorOption> variantOptions(const Entity& device)
{
    std::vector<InspectorOption> options;
    // The options follow the resolved family, so after a family change the choice lists that
    // family's models.
    for (const DeviceVariant& variant : asDeviceImage(device).deviceFamily().variants())
        options.emplace_back(variant.name(), QVariant::fromValue(&variant));
    return options;
}

std::optional<QString> warningMessage(const Entity& device)
{
    return asDeviceImage(device).resolutionWarning();
}

} // namespace

const AttributeTable& DeviceImage::attributes()
{
    // Shadowable's attributes are passed after the device's own rows, so they come last.
    // deviceFamily has no inspector row and no changesPixels of its own. It reaches the picture
    // through the variant row, which depends on it.
    static const AttributeTable table(
        {
            attributeRow(uniqueIdentifierAttribute, {.insertion = &makeUniqueIdentifier, .indexed = true}),
            attributeRow(assetIdentifierAttribute),
            // The resolved variant depends on the family too; a family written by undo or redo changes it
            // without any write of the variant. The inspector's binding alone shows the current model.
            attributeRow(attribute::deviceVariant,
                         {.changesPixels = true,
                          .dependsOn = {attribute::deviceFamily.key()},
                          .inspector = {{.kind = InspectorKind::choice,
                                         .group = "Device Image",
                                         .label = "Device Model",
                                         .optionsOf = &variantOptions}},
                          .valueForKey = &catalogueValue<DeviceVariant, &DeviceImage::deviceVariant>,
                          .setValueForKey = &setCatalogueValue<DeviceVariant, &DeviceImage::setDeviceVariant,
                                                               attribute::deviceVariant>}),
            attributeRow(scaleFactorAttribute, {.insertion = 1.0,
                                                .changesPixels = true,
                                                .inspector = {{.kind = InspectorKind::number,
                                                               .group = "Device Image",
                                                               .label = "Scale factor",
                                                               .initialValue = 1.0}}}),
            attributeRow(imageAttribute, {.changesPixels = true,
                                          .dependsOn = {assetIdentifierAttribute.key()},
                                          .inspector = {{.kind = InspectorKind::picture,
                                                         .group = "Device Image",
                                                         .label = "Screenshot"},
                                                        {.kind = InspectorKind::warning,
                                                         .group = "Device Image",
                                                         .initialValue = resolutionWarningText,
                                                         .message = &warningMessage,
                                                         .watchedKeys = {imageAttribute.key(),
                                                                         attribute::deviceVariant.key()}}},
                                          .valueForKey = &imageValue}),
            attributeRow(positionAttribute, {.insertion = graphics::Point{0, 0}, .changesPixels = true}),
            attributeRow(orientationAttribute, {.changesPixels = true}),
            attributeRow(attribute::deviceFamily,
                         {.valueForKey = &catalogueValue<DeviceFamily, &DeviceImage::deviceFamily>,
                          .setValueForKey = &setCatalogueValue<DeviceFamily, &DeviceImage::setDeviceFamily,
                                                               attribute::deviceFamily>}),
        },
        Shadowable::attributes());
    return table;
}

DeviceImage::DeviceImage()
    : ImageLoadable(attributes())
    , Shadowable(static_cast<Entity&>(*this))
{}

DeviceImage* DeviceImage::insertInto(store::ManagedObjectContext& context, graphics::Point position,
                                     double scaleFactor)
{
    // Position and scale are written over the insertion defaults, (0, 0) and 1.0, that the plain
    // insertion sets.
    DeviceImage* deviceImage = insertInto(context);
    deviceImage->setPosition(position);
    deviceImage->setScaleFactor(scaleFactor);
    return deviceImage;
}

const DeviceFamily& DeviceImage::deviceFamily() const
{
    // An identifier the catalogue does not know falls through to the first family, like a missing
    // one.
    if (const std::optional<QString> identifier = storedValue(attribute::deviceFamily)) {
        if (const DeviceFamily* family = DeviceFamily::findWithIdentifier(*identifier))
            return *family;
    }
    // This relies on the catalogue holding at least one family.
    return DeviceFamily::all().front();
}

void DeviceImage::setDeviceFamily(const DeviceFamily& family)
{
    setValue(attribute::deviceFamily, family.identifier());
    // A missing variant is looked up as "unknown". Unless the family has a variant of that
    // identifier, its first variant is stored. For example, switching to a family without the
    // stored model stores that family's first model.
    const QString variant = storedValue(attribute::deviceVariant).value_or(QStringLiteral("unknown"));
    if (!family.findVariantWithIdentifier(variant))
        setDeviceVariant(family.variants().front());
}

const DeviceVariant& DeviceImage::deviceVariant() const
{
    const DeviceFamily& family = deviceFamily();
    // The lookup is only in the resolved family, so a variant stored from another family reads as
    // this family's first.
    if (const std::optional<QString> identifier = storedValue(attribute::deviceVariant)) {
        if (const DeviceVariant* variant = family.findVariantWithIdentifier(*identifier))
            return *variant;
    }
    return family.variants().front();
}

void DeviceImage::setDeviceVariant(const DeviceVariant& variant)
{
    // There is no check against the family. deviceVariant() resolves a mismatch on read.
    setValue(attribute::deviceVariant, variant.identifier());
}

std::shared_ptr<const graphics::Image> DeviceImage::deviceImage(DeviceFrameCache& frames) const
{
    // Keyed by the resolved variant's identifier, so an unknown stored variant still gets the
    // first variant's frame.
    return frames.frameOrWarning(deviceVariant().identifier());
}

graphics::Rect DeviceImage::rect() const
{
    const DeviceVariant& variant = deviceVariant();
    // The layout is computed from the catalogue's frame size, the scale factor and the centre
    // position, with family and orientation deciding any turn. No picture is loaded for it.
    return DeviceFrameLayout(variant.frameSize(), scaleFactor(), position(), deviceFamily(), variant,
                             orientation())
        .rect();
}

std::optional<QString> DeviceImage::resolutionWarning() const
{
    // Without a picture there is no warning, so an image not yet chosen is not flagged.
    const std::optional<graphics::Image> picture = image();
    if (!picture)
        return std::nullopt;
    const DeviceVariant& variant = deviceVariant();
    if (variant.isValidDisplaySize(picture->size()))
        return std::nullopt;
    const graphics::Size suggested = variant.suggestedResolution();
    // For example, a suggested 1290 by 2796 gives the base text followed by " (**1290** by
    // **2796** pixels)". The qint64 casts cut the sizes to whole numbers.
    return resolutionWarningText + QStringLiteral(" (**%1** by **%2** pixels)")
                                       .arg(qint64(suggested.width))
                                       .arg(qint64(suggested.height));
}

} // namespace pelorama::model
