/*
 * Names undo steps in title-cased words, and finds the document languages whose caption text a
 * step changes. Both read the entries of a store::UndoGroupCommand, where each entry is an
 * insertion, a deletion or a value change of one key of one object. Objects the step inserts or
 * deletes are set apart by wholeObjects. Their values then count as part of that insertion or
 * deletion rather than as edits.
 */
#include "app/window/UndoSteps.h"

#include "model/attributes/AttributeTable.h"
#include "model/attributes/Translations.h"
#include "model/entities/DocumentModel.h"
#include "model/entities/ImageLoadable.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/DocumentLanguages.h"
#include "store/ManagedObjectContext.h"
#include "store/UndoGroupCommand.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace pelorama::app::UndoSteps {

namespace {

// Entity names compared with each entry's object ID to tell screenshots, captions and languages
// apart.
const QString screenshotEntity = QStringLiteral("Screenshot");
const QString captionEntity = QStringLiteral("TextRect");
const QString languageEntity = QStringLiteral("Language");

// "Blur radius" as a menu item's words are: "Blur Radius".
QString titleCased(const QString& label)
{
    // SkipEmptyParts drops the empty pieces that doubled or edge spaces would make, so each word
    // has a first character to raise; repeated spaces come back as one.
    QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}

// The objects the step brings into the document or takes out of it: their values are part of that.
QSet<store::ManagedObjectID> wholeObjects(const std::vector<store::UndoEntry>& entries)
{
    QSet<store::ManagedObjectID> whole;
    for (const store::UndoEntry& entry : entries) {
        // Insertions and deletions mark their object; a value entry alone does not.
        if (entry.kind != store::UndoEntry::Kind::value)
            whole.insert(entry.id);
    }
    return whole;
}

// Singular only for exactly one: 1 gives "Add Screenshot", 3 gives "Add Screenshots".
QString countedScreenshots(const QString& verb, int count)
{
    return count == 1 ? QStringLiteral("%1 Screenshot").arg(verb)
                      : QStringLiteral("%1 Screenshots").arg(verb);
}

// Picks the name in a fixed order of precedence: any language change, then screenshots only added
// or only deleted, then a caption text or picture edit, then a single changed key; anything else
// is "Change".
QString toldName(const std::vector<store::UndoEntry>& entries)
{
    int inserted = 0;
    int deleted = 0;
    for (const store::UndoEntry& entry : entries) {
        // A language entry names the whole step, whatever else it holds.
        if (entry.id.entityName() == languageEntity)
            return QStringLiteral("Change Languages");
        if (entry.kind != store::UndoEntry::Kind::value && entry.id.entityName() == screenshotEntity)
            ++(entry.kind == store::UndoEntry::Kind::insertion ? inserted : deleted);
    }
    // A step that both adds and deletes screenshots matches neither case and falls through to the
    // value checks.
    if (inserted > 0 && deleted == 0)
        return countedScreenshots(QStringLiteral("Add"), inserted);
    if (deleted > 0 && inserted == 0)
        return countedScreenshots(QStringLiteral("Delete"), deleted);

    const QSet<store::ManagedObjectID> whole = wholeObjects(entries);
    QSet<QString> keys;
    QString entityOfKey;
    for (const store::UndoEntry& entry : entries) {
        // Values of objects the step inserts or deletes belong to that insertion or deletion, not
        // to an edit.
        if (entry.kind != store::UndoEntry::Kind::value || whole.contains(entry.id))
            continue;
        const QString entity = entry.id.entityName();
        // A caption edit or a picture change names the step as soon as it is met, even among other
        // keys.
        if (entity == captionEntity && (entry.key == model::TextRect::textAttribute.key() ||
                                        entry.key == model::TextRect::translationsAttribute.key()))
            return QStringLiteral("Edit Caption");
        if (entry.key == model::ImageLoadable::assetIdentifierAttribute.key())
            return QStringLiteral("Change Picture");
        keys.insert(entry.key);
        // Only the last entity seen is kept; it is read only when one key remains, to name the
        // table that key is looked up in.
        entityOfKey = entity;
    }
    // No keys at all, or more than one key, give the plain name; two screenshots reordered share
    // one key and still count as one.
    if (keys.size() != 1)
        return QStringLiteral("Change");
    const QString key = *keys.begin();
    if (key == model::Screenshot::orderAttribute.key())
        return QStringLiteral("Reorder Screenshots");
    // Both keys are matched on any entity.
    if (key == QLatin1String("rect") || key == QLatin1String("position"))
        return QStringLiteral("Move");
    if (key == model::Screenshot::nameAttribute.key() && entityOfKey == screenshotEntity)
        return QStringLiteral("Rename Screenshot");
    // Otherwise the label of the key's first inspector row names the step: "Blur radius" gives
    // "Change Blur Radius"; no table, row or label gives "Change".
    const model::AttributeTable* table = model::attributeTable(entityOfKey);
    const model::AttributeRow* row = table ? table->row(key) : nullptr;
    if (row && !row->inspector.empty() && !row->inspector.front().label.isEmpty())
        return QStringLiteral("Change %1").arg(titleCased(row->inspector.front().label));
    return QStringLiteral("Change");
}

} // namespace

