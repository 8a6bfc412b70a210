/*
 * Defines the caption entity's attribute table, its constructor and the accessors that combine
 * more than one stored value. The table is built once and handed to IdentifiedEntity by the
 * constructor, with the shadow rows appended from Shadowable. The wider insertInto first inserts a
 * caption with the table's defaults, then overwrites the rectangle, text and alignments.
 * text(language) returns a stored translation where there is one and the base text otherwise.
 */
#include "model/entities/TextRect.h"

#include "ledgerline/core/EnumerationProperty.h"
#include "ledgerline/core/StringProperty.h"
#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/AttributeRowOptions.h"
#include "store/FetchRequest.h"

namespace pelorama::model {

const AttributeTable& TextRect::attributes()
{
    using graphics::TextAlignment;
    // The horizontal and vertical alignment rows both use this style, so each shows as a segmented
    // control.
    const int segmented = ledgerline::EnumerationProperty::segmentedDisplay;
    // This is a function-local static, so it is built on the first call only, and C++ makes that
    // first initialisation thread-safe. Every row except uniqueIdentifier is marked changesPixels.
    // The rect and translations rows have no inspector, and translations has no insertion value.
    static const AttributeTable table(
        {
            attributeRow(uniqueIdentifierAttribute, {.insertion = &makeUniqueIdentifier, .indexed = true}),
            attributeRow(fontAttribute,
                         {.insertion = graphics::Font(QStringLiteral("AvenirNext-Regular"), 50),
                          .changesPixels = true,
                          .inspector = {{.kind = InspectorKind::font, .group = "Text", .label = "Font"}}}),
            attributeRow(colorAttribute,
                         {.insertion = graphics::Color{1, 1, 1, 1},
                          .changesPixels = true,
                          .inspector = {{.kind = InspectorKind::colour,
                                         .group = "Text",
                                         .label = "Color",
                                         .initialValue = QVariant::fromValue(graphics::Color{1, 1, 1, 1})}}}),
            // Offered left to right as on screen; the values are the platform's raw values.
            attributeRow(horizontalAlignmentAttribute,
                         {.insertion = TextAlignment::left,
                          .changesPixels = true,
                          .inspector = {{.kind = InspectorKind::choice,
                                         .group = "Text",
                                         .label = "Horizontal Alignment",
                                         .options = {{"Left", TextAlignment::left},
                                                     {"Center", TextAlignment::center},
                                                     {"Right", TextAlignment::right}},
                                         .displayStyle = segmented}}}),
            attributeRow(verticalAlignmentAttribute,
                         {.insertion = VerticalAlignment::top,
                          .changesPixels = true,
                          .inspector = {{.kind = InspectorKind::choice,
                                         .group = "Text",
                                         .label = "Vertical Alignment",
                                         .options = {{"Top", VerticalAlignment::top},
                                                     {"Middle", VerticalAlignment::center},
                                                     {"Bottom", VerticalAlignment::bottom}},
                                         .displayStyle = segmented}}}),
            attributeRow(textAttribute,
                         {.insertion = QString(""),
                          .changesPixels = true,
                          .maximumLength = maximumTextLength,
                          .inspector = {{.kind = InspectorKind::text,
                                         .group = "Text",
                                         .label = "Text",
                                         .textStyle = ledgerline::StringProperty::multiLineText}}}),
            attributeRow(rectAttribute, {.insertion = graphics::Rect::zero(), .changesPixels = true}),
            attributeRow(translationsAttribute,
                         {.changesPixels = true, .maximumLength = maximumTextLength, .addedLater = true}),
        },
        Shadowable::attributes());
    return table;
}

// Shadowable is handed this same object viewed as an Entity. IdentifiedEntity is the first base,
// so it is already constructed when this runs.
TextRect::TextRect()
    : IdentifiedEntity(attributes())
    , Shadowable(static_cast<Entity&>(*this))
{}

TextRect* TextRect::insertInto(store::ManagedObjectContext& context, const graphics::Rect& rect,
                               const QString& text, graphics::TextAlignment horizontalAlignment,
                               VerticalAlignment verticalAlignment)
{
    // The plain insertInto fills every attribute with its table default. The four setters below
    // then replace only the rectangle, text and alignments, so font, colour and shadow keep their
    // defaults.
    TextRect* textRect = insertInto(context);
    textRect->setRect(rect);
    textRect->setText(text);
    textRect->setHorizontalAlignment(horizontalAlignment);
    textRect->setVerticalAlignment(verticalAlignment);
    return textRect;
}

// Example: with translations holding "fr" → "Bonjour", text("fr") gives "Bonjour", while
// text("de") and text("") both give the base text.
QString TextRect::text(const QString& language) const
{
    if (!language.isEmpty()) {
        // Reads the stored translations directly. When none are stored, the branch is skipped and
        // the base text is used.
        if (const auto translations = storedValue(translationsAttribute)) {
            if (const auto found = translations->constFind(language); found != translations->constEnd())
                return *found;
        }
    }
    // An empty language, no stored translations and no entry for the language all end up here.
    return text();
}

} // namespace pelorama::model
