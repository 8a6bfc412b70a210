/*
 * Puts into words why a value read from a pasteboard cannot stand in an attribute. A string is
 * measured against the bounds of StoredTextBounds. A translations attribute is measured first as a
 * whole and then each of its texts. Any other text is measured against the bound of one text. A
 * value that is no string, or a string within every bound, gets the general "not valid" message.
 */
#include "document/pasteboard/PasteboardValueCheck.h"

#include "model/attributes/AttributeRow.h"
#include "model/attributes/StoredTextBounds.h"
#include "model/attributes/Translations.h"

namespace pelorama::document {

namespace {

using model::StoredTextBounds::fits;
using model::StoredTextBounds::length;
using model::StoredTextBounds::maximumLength;

// The length in the message is the one StoredTextBounds::length counts, not necessarily
// QString::size.
QString tooLong(const QString& what, const QString& text, qint64 bound)
{
    return QStringLiteral("%1 is %2 characters long; a text takes at most %3.")
        .arg(what)
        .arg(length(text))
        .arg(bound);
}

} // namespace

QString pasteboardValueProblem(const QString& entityName, const model::AttributeRow& attribute,
                               const QVariant& value)
{
    // For example, key "name" and entity "Screenshot" make "The name of a Screenshot".
    const QString what = QStringLiteral("The %1 of a %2").arg(attribute.key, entityName);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (attribute.kind == model::AttributeKind::translations) {
            if (!fits(text, model::StoredTextBounds::maximumTranslationsLength))
                return tooLong(what, text, model::StoredTextBounds::maximumTranslationsLength);
            // The text is parsed into its entries only once the whole fits, so an over-long text
            // is never read; the first entry over its bound is named by its language code.
            const model::Translations translations = model::TranslationsText::read(text);
            for (auto entry = translations.cbegin(); entry != translations.cend(); ++entry) {
                if (!fits(*entry, maximumLength))
                    return tooLong(QStringLiteral("The %1 text of a %2").arg(entry.key(), entityName), *entry,
                                   maximumLength);
            }
        } else if (!fits(text, maximumLength)) {
            return tooLong(what, text, maximumLength);
        }
    }
    // Reached for a value of another kind, or a text within its bounds, and then no reason is told
    // apart.
    return what + QStringLiteral(" is not valid.");
}

} // namespace pelorama::document
