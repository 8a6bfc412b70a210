/*
 * Checks and cleans caption text. problem refuses text over the length limit, control characters
 * other than tab and line break, and lone surrogates. withCaptionCharacters drops those same
 * characters after turning "\r\n" and "\r" into "\n". A TranslationBase counts once how often each
 * markup opening stays visible in the parsed base text. A translation then passes only if it
 * passes the base check and shows no opening more often than the base does.
 */
#include "model/entities/CaptionText.h"

#include "model/entities/TextRect.h"
#include "tessaline/Shared/MarkupParser.h"

#include <QList>

namespace pelorama::model::CaptionText {

namespace {

// How often each markup delimiter stands as typed in what text shows: the spans its markup leaves open.
QList<qsizetype> openDelimiters(const QString& text)
{
    // Only the text counts, not its fonts: one parser serves every call.
    static const tessaline::MarkupParser parser;
    // shown is the string after parsing, so a delimiter counted here is one the markup left as
    // typed. For example, a base that shows one "//" lets a translation show at most one.
    const QString shown = parser.parse(text).string();
    QList<qsizetype> counts;
    for (const QString& opening : parser.openings())
        counts.append(shown.count(opening));
    return counts;
}

// A control character other than tab and line break.
bool isControl(QChar character)
{
    return character.unicode() < 0x20 && character != u'\n' && character != u'\t';
}

// Whether a surrogate pair begins at index.
bool isPair(const QString& text, qsizetype index)
{
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
}

} // namespace

std::optional<QString> problem(const QString& text)
{
    // The length is counted in UTF-16 code units, so a surrogate pair counts as two.
    if (text.size() > TextRect::maximumTextLength)
        return QStringLiteral("it is longer than %1 characters").arg(TextRect::maximumTextLength);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        // The code is hex, upper case and padded to four digits, so character 1 reads as "U+0001"
        // and 0x1B as "U+001B".
        if (isControl(character))
            return QStringLiteral("it holds the control character U+%1")
                .arg(QString::number(character.unicode(), 16).toUpper().rightJustified(4, u'0'));
        // A whole pair skips its low half. A surrogate outside a pair is half a character.
        if (isPair(text, i))
            ++i;
        else if (character.isSurrogate())
            return QStringLiteral("it holds half of a character");
    }
    return std::nullopt;
}

QString withCaptionCharacters(const QString& text)
{
    QString kept = text;
    // "\r\n" is replaced first, so it becomes one line break and not two.
    kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString result;
    result.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (isPair(kept, i)) {
            result.append(kept[i]).append(kept[i + 1]);
            ++i;
        } else if (!isControl(kept[i]) && !kept[i].isSurrogate()) {
            result.append(kept[i]);
        }
    }
    return result;
}

TranslationBase::TranslationBase(const QString& base)
    : m_openDelimiters(openDelimiters(base))
{}

std::optional<QString> TranslationBase::problem(const QString& translation) const
{
    if (std::optional<QString> found = CaptionText::problem(translation))
        return found;
    const QList<qsizetype> open = openDelimiters(translation);
    for (qsizetype i = 0; i < open.size(); ++i) {
        // Both lists come from the same static parser's openings, so they have the same length and
        // order.
        if (open[i] > m_openDelimiters[i])
            return QStringLiteral("its markup does not parse");
    }
    return std::nullopt;
}

} // namespace pelorama::model::CaptionText
