/*
 * Reads and writes a Pelorama package and refuses stores that no edit here could have made.
 * openForReading marks the package read only and opens its stores read only before reading it. The
 * read override refuses stores listing too many languages. readAdditionalContent refuses any
 * overlong stored text, naming where it lies through placeOfText, before the base class reads
 * further. write then refuses every save of a package opened to be read.
 */
#include "document/package/DocumentPackage.h"

#include "model/attributes/StoredTextBounds.h"
#include "model/attributes/Translations.h"
#include "model/entities/DocumentModel.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Language.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/DocumentLanguages.h"
#include "store/EntityDescription.h"
#include "store/ManagedObjectContext.h"
#include "store/ManagedObjectModel.h"
#include "store/PersistentStoreCoordinator.h"

#include <QFileInfo>

namespace pelorama::document {

namespace {

using model::StoredTextBounds::maximumLength;
using model::StoredTextBounds::maximumTranslationsLength;

// Phrases a length for messages: 12 becomes "12 characters".
QString characters(qint64 count)
{
    return QString::number(count) + " characters";
}

// Where a text that is too long lies, for the user: the caption of the screenshot that shows it, or the
// screenshot's own name.
QString placeOfText(store::ManagedObjectContext& context, const store::EntityDescription& entity,
                    const QString& attribute, const store::ManagedObjectID& id)
{
    const QString& entityName = entity.name();
    // Any attribute of a Screenshot is reported as its name, whatever the attribute.
    if (entityName == model::entityName<model::Screenshot>())
        return "The name of a screenshot";
    // Entities other than screenshots and captions are named by attribute and entity name, with no
    // screenshot to point at.
    if (entityName != model::entityName<model::TextRect>())
        return "A text of the document (" + attribute + " of a " + entityName + ")";
    const QString what = attribute == model::TextRect::translationsAttribute.key()
                             ? "A translation of the caption"
                             : "The caption";
    // If the object cannot be loaded as a TextRect, an empty result stands in for the fetch, so
    // the text is said to be on no screenshot.
    auto* caption = dynamic_cast<model::TextRect*>(context.objectWithID(id));
    const auto mappings = caption
                              ? context.execute(store::FetchRequest(
                                    model::entityName<model::DrawableMapping>(),
                                    store::Predicate::equal(model::DrawableMapping::identifierAttribute.key(),
                                                            caption->uniqueIdentifier())))
                              : store::Result<QList<store::ManagedObject*>>(QList<store::ManagedObject*>());
    // A failed fetch falls through to "on no screenshot" as well; otherwise the first mapping that
    // has a screenshot names it.
    if (mappings) {
        for (store::ManagedObject* object : *mappings) {
            const auto* mapping = dynamic_cast<model::DrawableMapping*>(object);
            if (const model::Screenshot* screenshot = mapping ? mapping->screenshot() : nullptr)
                return what + " of the screenshot “" + screenshot->name() + "”";
        }
    }
    return what + " on no screenshot";
}

} // namespace

QString DocumentPackage::typeName()
{
    return QStringLiteral("com.quillory.pelorama.document");
}

QString DocumentPackage::extension()
{
    return QStringLiteral("pelorama");
}

DocumentPackage::DocumentPackage()
    : manageddocument::ManagedDocument(model::documentModel())
{}

appkit::DocumentResult<std::unique_ptr<DocumentPackage>> DocumentPackage::openForReading(const QString& path)
{
    // A dangling link does not exist but is a link, so it passes here and fails the directory
    // check below as "not a Pelorama document" rather than "No such document".
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return appkit::documentFailure(QStringLiteral("No such document"));
    // The extension is compared without case, so "Other.Pelorama" is accepted.
    if (!file.isDir() || file.suffix().compare(extension(), Qt::CaseInsensitive) != 0)
        return appkit::documentFailure(QStringLiteral("not a Pelorama document"));
    // Both flags are set before reading, so nothing read can be written back; write and
    // autosavesInPlace both depend on m_readOnly.
    auto package = std::make_unique<DocumentPackage>();
    package->m_readOnly = true;
    package->openStoresReadOnly();
    // The error is rewrapped because the result type holds a unique_ptr, not nothing.
    if (appkit::DocumentResult<> read = package->readFromPath(path, typeName()); !read)
        return foundation::Unexpected<appkit::DocumentError>(read.error());
    return package;
}

appkit::DocumentResult<> DocumentPackage::read(const QString& path, const QString& typeName)
{
    // The managed object context is used only after the base read has succeeded.
    if (appkit::DocumentResult<> read = manageddocument::ManagedDocument::read(path, typeName); !read)
        return read;
    store::ManagedObjectContext& context = *managedObjectContext();
    // Counting the rows is enough for every store but a damaged one, whose repeated rows are no
    // languages of their own.
    const store::Result<qsizetype> rows = context.count(model::Language::fetchRequest());
    // Rows can only outnumber the distinct languages, so at most maximumCount rows needs no closer
    // look. A failed count is let through here.
    if (!rows || *rows <= model::TranslationsText::maximumCount)
        return {};
    // Repeated rows in a damaged store collapse to one code each; only distinct codes count
    // against the limit.
    const qsizetype languages = model::DocumentLanguages::of(context).codes.size();
    if (languages > model::TranslationsText::maximumCount)
        return appkit::documentFailure(QStringLiteral("It holds %1 languages; a document takes at most %2.")
                                           .arg(languages)
                                           .arg(model::TranslationsText::maximumCount));
    return {};
}

std::vector<manageddocument::PackageResource*> DocumentPackage::createResources()
{
    return {&m_metadata};
}

appkit::DocumentResult<> DocumentPackage::readAdditionalContent(const QString& packagePath)
{
    // Overlong texts are refused before the base class reads the remaining content.
    if (appkit::DocumentResult<> bounded = refuseOverlongTexts(); !bounded)
        return bounded;
    return manageddocument::ManagedDocument::readAdditionalContent(packagePath);
}

appkit::DocumentResult<> DocumentPackage::refuseOverlongTexts()
{
    store::PersistentStoreCoordinator& coordinator = persistentStoreCoordinator();
    store::ManagedObjectContext& context = *managedObjectContext();
    const QString translations = model::TextRect::translationsAttribute.key();
    const auto refusal = [&](const store::EntityDescription& entity, const QString& attribute,
                             const store::ManagedObjectID& id) {
        return appkit::documentFailure(placeOfText(context, entity, attribute, id) + " is longer than the " +
                                       characters(maximumLength) + " a text may have.");
    };
    // For each entity, every stored (non-transient) string attribute is bounded by maximumLength.
    for (const store::EntityDescription* entity : managedObjectModel().entities()) {
        const bool hasTranslations = entity->name() == model::entityName<model::TextRect>();
        QHash<QString, qint64> bounds;
        for (const store::AttributeDescription& attribute : entity->attributes()) {
            if (attribute.type == store::AttributeType::string && !attribute.isTransient)
                bounds.insert(attribute.name, maximumLength);
        }
        // The captions' translations attribute gets its larger bound; insert replaces any
        // maximumLength entry it already had.
        if (hasTranslations)
            bounds.insert(translations, maximumTranslationsLength);
        const auto longest = coordinator.objectsWithTextsLongerThan(*entity, bounds);
        if (!longest)
            return appkit::documentFailure(longest.error().message());
        // Only the first offending (id, attribute) pair is reported.
        if (!longest->isEmpty())
            return refusal(*entity, longest->first().second, longest->first().first);
        if (!hasTranslations)
            continue;
        // Long enough to hold a translation that is too long: each is looked at.
        const auto longer = coordinator.objectsWithTextsLongerThan(*entity, {{translations, maximumLength}});
        if (!longer)
            return appkit::documentFailure(longer.error().message());
        for (const auto& [id, attribute] : *longer) {
            const auto* caption = dynamic_cast<model::TextRect*>(context.objectWithID(id));
            // Objects that cannot be loaded as captions are skipped.
            if (!caption)
                continue;
            for (const QString& text : caption->translations()) {
                if (!model::StoredTextBounds::fits(text, maximumLength))
                    return refusal(*entity, attribute, id);
            }
        }
    }
    return {};
}

appkit::DocumentResult<> DocumentPackage::write(const QString& path, const QString& typeName,
                                                appkit::SaveOperation operation, const QString& previousPath)
{
    // A package from openForReading fails every save with this message.
    if (m_readOnly)
        return appkit::documentFailure(QStringLiteral("It was opened to be read only."));
    return manageddocument::ManagedDocument::write(path, typeName, operation, previousPath);
}

} // namespace pelorama::document
