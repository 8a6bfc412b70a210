#pragma once

#include <QString>
#include <QtGlobal>

// How long a text a document takes in, alike on every road a stored text comes by: a store being opened
// and a paste. They bound only what a text costs to hold and lay out; what it holds is never refused (a
// character that cannot be drawn is the renderer's business), so whatever a store opens with also leaves
// and comes back through the clipboard.
namespace pelorama::model::StoredTextBounds {

// The most characters a text may have: far more than any caption, name or translation takes, and few
// enough to lay out.
inline constexpr qint64 maximumLength = qint64(1) << 20;
// A caption's translations are one text holding all of them, each of those bounded by maximumLength on
// its own; past this length (far beyond every language's text at its longest, escaped) the whole is
// refused unread.
inline constexpr qint64 maximumTranslationsLength = qint64(32) << 20;

// The characters of text as a store counts them: a surrogate pair is one character.
inline qint64 length(const QString& text)
{
    qint64 pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    }
    return qint64(text.size()) - pairs;
}

// Whether text is no longer than bound, counted as a store counts it.
inline bool fits(const QString& text, qint64 bound)
{
    // A text has no more characters than code units.
    return qint64(text.size()) <= bound || length(text) <= bound;
}

} // namespace pelorama::model::StoredTextBounds
