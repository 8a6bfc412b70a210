#include "document/translations/PoStrings.h"

#include "document/translations/PoLines.h"

#include <QByteArrayView>
#include <QList>
#include <charconv>
#include <utility>

namespace pelorama::document::PoStrings {

namespace {

// A byte that is not UTF-8 text: the first NUL, or the first byte that begins no UTF-8 character.
struct Flaw
{
    qsizetype offset;
    bool nul;
};

std::optional<Flaw> firstFlaw(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        if (lead == 0)
            return Flaw{i, true};
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The bytes that follow the lead byte, and the range of the first of them: narrower where that
        // keeps out overlong forms, surrogates and code points past U+10FFFF.
        int following = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return Flaw{i, false};
        }
        if (i + following >= bytes.size())
            return Flaw{i, false};
        for (int k = 1; k <= following; ++k) {
            const auto next = uchar(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return Flaw{i, false};
        }
        i += following + 1;
    }
    return std::nullopt;
}

// The text of one keyword, its strings joined and their escapes decoded, with the line of each byte.
class Text
{
public:
    void append(char byte, int line)
    {
        if (m_lines.isEmpty() || m_lines.constLast().second != line)
            m_lines.append({m_bytes.size(), line});
        m_bytes.append(byte);
    }

    // Why the text is no text, at the line of its first flaw; none when it is one. The text is then
    // empty for the next keyword's.
    std::optional<PoError> takeProblem()
    {
        const std::optional<Flaw> flaw = firstFlaw(m_bytes);
        std::optional<PoError> problem;
        if (flaw)
            problem = PoError{
                {},
                lineAt(flaw->offset),
                flaw->nul
                    ? QStringLiteral("The file is not UTF-8 text: an escape sequence in a string stands "
                                     "for a NUL character.")
                    : QStringLiteral("The file is not UTF-8 text: an escape sequence in a string stands "
                                     "for bytes that form no UTF-8 character.")};
        m_bytes.clear();
        m_lines.clear();
        return problem;
    }

private:
    int lineAt(qsizetype offset) const
    {
        int line = 0;
        for (const auto& [start, number] : m_lines) {
            if (start > offset)
                break;
            line = number;
        }
        return line;
    }

    QByteArray m_bytes;
    QList<std::pair<qsizetype, int>> m_lines; // the offset at which each line's bytes begin
};

qsizetype skipBlanks(QByteArrayView line, qsizetype i)
{
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        ++i;
    return i;
}

// Where a line's strings begin (none: -1), and whether they go on with the text of the line before rather
// than begin a keyword's text.
struct Strings
{
    qsizetype start = -1;
    bool continued = false;
};

Strings stringsOf(QByteArrayView line)
{
    qsizetype i = skipBlanks(line, 0);
    if (i < line.size() && line[i] == '#') {
        // Obsolete entries ("#~", "#~|") and previous texts ("#|") hold strings; other comments hold none.
        ++i;
        if (i < line.size() && line[i] == '~')
            ++i;
        else if (i >= line.size() || line[i] != '|')
            return {};
        if (i < line.size() && line[i] == '|')
            ++i;
        i = skipBlanks(line, i);
    }
    if (i < line.size() && line[i] == '"')
        return {i, true};
    return {line.indexOf('"', i), false};
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The value of a hexadecimal digit, -1 for any other character.
int hexValue(char c)
{
    int value = -1;
    std::from_chars(&c, &c + 1, value, 16);
    return value;
}

// The byte that the escape sequence whose letter stands at i makes, and the index after it. As the
// library reads them: up to three octal digits, or "x" and any number of hexadecimal digits, give their
// value's lowest byte. Any other escape makes a character other than NUL, or one the library refuses
// itself: its letter stands for it.
std::pair<char, qsizetype> escaped(QByteArrayView line, qsizetype i)
{
    if (isOctal(line[i])) {
        unsigned value = 0;
        qsizetype end = i;
        while (end < line.size() && end < i + 3 && isOctal(line[end]))
            value = value * 8 + unsigned(line[end++] - '0');
        return {char(value & 0xFF), end};
    }
    if (line[i] == 'x' && i + 1 < line.size() && hexValue(line[i + 1]) >= 0) {
        unsigned value = 0;
        qsizetype end = i + 1;
        for (; end < line.size() && hexValue(line[end]) >= 0; ++end)
            value = (value * 16 + unsigned(hexValue(line[end]))) & 0xFF;
        return {char(value), end};
    }
    return {line[i], i + 1};
}

// Appends the strings of the line from start to text, up to the first one left open (which the library
// refuses itself).
void appendStrings(QByteArrayView line, qsizetype start, int number, Text& text)
{
    qsizetype i = start;
    while (i < line.size() && line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') {
            if (line[i] != '\\') {
                text.append(line[i++], number);
            } else if (i + 1 < line.size()) {
                const auto [byte, next] = escaped(line, i + 1);
                text.append(byte, number);
                i = next;
            } else {
                return;
            }
        }
        if (i >= line.size())
            return;
        i = skipBlanks(line, i + 1);
    }
}

} // namespace

std::optional<PoError> firstUnreadable(const QByteArray& bytes)
{
    Text text;
    std::optional<PoError> problem;
    PoLines::findLine(bytes, [&](QByteArrayView line, int number) {
        const Strings strings = stringsOf(line);
        if (!strings.continued)
            problem = text.takeProblem();
        if (strings.start >= 0)
            appendStrings(line, strings.start, number, text);
        return problem.has_value();
    });
    return problem ? problem : text.takeProblem();
}

} // namespace pelorama::document::PoStrings
