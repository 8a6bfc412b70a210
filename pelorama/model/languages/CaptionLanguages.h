#pragma once

#include <QString>

namespace pelorama::model {

class TextRect;

// A caption's texts in the languages of its document (DocumentLanguages, read from the caption's context;
// a caption in no context has only its base language). On the caption's context queue.
namespace CaptionLanguages {

// Whether caption has a text of its own in language, the document's base language included.
bool isTranslated(const TextRect& caption, const QString& language);

// Sets what caption shows in language, one of its document's languages: the base language's text is
// "text", another's its translation, and an empty text there removes the translation so that the base
// text shows again. Changes nothing, and answers false, for a language the document lacks.
bool setText(TextRect& caption, const QString& text, const QString& language);

} // namespace CaptionLanguages

} // namespace pelorama::model
