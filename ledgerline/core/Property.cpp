/*
 * Normalizes every value the property stores or validates, so that a nil in any form becomes a
 * plain nil. Also derives the editor name from the runtime class name and ties "value" to another
 * object through a tessaline::Binding. setValue() and setHidden() emit their change signals on
 * every store, including a store of an equal value.
 */
#include "ledgerline/core/Property.h"

#include "foundation/Fatal.h"
#include "foundation/Values.h"
#include "tessaline/Shared/Binding.h"

namespace ledgerline {
namespace {

// Key-value coding writes a nil into a QVariant property as a variant wrapped in a variant; either way
// the property keeps plain nil.
QVariant plainValue(const QVariant& value)
{
    // Unwraps nesting of any depth, because the recursion peels one QVariant layer per call.
    if (value.metaType() == QMetaType::fromType<QVariant>()) {
        return plainValue(value.value<QVariant>());
    }
    // Any kind of nil becomes an invalid QVariant, so readers compare against one form only.
    return foundation::isNil(value) ? QVariant() : value;
}

} // namespace

Property::Property() = default;

Property::Property(const QVariant& defaultValue)
    : m_value(plainValue(defaultValue))
{}

Property::~Property() = default;

QString Property::editorName() const
{
    return editorNameForClass(*metaObject());
}

QString Property::editorNameForClass(const QMetaObject& propertyClass)
{
    const QString className = QString::fromLatin1(propertyClass.className());
    // For "ledgerline::NumericProperty", the last "::" is at index 10 and the name starts at 12,
    // which gives "NumericProperty". A name with no namespace is used whole.
    const qsizetype separator = className.lastIndexOf(QLatin1String("::"));
    const QString shortName = separator < 0 ? className : className.mid(separator + 2);
    return shortName + QLatin1String("TableCellView");
}

void Property::bind(QObject* object, const QString& keyPath)
{
    if (!object) {
        foundation::fatal(QStringLiteral("Cannot bind a property to no object"));
    }
    // The binding is built before the key path is recorded. If construction throws, the vector and
    // m_valueKeyPath both stay as they were.
    m_bindings.push_back(
        std::make_unique<tessaline::Binding>(object, keyPath, this, QStringLiteral("value")));
    m_valueKeyPath = keyPath;
}

void Property::setValue(const QVariant& value)
{
    // Normalized first, so a wrapped nil is stored as plain nil.
    m_value = plainValue(value);
    emit valueChanged();
}

std::optional<QString> Property::validate(const QVariant& value) const
{
    // The validator sees the same normalized form that setValue() would store.
    return m_validator ? m_validator(plainValue(value)) : std::nullopt;
}

void Property::setHidden(bool hidden)
{
    m_hidden = hidden;
    emit hiddenChanged();
}

} // namespace ledgerline
