#include "document/export/ExportJob.h"

#include "ExactImages.h"
#include "TestDocument.h"
#include "document/export/ExportPlan.h"
#include "model/attributes/LanguageCode.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/ExportPicture.h"
#include "model/rendering/RenderPool.h"
#include "model/rendering/RenderResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelorama;
using document::ActionAlert;
using document::ExportJob;
using document::ExportPlan;

namespace {

// What an export did: the alert at its end and the steps of its progress.
struct Exported
{
    std::optional<ActionAlert> alert;
    QList<double> steps;
};

// Starts job and runs the event loop, as the application does, until it has finished.
Exported runToEnd(ExportJob& job)
{
    Exported exported;
    QObject::connect(&job, &ExportJob::progressChanged,
                     [&](double percent) { exported.steps.append(percent); });
    QEventLoop loop;
    QObject::connect(&job, &ExportJob::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, [&loop] { loop.exit(1); });
    job.start();
    EXPECT_EQ(loop.exec(), 0) << "the export never finished";
    EXPECT_TRUE(job.isFinished());
    exported.alert = job.alert();
    return exported;
}

Exported exportAll(TestDocument& document, const QString& directory, int workers = 0)
{
    model::RenderResources resources;
    ExportJob job(ExportPlan::ofDocument(document.context(), directory), resources);
    if (workers > 0)
        job.setWorkerCount(workers);
    return runToEnd(job);
}

std::optional<ActionAlert> exportOne(model::Screenshot& screenshot, const QString& path)
{
    model::RenderResources resources;
    ExportJob job(ExportPlan::ofScreenshot(screenshot, path), resources);
    return runToEnd(job).alert;
}

class ExportJobTest : public testing::Test
{
protected:
    model::Screenshot& add(const QString& name, graphics::Size size = {60, 40})
    {
        model::Screenshot& screenshot = m_document.addScreenshot(name, m_document.count<model::Screenshot>());
        screenshot.setSize(size);
        screenshot.setBackgroundType(model::BackgroundType::solid);
        screenshot.setSolidBackgroundColor(graphics::Color{1, 0, 0, 1});
        return screenshot;
    }

    QStringList files() const { return QDir(m_directory.path()).entryList(QDir::Files, QDir::Name); }

    model::RenderResources m_resources;
    TestDocument m_document;
    QTemporaryDir m_directory;
};

} // namespace

TEST_F(ExportJobTest, EveryScreenshotIsWrittenAtItsSizeAndTheBarStepsAsEachFileLands)
{
    add("Home", {60, 40});
    add("home", {30, 50});
    add("Detail/Zoom", {750, 1334});
    const Exported exported = exportAll(m_document, m_directory.path());

    EXPECT_EQ(exported.alert, std::nullopt);
    const QList<double>& steps = exported.steps;
    ASSERT_EQ(steps.size(), 3);
    EXPECT_DOUBLE_EQ(steps[0], 100.0 / 3);
    EXPECT_DOUBLE_EQ(steps[1], 200.0 / 3);
    EXPECT_DOUBLE_EQ(steps[2], 100);
    EXPECT_EQ(files(), (QStringList{"Detail-Zoom.png", "Home.png", "home.png"}));
    const QImage home(m_directory.filePath("Home.png"));
    EXPECT_EQ(home.size(), QSize(60, 40));
    EXPECT_EQ(home.pixelColor(30, 20), QColor(255, 0, 0));
    EXPECT_EQ(QImage(m_directory.filePath("home.png")).size(), QSize(30, 50));
    // The built-in template size the export stretches to its store size.
    EXPECT_EQ(QImage(m_directory.filePath("Detail-Zoom.png")).size(), QSize(1242, 2208));
}

TEST_F(ExportJobTest, AnEarlierFileOfTheSameNameIsReplaced)
{
    QFile earlier(m_directory.filePath("Home.png"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("old");
    earlier.close();
    add("Home");
    EXPECT_EQ(exportAll(m_document, m_directory.path()).alert, std::nullopt);
    EXPECT_EQ(QImage(m_directory.filePath("Home.png")).size(), QSize(60, 40));
}

TEST_F(ExportJobTest, FilesThatCannotBeWrittenAreNamedInOneAlertAndTheOthersAreWritten)
{
    add("Home");
    add("Blocked");
    add("Empty", {0, 0});
    // A directory where the file should go: the file cannot replace it.
    ASSERT_TRUE(QDir(m_directory.path()).mkdir("Blocked.png"));
    const auto [alert, steps] = exportAll(m_document, m_directory.path());

    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->messageText, "Export failed");
    const QStringList lines = alert->informativeText.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "These screenshots could not be exported:");
    EXPECT_TRUE(lines[1].startsWith("“Blocked.png”: "));
    EXPECT_EQ(lines[2], "“Empty.png”: Screenshot has no PNG representation");
    EXPECT_EQ(files(), QStringList{"Home.png"});
    EXPECT_EQ(steps, (QList<double>{100.0 / 3, 200.0 / 3}));
}

