#include "tessaline/Shared/Parser.h"

#include "foundation/Fatal.h"

#include <QRegularExpression>

namespace tessaline {
namespace {

// The matcher finds nothing at all in text holding an unpaired surrogate, so it searches a copy in which
// each one stands as U+FFFD; the copy has the same length, so its offsets are the text's. Text without
// one, as nearly all is, is searched as it is.
QString matchableText(const QString& text)
{
    QString matchable = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            matchable[i] = QChar::ReplacementCharacter;
    }
    return matchable;
}

} // namespace

const QRegularExpression& Parser::expression() const
{
    // Compiling, and compiling for the processor, takes far longer than matching a caption does.
    std::call_once(m_compiled, [this] {
        // "(*ANY)" makes every Unicode line terminator (CR, LF, CRLF, VT, FF, NEL, LS, PS) one that "."
        // does not match.
        QRegularExpression compiled(QStringLiteral("(*ANY)") + regex());
        if (!compiled.isValid())
            foundation::fatal(
                QStringLiteral("Invalid markup pattern \"%1\": %2").arg(regex(), compiled.errorString()));
        // Compiled now, so that matching on several threads finds nothing left to do to it.
        compiled.optimize();
        m_expression = std::move(compiled);
    });
    return m_expression;
}

void Parser::process(graphics::AttributedString& attributedString, const MarkupParser& parser) const
{
    const QRegularExpression& expression = this->expression();

    // Every match, range and group text refers to the text as it was before this pass. The result is built
    // anew, a piece at a time, rather than by replacing each span in place: replacing moves all the text
    // after it, so a text of many spans took time growing with the square of its length.
    const QString text = matchableText(attributedString.string());
    const int keptGroup = principalCaptureGroup() + 1;
    graphics::AttributedString result;
    bool matched = false;
    int done = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const int matchStart = int(match.capturedStart(0));
        const int keptStart = int(match.capturedStart(keptGroup));
        const int keptLength = int(match.capturedLength(keptGroup));

        QStringList groups;
        for (int group = 1; group <= expression.captureCount(); ++group)
            groups.append(match.captured(group));
        graphics::AttributedString kept = attributedString.substring(keptStart, keptLength);
        kept.addAttributes(provideAttributes(groups, parser), 0, keptLength);

        result.append(attributedString.substring(done, matchStart - done));
        result.append(kept);
        done = int(match.capturedEnd(0));
        matched = true;
    }
    if (!matched)
        return;
    result.append(attributedString.substring(done, attributedString.length() - done));
    attributedString = std::move(result);
}

} // namespace tessaline
