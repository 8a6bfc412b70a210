#pragma once

#include "foundation/PropertyListNode.h"

#include <QByteArray>
#include <functional>

namespace testsupport {

// archive (a keyed archive) with every data value equal to marker made one object holding bytes, which
// each place that held the marker names: as an archiver that keeps equal data once may write it, or a
// crafted clipboard item. Our own archiver writes every data value apart, so a test or benchmark cannot
// make such an item of many large values otherwise without writing all of their bytes. Empty when the
// archive cannot be read.
inline QByteArray sharingData(const QByteArray& archive, const QByteArray& marker, const QByteArray& bytes)
{
    auto root = foundation::parseBinaryPlist(archive, foundation::PropertyListLimits{});
    if (!root)
        return {};
    plist_t objects = plist_dict_get_item(root->get(), "$objects");
    if (foundation::plistType(objects) != PLIST_ARRAY)
        return {};
    const std::vector<plist_t> items = foundation::plistArrayItems(objects);
    std::optional<std::uint64_t> shared;
    std::vector<bool> isMarker(items.size(), false);
    for (std::size_t index = 0; index < items.size(); ++index) {
        std::uint64_t length = 0;
        if (foundation::plistType(items[index]) != PLIST_DATA)
            continue;
        const char* data = plist_get_data_ptr(items[index], &length);
        if (QByteArray::fromRawData(data, qsizetype(length)) != marker)
            continue;
        isMarker[index] = true;
        if (!shared) {
            shared = index;
            plist_set_data_val(items[index], bytes.constData(), std::uint64_t(bytes.size()));
        }
    }
    if (!shared)
        return {};
    // Every reference to a marker names the one that holds the bytes.
    const std::function<void(plist_t)> redirect = [&](plist_t node) {
        switch (foundation::plistType(node)) {
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            if (uid < isMarker.size() && isMarker[uid])
                plist_set_uid_val(node, *shared);
            break;
        }
        case PLIST_ARRAY:
            for (plist_t item : foundation::plistArrayItems(node))
                redirect(item);
            break;
        case PLIST_DICT:
            for (const auto& entry : foundation::plistDictionaryEntries(node))
                redirect(entry.second);
            break;
        default:
            break;
        }
    };
    for (plist_t item : items)
        redirect(item);
    return foundation::binaryPlistData(root->get());
}

} // namespace testsupport
