#include "document/export/ExportPlan.h"

#include "DocumentStack.h"
#include "TestDocument.h"
#include "document/export/ExportDirectory.h"
#include "document/export/ExportFileNames.h"
#include "document/translations/TranslationFiles.h"
#include "model/attributes/LanguageCode.h"
#include "model/entities/Screenshot.h"
#include "model/languages/LanguageEditing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace pelorama;
using document::ActionAlert;
using document::ExportPlan;
using document::ExportRefusal;
namespace names = document::ExportFileNames;

namespace {

class ExportPlanTest : public testing::Test
{
protected:
    model::Screenshot& add(const QString& name)
    {
        return m_document.addScreenshot(name, m_document.count<model::Screenshot>());
    }

    TestDocument m_document;
    QTemporaryDir m_directory;
};

// text followed by one UTF-16 unit, which may be half a surrogate pair.
QString withUnit(const QString& text, char16_t unit)
{
    return text + QChar(unit);
}

// Each planned file as "file name (language)".
QStringList filesOf(const ExportPlan& plan)
{
    QStringList files;
    for (const ExportPlan::Item& item : plan.items())
        files.append(item.fileName + " (" + item.language + ")");
    return files;
}

} // namespace

TEST(ExportFileNamesTest, NamesBecomeOneFileInTheChosenDirectory)
{
    EXPECT_EQ(names::fileName("Home"), "Home.png");
    EXPECT_EQ(names::fileName("a/b"), "a-b.png");
    EXPECT_EQ(names::fileName("../../etc/x"), "..-..-etc-x.png");
    EXPECT_EQ(names::fileName(QString("a") + QChar(u'\0') + "b"), "a-b.png");
    EXPECT_EQ(names::fileName("..."), "....png");
    EXPECT_EQ(names::fileName(" "), " .png");
    // Names of no file of their own still make legal ones.
    EXPECT_EQ(names::fileName(""), ".png");
    EXPECT_EQ(names::fileName("."), "..png");
    EXPECT_EQ(names::fileName(".."), "...png");
}

TEST(ExportFileNamesTest, DuplicatesAreFoundAmongTheFileNames)
{
    EXPECT_EQ(names::duplicates({"Home.png", "home.png", "Detail.png"}, Qt::CaseSensitive), QStringList());
    EXPECT_EQ(names::duplicates({"Home.png", "home.png", "HOME.png", "Detail.png"}, Qt::CaseInsensitive),
              QStringList{"home.png"});
    EXPECT_EQ(names::duplicates({"a.png", "b.png", "a.png", "b.png", "a.png"}, Qt::CaseSensitive),
              (QStringList{"a.png", "b.png"}));
    // Unpaired surrogates, which no file name holds, are all written as U+FFFD: one file.
    const QStringList unpaired{withUnit("a", 0xD800) + ".png", withUnit("a", 0xDBFF) + ".png",
                               withUnit("A", 0xDC00) + ".png"};
    const QString replaced = withUnit("a", QChar::ReplacementCharacter) + ".png";
    EXPECT_EQ(names::duplicates(unpaired, Qt::CaseSensitive), QStringList{replaced});
    EXPECT_EQ(names::duplicates(unpaired, Qt::CaseInsensitive), QStringList{replaced});
    EXPECT_EQ(names::duplicateOccurrences(unpaired, Qt::CaseInsensitive).front().occurrences,
              (QList<qsizetype>{0, 1, 2}));
    // The file system this test runs on tells names apart by case.
    QTemporaryDir directory;
    EXPECT_TRUE(names::isCaseSensitive(*document::ExportFileWriter::Folder::open(directory.path())));
    EXPECT_TRUE(QDir(directory.path()).isEmpty());
}

TEST_F(ExportPlanTest, ScreenshotsWhoseFilesWouldCoincideStopTheExportBeforeItStarts)
{
    add("Home");
    add("home");
    EXPECT_EQ(ExportPlan::checkNames(m_document.context()), std::nullopt);
    add("Home");
    const ActionAlert duplicate{"Duplicate names",
                                "There are multiple screenshots with the same name. Please "
                                "change them so they are not written to the same filename."};
    EXPECT_EQ(ExportPlan::checkNames(m_document.context()), duplicate);
    // Names that differ only by what cleaning replaces, or by what no file name can hold, are duplicates
    // too.
    for (const QStringList& coinciding :
         {QStringList{"a/b", "a-b"}, QStringList{withUnit("a", 0xD800), withUnit("a", 0xDC00)}}) {
        TestDocument other;
        other.addScreenshot(coinciding[0], 0);
        other.addScreenshot(coinciding[1], 1);
        EXPECT_EQ(ExportPlan::checkNames(other.context()), duplicate);
    }
}

