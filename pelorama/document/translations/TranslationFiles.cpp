/*
 * Writes each translation language of the document to a PO catalog with one entry per caption, and
 * reads such catalogs back into the captions' translations. captionsOf gathers the captions in
 * screenshot order, each with a context of screenshot name, "/" and caption identifier.
 * exportCatalogs checks every base text and translation before building and writing a PoFile per
 * language. importCatalogs first reads every file, matches entries to captions by the identifier
 * after the last "/", and sorts each entry it skips into one list of the result. Only after all
 * checks pass does it add languages and set translations in one undo group; the two alert
 * functions turn the reports into messages.
 */
#include "document/translations/TranslationFiles.h"

#include "document/export/ExportDirectory.h"
#include "document/export/ExportFileWriter.h"
#include "document/translations/PoFile.h"
#include "foundation/RegularFile.h"
#include "model/attributes/LanguageCode.h"
#include "model/attributes/Translations.h"
#include "model/entities/CaptionText.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/DocumentLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "store/ManagedObjectContext.h"
#include "store/ScopedUndoGroup.h"
#include "tessaline/Shared/MarkupParser.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace pelorama::document::TranslationFiles {

namespace {

using foundation::Unexpected;

// One caption to export or match, with the context written to its entries' msgctxt, for example
// "Home/ABC" for caption "ABC" on screenshot "Home".
struct Caption
{
    model::TextRect* caption;
    QString screenshotName;
    QString context;
};

// The captions placed on the screenshots, in screenshot and drawing order.
foundation::Expected<QList<Caption>, QString> captionsOf(store::ManagedObjectContext& context)
{
    const auto found = context.execute(model::Screenshot::fetchRequest());
    if (!found)
        return Unexpected(QStringLiteral("The document could not be read: %1").arg(found.error().message()));
    QList<model::Screenshot*> screenshots;
    for (store::ManagedObject* object : *found) {
        if (auto* screenshot = dynamic_cast<model::Screenshot*>(object))
            screenshots.append(screenshot);
    }
    // A stable sort keeps the fetched order among screenshots of equal order, so entries of such
    // screenshots keep that relative order.
    std::stable_sort(
        screenshots.begin(), screenshots.end(),
        [](const model::Screenshot* a, const model::Screenshot* b) { return a->order() < b->order(); });
    QList<Caption> captions;
    for (model::Screenshot* screenshot : screenshots) {
        for (model::DrawableMapping* mapping : screenshot->drawableMappings()) {
            // Only drawables that are TextRects become captions; other drawables on a screenshot
            // are passed over.
            if (auto* caption = dynamic_cast<model::TextRect*>(mapping->drawable()))
                captions.append(
                    {caption, screenshot->name(), screenshot->name() + u'/' + caption->uniqueIdentifier()});
        }
    }
    return captions;
}

// The caption an entry's context names: its part after the last "/".
QString identifierOf(const QString& context)
{
    // With no "/" lastIndexOf gives -1, so the whole context is taken: "ABC" gives "ABC", and
    // "a/b/ABC" gives "ABC" even where the screenshot name holds a slash.
    return context.mid(context.lastIndexOf(u'/') + 1);
}

// A caption as the user knows it: its screenshot's name and the first words of what it shows.
QString captionName(const QString& screenshotName, const QString& text)
{
    constexpr qsizetype shownLength = 40;
    // Markup is parsed away first, so the name shows the caption's text rather than its tags.
    QString shown = tessaline::MarkupParser().parse(text).string();
    for (QChar& character : shown) {
        if (character.unicode() < 0x20)
            character = u' ';
    }
    // Control characters became spaces above, and simplified collapses each run of them with other
    // blanks into one space.
    shown = shown.simplified();
    // A 50-character text keeps its first 39 characters, trimmed, plus "…", so a shown text is at
    // most 40 characters.
    if (shown.size() > shownLength)
        shown = shown.left(shownLength - 1).trimmed() + u'…';
    const QString quoted = QStringLiteral("“%1”").arg(shown);
    return screenshotName.isEmpty() ? quoted : screenshotName + QStringLiteral(": ") + quoted;
}

// A caption with what its texts are checked against and named by, worked out on first use and kept: a
// file may hold any number of entries for one caption, and a document any number of languages.
class CheckedCaption
{
public:
    // Holds a pointer to the Caption, so the list it comes from must stay alive and unchanged
    // while this object is used.
    explicit CheckedCaption(const Caption& caption)
        : m_caption(&caption)
    {}