// "", "." and ".." name no file of their own, yet ".png", "..png" and "...png" are files like any other:
// however many workers render and wherever such names stand, every one is written.
TEST_F(ExportJobTest, NamesOfNoFileOfTheirOwnAreWrittenAsTheirLegalFilesWhateverTheWorkerCount)
{
    const struct
    {
        QStringList order;
        QStringList written;
    } cases[] = {
        {{"", ".", "Home"}, {"..png", ".png", "Home.png"}},
        {{"Home", "", "."}, {"..png", ".png", "Home.png"}},
        {{"", ".", ".."}, {"...png", "..png", ".png"}},
        {{"A", "", "B", ".", "C"}, {"..png", ".png", "A.png", "B.png", "C.png"}},
    };
    for (const int workers : {1, 2, QThread::idealThreadCount()}) {
        for (const auto& [order, written] : cases) {
            TestDocument document;
            for (const QString& name : order) {
                model::Screenshot& screenshot =
                    document.addScreenshot(name, document.count<model::Screenshot>());
                screenshot.setSize({20, 10});
            }
            const QTemporaryDir directory;
            const auto [alert, steps] = exportAll(document, directory.path(), workers);

            const QString context = QString::number(workers) + " workers, " + order.join('|');
            EXPECT_EQ(alert, std::nullopt) << context.toStdString();
            EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), written)
                << context.toStdString();
            EXPECT_EQ(steps.size(), written.size()) << context.toStdString();
        }
    }
}

// While the export renders on the pool, the main thread goes on with its events, drawing windows too,
// which Qt spreads over the same pool. However many renders run at once, neither waits for ever.
TEST_F(ExportJobTest, WindowsKeepDrawingWhileTheWorkersRender)
{
    for (int i = 0; i < 12; ++i)
        m_document.addFilledScreenshot("Filled " + QString::number(i), i).setSize({300, 200});
    int paints = 0;
    QTimer drawing;
    QObject::connect(&drawing, &QTimer::timeout, [&paints] {
        QImage window(1600, 1000, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&window);
        painter.fillRect(window.rect(), QColor(10, 20, 30, 128));
        ++paints;
    });
    for (const int workers : {1, QThread::idealThreadCount()}) {
        const QTemporaryDir directory;
        drawing.start(0);
        EXPECT_EQ(exportAll(m_document, directory.path(), workers).alert, std::nullopt);
        drawing.stop();
        EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files).size(), 12);
    }
    EXPECT_GT(paints, 0);
}