// A screenshot makes a file in each language's folder, one language after another before the next
// screenshot; without languages, one file straight in the directory.
TEST_F(ExportPlanTest, EachScreenshotIsPlannedInEveryLanguageBeforeTheNext)
{
    add("Home");
    add("..");
    add("a/b");
    const ExportPlan plain = ExportPlan::ofDocument(m_document.context(), m_directory.path());
    EXPECT_EQ(plain.refusals, QList<ExportRefusal>());
    EXPECT_EQ(plain.languageFolders(), QStringList());
    EXPECT_EQ(filesOf(plain), (QStringList{"Home.png ()", "...png ()", "a-b.png ()"}));

    store::ManagedObjectContext& context = m_document.context();
    ASSERT_TRUE(
        model::LanguageEditing::renameLanguage(context, model::LanguageCode::systemDefault(), "en-US"));
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
    const ExportPlan translated = ExportPlan::ofDocument(context, m_directory.path());
    EXPECT_EQ(translated.languageFolders(), (QStringList{"en-US", "de-DE"}));
    EXPECT_EQ(translated.filesPerScreenshot(), 2);
    EXPECT_EQ(translated.fileCount(), 6);
    EXPECT_EQ(filesOf(translated),
              (QStringList{"en-US/Home.png (en-US)", "de-DE/Home.png (de-DE)", "en-US/...png (en-US)",
                           "de-DE/...png (de-DE)", "en-US/a-b.png (en-US)", "de-DE/a-b.png (de-DE)"}));

    const ExportPlan named = ExportPlan::ofScreenshot(add(".."), m_directory.filePath("chosen.png"), "de-DE");
    EXPECT_EQ(named.directory, m_directory.path());
    EXPECT_EQ(filesOf(named), QStringList{"chosen.png (de-DE)"});
}