    const Caption& caption() const { return *m_caption; }

    const QString& name()
    {
        // The name is worked out on first use only, since it costs a markup parse.
        if (!m_name)
            m_name = captionName(m_caption->screenshotName, m_caption->caption->text());
        return *m_name;
    }

    std::optional<QString> translationProblem(const QString& translation)
    {
        // The base for checks is built from the base text once and then serves every language and
        // every entry of this caption.
        if (!m_base)
            m_base.emplace(m_caption->caption->text());
        return m_base->problem(translation);
    }

private:
    const Caption* m_caption;
    std::optional<QString> m_name;
    std::optional<model::CaptionText::TranslationBase> m_base;
};

// The caption an entry stands for, named by what the entry holds: the screenshot's name as it was
// exported, and the base text.
QString entryName(const PoFile::Entry& entry)
{
    // An entry whose context has no "/" is named by its source text alone.
    const qsizetype slash = entry.context.lastIndexOf(u'/');
    return captionName(slash < 0 ? QString() : entry.context.left(slash), entry.source);
}

struct Catalog
{
    QString fileName;
    QString language;
    PoFile po;
};

foundation::Expected<Catalog, PoError> readCatalog(const QString& path,
                                                   const model::DocumentLanguages& languages)
{
    const QFileInfo info(path);
    const auto failure = [&](int line, const QString& message) {
        return Unexpected(PoError{info.fileName(), line, message});
    };
    // The size limit is passed to the read, so a larger file is refused before its bytes are
    // loaded.
    const auto bytes = foundation::RegularFile::readAll(path, PoFile::maximumFileSize);
    if (!bytes) {
        switch (bytes.error().code()) {
        case foundation::RegularFileError::Code::notRegularFile:
            return failure(0, QStringLiteral("This is a folder or a special file, not a translation file."));
        case foundation::RegularFileError::Code::tooLarge:
            return failure(
                0, QStringLiteral("The file is larger than %1 MB, more than a translation file holds.")
                       .arg(PoFile::maximumFileSize >> 20));
        case foundation::RegularFileError::Code::unreadable:
            break;
        }
        // A missing file gets a plain message; any other unreadable file shows the system's own
        // message.
        return failure(0, bytes.error().systemError() == ENOENT ? QStringLiteral("There is no such file.")
                                                                : bytes.error().message());
    }
    // PoFile::read leaves the error's fileName empty; failure fills it with this file's name and
    // keeps the line.
    auto po = PoFile::read(*bytes);
    if (!po)
        return failure(po.error().line, po.error().message);

    // A language in the header that is no code is an error: the file name is tried only when the
    // header names no language at all.
    std::optional<QString> language = model::LanguageCode::canonical(po->language);
    // A file name is taken for a language only where it names one that the system knows: any word of
    // up to eight letters makes a code.
    if (po->language.isEmpty()) {
        language = model::LanguageCode::canonical(info.completeBaseName());
        // A name that passes as a code but for which QLocale finds no real language (AnyLanguage
        // or C) is not taken.
        if (language && QLocale(*language).language() <= QLocale::C)
            language.reset();
    }
    if (!language)
        return failure(0,
                       po->language.isEmpty()
                           ? QStringLiteral("The file names no language, and its name is no language code.")
                           : QStringLiteral("Its language “%1” is no language code.").arg(po->language));
    // The base language holds the source texts, so a catalog for it has nothing to translate into.
    if (*language == languages.base)
        return failure(0, QStringLiteral("Its language %1 is the document’s base language, which is not "
                                         "translated.")
                              .arg(*language));
    return Catalog{info.fileName(), *language, std::move(*po)};
}

// At most this many names in one list of an alert.
constexpr qsizetype listedNames = 10;

// With 13 names the text is the heading, the first 10 names and "and 3 more", each on its own
// line.
QString listed(const QString& heading, const QStringList& names)
{
    QStringList lines{heading};
    for (qsizetype i = 0; i < std::min(names.size(), listedNames); ++i)
        lines.append(names[i]);
    if (names.size() > listedNames)
        lines.append(QStringLiteral("and %1 more").arg(names.size() - listedNames));
    return lines.join(u'\n');
}

} // namespace

