/*
 * Answers lookups in the application's info dictionary: the table built into the binary or, while
 * an Override lives, the table that Override set. One mutex guards the override, so lookups and
 * Overrides on different threads don't race. Each lookup copies the whole map.
 */
#include "foundation/BundleInfo.h"

#include <mutex>

namespace foundation {
namespace {

QVariantMap compiledInTable()
{
    return {
        {BundleInfo::nameKey, QStringLiteral("Pelorama")},
        {BundleInfo::displayNameKey, QStringLiteral("Pelorama")},
        {BundleInfo::shortVersionKey, QStringLiteral(PELORAMA_SHORT_VERSION)},
        {BundleInfo::versionKey, QStringLiteral(PELORAMA_BUILD_VERSION)},
        {BundleInfo::copyrightKey,
         QStringLiteral("Copyright \u00a9 2026 Quillory. Licensed under the GNU GPL version 3 or later.")},
        {BundleInfo::identifierKey, QStringLiteral("com.quillory.Pelorama")},
    };
}

std::mutex overrideMutex;
std::optional<QVariantMap> overrideTable;

} // namespace

QVariantMap BundleInfo::infoDictionary()
{
    {
        const std::lock_guard lock(overrideMutex);
        // The copy is made under the lock, so the caller's map stays whole even if the Override
        // ends right after.
        if (overrideTable) {
            return *overrideTable;
        }
    }
    return compiledInTable();
}

QVariant BundleInfo::objectForInfoDictionaryKey(const QString& key)
{
    return infoDictionary().value(key);
}

std::optional<QString> BundleInfo::stringForKey(const QString& key)
{
    const QVariant value = objectForInfoDictionaryKey(key);
    // Only a value held as a QString counts. A number or any other type under the key gives
    // nullopt rather than a converted string.
    if (value.metaType() != QMetaType::fromType<QString>()) {
        return std::nullopt;
    }
    return value.toString();
}

BundleInfo::Override::Override(QVariantMap table)
{
    const std::lock_guard lock(overrideMutex);
    // Overrides nest. Each keeps the table (or none) that was in force before it, and its
    // destructor puts that back, so Overrides must end in reverse order.
    m_previous = std::exchange(overrideTable, std::move(table));
}

BundleInfo::Override::~Override()
{
    const std::lock_guard lock(overrideMutex);
    overrideTable = std::move(m_previous);
}

} // namespace foundation
