/*
 * Reads and writes a caption's text per language. The base language lives in the caption's text
 * attribute and every other language in its translations map. The document's languages come from
 * DocumentLanguages::of on the caption's context.
 */
#include "model/languages/CaptionLanguages.h"

#include "model/entities/TextRect.h"
#include "model/languages/DocumentLanguages.h"

namespace pelorama::model::CaptionLanguages {

namespace {

DocumentLanguages languagesOf(const TextRect& caption)
{
    store::ManagedObjectContext* context = caption.managedObjectContext();
    return context ? DocumentLanguages::of(*context) : DocumentLanguages();
}

} // namespace

bool isTranslated(const TextRect& caption, const QString& language)
{
    if (language.isEmpty() || caption.translations().contains(language))
        return true;
    // A caption in no context counts as translated in every language, because there are no
    // document languages to check against.
    return !caption.managedObjectContext() || languagesOf(caption).base == language;
}

bool setText(TextRect& caption, const QString& text, const QString& language)
{
    const DocumentLanguages languages = languagesOf(caption);
    if (language.isEmpty() || language == languages.base) {
        caption.setText(text);
        return true;
    }
    // A language the document lacks is refused before the translations are copied, so nothing is
    // stored.
    if (!languages.contains(language))
        return false;
    Translations changed = caption.translations();
    // Storing an empty text removes the entry, so text(language) falls back to the base text.
    if (text.isEmpty())
        changed.remove(language);
    else
        changed.insert(language, text);
    caption.setTranslations(changed);
    return true;
}

} // namespace pelorama::model::CaptionLanguages