// Every road that writes files refuses the same directories by the same check, before any document is
// read, each in its own words: the window's alert (Export All, Export Current into a file there, the
// captions for translation) and the command line's lines, which name the documents exported that the
// directory lies inside (each time one is named).
TEST_F(ExportPlanTest, EveryRoadRefusesADirectoryItMayNotWriteInto)
{
    add("Home");
    const QDir root(m_directory.path());
    ASSERT_TRUE(root.mkpath("Named.pelorama/inside") && root.mkpath("Other.Pelorama/deep/er"));
    QFile file(root.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString named = root.filePath("Named.pelorama");
    const QString other = QDir(root.filePath("Other.Pelorama")).canonicalPath();
    const ActionAlert selectDirectory{"Export failed", "Please select a directory"};
    const struct
    {
        QString directory;
        ActionAlert alert;
        QStringList lines;
    } cases[] = {
        {root.filePath("missing"),
         selectDirectory,
         {"The directory “" + root.filePath("missing") + "” does not exist."}},
        {file.fileName(), selectDirectory, {"“" + file.fileName() + "” is not a directory."}},
        {named + "/inside",
         {"Export failed",
          "The directory “" + named +
              "/inside” lies inside the document “Named.pelorama”. Please select a directory "
              "outside it."},
         {named + ": The directory “" + named + "/inside” lies inside this document, which is only read.",
          named + ": The directory “" + named + "/inside” lies inside this document, which is only read."}},
        {root.filePath("Other.Pelorama/deep/er"),
         {"Export failed", "The directory “" + root.filePath("Other.Pelorama/deep/er") +
                               "” lies inside the document “Other.Pelorama”. Please select a directory "
                               "outside it."},
         {"The directory “" + root.filePath("Other.Pelorama/deep/er") + "” lies inside the document " +
          other + ", which is only read."}},
    };
    for (const auto& [directory, alert, lines] : cases) {
        SCOPED_TRACE(directory.toStdString());
        const ExportPlan window = ExportPlan::ofDocument(m_document.context(), directory);
        EXPECT_TRUE(window.directoryRefused);
        EXPECT_TRUE(window.documents.empty());
        ASSERT_EQ(window.refusals.size(), 1);
        EXPECT_EQ(window.refusals.front().alert(), alert);
        // Roads to a folder chosen with a file, or made for the captions, refuse only a package's
        // folders; one that is not there fails as its files are written.
        const bool insidePackage = alert != selectDirectory;
        const ExportPlan current =
            ExportPlan::ofScreenshot(add("Current"), QDir(directory).filePath("chosen.png"), {}, named);
        EXPECT_EQ(current.directoryRefused, insidePackage);
        EXPECT_EQ(current.items().size(), insidePackage ? 0 : 1);
        if (insidePackage) {
            ASSERT_EQ(current.refusals.size(), 1);
            EXPECT_EQ(current.refusals.front().alert(), alert);
        }
        const auto captions = document::TranslationFiles::exportCatalogs(
            m_document.context(), directory, "Named", QDateTime::currentDateTimeUtc(), named);
        EXPECT_EQ(document::TranslationFiles::exportAlert(captions),
                  insidePackage ? std::optional(alert) : std::nullopt);

        const ExportPlan commandLine = ExportPlan::ofDocuments(directory, {named, named}, {}, {});
        EXPECT_TRUE(commandLine.directoryRefused);
        EXPECT_TRUE(commandLine.documents.empty());
        QStringList said;
        for (const ExportRefusal& refusal : commandLine.refusals)
            said.append(refusal.line());
        EXPECT_EQ(said, lines);
    }
}

// Screenshots that cannot be fetched: before the directory is chosen the window says it could not scan
// them; once it is chosen, a directory that takes no file is said first, and then the fetch's own error,
// as the command line says it of a document.
TEST(ExportPlanFetchTest, AFetchThatFailsIsSaidAsTheStepThatFetchedSays)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("persistentStore");
    DocumentStack stack = DocumentStack::sqlite(path);
    model::Screenshot::insertInto(*stack.context)->setName("Home");
    ASSERT_TRUE(stack.context->save());
    store::ManagedObjectContext& context = *stack.context;
    ASSERT_EQ(ExportPlan::checkNames(context), std::nullopt);
    ASSERT_TRUE(ExportPlan::ofDocument(context, folder.path()).refusals.isEmpty());
    // The store loses its screenshots' table behind the document's back.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "DROP TABLE Screenshot", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);

    const std::optional<ActionAlert> scan = ExportPlan::checkNames(context);
    ASSERT_TRUE(scan.has_value());
    EXPECT_EQ(scan->messageText, "Error");
    const QString scanning = "Could not scan Screenshots for duplicates. (";
    ASSERT_TRUE(scan->informativeText.startsWith(scanning) && scan->informativeText.endsWith(')'));
    const QString description = scan->informativeText.mid(scanning.size()).chopped(1);
    EXPECT_FALSE(description.isEmpty());

    EXPECT_EQ(
        ExportPlan::ofDocument(context, QDir(folder.path()).filePath("missing")).refusals.front().alert(),
        (ActionAlert{"Export failed", "Please select a directory"}));
    const ExportPlan plan = ExportPlan::ofDocument(context, folder.path());
    ASSERT_EQ(plan.refusals.size(), 1);
    EXPECT_EQ(plan.refusals.front().alert(), (ActionAlert{"Export error", description}));
    EXPECT_TRUE(plan.documents.empty());
    const ExportRefusal ofDocument{ExportRefusal::Reason::fetchFailed, {"App.pelorama"}, description, {}};
    EXPECT_EQ(ofDocument.line(), "App.pelorama: Export error: " + description);
}