// A null step has an empty name, and a step with its own text keeps it. Only group commands are
// named from their entries; any other step is "Change".
QString name(const QUndoCommand* step)
{
    if (!step)
        return {};
    if (!step->text().isEmpty())
        return step->text();
    const auto* group = dynamic_cast<const store::UndoGroupCommand*>(step);
    return group ? toldName(group->entries()) : QStringLiteral("Change");
}

// Returns each language code, in the order of languages.codes, for which some caption shows
// different text before and after the step.
QStringList changedLanguages(const QUndoCommand* step, store::ManagedObjectContext& context,
                             const model::DocumentLanguages& languages)
{
    const auto* group = dynamic_cast<const store::UndoGroupCommand*>(step);
    if (!group)
        return {};
    const std::vector<store::UndoEntry>& entries = group->entries();
    // A step that changes the languages changes what each of them shows: the window's choice follows
    // the languages instead.
    if (std::any_of(entries.begin(), entries.end(),
                    [](const store::UndoEntry& entry) { return entry.id.entityName() == languageEntity; }))
        return {};
    const QSet<store::ManagedObjectID> whole = wholeObjects(entries);
    // Each caption's texts before and after the step: a value the step does not change is what the
    // caption holds.
    struct Texts
    {
        // Index 0 holds the value before the step and index 1 the value after; left unset, the
        // caption's current value stands in for both.
        std::optional<QVariant> text[2];
        std::optional<QVariant> translations[2];
    };
    QHash<store::ManagedObjectID, Texts> captions;
    for (const store::UndoEntry& entry : entries) {
        // Only value changes of captions the step neither inserts nor deletes count.
        if (entry.kind != store::UndoEntry::Kind::value || entry.id.entityName() != captionEntity ||
            whole.contains(entry.id))
            continue;
        Texts& texts = captions[entry.id];
        std::optional<QVariant>* values = entry.key == model::TextRect::textAttribute.key() ? texts.text
                                          : entry.key == model::TextRect::translationsAttribute.key()
                                              ? texts.translations
                                              : nullptr;
        if (!values)
            continue;
        // The first entry for a key gives the before value and the last gives the after value, so
        // text changed "A" to "B" to "C" compares "A" with "C".
        if (!values[0])
            values[0] = entry.before;
        values[1] = entry.after;
    }
    QSet<QString> changed;
    for (auto caption = captions.cbegin(); caption != captions.cend(); ++caption) {
        // Captions no longer in the context are passed over.
        const auto* object = dynamic_cast<const model::TextRect*>(context.objectWithID(caption.key()));
        if (!object)
            continue;
        const Texts& texts = caption.value();
        const auto shown = [&](int when, const QString& code) {
            const QString text = texts.text[when] ? texts.text[when]->toString() : object->text();
            const model::Translations translations =
                texts.translations[when] ? model::TranslationsText::read(*texts.translations[when])
                                         : object->translations();
            // The base language shows the text itself, and any other language shows its
            // translation or, where it has none, the text. Editing a caption translated only into
            // one language therefore changes the base and every untranslated language, but not
            // that one.
            return code == languages.base ? text : translations.value(code, text);
        };
        for (const QString& code : languages.codes) {
            if (shown(0, code) != shown(1, code))
                changed.insert(code);
        }
    }
    // The set removes codes repeated across captions; this pass puts them back in the document's
    // order.
    QStringList ordered;
    for (const QString& code : languages.codes) {
        if (changed.contains(code))
            ordered.append(code);
    }
    return ordered;
}

} // namespace pelorama::app::UndoSteps
