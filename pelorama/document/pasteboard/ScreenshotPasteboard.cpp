/*
 * Puts a copied screenshot onto the system clipboard and reads it back. copy builds the pasteboard
 * dictionary and runs the same check a paste runs. It then archives the dictionary and only then
 * replaces the clipboard's contents. items and hasScreenshots look only for the format
 * pasteboardType(), and screenshotDictionary unarchives an item's data and checks it. Each call
 * asks QGuiApplication::clipboard() afresh and leaves its contents in place.
 */
#include "document/pasteboard/ScreenshotPasteboard.h"

#include "document/pasteboard/PasteboardArchive.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "foundation/BundleInfo.h"
#include "model/entities/Entity.h"
#include "model/entities/Screenshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace pelorama::document {

QString ScreenshotPasteboard::pasteboardType(const QString& typeName)
{
    // For example, with no bundle identifier the default type is "com.quillory.Screenshot".
    return foundation::BundleInfo::identifier().value_or(QStringLiteral("com.quillory")) + '.' + typeName;
}

foundation::Expected<void, QString> ScreenshotPasteboard::copy(model::Screenshot& screenshot)
{
    const QVariantMap dictionary = pasteboardDictionary(screenshot);
    // What goes onto the clipboard comes back whole: a copy a paste would refuse is no copy.
    if (const auto checked = checkedPasteboardDictionary(model::entityName<model::Screenshot>(), dictionary);
        !checked)
        return foundation::Unexpected(checked.error());
    // Both failures return before setMimeData, so a refused copy leaves the clipboard as it was.
    const auto archive = PasteboardArchive::archivedData(dictionary);
    if (!archive)
        return foundation::Unexpected(archive.error());
    auto item = std::make_unique<QMimeData>();
    item->setData(pasteboardType(), *archive);
    // The clipboard takes ownership of the QMimeData, so the unique_ptr gives it up here.
    QGuiApplication::clipboard()->setMimeData(item.release());
    return {};
}

QList<QByteArray> ScreenshotPasteboard::items()
{
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    const QString type = pasteboardType();
    if (!item || !item->hasFormat(type))
        return {};
    // The clipboard holds one QMimeData, so the list has at most one entry.
    return {item->data(type)};
}

bool ScreenshotPasteboard::hasScreenshots()
{
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    return item && item->hasFormat(pasteboardType());
}

std::optional<foundation::Expected<QVariantMap, QString>>
ScreenshotPasteboard::screenshotDictionary(const QByteArray& data)
{
    const auto dictionary = PasteboardArchive::dictionary(data);
    // No value at all separates data that is no archived dictionary from a dictionary that fails
    // the check.
    if (!dictionary)
        return std::nullopt;
    return checkedPasteboardDictionary(model::entityName<model::Screenshot>(), *dictionary);
}

} // namespace pelorama::document