// A folder that is there but may not be entered is said with the system's reason on every road that
// checks the directory, not as one that does not exist.
TEST_F(ExportPlanTest, AFolderThatMayNotBeEnteredIsSaidWithTheSystemsReason)
{
    add("Home");
    const QDir root(m_directory.path());
    ASSERT_TRUE(root.mkpath("locked/inner"));
    const QString locked = root.filePath("locked");
    const QString inner = root.filePath("locked/inner");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    const bool entered = QFileInfo(inner).isDir();
    if (entered) {
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with the right to enter any folder";
    }
    const QString line = "The directory “" + inner + "” could not be opened. (Permission denied)";

    const ExportPlan window = ExportPlan::ofDocument(m_document.context(), inner);
    const ExportPlan commandLine = ExportPlan::ofDocuments(inner, {}, {}, {});

    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(window.directoryRefused);
    ASSERT_EQ(window.refusals.size(), 1);
    EXPECT_EQ(window.refusals.front().alert(), (ActionAlert{"Export failed", line}));
    EXPECT_TRUE(commandLine.directoryRefused);
    ASSERT_EQ(commandLine.refusals.size(), 1);
    EXPECT_EQ(commandLine.refusals.front().line(), line);
}

// A link to the chosen folder swapped, after it was opened, for one into a document package: the check,
// the probe of letter case and the captions for translation all concern the folder opened, and nothing
// goes into the package.
TEST_F(ExportPlanTest, WhatIsCheckedAndWrittenIsTheFolderOpened)
{
    add("Home");
    const QDir root(m_directory.path());
    ASSERT_TRUE(root.mkpath("Doc.pelorama/inside") && root.mkpath("out"));
    const QString package = root.filePath("Doc.pelorama");
    const QString link = root.filePath("chosen");
    const auto pointAt = [&](const QString& target) {
        QFile::remove(link);
        return QFile::link(target, link);
    };
    const auto isEmpty = [](const QString& folder) {
        return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // The package check.
    ASSERT_TRUE(pointAt(root.filePath("out")));
    auto outside = document::ExportDirectory::open(link, {package});
    ASSERT_TRUE(outside.hasValue());
    ASSERT_TRUE(pointAt(QDir(package).filePath("inside")));
    auto inside = document::ExportDirectory::open(link, {package});
    ASSERT_FALSE(inside.hasValue());
    ASSERT_TRUE(pointAt(root.filePath("out")));
    EXPECT_EQ(document::ExportDirectory::insidePackages(*outside, link, {package}), QList<ExportRefusal>());
    ASSERT_TRUE(pointAt(package));
    EXPECT_EQ(document::ExportDirectory::insidePackages(*outside, link, {package}), QList<ExportRefusal>());
    const auto opened = document::ExportFileWriter::Folder::open(QDir(package).filePath("inside"));
    ASSERT_TRUE(pointAt(root.filePath("out")));
    EXPECT_EQ(document::ExportDirectory::insidePackages(*opened, link, {package}).size(), 1);

    // The probe of letter case, seen as the system reports files made.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const int intoPackage = inotify_add_watch(watch, QFile::encodeName(package).constData(), IN_CREATE);
    const int intoOut =
        inotify_add_watch(watch, QFile::encodeName(root.filePath("out")).constData(), IN_CREATE);
    ASSERT_TRUE(intoPackage >= 0 && intoOut >= 0);
    ASSERT_TRUE(pointAt(package));
    EXPECT_TRUE(names::isCaseSensitive(*outside));
    QStringList made;
    alignas(inotify_event) char events[4096];
    for (ssize_t length = read(watch, events, sizeof events); length > 0;
         length = read(watch, events, sizeof events)) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            made.append((event->wd == intoPackage ? "package: " : "out: ") +
                        QFile::decodeName(event->len ? event->name : ""));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.front().startsWith("out: pelorama-case-probe-")) << made.front().toStdString();
    EXPECT_TRUE(isEmpty(root.filePath("out")));

    // The captions for translation.
    ASSERT_TRUE(model::LanguageEditing::addLanguage(m_document.context(), "de-DE"));
    ASSERT_TRUE(pointAt(root.filePath("out")));
    const auto forTranslation = document::ExportFileWriter::Folder::open(link);
    ASSERT_TRUE(pointAt(package));
    const auto report = document::TranslationFiles::exportCatalogs(
        m_document.context(), forTranslation, link, "Doc", QDateTime::currentDateTimeUtc(), package);
    EXPECT_EQ(document::TranslationFiles::exportAlert(report), std::nullopt);
    EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"de-DE.po"});
    EXPECT_EQ(QDir(package).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"inside"});
    EXPECT_TRUE(isEmpty(QDir(package).filePath("inside")));
}
