/*
 * Turns marked-up text into an attributed string. The whole string first gets the base colour,
 * font and paragraph style. Each formatting rule then edits that string in turn, in a fixed order.
 * Every parser shares one set of rules, and the constructors differ only in which fonts they set.
 */
#include "tessaline/Shared/MarkupParser.h"

#include "tessaline/Shared/MarkupRules.h"

namespace tessaline {
namespace {

// One set for every parser, so that each pattern is compiled once in the program's life: the rules are
// constants, and a rule compiles its pattern on first use.
const std::vector<std::shared_ptr<const Parser>>& defaultRules()
{
    // parse() applies the rules in this order, so each rule sees the string as the rules before it
    // left it.
    static const std::vector<std::shared_ptr<const Parser>> rules{
        std::make_shared<BoldParser>(),
        std::make_shared<ItalicParser>(),
        std::make_shared<UnderlineParser>(),
        std::make_shared<StrikethroughParser>(),
        std::make_shared<MonospaceParser>(),
        std::make_shared<ForegroundColorParser>(),
        std::make_shared<BackgroundColorParser>(),
        std::make_shared<KerningParser>(),
        std::make_shared<FontParser>(),
    };
    return rules;
}

} // namespace

graphics::Font MarkupParser::defaultMonospaceFont(double pointSize)
{
    // Falls back to the system font at the same size when the named font cannot be had.
    return graphics::Font::named(QStringLiteral("Menlo-Regular"), pointSize)
        .value_or(graphics::Font::systemFont(pointSize));
}

MarkupParser::MarkupParser()
    : m_font(graphics::Font::systemFont())
    , m_boldFont(graphics::Font::boldSystemFont())
    , m_italicFont(graphics::Font::systemFont().italicVariant())
    , m_monospaceFont(defaultMonospaceFont())
    , m_color{0, 0, 0, 1}
    , m_parsers(defaultRules())
{}

MarkupParser::MarkupParser(const graphics::Font& font, const graphics::Font& boldFont,
                           const graphics::Font& italicFont, const graphics::Font& monospaceFont)
    : MarkupParser()
{
    m_font = font;
    m_boldFont = boldFont;
    m_italicFont = italicFont;
    m_monospaceFont = monospaceFont;
}

MarkupParser::MarkupParser(const graphics::Font& baseFont)
    : MarkupParser()
{
    m_font = baseFont;
    m_boldFont = m_font.heavier();
    m_italicFont = m_font.italicVariant();
    // The monospace font follows the base font's point size rather than the default size.
    m_monospaceFont = defaultMonospaceFont().withSize(baseFont.pointSize());
}

QStringList MarkupParser::openings() const
{
    QStringList openings;
    // The openings are listed in rule order, one per rule.
    for (const auto& rule : m_parsers)
        openings.append(rule->opening());
    return openings;
}

graphics::AttributedString MarkupParser::parse(const QString& string) const
{
    graphics::TextAttributes base;
    base.foregroundColor = m_color;
    base.font = m_font;
    base.paragraphStyle = m_paragraphStyle;
    graphics::AttributedString attributed(string, base);
    for (const auto& rule : m_parsers)
        rule->process(attributed, *this);
    return attributed;
}

} // namespace tessaline