// Whatever was planted in the directory under a screenshot's file name (a link to a file elsewhere, a
// link to nothing yet, a folder, a pipe) is left as it is and named; nothing outside is written.
TEST_F(ExportJobTest, OnlyRegularFilesInTheChosenDirectoryAreWritten)
{
    const QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("outside.png");
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.write("kept");
    outsideFile.close();
    const QString dangling = QDir(elsewhere.path()).filePath("made.png");
    const QDir directory(m_directory.path());
    ASSERT_TRUE(QFile::link(outside, directory.filePath("Link.png")));
    ASSERT_TRUE(QFile::link(dangling, directory.filePath("Dangling.png")));
    ASSERT_TRUE(directory.mkdir("Folder.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(directory.filePath("Pipe.png")).constData(), 0600), 0);
    for (const char* name : {"Link", "Dangling", "Folder", "Pipe", "Home"})
        add(name);

    const std::optional<ActionAlert> alert = exportAll(m_document, m_directory.path()).alert;

    ASSERT_TRUE(alert.has_value());
    const QStringList lines = alert->informativeText.split('\n');
    ASSERT_EQ(lines.size(), 5) << alert->informativeText.toStdString();
    EXPECT_TRUE(lines[1].startsWith("“Link.png”: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("“Dangling.png”: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("“Folder.png”: ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("“Pipe.png”: ")) << lines[4].toStdString();
    EXPECT_EQ(QFileInfo(directory.filePath("Link.png")).symLinkTarget(), outside);
    EXPECT_EQ(QFileInfo(directory.filePath("Dangling.png")).symLinkTarget(), dangling);
    EXPECT_TRUE(QFileInfo(directory.filePath("Folder.png")).isDir());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"outside.png"});
    ASSERT_TRUE(outsideFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(outsideFile.readAll(), "kept");
    EXPECT_EQ(QImage(directory.filePath("Home.png")).size(), QSize(60, 40));
    // Nothing half-written stays behind.
    EXPECT_EQ(
        directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 5);

    // The file of a single export too.
    const std::optional<ActionAlert> single =
        exportOne(*m_document.arrangedScreenshots().front(), directory.filePath("Link.png"));
    ASSERT_TRUE(single.has_value());
    EXPECT_TRUE(single->informativeText.contains("“Link.png”: ")) << single->informativeText.toStdString();
    EXPECT_TRUE(QFileInfo(directory.filePath("Link.png")).isSymLink());
    outsideFile.seek(0);
    EXPECT_EQ(outsideFile.readAll(), "kept");
}

TEST_F(ExportJobTest, AReadOnlyDirectoryReportsEveryFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only directories";
    add("Home");
    add("Detail");
    ASSERT_TRUE(QFile::setPermissions(m_directory.path(), QFile::ReadOwner | QFile::ExeOwner));
    const std::optional<ActionAlert> alert = exportAll(m_document, m_directory.path()).alert;
    QFile::setPermissions(m_directory.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->informativeText.split('\n').size(), 3);
}

TEST_F(ExportJobTest, OnlyAnExistingDirectoryIsExportedInto)
{
    add("Home");
    const ActionAlert selectDirectory{"Export failed", "Please select a directory"};
    EXPECT_EQ(exportAll(m_document, m_directory.filePath("missing")).alert, selectDirectory);
    QFile file(m_directory.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(exportAll(m_document, file.fileName()).alert, selectDirectory);
    EXPECT_EQ(files(), QStringList{"plain"});
}

TEST_F(ExportJobTest, TheSelectedScreenshotIsWrittenToTheNamedFile)
{
    model::Screenshot& screenshot = add("Home", {80, 20});
    const QString path = m_directory.filePath("chosen.png");
    EXPECT_EQ(exportOne(screenshot, path), std::nullopt);
    EXPECT_EQ(QImage(path).size(), QSize(80, 20));

    const std::optional<ActionAlert> unwritable =
        exportOne(screenshot, m_directory.filePath("missing/chosen.png"));
    ASSERT_TRUE(unwritable.has_value());
    EXPECT_TRUE(
        unwritable->informativeText.startsWith("This screenshot could not be exported:\n“chosen.png”: "));

    model::Screenshot& empty = add("Empty", {0, 10});
    EXPECT_EQ(exportOne(empty, path), (ActionAlert{"Export failed", "Screenshot has no PNG representation"}));
}

TEST_F(ExportJobTest, WorkersRenderWhatTheDocumentShows)
{
    model::Screenshot& filled = m_document.addFilledScreenshot("Filled", 0);
    add("Plain");
    const QImage expected = testsupport::straightImage(
        model::ExportPicture::render(model::DetachedCanvas(filled.makeCanvas()), m_resources));

    EXPECT_EQ(exportAll(m_document, m_directory.path()).alert, std::nullopt);

    EXPECT_EQ(testsupport::straightImage(QImage(m_directory.filePath("Filled.png"))), expected);
}

// With several languages every screenshot is written once per language, into a folder named by its code,
// as it renders in that language alone, whatever is drawn below and above its captions; a folder's name
// that something else holds fails that language's files alone.
TEST_F(ExportJobTest, EachLanguageIsWrittenIntoAFolderOfItsOwn)
{
    store::ManagedObjectContext& context = m_document.context();
    ASSERT_TRUE(
        model::LanguageEditing::renameLanguage(context, model::LanguageCode::systemDefault(), "en-US"));
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
    model::Screenshot& greeting = add("Greeting");
    add("Plain");
    model::TextRect& caption = *model::TextRect::insertInto(
        context, {{0, 0}, {60, 40}}, "Hi", graphics::TextAlignment::left, model::VerticalAlignment::top);
    caption.setFont(graphics::Font("HelveticaNeue", 12));
    model::DrawableMapping::insert(caption, greeting, context);
    ASSERT_TRUE(model::CaptionLanguages::setText(caption, "Hallo", "de-DE"));
    model::Image& above = *model::Image::insertInto(context, graphics::Image::fromData(smallPng()),
                                                    {{12, 0}, {30, 40}}, model::FillMode::stretch);
    model::DrawableMapping::insert(above, greeting, context);
    const auto rendered = [&](const QString& language) {
        return testsupport::straightImage(model::ExportPicture::render(
            model::DetachedCanvas(greeting.makeCanvas(), language), m_resources));
    };
    const auto written = [&](const QString& file) {
        return testsupport::straightImage(QImage(m_directory.filePath(file)));
    };

    const Exported exported = exportAll(m_document, m_directory.path());
    EXPECT_EQ(exported.alert, std::nullopt);
    EXPECT_EQ(exported.steps, (QList<double>{25, 50, 75, 100}));
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"de-DE", "en-US"}));
    for (const char* folder : {"de-DE", "en-US"})
        EXPECT_EQ(QDir(m_directory.filePath(folder)).entryList(QDir::Files, QDir::Name),
                  (QStringList{"Greeting.png", "Plain.png"}));
    EXPECT_EQ(written("de-DE/Greeting.png"), rendered("de-DE"));
    EXPECT_EQ(written("en-US/Greeting.png"), rendered(""));
    EXPECT_NE(rendered("de-DE"), rendered(""));

    // Export Current writes the language it is given.
    ExportJob one(ExportPlan::ofScreenshot(greeting, m_directory.filePath("one.png"), "de-DE"), m_resources);
    EXPECT_EQ(runToEnd(one).alert, std::nullopt);
    EXPECT_EQ(written("one.png"), rendered("de-DE"));

    // A link in the place of a folder is left as it is, and nothing goes where it leads.
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "ja"));
    const QTemporaryDir elsewhere;
    ASSERT_EQ(symlink(elsewhere.path().toLocal8Bit().constData(), m_directory.filePath("ja").toLocal8Bit()),
              0);
    const Exported linked = exportAll(m_document, m_directory.path());
    ASSERT_TRUE(linked.alert.has_value());
    EXPECT_TRUE(linked.alert->informativeText.contains("“ja/Greeting.png”: A symbolic link has this name"))
        << linked.alert->informativeText.toStdString();
    EXPECT_TRUE(linked.alert->informativeText.contains("“ja/Plain.png”"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(linked.steps.size(), 4);
}

// PELORAMA_TEST_SMALL_FILESYSTEM names the root of a file system too small for all six files (CTest
// mounts one where the machine allows).
TEST_F(ExportJobTest, ADirectoryThatFillsUpReportsEveryFailedFile)
{
    const QString directory = qEnvironmentVariable("PELORAMA_TEST_SMALL_FILESYSTEM");
    if (directory.isEmpty())
        GTEST_SKIP() << "no small file system given in PELORAMA_TEST_SMALL_FILESYSTEM";
    for (int i = 0; i < 6; ++i)
        add("Large " + QString::number(i), {1242, 2208});
    const std::optional<ActionAlert> alert = exportAll(m_document, directory).alert;
    ASSERT_TRUE(alert.has_value());
    // Each file is either written whole or named with the reason the system gave.
    int failed = 0;
    for (int i = 0; i < 6; ++i) {
        const QString fileName = "Large " + QString::number(i) + ".png";
        if (alert->informativeText.contains(fileName)) {
            ++failed;
            EXPECT_FALSE(QFileInfo::exists(QDir(directory).filePath(fileName))) << fileName.toStdString();
        } else {
            EXPECT_EQ(QImage(QDir(directory).filePath(fileName)).size(), QSize(1242, 2208))
                << fileName.toStdString();
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_FALSE(alert->informativeText.contains("Unknown error")) << alert->informativeText.toStdString();
}

// The files land one after the other in the order of the screenshots, each whole before the next.
TEST_F(ExportJobTest, FilesAreWrittenInOrderAsTheBarSteps)
{
    const QStringList order{"Third", "First", "Second", "Fourth"};
    for (const QString& name : order)
        add(name, {400, 300});
    ExportJob job(ExportPlan::ofDocument(m_document.context(), m_directory.path()), m_resources);
    QList<QStringList> seen;
    QObject::connect(&job, &ExportJob::progressChanged, [&] { seen.append(files()); });

    EXPECT_EQ(runToEnd(job).alert, std::nullopt);

    ASSERT_EQ(seen.size(), 4);
    for (int step = 0; step < 4; ++step) {
        QStringList expected;
        for (const QString& name : order.mid(0, step + 1))
            expected.append(name + ".png");
        expected.sort();
        EXPECT_EQ(seen[step], expected) << step;
    }
}

// On a single processor the pool has one thread, which renders everything alone. Screenshots large
// enough that Qt converts their pictures in parts on that pool are still all written.
TEST_F(ExportJobTest, AnExportEndsWhenThePoolHasASingleThread)
{
    for (int i = 0; i < 3; ++i)
        m_document.addFilledScreenshot("Filled " + QString::number(i), i).setSize({600, 800});
    QThreadPool& global = model::renderPool();
    const int threads = global.maxThreadCount();
    global.setMaxThreadCount(1);
    const Exported exported = exportAll(m_document, m_directory.path());
    global.setMaxThreadCount(threads);
    EXPECT_EQ(exported.alert, std::nullopt);
    EXPECT_EQ(files().size(), 3);
}

// A language's folder swapped for a link to somewhere else while the export runs: the files still to go
// there are refused, naming the folder; nothing is written where the link leads, nor into the folder
// where it was moved.
TEST_F(ExportJobTest, ALanguageFolderReplacedWhileTheExportRunsIsNotFollowed)
{
    store::ManagedObjectContext& context = m_document.context();
    ASSERT_TRUE(
        model::LanguageEditing::renameLanguage(context, model::LanguageCode::systemDefault(), "en-US"));
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
    const QStringList names{"A", "B", "C", "D", "E", "F"};
    for (const QString& name : names)
        add(name);
    const QTemporaryDir elsewhere;
    const QString folder = m_directory.filePath("de-DE");
    const QString moved = m_directory.filePath("moved");
    ExportJob job(ExportPlan::ofDocument(context, m_directory.path()), m_resources);
    job.setWorkerCount(1);
    bool swapped = false;
    QObject::connect(&job, &ExportJob::fileWritten, [&](const QString& fileName) {
        if (swapped || fileName != "en-US/A.png")
            return;
        swapped = true;
        ASSERT_TRUE(QDir().rename(folder, moved));
        ASSERT_EQ(symlink(elsewhere.path().toLocal8Bit().constData(), folder.toLocal8Bit().constData()), 0);
    });

    const std::optional<ActionAlert> alert = runToEnd(job).alert;

    ASSERT_TRUE(swapped);
    ASSERT_TRUE(alert.has_value());
    for (const QString& name : names)
        EXPECT_TRUE(alert->informativeText.contains(
            QStringLiteral("“de-DE/%1.png”: The folder “de-DE” was moved or replaced").arg(name)))
            << alert->informativeText.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(QDir(moved).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QStringList written;
    for (const QString& name : names)
        written.append(name + ".png");
    EXPECT_EQ(QDir(m_directory.filePath("en-US")).entryList(QDir::Files, QDir::Name), written);
}

// The directory is opened once, as its plan is checked, and written into through what was opened: a link
// swapped meanwhile for one into a document package leads nothing there, on the road of a directory
// and on that of a file named in it.
TEST_F(ExportJobTest, ALinkSwappedAfterTheCheckLeadsNoFileIntoAPackage)
{
    model::Screenshot& home = add("Home");
    const QDir root(m_directory.path());
    ASSERT_TRUE(root.mkpath("Doc.pelorama") && root.mkpath("out"));
    const QString package = root.filePath("Doc.pelorama");
    const QString link = root.filePath("chosen");
    const struct
    {
        const char* road;
        std::function<ExportPlan()> plan;
        QStringList written;
    } cases[] = {
        {"a directory",
         [&] { return ExportPlan::ofDocument(m_document.context(), link, package); },
         {"Home.png"}},
        {"a file named in it",
         [&] { return ExportPlan::ofScreenshot(home, QDir(link).filePath("named.png"), {}, package); },
         {"named.png"}},
    };
    for (const auto& [road, makePlan, written] : cases) {
        SCOPED_TRACE(road);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(root.filePath("out"), link));
        ExportPlan plan = makePlan();
        ASSERT_EQ(plan.refusals, QList<document::ExportRefusal>());
        ASSERT_TRUE(QFile::remove(link) && QFile::link(package, link));

        ExportJob job(std::move(plan), m_resources);
        EXPECT_EQ(runToEnd(job).alert, std::nullopt);

        EXPECT_TRUE(QDir(package).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::Files | QDir::Hidden), written);
        for (const QString& file : written)
            QFile::remove(QDir(root.filePath("out")).filePath(file));
    }
}

// However many workers there are, the renders under way hold no more pictures together than the byte
// budget allows (a picture is 4 bytes a pixel, a screenshot in several languages two pictures at once),
// and one larger than the budget renders alone; a budget that allows them all leaves every worker busy.
TEST(ExportJobBudgetTest, RendersUnderWayHoldNoMoreThanTheBudget)
{
    const struct
    {
        const char* name;
        QList<QSize> sizes;
        bool translated;
        qint64 budget;
        qint64 largest;
    } cases[] = {
        {"two fit", {{100, 100}, {100, 100}, {100, 100}, {100, 100}}, false, 100'000, 80'000},
        {"two languages, one at a time", {{100, 100}, {100, 100}, {100, 100}}, true, 100'000, 80'000},
        {"a large one alone", {{100, 100}, {400, 400}, {100, 100}}, false, 100'000, 640'000},
        {"all at once", {{100, 100}, {100, 100}, {100, 100}, {100, 100}}, false, 1'000'000, 160'000},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TestDocument document;
        if (test.translated) {
            ASSERT_TRUE(model::LanguageEditing::addLanguage(document.context(), "de-DE"));
        }
        for (const QSize& size : test.sizes) {
            model::Screenshot& screenshot = document.addScreenshot(
                QString::number(document.count<model::Screenshot>()), document.count<model::Screenshot>());
            screenshot.setSize({double(size.width()), double(size.height())});
        }
        const QTemporaryDir directory;
        model::RenderResources resources;
        QThreadPool pool;
        pool.setMaxThreadCount(8);
        ExportJob job(ExportPlan::ofDocument(document.context(), directory.path()), resources, pool);
        job.setWorkerCount(8);
        job.setByteBudget(test.budget);
        EXPECT_EQ(runToEnd(job).alert, std::nullopt);
        EXPECT_EQ(job.largestBytesUnderWay(), test.largest);
    }
}

// A screenshot removed while the export runs (before its turn) is named; the others are written.
TEST_F(ExportJobTest, AScreenshotRemovedBeforeItsTurnIsNamed)
{
    add("Home");
    model::Screenshot& removed = add("Detail");
    add("Settings");
    ExportJob job(ExportPlan::ofDocument(m_document.context(), m_directory.path()), m_resources);
    job.setWorkerCount(1);
    QObject::connect(&job, &ExportJob::progressChanged, [&](double percent) {
        if (percent < 50)
            m_document.context().deleteObject(&removed);
    });

    const std::optional<ActionAlert> alert = runToEnd(job).alert;

    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->informativeText,
              "This screenshot could not be exported:\n“Detail.png”: The screenshot no longer exists.");
    EXPECT_EQ(files(), (QStringList{"Home.png", "Settings.png"}));
}

// A job let go of halfway stops: what it rendered meanwhile is dropped, nothing more is written. The
// job renders on a pool of one thread, which the test holds at a gate once the first file is in place,
// so the renders still to come wait until the job is gone, however loaded the machine.
// A job deleted while it renders, or stopped as the end of the session stops it (the job living on), writes
// nothing more and leaves only the whole files it put in place: none waiting beside its name, also from
// renders under way.
TEST_F(ExportJobTest, AJobDeletedOrStoppedWhileItRendersWritesNothingMore)
{
    for (int i = 0; i < 8; ++i)
        m_document.addFilledScreenshot("Filled " + QString::number(i), i).setSize({1242, 2208});
    for (const bool deleted : {true, false}) {
        const QTemporaryDir directory;
        const QDir folder(directory.path());
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        auto job = std::make_unique<ExportJob>(ExportPlan::ofDocument(m_document.context(), directory.path()),
                                               m_resources, pool);
        job->setWorkerCount(4);
        EXPECT_EQ(job->fileCount(), 8);
        QEventLoop loop;
        bool held = false;
        QObject::connect(job.get(), &ExportJob::progressChanged, &loop, [&] {
            // Before the renders the job starts next: they queue behind the gate.
            if (!std::exchange(held, true))
                pool.start([opened] { opened.wait(); }, 1);
            loop.quit();
        });
        bool finished = false;
        QObject::connect(job.get(), &ExportJob::finished, &loop, [&] { finished = true; });
        job->start();
        loop.exec();
        const QStringList written = folder.entryList(QDir::Files, QDir::Name);
        if (deleted)
            job.reset();
        else
            job->stop();

        gate.set_value();
        model::waitForPool(pool);
        QCoreApplication::processEvents();
        EXPECT_GE(written.size(), 1) << deleted;
        EXPECT_LT(written.size(), 8) << deleted;
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), written) << deleted;
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), written.size())
            << "a file rendered after the job was " << (deleted ? "deleted" : "stopped")
            << " was left beside its name";
        EXPECT_FALSE(finished) << deleted;
    }
}

