/*
 * Turns a pasteboard dictionary into keyed-archive bytes and back. On writing, carried wraps every
 * text that a property list's text cannot hold as CarriedText, and the archiver encodes it,
 * pictures and the graphics values through coders(). On reading, the unarchiver accepts only the
 * listed classes within the size and depth limits, and carried unwraps the texts again. Writing
 * and reading build the same set of coders.
 */
#include "document/pasteboard/PasteboardArchive.h"

#include "foundation/KeyedArchiveLayout.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "graphics/ArchivedValues.h"
#include "graphics/Image.h"

#include <QtEndian>

namespace pelorama::document {

namespace {

using foundation::Unexpected;

// A picture as the PNG bytes of its first representation; reading decodes them again.
class PictureCoder : public foundation::ArchivedValueCoder
{
public:
    QString className() const override { return QStringLiteral("Picture"); }
    QMetaType valueType() const override { return QMetaType::fromType<graphics::Image>(); }

    QVariantMap encode(const QVariant& value) const override
    {
        return {{QStringLiteral("png"), value.value<graphics::Image>().pngData()}};
    }

    std::optional<QVariant> decode(const QVariantMap& fields) const override
    {
        const QVariant png = fields.value(QStringLiteral("png"));
        // The value must be exactly one field of data. Any other shape, or bytes that decode to no
        // picture or to an empty one, makes the value unreadable.
        if (fields.size() != 1 || png.typeId() != QMetaType::QByteArray)
            return std::nullopt;
        std::optional<graphics::Image> picture = graphics::Image::fromData(png.toByteArray());
        if (!picture || picture->isEmpty())
            return std::nullopt;
        return QVariant::fromValue(*picture);
    }
};

// A text that a property list's text cannot carry as it is: one holding NUL, where such text ends, or
// half of a surrogate pair, which UTF-8 cannot spell. It travels as its UTF-16 code units, little-endian.
struct CarriedText
{
    QString text;
};

const QString carriedTextClass = QStringLiteral("Text");

bool needsCarrying(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        // A high surrogate followed by a low one is a whole pair and is stepped over; any other
        // surrogate is a half. For example, U+D83D followed by U+DE00 needs no carrying, while
        // U+D83D at the end of the text, or a NUL anywhere, does.
        if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (character.isNull() || character.isSurrogate())
            return true;
    }
    return false;
}

class CarriedTextCoder : public foundation::ArchivedValueCoder
{
public:
    QString className() const override { return carriedTextClass; }
    QMetaType valueType() const override { return QMetaType::fromType<CarriedText>(); }

    QVariantMap encode(const QVariant& value) const override
    {
        const QString text = value.value<CarriedText>().text;
        // Each UTF-16 unit takes two bytes, so a text of the single unit U+0041 becomes the bytes
        // 0x41 0x00.
        QByteArray units(text.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text[i].unicode(), units.data() + 2 * i);
        return {{QStringLiteral("utf16"), units}};
    }

    std::optional<QVariant> decode(const QVariantMap& fields) const override
    {
        const QVariant units = fields.value(QStringLiteral("utf16"));
        // An odd count of bytes cannot be whole units, so it is refused.
        if (fields.size() != 1 || units.typeId() != QMetaType::QByteArray || units.toByteArray().size() % 2)
            return std::nullopt;
        const QByteArray bytes = units.toByteArray();
        QString text(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
        return QVariant::fromValue(CarriedText{text});
    }
};

// value with every text in it that needs carrying wrapped as CarriedText (wrap), or every CarriedText in
// it unwrapped again.
QVariant carried(const QVariant& value, bool wrap)
{
    // Only texts, dictionaries and arrays are walked; the values of a dictionary are carried, and
    // its keys are left as they are.
    switch (value.typeId()) {
    case QMetaType::QString:
        if (wrap && needsCarrying(value.toString()))
            return QVariant::fromValue(CarriedText{value.toString()});
        return value;
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant& member : map)
            member = carried(member, wrap);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& member : list)
            member = carried(member, wrap);
        return list;
    }
    default:
        // Unwrapping turns a CarriedText back into a plain text, so readers of the dictionary
        // never see the wrapper.
        if (!wrap && value.metaType() == QMetaType::fromType<CarriedText>())
            return value.value<CarriedText>().text;
        return value;
    }
}

foundation::ArchivedValueCoders coders()
{
    foundation::ArchivedValueCoders coders = graphics::archivedValueCoders();
    coders.append(std::make_shared<PictureCoder>());
    coders.append(std::make_shared<CarriedTextCoder>());
    return coders;
}

} // namespace

foundation::Expected<QByteArray, QString> PasteboardArchive::archivedData(const QVariantMap& dictionary)
{
    auto data = foundation::KeyedArchiver(coders()).archivedData(carried(dictionary, true));
    if (!data)
        return Unexpected(data.error().message);
    // Writing applies the same bound as reading, so a copy this step accepts is not refused for
    // its size when pasted.
    if (data->size() > maximumSize)
        return Unexpected(QStringLiteral("The copy is too large for the clipboard."));
    return *data;
}

foundation::Expected<QVariantMap, QString> PasteboardArchive::dictionary(const QByteArray& data)
{
    // The size is checked before any parsing, so an oversized item costs no decoding.
    if (data.size() > maximumSize)
        return Unexpected(QStringLiteral("The copied data is too large."));
    // A copied screenshot nests: screenshot, mappings, mapping, extras, drawable, extras, asset, and a
    // colour or font inside the deepest of them.
    foundation::KeyedUnarchiver::Limits limits;
    limits.maximumDepth = 16;
    // Only these classes are read, so the two names at the end must match the classNames of the
    // coders above.
    const QStringList classes{foundation::keyedArchive::arrayClass,
                              foundation::keyedArchive::dictionaryClass,
                              graphics::archivedColorClass,
                              graphics::archivedFontClass,
                              QStringLiteral("Picture"),
                              carriedTextClass};
    auto root = foundation::KeyedUnarchiver(classes, coders(), limits).unarchivedObject(data);
    if (!root)
        return Unexpected(root.error().message);
    if (root->typeId() != QMetaType::QVariantMap)
        return Unexpected(QStringLiteral("The copied data holds no object."));
    // Once the root is known to be a dictionary, the CarriedText values inside it are unwrapped.
    return carried(*root, false).toMap();
}

} // namespace pelorama::document