ExportReport exportCatalogs(store::ManagedObjectContext& context, const QString& folder,
                            const QString& documentName, const QDateTime& revised,
                            const QString& documentPath)
{
    // Opens the folder and hands on the outcome; a failed opening is reported per file by the
    // other overload.
    return exportCatalogs(context, ExportFileWriter::Folder::open(folder), folder, documentName, revised,
                          documentPath);
}

ExportReport exportCatalogs(store::ManagedObjectContext& context,
                            const foundation::Expected<ExportFileWriter::Folder, QString>& opened,
                            const QString& folder, const QString& documentName, const QDateTime& revised,
                            const QString& documentPath)
{
    ExportReport report;
    // Only an opened folder can be checked for lying inside a package; any refusal ends the export
    // before a file is written.
    if (opened) {
        if (const QList<ExportRefusal> refusals = ExportDirectory::insidePackages(
                *opened, folder, documentPath.isEmpty() ? QStringList() : QStringList{documentPath});
            !refusals.isEmpty()) {
            report.refusal = refusals.front();
            return report;
        }
    }
    const model::DocumentLanguages languages = model::DocumentLanguages::of(context);
    const auto captions = captionsOf(context);
    // The captions whose base text goes out; a translation that cannot come back stays home too.
    std::vector<CheckedCaption> exported;
    if (captions) {
        for (const Caption& caption : *captions) {
            const QString text = caption.caption->text();
            // A caption with an empty base text has nothing to translate and is skipped without a
            // report.
            if (text.isEmpty())
                continue;
            CheckedCaption checked(caption);
            // A base text a caption cannot hold is left out of every language's file and reported
            // once.
            if (const std::optional<QString> problem = model::CaptionText::problem(text))
                report.leftOut.append(checked.name() + QStringLiteral(": ") + *problem);
            else
                exported.push_back(std::move(checked));
        }
    }
    // One file per translation language, named by its code, for example "de.po".
    for (const QString& language : languages.translations()) {
        const QString fileName = language + QStringLiteral(".po");
        // Without captions no file can be made; the same error is recorded for each language so
        // every file shows a failure.
        if (!captions) {
            report.failures.append({fileName, captions.error()});
            continue;
        }
        PoFile po{language, documentName, PoFile::dateText(revised), {}};
        for (CheckedCaption& checked : exported) {
            const Caption& caption = checked.caption();
            QString translation = caption.caption->translations().value(language);
            // An empty translation is not checked. A translation that fails the check is exported
            // as empty, so the entry still goes out, untranslated.
            if (const std::optional<QString> problem =
                    translation.isEmpty() ? std::nullopt : checked.translationProblem(translation)) {
                report.leftOut.append(QStringLiteral("%1 in %2: %3").arg(checked.name(), language, *problem));
                translation.clear();
            }
            // The screenshot name goes into the translator comment; entries are never written as
            // fuzzy or plural.
            po.entries.append({caption.context, caption.caption->text(), translation, caption.screenshotName,
                               false, false});
        }
        // write can refuse the catalog, for example for two captions of one context; that language
        // then gets no file.
        const auto bytes = po.write();
        if (!bytes) {
            report.failures.append({fileName, bytes.error().text()});
            continue;
        }
        // The folder error is reported only after the bytes are built, so a failure to write them
        // is still named first.
        if (!opened) {
            report.failures.append({fileName, opened.error()});
            continue;
        }
        auto staged = ExportFileWriter::stage(*opened, fileName, *bytes);
        // A failure in staging or in putting the staged file in place becomes the file's reason.
        std::optional<QString> failed = staged ? staged->putInPlace() : staged.error();
        if (failed)
            report.failures.append({fileName, *failed});
    }
    return report;
}

