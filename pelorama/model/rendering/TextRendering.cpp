/*
 * Holds the steps of laying out a caption in y-up canvas points. The text is styled with the
 * tessaline markup parser, its height is measured at a width, and a y is chosen for its box inside
 * the caption rectangle. Each step is a free function, so they can be checked apart.
 */
#include "model/rendering/TextRendering.h"

#include "tessaline/Shared/MarkupParser.h"

namespace pelorama::model {

graphics::AttributedString styledCaptionText(const QString& text, const graphics::Font& font,
                                             const graphics::Color& color, graphics::TextAlignment alignment)
{
    tessaline::MarkupParser parser(font);
    parser.setColor(color);
    // The colour and paragraph style are set before parse, so they apply to the whole text beneath
    // the markup's ranges.
    parser.setParagraphStyle(graphics::ParagraphStyle{alignment});
    return parser.parse(text);
}

double captionTextHeight(const graphics::AttributedString& text, double width)
{
    return text.heightForWidth(width);
}

// Example with rect minY 0, maxY 100 and textHeight 30: top gives 70, bottom gives 0, center gives
// 50 - 15 = 35.
double captionTextY(const graphics::Rect& rect, double textHeight, VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::center:
        return rect.midY() - 0.5 * textHeight;
    case VerticalAlignment::bottom:
        return rect.minY();
    case VerticalAlignment::top:
        // Top falls through to the return after the switch, so a value outside the three cases is
        // placed as top too.
        break;
    }
    return rect.maxY() - textHeight;
}

} // namespace pelorama::model
