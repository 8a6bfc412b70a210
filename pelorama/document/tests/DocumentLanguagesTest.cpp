// Languages across documents: a document written before languages existed, and screenshots copied
// between documents of different languages.
#include "model/languages/DocumentLanguages.h"

#include "TestDocument.h"
#include "document/editing/EditActions.h"
#include "document/package/DocumentPackage.h"
#include "document/pasteboard/PasteboardArchive.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "document/translations/TranslationFiles.h"
#include "model/attributes/LanguageCode.h"
#include "model/attributes/Translations.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Language.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/ExportPicture.h"
#include "model/rendering/RenderResources.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pelorama;
using model::DocumentLanguages;
using model::LanguageEditing::addLanguage;
using model::LanguageEditing::renameLanguage;

namespace {

// Every file inside path with a digest of its bytes.
QStringList contentsOf(const QString& path)
{
    // Each line is a file's path relative to path, a space and the SHA-256 hex digest of its
    // bytes, so comparing two lists compares both the names and the contents of the files. A file
    // that cannot be opened for reading is left out.
    QStringList contents;
    // Hidden and system files and every subdirectory are included, so any file that a package
    // holds anywhere inside it shows up in the list.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            contents.append(QDir(path).relativeFilePath(file.fileName()) + ' ' +
                            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    // The iterator's order depends on the file system. Sorting makes two snapshots of unchanged
    // files compare equal.
    contents.sort();
    return contents;
}

// Runs sql directly on the SQLite file under a package, outside the document's store. sqlite3_exec
// runs each statement of a semicolon-separated list. On failure the library's message goes into
// the test output.
void execute(const QString& path, const char* sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &database), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

// Returns null unless the fetch finds exactly one TextRect, so callers that check for null catch
// both no caption and several captions.
model::TextRect* onlyCaption(store::ManagedObjectContext& context)
{
    const auto found = context.execute(model::TextRect::fetchRequest());
    return found && found->size() == 1 ? dynamic_cast<model::TextRect*>(found->front()) : nullptr;
}

// The caption of screenshot with its texts, "text | code: text, ...".
QString textsOf(model::Screenshot& screenshot)
{
    // Only the first drawable that is a TextRect is read. Entries follow the iteration order of
    // Translations, for example "Hello | de-DE: Hallo, ja: こんにちは". The result is empty when the
    // screenshot has no caption.
    for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
        if (auto* caption = dynamic_cast<model::TextRect*>(mapping->drawable())) {
            const model::Translations translations = caption->translations();
            QStringList texts;
            for (auto entry = translations.begin(); entry != translations.end(); ++entry)
                texts.append(entry.key() + ": " + entry.value());
            return caption->text() + " | " + texts.join(", ");
        }
    }
    return {};
}

// A document whose base language is base, with the other languages.
void setLanguages(TestDocument& document, const QString& base, const QStringList& others)
{
    // A new document starts with the system default as its only language, which the first test
    // also expects. Renaming that language makes base the base, and the others are then added
    // after it.
    ASSERT_TRUE(renameLanguage(document.context(), model::LanguageCode::systemDefault(), base));
    for (const QString& code : others)
        ASSERT_TRUE(addLanguage(document.context(), code));
}

} // namespace

