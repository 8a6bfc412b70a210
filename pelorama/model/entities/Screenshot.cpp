/*
 * Defines the screenshot's attribute table and inspector rows, collects its drawables into a
 * canvas, converts between a stock gradient and its two gradient colours, and keeps screenshot
 * names unique within a context. Uniqueness rests on a count of every stored name in its NFD form.
 * validateName reads that count through the context's validation cache, computing it only when the
 * cache lacks it. validateProposedNames renames screenshots in turn against one freshly fetched
 * count, then puts the updated count back into the same cache under nameCountsKey. validateValue
 * sends the name key to validateName and every other key to Entity.
 */
#include "model/entities/Screenshot.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/StockGradient.h"
#include "model/entities/StockGradientRow.h"
#include "model/entities/ValidationError.h"
#include "store/FetchRequest.h"
#include "store/ManagedObjectContext.h"
#include "tessaline/Shared/ColorComponents.h"

#include <limits>

namespace pelorama::model {

namespace {

const QString drawableMappingsKey = QStringLiteral("drawableMappings");
// The name counts a save's validation works out once for every screenshot it checks.
const QString nameCountsKey = QStringLiteral("Screenshot names");
using NameCounts = store::Result<QHash<QString, int>>;

// Names are equal when their characters are canonically equivalent.
QString comparable(const QString& name)
{
    // NFD decomposes characters, so a precomposed é and an e followed by a combining accent
    // compare equal.
    return name.normalized(QString::NormalizationForm_D);
}

// The decimal integer a word spells (an optional sign and ASCII digits), when a 64-bit integer holds it.
std::optional<qint64> integerWord(const QString& word)
{
    // start skips one leading sign; an empty word or a lone sign has no digits and is rejected.
    qsizetype start = 0;
    if (word.startsWith('+') || word.startsWith('-'))
        start = 1;
    if (word.size() == start)
        return std::nullopt;
    // Only ASCII digits may follow the sign, so words such as "3a", "1.5" or "+-2" are rejected
    // before any conversion.
    for (qsizetype i = start; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return std::nullopt;
    }
    bool ok = false;
    // A leading '+' is removed and '-' is kept. ok turns false when the digits do not fit in 64
    // bits, and such a word counts as having no number.
    const qint64 value = word.mid(word.startsWith('+') ? 1 : 0).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString nextCandidate(const QString& candidate)
{
    // Only the last space-separated word is tried. "Shot -3" becomes "Shot -2", "Shot +4" becomes
    // "Shot 5" (the sign is dropped), "Mix 2 3" becomes "Mix 2 4", and "7" becomes "8".
    QStringList words = candidate.split(' ');
    const std::optional<qint64> number = integerWord(words.last());
    // The largest integer cannot be raised; such a name is treated like one without a number.
    if (!number || *number == std::numeric_limits<qint64>::max())
        return candidate + QStringLiteral(" 2");
    words.last() = QString::number(*number + 1);
    return words.join(' ');
}

// A new screenshot's solid colour: halfway between the colours of its gradient, the first stock one.
graphics::Color defaultSolidBackgroundColor()
{
    // front() is called on StockGradient::all(), so at least one stock gradient must exist; the
    // same holds for the two helpers below.
    const StockGradient* first = StockGradient::all().front();
    return tessaline::interpolate(first->startColor(), first->endColor(), 0.5);
}

graphics::Color firstStockGradientEndColor()
{
    return StockGradient::all().front()->endColor();
}

graphics::Color firstStockGradientStartColor()
{
    return StockGradient::all().front()->startColor();
}

// The rows of the background colours: shown for one background type.
InspectorRow colourRow(const QString& group, const QString& label, BackgroundType shownFor)
{
    // Every colour row starts from opaque white (1, 1, 1, 1) and is shown only while
    // backgroundType is shownFor, so only the rows of the chosen background appear.
    return {.kind = InspectorKind::colour,
            .group = group,
            .label = label,
            .initialValue = QVariant::fromValue(graphics::Color{1, 1, 1, 1}),
            .shownWhen = shownWhen(Screenshot::backgroundTypeAttribute, {shownFor})};
}

} // namespace

const AttributeTable& Screenshot::attributes()
{
    using enum BackgroundType;
    // Built once, on the first call. Only backgroundType and the colour rows set changesPixels;
    // name, order and size do not.
    static const AttributeTable table({
        attributeRow(nameAttribute, {.insertion = QStringLiteral("New Screenshot"),
                                     .inspector = {{.kind = InspectorKind::text,
                                                    .group = "Design",
                                                    .label = "Name",
                                                    .groupIdentifier = "design",
                                                    .identifier = "name",
                                                    .initialValue = QStringLiteral("New design")}}}),
        attributeRow(orderAttribute),
        attributeRow(sizeAttribute),
        attributeRow(backgroundTypeAttribute,
                     {.insertion = gradient,
                      .changesPixels = true,
                      .inspector = {{.kind = InspectorKind::choice,
                                     .group = "Design",
                                     .label = "Background",
                                     .options = {{"Solid color", solid}, {"Gradient", gradient}}}}}),
        stockGradientRow<Screenshot>({gradientStartColorAttribute.key(), gradientEndColorAttribute.key()},
                                     {.kind = InspectorKind::stockGradient,
                                      .group = "Gradients",
                                      .shownWhen = shownWhen(backgroundTypeAttribute, {gradient})}),
        attributeRow(gradientEndColorAttribute, {.insertion = &firstStockGradientEndColor,
                                                 .changesPixels = true,
                                                 .inspector = {colourRow("Colors", "Top", gradient)}}),
        attributeRow(gradientStartColorAttribute, {.insertion = &firstStockGradientStartColor,
                                                   .changesPixels = true,
                                                   .inspector = {colourRow("Colors", "Bottom", gradient)}}),
        attributeRow(solidBackgroundColorAttribute,
                     {.insertion = &defaultSolidBackgroundColor,
                      .changesPixels = true,
                      .inspector = {colourRow("Background Color", "Background", solid)}}),
    });
    return table;
}

Screenshot::Screenshot()
    : Entity(attributes())
{}

QList<DrawableMapping*> Screenshot::drawableMappings() const
{
    QList<DrawableMapping*> mappings;
    // Related objects that are not DrawableMappings are skipped, and the order of relatedObjects
    // is kept.
    for (store::ManagedObject* object : relatedObjects(drawableMappingsKey)) {
        if (auto* mapping = dynamic_cast<DrawableMapping*>(object))
            mappings.append(mapping);
    }
    return mappings;
}

const StockGradient* Screenshot::stockGradient() const
{
    return StockGradient::matching(gradientStartColor(), gradientEndColor());
}

void Screenshot::setStockGradient(const StockGradient* gradient)
{
    // Null leaves both colours unchanged; otherwise the start colour is written before the end
    // colour.
    if (!gradient)
        return;
    setGradientStartColor(gradient->startColor());
    setGradientEndColor(gradient->endColor());
}

Canvas Screenshot::makeCanvas()
{
    std::vector<Drawable*> drawables{this};
    for (DrawableMapping* mapping : drawableMappings()) {
        if (Drawable* drawable = mapping->drawable())
            drawables.push_back(drawable);
    }
    // The canvas takes size() as it stands, which is 0 x 0 until a size is set.
    return Canvas(size(), drawables);
}

store::Result<QHash<QString, int>> Screenshot::screenshotNameCounts() const
{
    // The names alone are read: a child context that pastes into a long document makes no screenshots of
    // the parent's.
    store::Result<QList<QVariant>> names =
        managedObjectContext()->fetchValues(fetchRequest(), nameAttribute.key());
    // A failed fetch is passed on, so validation fails instead of treating the names as unique.
    if (!names)
        return store::failure(names.error());
    QHash<QString, int> counts;
    // A stored value that does not read as text is counted as an empty name. For example, stored
    // names "A", "A" and "B" give {A: 2, B: 1}.
    for (const QVariant& stored : *names)
        ++counts[comparable(AttributeValue<QString>::read(stored).value_or(QString()))];
    return counts;
}

store::Result<void> Screenshot::validateName(const QVariant& proposedName) const
{
    store::ManagedObjectContext* context = managedObjectContext();
    // Without a context, or for a value that is not a QString (null included), nothing is compared
    // and the value passes.
    if (!context || proposedName.typeId() != QMetaType::QString)
        return {};
    // A save checks every changed screenshot: the names are read once for all of them.
    const NameCounts counts =
        context->validationValue<NameCounts>(nameCountsKey, [this] { return screenshotNameCounts(); });
    if (!counts)
        return store::failure(counts.error());
    const QString proposed = comparable(proposedName.toString());
    // The screenshot's own name is in the counts, so it is taken off when the proposal equals it.
    // Proposing "A" while named "A" gives 0 others with {A: 1}, which passes, and 1 other with {A:
    // 2}, which fails.
    const int others = counts->value(proposed) - (comparable(name()) == proposed ? 1 : 0);
    if (others > 0)
        return store::failure(
            ValidationError{QStringLiteral("The name of the screenshot must be unique")}.storeError());
    return {};
}

store::Result<void> Screenshot::validateProposedName()
{
    return validateProposedNames({this});
}

store::Result<void> Screenshot::validateProposedNames(const QList<Screenshot*>& screenshots)
{
    // An empty list, or a first screenshot with no context, succeeds and changes no names. The
    // first screenshot's context is used for all of them.
    if (screenshots.isEmpty() || !screenshots.front()->managedObjectContext())
        return {};
    // The count comes from a fresh fetch, not from the validation cache, so the renaming starts
    // from the stored names.
    NameCounts counts = screenshots.front()->screenshotNameCounts();
    if (!counts)
        return store::failure(counts.error());
    // The names are taken in turn: none of the screenshots holds its name before its turn.
    for (const Screenshot* screenshot : screenshots)
        --(*counts)[comparable(screenshot->name())];
    for (Screenshot* screenshot : screenshots) {
        QString candidate = screenshot->name();
        // For example, suppose another screenshot holds "Shot" and this one is also "Shot". The
        // counts {Shot: 2} drop to {Shot: 1}. "Shot" is then taken, so the name moves to "Shot 2",
        // which has a count of 0.
        while (counts->value(comparable(candidate)) > 0)
            candidate = nextCandidate(candidate);
        // The chosen name is counted before the next screenshot's turn, so no two screenshots in
        // the list end with the same name.
        ++(*counts)[comparable(candidate)];
        screenshot->setName(candidate);
    }
    // The counts are the names as they now stand: the next save need not read them again.
    screenshots.front()->managedObjectContext()->keepValidationValue(nameCountsKey, std::move(counts));
    return {};
}

store::Result<void> Screenshot::validateValue(const QVariant& value, const QString& key)
{
    // Only the name key gets the extra uniqueness check; every key, the name excepted, goes
    // through Entity::validateValue unchanged.
    if (key == nameAttribute.key())
        return validateName(value);
    return Entity::validateValue(value, key);
}

} // namespace pelorama::model
