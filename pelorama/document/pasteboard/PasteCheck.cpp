/*
 * Checks a pasteboard dictionary against the document model before insertion, keeping only the
 * attributes, embedded relationships and extras that the entity's CopyPasteable lets travel.
 * dictionary recurses into related dictionaries with the same PasteCheck, so the counts of
 * characters, bytes and members and the set of pasted assets run over the whole paste.
 * attributeValue checks one value and count keeps the bound. The first problem found ends the
 * check with its message.
 */
#include "document/pasteboard/PasteCheck.h"

#include "document/pasteboard/CopyPasteable.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "document/pasteboard/PasteboardValueCheck.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/StoredTextBounds.h"
#include "model/entities/DocumentModel.h"
#include "store/EntityDescription.h"
#include "store/ManagedObjectModel.h"

#include <QVariantList>
#include <algorithm>

namespace pelorama::document {

namespace {

using foundation::Unexpected;

bool isMap(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

// An empty list passes, so an empty to-many relationship is kept empty; a single member of another
// kind makes the whole list a value of another kind.
bool isListOfMaps(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(), isMap);
}

} // namespace

foundation::Expected<QVariantMap, QString> PasteCheck::dictionary(const QString& entityName,
                                                                  const QVariantMap& dictionary)
{
    const CopyPasteable* pasteable = CopyPasteable::forEntity(entityName);
    const store::EntityDescription* entity = model::documentModel()->entity(entityName);
    const model::AttributeTable* attributes = model::attributeTable(entityName);
    // All three must exist, so a checked dictionary names only entities that insertion's
    // requireEntity and requirePasteable accept.
    if (!pasteable || !entity || !attributes)
        return Unexpected(QStringLiteral("A %1 cannot be pasted.").arg(entityName));

    QVariantMap checked;
    // Attributes that stay behind never come from a copy; taking them could, for one, give two
    // drawables one identifier.
    const QStringList ignored = pasteable->ignoredPasteboardAttributes();
    // Only keys in the attribute table are read as attributes, so any other key of the dictionary
    // that is not a relationship or the extras is dropped without a message.
    for (const model::AttributeRow& attribute : attributes->rows()) {
        const auto found = dictionary.constFind(attribute.key);
        if (found == dictionary.constEnd() || ignored.contains(attribute.key) ||
            !attribute.isModelAttribute())
            continue;
        auto value = attributeValue(entityName, attribute, *found);
        if (!value)
            return Unexpected(value.error());
        checked.insert(attribute.key, *value);
    }

    const QStringList embedded = pasteable->embeddedPasteboardRelationships();
    for (const store::RelationshipDescription& relationship : entity->relationships()) {
        const auto found = dictionary.constFind(relationship.name);
        if (found == dictionary.constEnd() || !embedded.contains(relationship.name) ||
            !CopyPasteable::forEntity(relationship.destinationEntityName))
            continue;
        const auto invalid = [&](const QString& problem) {
            return Unexpected(QStringLiteral("A %1 is not valid: %2").arg(entityName, problem));
        };
        const QString& destination = relationship.destinationEntityName;
        // A value of another kind under the name holds no related object: the relationship is left as
        // a new object has it, and the rest is filled.
        if (!relationship.isToMany) {
            if (!isMap(*found))
                continue;
            auto related = this->dictionary(destination, found->toMap());
            if (!related)
                return invalid(related.error());
            checked.insert(relationship.name, *related);
            continue;
        }
        if (!isListOfMaps(*found))
            continue;
        const QVariantList list = found->toList();
        // The members are counted before they are checked, so lists nested in them add to the
        // total afterwards; the count spans the whole paste, not one list.
        m_members += list.size();
        // list.size() equals m_members only when no earlier list of the paste brought members, and
        // then this list alone passes the bound and is named. With, say, 3 members from earlier
        // lists, the message gives the total instead.
        if (m_members > maximumPastedMembers)
            return invalid(list.size() == m_members
                               ? QStringLiteral("“%1” holds %2 objects; a paste takes at most %3.")
                                     .arg(relationship.name)
                                     .arg(list.size())
                                     .arg(maximumPastedMembers)
                               : QStringLiteral("The copy holds %1 objects in its lists; a paste takes at "
                                                "most %2.")
                                     .arg(m_members)
                                     .arg(maximumPastedMembers));
        const CopyPasteable* members = CopyPasteable::forEntity(destination);
        QVariantList kept;
        for (const QVariant& member : list) {
            auto related = this->dictionary(destination, member.toMap());
            if (!related)
                return invalid(related.error());
            // A member its entity's pasteable drops is still checked and counted, but it is left
            // out of the list.
            if (!members->isDroppedFromPasteboard(*related))
                kept.append(*related);
        }
        checked.insert(relationship.name, kept);
    }

    // Extra data of another kind holds nothing to take, as a relationship's value of another kind.
    if (const auto found = dictionary.constFind(pasteboardExtrasKey);
        found != dictionary.constEnd() && isMap(*found)) {
        // checked already holds the attributes and relationships, so the pasteable reads checked
        // values, such as an asset identifier, rather than the raw ones.
        const CopyPasteable::CheckedExtras extras =
            pasteable->checkAdditionalPasteboardData(checked, found->toMap(), *this);
        if (extras.problem)
            return Unexpected(*extras.problem);
        if (extras.extras)
            checked.insert(pasteboardExtrasKey, *extras.extras);
    }
    return checked;
}

foundation::Expected<QVariant, QString> PasteCheck::attributeValue(const QString& entityName,
                                                                   const model::AttributeRow& attribute,
                                                                   const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        std::optional<QVariant> storable = attribute.storableValue(value);
        if (!storable)
            return Unexpected(pasteboardValueProblem(entityName, attribute, value));
        // Data is kept as it is, once for every place, as a text is.
        if (storable->typeId() == QMetaType::QByteArray && !count(storable->toByteArray().size()))
            return Unexpected(tooLarge());
        return *storable;
    }
    // A store keeps a text as it is: checked once, however many places share it.
    const QString text = value.toString();
    // Copies of one text share one constData address, so the pair stands for one text under one
    // attribute; the key means something only while the texts it points into are alive.
    const std::pair<const model::AttributeRow*, const QChar*> key{&attribute, text.constData()};
    auto known = m_texts.constFind(key);
    // A text of another length at that address gets a new entry that replaces the one found;
    // storableValue runs only when an entry is made, but the characters below are counted at every
    // place.
    if (known == m_texts.constEnd() || known->size != text.size())
        known = m_texts.insert(key, CheckedText{text.size(), model::StoredTextBounds::length(text),
                                                attribute.storableValue(value).has_value()});
    if (!known->storable)
        return Unexpected(pasteboardValueProblem(entityName, attribute, value));
    if (!count(known->characters))
        return Unexpected(tooLarge());
    return value;
}

// The sum keeps growing past the bound, so once one call fails every later call fails too.
// maximumCharacters is 512 << 20, that is 536,870,912.
bool PasteCheck::count(qint64 size)
{
    m_characters += size;
    return m_characters <= maximumCharacters;
}

QString PasteCheck::tooLarge()
{
    return QStringLiteral("The texts and data of the copy come to more than %1 characters and bytes, each "
                          "counted as often as it is pasted; a paste takes at most %1.")
        .arg(maximumCharacters);
}

} // namespace pelorama::document