// Saves a document, then drops the Language table and the translations column to give the store
// the shape it had before languages. The test checks that opening and rendering it changes no
// file, and that saving after adding a language stores both the language and the translation.
TEST(DocumentLanguagesTest, ADocumentWrittenBeforeLanguagesOpensUnchangedAndGainsThemWhenSaved)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Older.pelorama");
    {
        // The package lives in its own block, so its store is closed before the SQL below edits
        // the file.
        document::DocumentPackage package;
        package.initializeNewDocument(document::DocumentPackage::typeName());
        store::ManagedObjectContext& context = *package.managedObjectContext();
        model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
        screenshot.setSize({200, 60});
        model::DrawableMapping::insert(*model::TextRect::insertInto(context, {{0, 0}, {200, 60}}, "Hello",
                                                                    graphics::TextAlignment::left,
                                                                    model::VerticalAlignment::top),
                                       screenshot, context);
        ASSERT_TRUE(package.saveAs(path));
    }
    // The store as it was before languages: no table of them, no column of translations.
    execute(QDir(path).filePath("StoreContent/persistentStore"),
            "ALTER TABLE TextRect DROP COLUMN translations; DROP TABLE Language");
    // Snapshot of every file before the older store is opened, compared at 135.
    const QStringList older = contentsOf(path);
    QImage picture;
    {
        document::DocumentPackage package;
        ASSERT_TRUE(package.readFromPath(path, document::DocumentPackage::typeName()));
        store::ManagedObjectContext& context = *package.managedObjectContext();
        const QString base = model::LanguageCode::systemDefault();
        // A store without a Language table reads as one language, the system default, which is
        // also the base.
        EXPECT_EQ(DocumentLanguages::of(context), (DocumentLanguages{{base}, base}));
        model::TextRect* caption = onlyCaption(context);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), "Hello");
        EXPECT_TRUE(caption->translations().isEmpty());
        // A caption with no translation for a language shows its own text.
        EXPECT_EQ(caption->text("de-DE"), "Hello");
        model::RenderResources resources;
        // Rendering the screenshot shows that a caption without translations still draws.
        picture = model::ExportPicture::render(
            model::DetachedCanvas(
                dynamic_cast<model::Screenshot*>(context.execute(model::Screenshot::fetchRequest())->front())
                    ->makeCanvas()),
            resources);
        EXPECT_FALSE(picture.isNull());
    }
    // Reading and rendering without saving must leave each file of the package byte for byte as it
    // was.
    EXPECT_EQ(contentsOf(path), older);

    // Saved with a language, it keeps it.
    {
        document::DocumentPackage package;
        ASSERT_TRUE(package.readFromPath(path, document::DocumentPackage::typeName()));
        store::ManagedObjectContext& context = *package.managedObjectContext();
        ASSERT_TRUE(addLanguage(context, "de-DE"));
        ASSERT_TRUE(model::CaptionLanguages::setText(*onlyCaption(context), "Hallo", "de-DE"));
        ASSERT_TRUE(package.save());
    }
    // A fresh package reads from disk, so the values checked below come from the saved store and
    // not from memory.
    document::DocumentPackage package;
    ASSERT_TRUE(package.readFromPath(path, document::DocumentPackage::typeName()));
    store::ManagedObjectContext& context = *package.managedObjectContext();
    EXPECT_TRUE(DocumentLanguages::of(context).contains("de-DE"));
    EXPECT_EQ(onlyCaption(context)->text("de-DE"), "Hallo");
    // The base text stays as it was after the German text is added.
    EXPECT_EQ(onlyCaption(context)->text(), "Hello");
}

// A store made elsewhere may list more languages than a document takes: it is refused when opened,
// saying how many, and left as it is. Rows that repeat a code are no languages of their own.
TEST(DocumentLanguagesTest, AStoreListingMoreLanguagesThanADocumentTakesIsRefusedWhenOpened)
{
    const QTemporaryDir folder;
    // Inserts rows Language rows whose codes cycle through the given number of distinct codes.
    // Each code is two letters and "x": code 0 is "aax", and code 27 gives 27/26 = 1 and 27%26 =
    // 1, so "bbx". This scheme stays distinct for up to 676 codes.
    const auto packageWith = [&](const QString& name, int languages, int rows) {
        QString path = folder.filePath(name);
        document::DocumentPackage package;
        package.initializeNewDocument(document::DocumentPackage::typeName());
        for (int i = 0; i < rows; ++i) {
            model::Language* row = model::Language::insertInto(*package.managedObjectContext());
            const int code = i % languages;
            row->setCode(
                QStringLiteral("%1%2x").arg(QChar(u'a' + code / 26 % 26)).arg(QChar(u'a' + code % 26)));
            row->setOrder(i);
        }
        EXPECT_TRUE(package.saveAs(path));
        return path;
    };
    const int most = model::TranslationsText::maximumCount;
    // most + 50 rows over most codes: the last 50 rows repeat earlier codes, so the document
    // counts exactly most languages and opens.
    const QString repeated = packageWith("Repeated.pelorama", most, most + 50);
    const auto opened = document::DocumentPackage::openForReading(repeated);
    ASSERT_TRUE(opened.hasValue());
    EXPECT_EQ(DocumentLanguages::of(*(*opened)->managedObjectContext()).codes.size(), most);

    // One distinct code more than a document takes.
    const QString tooMany = packageWith("TooMany.pelorama", most + 1, most + 1);
    // Snapshot taken before opening, to show at 185 that refusing the store leaves every file
    // unchanged.
    const QStringList contents = contentsOf(tooMany);
    const auto refused = document::DocumentPackage::openForReading(tooMany);
    ASSERT_FALSE(refused.hasValue());
    // The expected numbers are most + 1 and most, with most at 200.
    EXPECT_TRUE(refused.error().message().endsWith("It holds 201 languages; a document takes at most 200."))
        << refused.error().message().toStdString();
    EXPECT_EQ(contentsOf(tooMany), contents);
}

