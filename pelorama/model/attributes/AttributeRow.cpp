/*
 * Maps each attribute kind to how the data model declares it, and vets values coming into an
 * attribute from two sources. storedType picks the store's column type, and valueTransformerName
 * follows from it, so only colours and fonts get the compressing transformer. checkedValue is the
 * strict gate for inspector writes: it narrows integers to a range, turns numbers into doubles and
 * rewrites geometry text in the document's own form. storableValue is the looser gate for pastes.
 * It handles text, integers, colours and fonts itself and hands numbers, data, pictures and
 * computed keys to checkedValue.
 */
#include "model/attributes/AttributeRow.h"

#include "model/attributes/CompressedKeyedArchiveTransformer.h"
#include "model/attributes/GeometryText.h"
#include "model/attributes/StoredTextBounds.h"
#include "model/attributes/Translations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelorama::model {

store::AttributeType AttributeRow::storedType() const
{
    // Text, translations and geometry leave the switch and are stored as strings. Pictures and
    // computed keys get no stored type: pictures are transient, and computed keys are not in the
    // model at all.
    switch (kind) {
    case AttributeKind::real:
        return store::AttributeType::floatingPoint;
    case AttributeKind::data:
        return store::AttributeType::binary;
    case AttributeKind::colour:
    case AttributeKind::font:
        return store::AttributeType::transformable;
    case AttributeKind::picture:
    case AttributeKind::computed:
        return store::AttributeType::undefined;
    case AttributeKind::enumeration:
    case AttributeKind::textAlignment:
        return store::AttributeType::integer64;
    case AttributeKind::text:
    case AttributeKind::translations:
    case AttributeKind::rect:
    case AttributeKind::point:
    case AttributeKind::size:
        break;
    }
    return store::AttributeType::string;
}

QString AttributeRow::valueTransformerName() const
{
    // Every kind but colour and font answers an empty name.
    if (storedType() != store::AttributeType::transformable)
        return {};
    return CompressedKeyedArchiveTransformer::name;
}

namespace {

// An empty list counts as all finite.
bool allFinite(std::initializer_list<double> numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double number) { return std::isfinite(number); });
}

// Geometry kept as text, when it reads back as finite numbers: in the form the document writes it.
std::optional<QString> finiteGeometry(AttributeKind kind, const QString& text)
{
    // Parsing and then writing again makes the stored text canonical: text that spells the same
    // numbers another way is stored as rawValue writes them.
    switch (kind) {
    case AttributeKind::rect: {
        const std::optional<graphics::Rect> rect = rectFromRawValue(text);
        // Drawing works with the far edges too, which must not overflow.
        if (!rect || !allFinite({rect->origin.x, rect->origin.y, rect->size.width, rect->size.height,
                                 rect->origin.x + rect->size.width, rect->origin.y + rect->size.height}))
            return std::nullopt;
        return rawValue(*rect);
    }
    case AttributeKind::point: {
        const std::optional<graphics::Point> point = pointFromRawValue(text);
        if (!point || !allFinite({point->x, point->y}))
            return std::nullopt;
        return rawValue(*point);
    }
    case AttributeKind::size: {
        const std::optional<graphics::Size> size = sizeFromRawValue(text);
        // A zero width or height passes; only negative ones are refused.
        if (!size || !allFinite({size->width, size->height}) || size->width < 0 || size->height < 0)
            return std::nullopt;
        return rawValue(*size);
    }
    default:
        // Plain text is kept exactly as given.
        return text;
    }
}

// Colours take components from 0 to 1, as drawing clamps them (a component that is no number as 0).
constexpr NumberRange colourComponents{0, 1};

// Every component must lie within colourComponents. One component outside refuses the whole
// colour; nothing is clamped here.
std::optional<QVariant> unitColour(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<graphics::Color>())
        return std::nullopt;
    const auto colour = value.value<graphics::Color>();
    for (double component : {colour.red, colour.green, colour.blue, colour.alpha}) {
        if (!colourComponents.contains(component))
            return std::nullopt;
    }
    return value;
}

