/*
 * Converts between byte data, QVariant and libplist's plist_t nodes. Parsing checks the size and
 * the binary structure before libplist reads the bytes. The array and dictionary helpers collect
 * child nodes, which stay owned by their parent, into vectors. The scalar helpers convert single
 * nodes to and from QVariant. Buffers that libplist allocates are copied into Qt types and then
 * freed at once.
 */
#include "foundation/PropertyListNode.h"

#include "foundation/BinaryPropertyListCheck.h"
#include "foundation/Utf8Text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace foundation {
namespace {

Unexpected<PropertyListError> failure(const QString& message)
{
    return Unexpected(PropertyListError{message});
}

} // namespace

Expected<PlistNode, PropertyListError> parseBinaryPlist(const QByteArray& data,
                                                        const PropertyListLimits& limits)
{
    if (data.isEmpty())
        return failure(QStringLiteral("The data is empty, not a property list."));
    // plist_from_bin takes a 32-bit length, so larger data would be cut short by the cast below;
    // it is refused here instead.
    if (static_cast<std::uint64_t>(data.size()) > UINT32_MAX)
        return failure(QStringLiteral("The data is too large for a property list."));
    // The limits check runs before libplist parses, and its error is passed on unchanged.
    if (auto checked = checkBinaryPropertyList(data, limits); !checked)
        return Unexpected(checked.error());
    plist_t root = nullptr;
    plist_from_bin(data.constData(), static_cast<std::uint32_t>(data.size()), &root);
    // libplist leaves root null when it can't parse the bytes.
    if (!root)
        return failure(QStringLiteral("The data is not a property list."));
    return PlistNode(root);
}

QByteArray binaryPlistData(plist_t root)
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The bytes are copied into the QByteArray before libplist's buffer is freed.
    QByteArray data(bytes, static_cast<qsizetype>(length));
    plist_to_bin_free(bytes);
    return data;
}

QString plistStringValue(plist_t node)
{
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // A node that gives no string pointer yields an empty QString.
    if (!text)
        return {};
    return Utf8Text::decode(QByteArrayView(text, static_cast<qsizetype>(length)));
}

std::vector<plist_t> plistArrayItems(plist_t array)
{
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter iterator = nullptr;
    plist_array_new_iter(array, &iterator);
    for (;;) {
        plist_t item = nullptr;
        // A null item marks the end of the array.
        plist_array_next_item(array, iterator, &item);
        if (!item)
            break;
        items.push_back(item);
    }
    std::free(iterator);
    return items;
}

std::vector<std::pair<QString, plist_t>> plistDictionaryEntries(plist_t dictionary)
{
    std::vector<std::pair<QString, plist_t>> entries;
    entries.reserve(plist_dict_get_size(dictionary));
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dictionary, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(dictionary, iterator, &key, &child);
        // A null child marks the end; the key is freed on this path too.
        if (!child) {
            std::free(key);
            break;
        }
        entries.emplace_back(Utf8Text::decode(key), child);
        std::free(key);
    }
    std::free(iterator);
    return entries;
}

std::optional<QVariant> plistScalarValue(plist_t node)
{
    // Only boolean, unsigned integer, real and data nodes convert. Strings, arrays, dictionaries
    // and other types give nullopt and are left to the other helpers.
    switch (plistType(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return QVariant(flag != 0);
    }
    case PLIST_UINT: {
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        // The 64 bits are read as signed, the inverse of plistScalarNode: -1, stored as
        // 0xFFFFFFFFFFFFFFFF, reads back as -1.
        return QVariant(static_cast<qint64>(bits));
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return QVariant(real);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return QVariant(data);
    }
    default:
        return std::nullopt;
    }
}

// An unsigned value above INT64_MAX, such as 2^63, would read back negative through
// plistScalarValue; this lets callers find such values before writing them. Signed types can't
// exceed the range and give false.
bool isUnsignedBeyondPlistRange(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max());
    default:
        return false;
    }
}

PlistNode plistScalarNode(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return PlistNode(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Stored as eight bytes of two's complement, the way binary property lists hold negative numbers.
        return PlistNode(plist_new_uint(static_cast<std::uint64_t>(value.toLongLong())));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return PlistNode(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    // A Float is widened to double.
    case QMetaType::Float:
        return PlistNode(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistNode(plist_new_data(bytes.constData(), static_cast<std::uint64_t>(bytes.size())));
    }
    // Other types, such as strings or lists, give a PlistNode made from nullptr, which the caller
    // handles.
    default:
        return nullptr;
    }
}

} // namespace foundation
