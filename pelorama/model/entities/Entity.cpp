/*
 * Implements the key-value coding and storage core that every entity shares, driven by the
 * AttributeTable passed to its constructor. A key-value read or write asks the key's row first:
 * its own getter or setter, or a type check for model attributes. Keys the row does not handle
 * fall back to ManagedObject. Each checked write ends in storeValue. For tables with dependent or
 * pixel keys, the constructor listens to the object's own change signal to count pixel stores and
 * to announce computed keys.
 */
#include "model/entities/Entity.h"

#include "foundation/KeyValueError.h"
#include "foundation/Values.h"
#include "model/attributes/AttributeTable.h"
#include "model/entities/PropertyCollectionBuilder.h"
#include "store/EntityDescription.h"

#include <QUuid>

namespace pelorama::model {

Entity::Entity(const AttributeTable& attributes)
    : m_attributes(attributes)
{
    // Entities that draw nothing (mappings, assets, languages) count no stores.
    if (!attributes.hasDependentKeys() && attributes.pixelKeys().isEmpty())
        return;
    // A direct connection counts the store and announces dependent keys synchronously, inside the
    // change. Emitting for a dependent key re-enters this lambda, so chains are followed. For
    // example, an image's "image" depends on "assetIdentifier", so storing an asset identifier
    // also announces "image".
    connect(
        this, &KeyValueObject::valueChangedForKey, this,
        [this](const QString& changed) {
            if (m_attributes.mayChangePixels(changed))
                ++m_pixelStores;
            for (const QString& key : m_attributes.keysDependingOn(changed))
                emit valueChangedForKey(key);
        },
        Qt::DirectConnection);
}

void Entity::storeValue(const QVariant& stored, const QString& key)
{
    // An attribute's store keeps nothing for undo or save when the value is already there.
    if (entity().attribute(key)) {
        ManagedObject::setValueForKey(stored, key);
        return;
    }
    // Keys that are not model attributes, such as transient or computed ones, are bracketed here,
    // so observers still hear of the write.
    willChangeValueForKey(key);
    setPrimitiveValue(stored, key);
    didChangeValueForKey(key);
}

void Entity::applyInsertionDefaults()
{
    // Only rows with an insertion function are stored, and the function runs for each object.
    // Image's makeUniqueIdentifier therefore gives each new image its own identifier.
    for (const AttributeRow& row : m_attributes.rows()) {
        if (row.insertionValue)
            storeValue(row.insertionValue(), row.key);
    }
}

QVariant Entity::insertionValue(const QString& key) const
{
    const AttributeRow* row = m_attributes.row(key);
    return row && row->insertionValue ? row->insertionValue() : QVariant();
}

bool Entity::hasValueForKey(const QString& key) const
{
    return m_attributes.row(key) || ManagedObject::hasValueForKey(key);
}

QVariant Entity::valueForKey(const QString& key) const
{
    if (const AttributeRow* row = m_attributes.row(key); row && row->valueForKey)
        return row->valueForKey(*this);
    return ManagedObject::valueForKey(key);
}

void Entity::setValueForKey(const QVariant& value, const QString& key)
{
    const AttributeRow* row = m_attributes.row(key);
    // The order matters: a row's own setter wins, then a checked store for model attributes, then
    // ManagedObject for keys the table does not know.
    if (row && row->setValueForKey)
        row->setValueForKey(*this, value);
    else if (row && row->isModelAttribute())
        storeOffered(value, key);
    else
        ManagedObject::setValueForKey(value, key);
}

void Entity::storeOffered(const QVariant& value, const QString& key)
{
    const AttributeRow* row = m_attributes.row(key);
    if (!row || !row->isModelAttribute())
        throwWrongType(key);
    // Nil skips the row's check, so any model attribute can be cleared through key-value coding.
    if (foundation::isNil(value)) {
        storeValue(QVariant(), key);
        return;
    }
    const std::optional<QVariant> checked = row->checkedValue(value);
    if (!checked)
        throwWrongType(key);
    storeValue(*checked, key);
}

std::unique_ptr<ledgerline::PropertyCollection> Entity::makePropertyCollection()
{
    return PropertyCollectionBuilder(*this).build();
}

QString Entity::makeUniqueIdentifier()
{
    // The braces are dropped and the hexadecimal digits upper-cased, giving a 36-character form.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void Entity::throwWrongType(const QString& key) const
{
    throw foundation::KeyValueError(foundation::KeyValueError::Kind::wrongType,
                                    QString::fromLatin1(metaObject()->className()), key);
}

} // namespace pelorama::model