// The files an export writes hold its renders, whichever way they are written: Export All and exporting a
// screenshot alone write the same bytes, which decode to the pixels the screenshot renders to (each
// un-premultiplied to the nearest level). The renders go through Qt's painting, which rounds differently
// on different processors, so the files' bytes are not pinned; some of their pixels are, to two levels:
// the background, the picture on the device's screen and the device's frame. A filled screenshot opaque,
// over a clear background, and stretched to a built-in output size.
TEST_F(ExportJobTest, ExportedFilesHoldTheirRendersWhicheverWayTheyAreWritten)
{
    using testsupport::Rgba;
    const auto filled = [&](const QString& name, graphics::Size size, graphics::Color background) {
        model::Screenshot& screenshot =
            m_document.addFilledScreenshot(name, m_document.count<model::Screenshot>());
        screenshot.setSize(size);
        screenshot.setBackgroundType(model::BackgroundType::solid);
        screenshot.setSolidBackgroundColor(background);
        return &screenshot;
    };
    struct Sample
    {
        QPoint at;
        Rgba colour;
    };
    const Rgba picture{200, 30, 60, 255};
    const struct
    {
        model::Screenshot* screenshot;
        QSize size;
        std::vector<Sample> samples;
    } cases[] = {
        {filled("Opaque", {240, 180}, {0.2, 0.4, 0.9, 1}),
         {240, 180},
         {{{200, 90}, {51, 102, 230, 255}}, {{40, 90}, picture}, {{110, 10}, {41, 41, 44, 255}}}},
        {filled("Clear", {240, 180}, {0, 0, 0, 0}),
         {240, 180},
         {{{200, 90}, {0, 0, 0, 0}}, {{40, 90}, picture}, {{105, 170}, {29, 29, 32, 255}}}},
        {filled("Stretched", {750, 1334}, {1, 0.5, 0, 1}),
         {1242, 2208},
         {{{600, 600}, {255, 128, 0, 255}}, {{50, 2100}, picture}, {{170, 2000}, {39, 39, 42, 255}}}},
    };
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    EXPECT_EQ(exportAll(m_document, m_directory.path()).alert, std::nullopt);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.screenshot->name().toStdString());
        const QByteArray written = bytesOf(m_directory.filePath(test.screenshot->name() + ".png"));
        const QString alone = m_directory.filePath("alone.png");
        EXPECT_EQ(exportOne(*test.screenshot, alone), std::nullopt);
        EXPECT_EQ(bytesOf(alone), written);

        const QImage decoded = QImage::fromData(written, "PNG");
        ASSERT_EQ(decoded.size(), test.size);
        EXPECT_EQ(testsupport::straightImage(decoded),
                  testsupport::straightImage(model::ExportPicture::render(
                      model::DetachedCanvas(test.screenshot->makeCanvas()), m_resources)));
        for (const Sample& sample : test.samples) {
            const Rgba colour = testsupport::straightPixel(decoded, sample.at.x(), sample.at.y());
            const int off =
                std::max({std::abs(colour.r - sample.colour.r), std::abs(colour.g - sample.colour.g),
                          std::abs(colour.b - sample.colour.b), std::abs(colour.a - sample.colour.a)});
            EXPECT_LE(off, 2) << "at " << sample.at.x() << ", " << sample.at.y() << ": " << colour.r << ' '
                              << colour.g << ' ' << colour.b << ' ' << colour.a;
        }
    }
}