std::optional<ActionAlert> exportAlert(const ExportReport& report)
{
    // A refusal stands alone: nothing was written, so there are no failures or left-out texts to
    // add.
    if (report.refusal)
        return report.refusal->alert();
    QStringList parts;
    if (!report.failures.isEmpty()) {
        QStringList files;
        for (const ExportFailure& failure : report.failures)
            files.append(QStringLiteral("“%1”: %2").arg(failure.fileName, failure.reason));
        parts.append(listed(QStringLiteral("These files could not be written:"), files));
    }
    if (!report.leftOut.isEmpty())
        parts.append(listed(QStringLiteral("These texts were left out, since a caption cannot hold them:"),
                            report.leftOut));
    if (parts.isEmpty())
        return std::nullopt;
    // Any failed file makes the title "Export failed"; texts left out alone give the milder title.
    return ActionAlert{report.failures.isEmpty() ? QStringLiteral("Some texts were not exported.")
                                                 : QStringLiteral("Export failed"),
                       parts.join(QStringLiteral("\n\n"))};
}

foundation::Expected<ImportResult, PoError> importCatalogs(store::ManagedObjectContext& context,
                                                           const QStringList& paths)
{
    const model::DocumentLanguages languages = model::DocumentLanguages::of(context);
    QList<Catalog> catalogs;
    for (const QString& path : paths) {
        // Every file is read before anything is matched, so one unreadable file ends the import
        // with the document untouched.
        auto catalog = readCatalog(path, languages);
        if (!catalog)
            return Unexpected(catalog.error());
        catalogs.append(std::move(*catalog));
    }
    const auto captions = captionsOf(context);
    if (!captions)
        return Unexpected(PoError{{}, 0, captions.error()});
    // Each CheckedCaption points into captions, which stays alive and unchanged until the function
    // returns.
    std::vector<CheckedCaption> checked(captions->begin(), captions->end());
    QHash<QString, CheckedCaption*> byIdentifier;
    for (CheckedCaption& caption : checked)
        byIdentifier.insert(caption.caption().caption->uniqueIdentifier(), &caption);

    ImportResult result;
    // Each caption's translations start from its current ones, so entries from several files and
    // languages merge before one setTranslations call.
    QHash<model::TextRect*, model::Translations> changed;
    for (const Catalog& catalog : catalogs) {
        int taken = 0;
        for (const PoFile::Entry& entry : catalog.po.entries) {
            // An untranslated entry is skipped without a report.
            if (entry.translation.isEmpty())
                continue;
            CheckedCaption* caption =
                entry.context.isEmpty() ? nullptr : byIdentifier.value(identifierOf(entry.context));
            const auto name = [&] {
                return caption ? caption->name() : entryName(entry);
            };
            // The checks run in this order and each entry lands in at most one list: a plural
            // entry is reported as plural even when its context is missing.
            if (entry.plural) {
                result.pluralEntries.append(name());
            } else if (entry.context.isEmpty()) {
                result.entriesWithoutContext.append(name());
            } else if (!caption) {
                result.missingCaptions.append(name());
            } else if (entry.fuzzy) {
                result.fuzzyEntries.append(name());
            } else if (const std::optional<QString> reason = caption->translationProblem(entry.translation)) {
                result.refused.append({name(), *reason});
            } else {
                model::TextRect* const text = caption->caption().caption;
                auto translations = changed.find(text);
                if (translations == changed.end())
                    translations = changed.insert(text, text->translations());
                // A later entry of the same language for the same caption replaces the translation
                // an earlier one set.
                translations->insert(catalog.language, entry.translation);
                ++taken;
            }
        }
        result.translatedCount += taken;
        const bool isNew = !languages.contains(catalog.language);
        // A file that gave nothing starts with languageNotAdded set when its language is new to
        // the document.
        if (taken == 0)
            result.filesWithoutEffect.append({catalog.fileName, catalog.language, isNew});
        else if (isNew && !result.addedLanguages.contains(catalog.language))
            result.addedLanguages.append(catalog.language);
    }
    // Another file of the same language may have brought what one did not.
    for (FileWithoutEffect& file : result.filesWithoutEffect)
        file.languageNotAdded = file.languageNotAdded && !result.addedLanguages.contains(file.language);
    // The language limit is checked before any change, counting the languages there plus those to
    // add.
    if (languages.codes.size() + result.addedLanguages.size() > model::TranslationsText::maximumCount)
        return Unexpected(PoError{{},
                                  0,
                                  QStringLiteral("A document takes at most %1 languages.")
                                      .arg(model::TranslationsText::maximumCount)});

    // Language additions and translation changes form one undo step; an addLanguage failure
    // returns straight from within it.
    const store::ScopedUndoGroup step(context);
    for (const QString& language : result.addedLanguages) {
        if (const model::LanguageEditing::Outcome added =
                model::LanguageEditing::addLanguage(context, language);
            !added)
            return Unexpected(PoError{{}, 0, added.error()});
    }
    for (auto caption = changed.begin(); caption != changed.end(); ++caption) {
        // Only translations that differ from the caption's current ones are set, so an import of
        // unchanged texts changes no caption.
        if (caption.value() != caption.key()->translations())
            caption.key()->setTranslations(caption.value());
    }
    return result;
}