TEST(DocumentLanguagesTest, APastedCaptionKeepsItsTextsAndShowsThoseInTheLanguagesOfItsDocument)
{
    // The source has base en-US and two more languages, and its caption has a translation for
    // each. The dictionary is what copying the screenshot puts on the pasteboard.
    TestDocument source;
    setLanguages(source, "en-US", {"de-DE", "ja"});
    model::Screenshot& copied = source.addFilledScreenshot("Greeting", 0);
    auto* caption = dynamic_cast<model::TextRect*>(copied.drawableMappings().front()->drawable());
    ASSERT_NE(caption, nullptr);
    caption->setText("Hello");
    caption->setTranslations({{"de-DE", "Hallo"}, {"ja", "こんにちは"}});
    const QVariantMap dictionary = document::pasteboardDictionary(copied);

    // Each target document gets the same pasted dictionary. The expected text is what the target
    // shows in its base, then the kept translations. For "another base", for example, the base
    // de-DE shows "Hallo", en-US takes the source's base text "Hello", ja is kept although the
    // target lacks it, and fr has no entry.
    const struct
    {
        const char* name;
        QString base;
        QStringList others;
        QString pasted;
    } targets[] = {
        {"the same languages", "en-US", {"de-DE", "ja"}, "Hello | de-DE: Hallo, ja: こんにちは"},
        {"another base", "de-DE", {"en-US", "fr"}, "Hallo | en-US: Hello, ja: こんにちは"},
        {"one language", "en-GB", {}, "Hello | de-DE: Hallo, en-US: Hello, ja: こんにちは"},
        {"one language the copy has", "ja", {}, "こんにちは | de-DE: Hallo, en-US: Hello"},
    };
    for (const auto& target : targets) {
        TestDocument document;
        setLanguages(document, target.base, target.others);
        document::EditActions actions(document.context(), document);
        // paste returns no alert on success. A refused paste returns one, as at 318.
        ASSERT_EQ(actions.paste({*document::PasteboardArchive::archivedData(dictionary)}), std::nullopt)
            << target.name;
        ASSERT_EQ(document.arrangedScreenshots().size(), 1) << target.name;
        EXPECT_EQ(textsOf(*document.arrangedScreenshots().front()), target.pasted) << target.name;
        // Translators get files of the document's languages only, without the texts kept for others.
        const QTemporaryDir folder;
        // The time is fixed, so the exported catalogs depend only on the document.
        EXPECT_TRUE(document::TranslationFiles::exportCatalogs(
                        document.context(), folder.path(), "Doc",
                        QDateTime(QDate(2026, 1, 2), QTime(3, 4), QTimeZone::utc()))
                        .failures.isEmpty());
        // One .po file is expected for each non-base language and none for the base, so a
        // one-language target expects an empty folder.
        QStringList expectedFiles;
        for (const QString& code : target.others)
            expectedFiles.append(code + ".po");
        expectedFiles.sort();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expectedFiles) << target.name;
        for (const QString& file : QDir(folder.path()).entryList(QDir::Files)) {
            QFile po(QDir(folder.path()).filePath(file));
            ASSERT_TRUE(po.open(QIODevice::ReadOnly));
            // Only when the target has no ja at all must the Japanese text, kept for a language
            // the document lacks, be absent from every file.
            if (target.base != "ja" && !target.others.contains("ja")) {
                EXPECT_FALSE(QString::fromUtf8(po.readAll()).contains("こんにちは")) << target.name;
            }
        }
        // The texts kept for languages the document lacks show once it takes one.
        if (!target.others.isEmpty())
            continue;
        auto* pasted = dynamic_cast<model::TextRect*>(
            document.arrangedScreenshots().front()->drawableMappings().front()->drawable());
        ASSERT_NE(pasted, nullptr);
        // Once the document takes de-DE, the "Hallo" kept from the paste shows, even in the "one
        // language" target whose base is en-GB.
        ASSERT_TRUE(addLanguage(document.context(), "de-DE"));
        EXPECT_EQ(pasted->text("de-DE"), "Hallo") << target.name;
    }

    // Translations travel as the store holds them, however another program wrote them (reading takes
    // what it can of them); only a value that is no text, or a base language that is no code, refuses the
    // caption whole.
    const auto withCaption = [&](const QString& key, const QVariant& value, bool inExtras) {
        QVariantMap changed = dictionary;
        QVariantList mappings = changed.value("drawableMappings").toList();
        QVariantMap mapping = mappings.front().toMap();
        QVariantMap extras = mapping.value(document::pasteboardExtrasKey).toMap();
        QVariantMap drawable = extras.value("drawable").toMap();
        if (inExtras) {
            QVariantMap drawableExtras = drawable.value(document::pasteboardExtrasKey).toMap();
            drawableExtras.insert(key, value);
            drawable.insert(document::pasteboardExtrasKey, drawableExtras);
        } else {
            drawable.insert(key, value);
        }
        extras.insert("drawable", drawable);
        mapping.insert(document::pasteboardExtrasKey, extras);
        mappings.front() = mapping;
        changed.insert("drawableMappings", mappings);
        return *document::PasteboardArchive::archivedData(changed);
    };
    QStringList many;
    // maximumCount + 1 JSON pairs such as "aax":"t", one language more than a caption takes.
    for (int i = 0; i <= model::TranslationsText::maximumCount; ++i)
        many.append(
            QStringLiteral(R"("%1%2x":"t")").arg(QChar(u'a' + i / 26 % 26)).arg(QChar(u'a' + i % 26)));
    const struct
    {
        const char* name;
        QString value;
        QString shown; // in German
    } stored[] = {
        {"not json", "{de-DE: Hallo", "Hello"},
        {"a list", R"(["de-DE","Hallo"])", "Hello"},
        {"a code in another spelling", R"({"de_de":"Hallo"})", "Hello"},
        {"an empty code", R"({"":"Leer","de-DE":"Hallo"})", "Hallo"},
        {"a number for a text", R"({"de-DE":5})", "Hello"},
        {"an empty text", R"({"de-DE":""})", "Hello"},
        {"a text longer than an editor makes", QStringLiteral(R"({"de-DE":"%1"})").arg(QString(6000, u'x')),
         QString(6000, u'x')},
        {"half of a character", R"({"de-DE":"Hal\ud800lo"})", QStringLiteral("Hal") + QChar(0xD800) + "lo"},
        {"too many languages", '{' + many.join(',') + '}', "Hello"},
    };
    for (const auto& text : stored) {
        TestDocument document;
        // Same languages as the source, so a readable de-DE entry is in use.
        setLanguages(document, "en-US", {"de-DE", "ja"});
        document::EditActions actions(document.context(), document);
        ASSERT_EQ(actions.paste({withCaption("translations", text.value, false)}), std::nullopt) << text.name;
        ASSERT_EQ(document.arrangedScreenshots().size(), 1) << text.name;
        auto* pasted = dynamic_cast<model::TextRect*>(
            document.arrangedScreenshots().front()->drawableMappings().front()->drawable());
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->primitiveValue("translations"), text.value) << text.name;
        EXPECT_EQ(pasted->text("de-DE"), text.shown) << text.name;
    }
    // A translations value that is bytes rather than text, or a base language that is no code,
    // must refuse the whole paste with an alert naming the problem, and leave the document without
    // screenshots.
    const struct
    {
        const char* name;
        QString key;
        QVariant value;
        bool inExtras;
        QString problem;
    } hostile[] = {
        {"bytes", "translations", QByteArray(R"({"de-DE":"Hallo"})"), false,
         "The translations of a TextRect is not valid."},
        {"a path for the base", "language", "../en", true, "The language of a caption is not valid."},
        {"a number for the base", "language", 5, true, "The language of a caption is not valid."},
    };
    for (const auto& crafted : hostile) {
        TestDocument document;
        document::EditActions actions(document.context(), document);
        const std::optional<document::ActionAlert> alert =
            actions.paste({withCaption(crafted.key, crafted.value, crafted.inExtras)});
        ASSERT_TRUE(alert.has_value()) << crafted.name;
        EXPECT_TRUE(alert->informativeText.contains(crafted.problem))
            << crafted.name << ": " << alert->informativeText.toStdString();
        // A refused caption adds no screenshot at all, not even one without a caption.
        EXPECT_TRUE(document.arrangedScreenshots().isEmpty()) << crafted.name;
    }
}