// Takes only a value whose type is exactly T; nothing is converted.
template <typename T> std::optional<QVariant> ofType(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QVariant> AttributeRow::checkedValue(const QVariant& value) const
{
    switch (kind) {
    case AttributeKind::text:
    case AttributeKind::rect:
    case AttributeKind::point:
    case AttributeKind::size: {
        // The length counts UTF-16 code units and is tested before any parsing; with no maximum,
        // any length passes. For example, with a maximum of 3, "abcd" is refused.
        if (value.typeId() != QMetaType::QString ||
            (maximumLength && value.toString().size() > *maximumLength))
            return std::nullopt;
        const std::optional<QString> text = finiteGeometry(kind, value.toString());
        if (!text)
            return std::nullopt;
        return QVariant(*text);
    }
    case AttributeKind::enumeration:
    case AttributeKind::textAlignment: {
        const std::optional<qint64> integer = storedInteger(value);
        // A whole double such as 2.0 passes storedInteger and is stored as the 64-bit integer 2.
        // An integer outside range is refused, so key-value coding stores only raw values that
        // name a case.
        if (!integer || !range.contains(double(*integer)))
            return std::nullopt;
        return QVariant::fromValue(*integer);
    }
    case AttributeKind::real: {
        const std::optional<double> number = storedNumber(value);
        // storedNumber gives nothing for NaN; an integer comes back as a double, so the store
        // always receives a double.
        if (!number)
            return std::nullopt;
        return QVariant(*number);
    }
    case AttributeKind::translations:
        // Without a maximum length, int's largest value lets every text through.
        return TranslationsText::checked(value, maximumLength.value_or(std::numeric_limits<int>::max()));
    case AttributeKind::data:
        return ofType<QByteArray>(value);
    case AttributeKind::colour:
        return unitColour(value);
    case AttributeKind::font:
        return ofType<graphics::Font>(value);
    case AttributeKind::picture:
        // A picture must be exactly an Image and hold something; it is kept as given.
        if (value.metaType() != QMetaType::fromType<graphics::Image>() ||
            value.value<graphics::Image>().isEmpty())
            return std::nullopt;
        return value;
    case AttributeKind::computed:
        // Computed keys fall through to the refusal below.
        break;
    }
    return std::nullopt;
}

std::optional<QVariant> AttributeRow::storableValue(const QVariant& value) const
{
    switch (kind) {
    case AttributeKind::text:
    case AttributeKind::rect:
    case AttributeKind::point:
    case AttributeKind::size:
        // Pastes are bounded by StoredTextBounds rather than maximumLength. Geometry text is kept
        // as it came, not rewritten, so a paste reproduces what a document held.
        if (value.typeId() != QMetaType::QString ||
            !StoredTextBounds::fits(value.toString(), StoredTextBounds::maximumLength))
            return std::nullopt;
        return value;
    case AttributeKind::translations: {
        if (value.typeId() != QMetaType::QString ||
            !StoredTextBounds::fits(value.toString(), StoredTextBounds::maximumTranslationsLength))
            return std::nullopt;
        // Only a whole that may hold a text too long is looked into, as a store is when it opens.
        if (!StoredTextBounds::fits(value.toString(), StoredTextBounds::maximumLength)) {
            for (const QString& text : TranslationsText::read(value)) {
                if (!StoredTextBounds::fits(text, StoredTextBounds::maximumLength))
                    return std::nullopt;
            }
        }
        return value;
    }
    case AttributeKind::enumeration:
    case AttributeKind::textAlignment: {
        // Any integer is taken here, with no range check.
        const std::optional<qint64> integer = storedInteger(value);
        if (!integer)
            return std::nullopt;
        return QVariant::fromValue(*integer);
    }
    case AttributeKind::colour:
    case AttributeKind::font:
        // What the document's value transformer keeps: numbers, that is, not NaN.
        if (value.metaType() == QMetaType::fromType<graphics::Color>()) {
            const auto colour = value.value<graphics::Color>();
            // Only finiteness is checked. Unlike checkedValue, a component outside 0 ... 1 still
            // passes.
            if (!allFinite({colour.red, colour.green, colour.blue, colour.alpha}))
                return std::nullopt;
        } else if (value.metaType() != QMetaType::fromType<graphics::Font>() ||
                   !std::isfinite(value.value<graphics::Font>().pointSize())) {
            // Refused here: a value that is neither a colour nor a font, and a font whose point
            // size is not finite.
            return std::nullopt;
        }
        return value;
    case AttributeKind::real:
    case AttributeKind::data:
    case AttributeKind::picture:
    case AttributeKind::computed:
        break;
    }
    // Numbers, data, pictures and computed keys follow the same rules as inspector writes.
    return checkedValue(value);
}

} // namespace pelorama::model