std::optional<ActionAlert> importAlert(const ImportResult& result)
{
    QStringList parts;
    for (const FileWithoutEffect& file : result.filesWithoutEffect) {
        parts.append(file.languageNotAdded
                         ? QStringLiteral("No entry of “%1” was taken, so its language %2 was not added.")
                               .arg(file.fileName, file.language)
                         : QStringLiteral("No entry of “%1” was taken.").arg(file.fileName));
    }
    if (!result.entriesWithoutContext.isEmpty())
        parts.append(
            listed(QStringLiteral("These entries have no context (msgctxt), which names the caption "
                                  "they translate:"),
                   result.entriesWithoutContext) +
            QStringLiteral("\n\nTranslate the exported file and keep each entry’s context; where a tool "
                           "makes the file from another one, give it the exported file as the "
                           "template."));
    if (!result.missingCaptions.isEmpty())
        parts.append(listed(QStringLiteral("These entries’ captions are no longer in the document:"),
                            result.missingCaptions));
    if (!result.pluralEntries.isEmpty())
        parts.append(listed(QStringLiteral("These entries have plural forms, which a caption does not have:"),
                            result.pluralEntries));
    if (!result.fuzzyEntries.isEmpty())
        parts.append(listed(QStringLiteral("These entries are marked fuzzy, to be checked first:"),
                            result.fuzzyEntries));
    if (!result.refused.isEmpty()) {
        QStringList refused;
        for (const SkippedEntry& entry : result.refused)
            refused.append(QStringLiteral("%1: %2").arg(entry.caption, entry.reason));
        parts.append(listed(QStringLiteral("The captions cannot take these translations:"), refused));
    }
    if (parts.isEmpty())
        return std::nullopt;
    // The title reports nothing imported only when no entry of any file was taken.
    return ActionAlert{result.translatedCount == 0 ? QStringLiteral("No translation was imported.")
                                                   : QStringLiteral("Some translations were not imported."),
                       parts.join(QStringLiteral("\n\n"))};
}

} // namespace pelorama::document::TranslationFiles
