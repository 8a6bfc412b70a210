#pragma once

#include "document/pasteboard/PasteboardArchive.h"
#include "foundation/Expected.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <utility>

namespace pelorama::model {
struct AttributeRow;
} // namespace pelorama::model

namespace pelorama::document {

// One check of a pasteboard dictionary and of every dictionary inside it, before anything of it is
// inserted (see checkedPasteboardDictionary). A keyed archive keeps an object once, however many places
// name it, and a paste makes a copy for each: so the bounds of the whole count every place as the copy
// it becomes, and a value that many places share is checked once. Bounds of the whole:
//
// - the characters of all texts and the bytes of all data together: at most maximumCharacters, the size
//   of the largest clipboard item reading takes (PasteboardArchive::maximumSize), in which no character
//   takes less than a byte; so a paste takes what a clipboard item that shares nothing can carry, and no
//   more. Pictures that name one asset's identifier share one asset, so only the first of them counts
//   its bytes (pastesAsset);
// - the objects of all embedded to-many relationships: at most maximumPastedMembers
//   (PasteboardSerialization.h).
class PasteCheck
{
public:
    static constexpr qint64 maximumCharacters = PasteboardArchive::maximumSize;

    // dictionary checked against entityName as part of the whole: the dictionary to insert, or why it
    // cannot be.
    foundation::Expected<QVariantMap, QString> dictionary(const QString& entityName,
                                                          const QVariantMap& dictionary);

    // Whether the paste already brings an asset named identifier, which later pictures naming it share
    // rather than bring their own; and the identifier of an asset a picture brings, its bytes counted.
    bool pastesAsset(const QString& identifier) const { return m_assets.contains(identifier); }
    void addPastedAsset(const QString& identifier) { m_assets.insert(identifier); }

private:
    // The value of attribute, checked, as it is to be stored; or why not.
    foundation::Expected<QVariant, QString>
    attributeValue(const QString& entityName, const model::AttributeRow& attribute, const QVariant& value);

    // Adds size to the characters and bytes so far: whether they are still within the bound.
    bool count(qint64 size);
    static QString tooLarge();

    struct CheckedText
    {
        qsizetype size = 0;
        qint64 characters = 0;
        bool storable = false;
    };
    // Texts checked so far, by attribute and by the characters they share.
    QHash<std::pair<const model::AttributeRow*, const QChar*>, CheckedText> m_texts;
    // Characters of texts and bytes of data so far.
    qint64 m_characters = 0;
    qsizetype m_members = 0;
    QSet<QString> m_assets;
};

} // namespace pelorama::document
