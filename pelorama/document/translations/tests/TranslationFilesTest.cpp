// Captions out to translators as PO files and back.
#include "document/translations/TranslationFiles.h"

#include "TestDocument.h"
#include "document/translations/PoFile.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/DocumentLanguages.h"
#include "model/languages/LanguageEditing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace pelorama;
using document::PoFile;
namespace TranslationFiles = document::TranslationFiles;

namespace {

class TranslationFilesTest : public ::testing::Test
{
protected:
    // Inserts the caption at a fixed rectangle, maps it onto the screenshot and then processes
    // pending changes, so that the export and import under test already see it among the
    // screenshot's captions.
    model::TextRect& addCaption(model::Screenshot& screenshot, const QString& text)
    {
        model::TextRect& caption =
            *model::TextRect::insertInto(m_document.context(), {{0, 0}, {60, 20}}, text,
                                         graphics::TextAlignment::left, model::VerticalAlignment::top);
        model::DrawableMapping::insert(caption, screenshot, m_document.context());
        m_document.context().processPendingChanges();
        return caption;
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Returns empty bytes when the file cannot be opened, so a file that was never written
    // compares unequal to any expected non-empty contents.
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Truncates and writes the file, then returns its full path, which is what importCatalogs
    // takes. A failed open is recorded as a test failure, but the path is still returned.
    QString save(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    // Reads back a file that an export wrote; the tests expect every exported file to parse.
    PoFile exported(const QString& name) const { return PoFile::read(contents(name)).value(); }

    // Every caption's translations, "code: text" in caption order.
    QStringList translations() const
    {
        // Only captions placed in m_captions are listed, so each test must fill it. The order is
        // m_captions first, then the iteration order of each caption's Translations.
        QStringList texts;
        for (const model::TextRect* caption : m_captions) {
            const model::Translations translations = caption->translations();
            for (auto entry = translations.begin(); entry != translations.end(); ++entry)
                texts.append(entry.key() + ": " + entry.value());
        }
        return texts;
    }

    TestDocument m_document;
    QList<model::TextRect*> m_captions;
    // In UTC, so every exported header's revision date ends in "+0000".
    const QDateTime m_revised{QDate(2026, 12, 10), QTime(6, 40), QTimeZone::utc()};
    QTemporaryDir m_directory;
    // Declared after m_directory and therefore built after it, so the temporary directory already
    // exists when its path is taken.
    QDir m_folder{m_directory.path()};
};

} // namespace

TEST_F(TranslationFilesTest, ExportedFilesFilledInComeBackAsTheSameFilesAndAsOneStep)
{
    model::Screenshot& home = m_document.addScreenshot("Home", 1);
    model::Screenshot& intro = m_document.addScreenshot("Intro", 0);
    // The empty third caption has no base text, so no file gives it an entry.
    m_captions = {&addCaption(home, "Your **photos**, everywhere"), &addCaption(intro, "Welcome"),
                  &addCaption(intro, "")};
    // Each added language but the base gets its own file, so this export writes two.
    ASSERT_TRUE(model::LanguageEditing::addLanguage(m_document.context(), "de-DE"));
    ASSERT_TRUE(model::LanguageEditing::addLanguage(m_document.context(), "ja"));
    ASSERT_TRUE(model::CaptionLanguages::setText(*m_captions[1], "Willkommen", "de-DE"));
    m_document.context().processPendingChanges();

    // Home has order 1 and Intro order 0, which puts Intro's entries first in every file.
    ASSERT_TRUE(TranslationFiles::exportCatalogs(m_document.context(), m_folder.path(), "Shots", m_revised)
                    .failures.isEmpty());
    EXPECT_EQ(m_folder.entryList(QDir::Files), QStringList({"de-DE.po", "ja.po"}));
    PoFile german = exported("de-DE.po");
    EXPECT_EQ(german.language, "de-DE");
    EXPECT_EQ(german.project, "Shots");
    EXPECT_EQ(german.revisionDate, "2026-12-10 06:40+0000");
    // Contexts pair the screenshot's name with the caption's uniqueIdentifier, as the files'
    // entries hold them.
    const QString welcome = "Intro/" + m_captions[1]->uniqueIdentifier();
    const QString photos = "Home/" + m_captions[0]->uniqueIdentifier();
    // Screenshots in their order, captions without text left out.
    EXPECT_EQ(german.entries,
              QList<PoFile::Entry>({{welcome, "Welcome", "Willkommen", "Intro", false},
                                    {photos, "Your **photos**, everywhere", "", "Home", false}}));

    // These lines stand in for a translator. Entry 0 is Welcome, whose existing German text is
    // replaced, and entry 1 is the photos caption. In ja.po entry 1 is the photos caption as well.
    german.entries[0].translation = "Hallo";
    german.entries[1].translation = "Deine **Fotos**, überall";
    PoFile japanese = exported("ja.po");
    japanese.entries[1].translation = "写真をどこでも";
    const QByteArray filledGerman = german.write().value();
    const QByteArray filledJapanese = japanese.write().value();
    // The stack is attached before the import so that the import is recorded on it.
    QUndoStack undo;
    m_document.context().setUndoStack(&undo);
    const auto imported = TranslationFiles::importCatalogs(
        m_document.context(), {save("de-DE.po", filledGerman), save("ja.po", filledJapanese)});
    ASSERT_TRUE(imported.hasValue()) << imported.error().text().toStdString();
    // Three entries are taken: the two German translations and the Japanese one. Untranslated
    // entries do not count.
    EXPECT_EQ(imported->translatedCount, 3);
    EXPECT_FALSE(TranslationFiles::importAlert(*imported));
    // Caption 0, the photos caption, now holds de-DE and ja; caption 1 holds only de-DE, changed
    // from "Willkommen" to "Hallo".
    const QStringList translated = {"de-DE: Deine **Fotos**, überall", "ja: 写真をどこでも", "de-DE: Hallo"};
    EXPECT_EQ(translations(), translated);

    // Exporting again gives byte for byte the files that were imported, which shows that nothing
    // is lost or reordered on the way through.
    ASSERT_TRUE(TranslationFiles::exportCatalogs(m_document.context(), m_folder.path(), "Shots", m_revised)
                    .failures.isEmpty());
    EXPECT_EQ(contents("de-DE.po"), filledGerman);
    EXPECT_EQ(contents("ja.po"), filledJapanese);

    m_document.context().processPendingChanges();
    // The whole two-file import is one undo step, and undoing it brings back the German text set
    // before the export.
    EXPECT_EQ(undo.count(), 1);
    undo.undo();
    EXPECT_EQ(translations(), QStringList({"de-DE: Willkommen"}));
    // Detached because the local QUndoStack is destroyed at the end of this body, while the
    // document is a fixture member that outlives it.
    m_document.context().setUndoStack(nullptr);
}

TEST_F(TranslationFilesTest, WhatAnImportCannotTakeIsNamedAndABrokenFileChangesNothing)
{
    model::Screenshot& home = m_document.addScreenshot("Home", 0);
    m_captions = {&addCaption(home, "**Fast** and //light//"),
                  &addCaption(home, "Visit https://example.com")};
    const QString fast = "Home/" + m_captions[0]->uniqueIdentifier();
    const QString visit = "Home/" + m_captions[1]->uniqueIdentifier();
    // Sources read "Source of" plus the translation, so names that come from the entry, not the
    // document, can be told apart in the results.
    const auto entry = [](const QString& context, const QString& translation, bool fuzzy = false) {
        return PoFile::Entry{context, "Source of " + translation, translation, {}, fuzzy};
    };
    // Named by its file alone, a language the document lacks.
    const QString french = save(
        "fr.po", PoFile{{},
                        {},
                        {},
                        {entry(fast, "**Rapide** et //léger"), entry(visit, "Visitez https://example.com"),
                         entry("Old Home/gone", "Parti"), entry(fast, "Vite", true),
                         entry("", "Sans contexte"), entry("", "Sans contexte 2"), entry("Settings/none", ""),
                         entry(visit, QString("Visite") + QChar(0x7))}}
                         .write()
                         .value() +
                     // Plural forms, which no file of ours holds.
                     "\nmsgctxt \"" + visit.toUtf8() +
                     "\"\nmsgid \"Visit\"\nmsgid_plural \"Visits\"\nmsgstr[0] \"Visite\"\n"
                     "msgstr[1] \"Visites\"\n");
    // A file of which nothing is taken adds no language.
    const QString spanish =
        save("es.po", PoFile{"es", {}, {}, {entry("Old Home/gone", "Ido")}}.write().value());
    // Of the French file only the Visit translation is taken. Its other entries are gone, fuzzy,
    // without context, empty, refused or plural. Of the Spanish file nothing is taken.
    const auto imported = TranslationFiles::importCatalogs(m_document.context(), {french, spanish});
    ASSERT_TRUE(imported.hasValue()) << imported.error().text().toStdString();
    // "fr" comes from the file name, since the header names no language, and is added because one
    // translation was taken. "es" is not added, because nothing of its file was.
    EXPECT_EQ(imported->addedLanguages, QStringList{"fr"});
    EXPECT_TRUE(model::DocumentLanguages::of(m_document.context()).contains("fr"));
    EXPECT_FALSE(model::DocumentLanguages::of(m_document.context()).contains("es"));
    EXPECT_EQ(translations(), QStringList{"fr: Visitez https://example.com"});
    // Named as the user knows them: screenshot and caption text, the document's or the entry's.
    EXPECT_EQ(imported->missingCaptions,
              QStringList({"Old Home: “Source of Parti”", "Old Home: “Source of Ido”"}));
    // Named by the document's caption text with its markup removed: "**Fast** and //light//"
    // appears as "Fast and light".
    EXPECT_EQ(imported->fuzzyEntries, QStringList{"Home: “Fast and light”"});
    EXPECT_EQ(imported->pluralEntries, QStringList{"Home: “Visit https://example.com”"});
    EXPECT_EQ(imported->entriesWithoutContext,
              QStringList({"“Source of Sans contexte”", "“Source of Sans contexte 2”"}));
    // "//léger" opens markup it never closes, and U+0007 is a control character; CaptionText
    // refuses both.
    EXPECT_EQ(imported->refused,
              QList<TranslationFiles::SkippedEntry>(
                  {{"Home: “Fast and light”", "its markup does not parse"},
                   {"Home: “Visit https://example.com”", "it holds the control character U+0007"}}));
    EXPECT_EQ(imported->filesWithoutEffect,
              QList<TranslationFiles::FileWithoutEffect>({{"es.po", "es", true}}));
    // The import alert gathers every list in the result into one informative text, which the loop
    // below checks piece by piece.
    const auto alert = TranslationFiles::importAlert(*imported);
    ASSERT_TRUE(alert);
    for (const QString& named :
         {QString("No entry of “es.po” was taken, so its language es was not added."),
          QString("These entries have no context (msgctxt)"), QString("“Source of Sans contexte 2”"),
          QString("give it the exported file as the template"), QString("Old Home: “Source of Parti”"),
          QString("Home: “Fast and light”: its markup does not parse"), QString("plural forms")})
        EXPECT_TRUE(alert->informativeText.contains(named)) << alert->informativeText.toStdString();

    // One file that cannot be read keeps every other from being read too.
    const QString good = save("de.po", PoFile{"de", {}, {}, {entry(visit, "Besuchen Sie")}}.write().value());
    // Resized to 1 GiB, far over PoFile::maximumFileSize, without the test writing that much data.
    // The expected error names only the size, not a line.
    QFile huge(path("huge.po"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    // Each broken file is listed with the text its error must contain: the file's name, and its
    // line where there is one.
    const struct
    {
        QString path;
        QString error;
    } broken[] = {
        {save("broken.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\n"),
         "“broken.po”, line 5: "},
        {save("latin.po", "msgid \"a\"\nmsgstr \"\xE9t\xE9\"\n"),
         "“latin.po”, line 2: The file is not UTF-8 text."},
        {save("escaped.po", "msgid \"a\"\nmsgstr \"\\351t\\351\"\n"),
         "“escaped.po”, line 2: The file is not UTF-8 text"},
        {save("cut.po", "msgid \"a\"\nmsgstr \"\"\n\"a\\0b\"\n"),
         "“cut.po”, line 3: The file is not UTF-8 text"},
        {huge.fileName(), "“huge.po”: The file is larger than 4 MB"},
        {path("missing.po"), "“missing.po”: "},
        {save("English.po", ""), "“English.po”: The file names no language"},
        {save("klingon.po", PoFile{"tlh?", {}, {}, {}}.write().value()), "“klingon.po”: Its language “tlh?”"},
        {save(model::DocumentLanguages::of(m_document.context()).base + ".po", ""),
         "the document’s base language"},
    };
    // The good file comes first and would be taken on its own. The checks after the failure show
    // that one bad file keeps the good one's translation and its language "de" out as well.
    for (const auto& file : broken) {
        SCOPED_TRACE(file.path.toStdString());
        const auto failed = TranslationFiles::importCatalogs(m_document.context(), {good, file.path});
        ASSERT_FALSE(failed.hasValue());
        EXPECT_TRUE(failed.error().text().contains(file.error)) << failed.error().text().toStdString();
        EXPECT_EQ(translations(), QStringList{"fr: Visitez https://example.com"});
        EXPECT_FALSE(model::DocumentLanguages::of(m_document.context()).contains("de"));
    }
}

// As a converter makes a file when it is not given the exported one as its template.
TEST_F(TranslationFilesTest, EntriesWithoutContextAreNamedWithHowToMakeAFileThatImports)
{
    // Both entries have an empty context, as a converter makes them when it is not given the
    // exported file as its template. Neither can be matched to a caption.
    model::Screenshot& home = m_document.addScreenshot("Home", 0);
    m_captions = {&addCaption(home, "Welcome")};
    const QString german =
        save("de-DE.po",
             PoFile{"de-DE",
                    {},
                    {},
                    {{"", "Welcome", "Willkommen", {}, false}, {"", "**Fast**", "**Schnell**", {}, false}}}
                 .write()
                 .value());
    const auto imported = TranslationFiles::importCatalogs(m_document.context(), {german});
    ASSERT_TRUE(imported.hasValue()) << imported.error().text().toStdString();
    const auto alert = TranslationFiles::importAlert(*imported);
    ASSERT_TRUE(alert);
    // Nothing was taken, so the file also appears as one without effect, and its language de-DE is
    // not added.
    EXPECT_EQ(alert->messageText, "No translation was imported.");
    EXPECT_EQ(alert->informativeText,
              "No entry of “de-DE.po” was taken, so its language de-DE was not added.\n\n"
              "These entries have no context (msgctxt), which names the caption they translate:\n"
              "“Welcome”\n“Fast”\n\n"
              "Translate the exported file and keep each entry’s context; where a tool makes the file from "
              "another one, give it the exported file as the template.");
}

// What a caption may not hold does not go out to be refused on its way back.
TEST_F(TranslationFilesTest, TextsThatCannotComeBackAreLeftOutOfTheFilesAndNamed)
{
    model::Screenshot& home = m_document.addScreenshot("Home", 0);
    // The NUL and the length over TextRect::maximumTextLength make two base texts a caption may
    // not hold, so their entries are left out entirely. "**Schlicht" is a German translation that
    // does not parse.
    m_captions = {&addCaption(home, QString("Cut") + QChar(0) + "here"),
                  &addCaption(home, QString(model::TextRect::maximumTextLength + 1, u'x')),
                  &addCaption(home, "Plain"), &addCaption(home, "Kept")};
    ASSERT_TRUE(model::LanguageEditing::addLanguage(m_document.context(), "de"));
    ASSERT_TRUE(model::CaptionLanguages::setText(*m_captions[2], "**Schlicht", "de"));
    ASSERT_TRUE(model::CaptionLanguages::setText(*m_captions[3], "Behalten", "de"));
    m_document.context().processPendingChanges();

    const TranslationFiles::ExportReport report =
        TranslationFiles::exportCatalogs(m_document.context(), m_folder.path(), "Shots", m_revised);
    EXPECT_TRUE(report.failures.isEmpty());
    // A name shows the NUL as a space and cuts a long text to 39 characters plus an ellipsis. A
    // translation that is left out is marked with its language.
    EXPECT_EQ(report.leftOut,
              QStringList({"Home: “Cut here”: it holds the control character U+0000",
                           "Home: “" + QString(39, u'x') + "…”: it is longer than 5000 characters",
                           "Home: “Plain” in de: its markup does not parse"}));
    const QString plain = "Home/" + m_captions[2]->uniqueIdentifier();
    const QString kept = "Home/" + m_captions[3]->uniqueIdentifier();
    // Plain keeps its entry with an empty translation, while the captions whose base texts were
    // refused have no entry at all.
    EXPECT_EQ(exported("de.po").entries, QList<PoFile::Entry>({{plain, "Plain", "", "Home", false},
                                                               {kept, "Kept", "Behalten", "Home", false}}));
    const auto alert = TranslationFiles::exportAlert(report);
    ASSERT_TRUE(alert);
    // The alert reports texts left out even though no file failed.
    EXPECT_EQ(alert->messageText, "Some texts were not exported.");
    EXPECT_TRUE(alert->informativeText.contains("Home: “Plain” in de"))
        << alert->informativeText.toStdString();
}
