// The screenshot commands as the document window offers them: menus, toolbar buttons, panels, the
// progress window and the alerts.
#include "app/window/DocumentCommands.h"

#include "DocumentControllerTest.h"
#include "SilentDialogs.h"
#include "app/Document.h"
#include "app/export/ProgressWindowController.h"
#include "app/feedback/FeedbackViewController.h"
#include "app/feedback/PlaceholderTextView.h"
#include "app/languages/LanguageChoice.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentWindow.h"
#include "app/window/ShareMenu.h"
#include "appkit/widgets/DocumentController.h"
#include "appkit/widgets/DocumentDialogs.h"
#include "appkit/widgets/OpenPanel.h"
#include "appkit/widgets/Popover.h"
#include "canvas/CanvasPasteboardDataProvider.h"
#include "document/editing/ScreenshotArrangement.h"
#include "document/package/DocumentPackage.h"
#include "document/pasteboard/ScreenshotPasteboard.h"
#include "document/translations/PoFile.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/RenderResources.h"
#include "model/selection/DocumentSelection.h"
#include "store/ManagedObjectContext.h"
#include "templates/TemplateCategory.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>

using namespace pelorama;

namespace {

// Reads and dismisses every alert that comes up while it lives, and notes the progress window.
class AlertWatcher : public QObject
{
public:
    // Polls rather than waiting for a signal. A message box run modally keeps its caller inside
    // the box's own event loop, and this timer still fires in that loop, so the watcher can read
    // and dismiss the box from within it. That is why several tests read alerts right after a
    // trigger or a done() call, without waiting.
    AlertWatcher()
    {
        // The lambda captures this, and the timer is a member, so ticks stop once the watcher is
        // destroyed; each test scope gets its own record of alerts.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A new document's window may have put up the template picker meanwhile.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // Only visible boxes count. Clicking a box's button closes it, so the next tick
                // does not record the same box a second time.
                if (auto* alert = qobject_cast<QMessageBox*>(widget); alert && alert->isVisible()) {
                    alerts.append({alert->text(), alert->informativeText()});
                    // Clicks whatever button the box lists first, not necessarily the default or
                    // Cancel one. This assumes every alert the code under test raises has at least
                    // one button.
                    alert->buttons().front()->click();
                } else if (auto* progress = qobject_cast<app::ProgressWindowController*>(widget);
                           progress && progress->isVisible()) {
                    // Set on any tick that finds the progress window visible and never cleared, so
                    // a later check still sees it after the window has gone.
                    progressSeen = true;
                    // Overwritten on each tick that sees the window, so it holds the modality from
                    // the last visible sighting.
                    progressWasModal = progress->windowModality() == Qt::ApplicationModal;
                }
            }
        });
        // A 5 ms interval makes a short-lived progress window likely to be seen at least once
        // before the export ends and removes it.
        m_timer.start(5);
    }

    // Pairs of the box's main text and its informative text, in the order the boxes appeared.
    // Tests compare the main text with titles such as "Export failed".
    QList<QPair<QString, QString>> alerts;
    bool progressSeen = false;
    bool progressWasModal = false;

private:
    // Declared after the public fields, so it is destroyed first and no tick can append to alerts
    // while alerts itself is being torn down.
    QTimer m_timer;
};

// The progress windows that exist, shown or not.
int progressWindows()
{
    // Hidden windows count too, so a progress window that is hidden but not yet deleted still
    // counts. A wait for zero therefore means the window object is gone.
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<app::ProgressWindowController*>(widget) ? 1 : 0;
    return count;
}

// Each test builds untitled documents through the base fixture. Helpers here drive the window's
// actions and panels the way a user would.
class DocumentCommandsTest : public DocumentControllerTest
{
protected:
    void SetUp() override
    {
        // Clears the clipboard after the base setup, so a screenshot copied in an earlier test
        // cannot leave Paste enabled in this one.
        DocumentControllerTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // A new untitled document with its window shown.
    app::Document* newDocument()
    {
        // The base may return null. Callers assert on the result before using it, and only a real
        // document gets its window shown.
        app::Document* document = DocumentControllerTest::newDocument();
        if (document)
            document->documentWindow()->show();
        return document;
    }

    // The first template of the first group, added through the picker.
    static void addFromTemplate(app::Document& document, int item = 0)
    {
        // Goes through the picker the way the user does, rather than inserting a model object.
        // Tests then read the selection to learn the added screenshot's name.
        app::DocumentCommands* commands = document.documentWindow()->commands();
        commands->showTemplatePicker();
        auto* picker = qobject_cast<templates::TemplateViewController*>(
            commands->templatePickerSheet()->contentViewController());
        // Selects the given item in section 0 of the collection view. The default of 0 picks the
        // very first template.
        picker->collectionView()->selectItems({{0, item}});
        picker->addPressed();
    }

    // Inserts straight into the managed object context, with no undo step and no selection change.
    static void addPlain(app::Document& document, const QString& name, QSize size = {60, 40})
    {
        auto* screenshot = model::Screenshot::insertInto(*document.managedObjectContext());
        screenshot->setName(name);
        // The order is the current count, so the new screenshot lands last. With two already
        // present it gets 2.0.
        screenshot->setOrder(double(document.arrangement().screenshots().size()));
        screenshot->setSize({double(size.width()), double(size.height())});
        // Flushes the pending insert so that arrangement() and its screenshots() include the new
        // object at once.
        document.managedObjectContext()->processPendingChanges();
    }

    // Gives names in arrangement order, so comparisons against these lists check both the order
    // and any renaming on paste or duplicate.
    static QStringList names(app::Document& document)
    {
        QStringList names;
        for (model::Screenshot* screenshot : document.arrangement().screenshots())
            names.append(screenshot->name());
        return names;
    }

    static void select(app::Document& document, std::optional<int> row)
    {
        // std::nullopt clears the selection. A row picks the screenshot at that position in the
        // arrangement.
        document.selection().setScreenshot(row ? document.arrangement().screenshotAt(*row) : nullptr);
    }

    static QString selectedName(app::Document& document)
    {
        model::Screenshot* selected = document.selection().screenshot();
        return selected ? selected->name() : QString();
    }

    static app::DocumentActions& actions(app::Document& document)
    {
        return *document.documentWindow()->documentActions();
    }

    // Triggers an action as the user does, when it is enabled.
    static bool trigger(QAction* action)
    {
        // Refuses a disabled action and reports it, so that ASSERT_TRUE(trigger(...)) fails loudly
        // instead of silently doing nothing.
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    static appkit::OpenPanel* openPanel(app::Document& document)
    {
        // findChild returns the first OpenPanel it finds among the window's children. Tests
        // therefore flush deferred deletes between panels so that an old one is not found again.
        return document.documentWindow()->findChild<appkit::OpenPanel*>();
    }

    // A screenshot, selected, and a second language, saved at package.
    bool saveForExport(app::Document& document, const QString& package)
    {
        // The selection enables Export Current, and the extra language gives Export for
        // Translation a file to write. All three exports can then open their panels.
        addPlain(document, "Home");
        select(document, 0);
        if (!model::LanguageEditing::addLanguage(*document.managedObjectContext(), "de-DE"))
            return false;
        // The language chooser is refreshed by hand after the model change, just as the tests that
        // add languages do elsewhere.
        document.documentWindow()->languageChoice()->refresh();
        // Saving gives the document a package path, which the refusal checks compare chosen
        // folders against.
        return document.saveAs(package).hasValue();
    }

    // Each export of the window into inside, a folder inside the document's package however reached:
    // refused, saying so, with nothing written; and the next panel of its kind starts elsewhere.
    void expectEveryExportRefused(app::Document& document, const QString& inside)
    {
        // Starts with no remembered folders, so the second panel's starting place can only come
        // from what this run's refusal left behind.
        QSettings().remove("StartingFolders");
        // Hard-codes the package name “Doc.pelorama”, so callers must save the document under
        // exactly that name.
        const QString why =
            "The directory “" + inside +
            "” lies inside the document “Doc.pelorama”. Please select a directory outside it.";
        app::DocumentActions& all = actions(document);
        for (QAction* action : {all.exportAll(), all.exportCurrent(), all.exportForTranslation()}) {
            SCOPED_TRACE(action->text().toStdString());
            // A fresh watcher for each action makes alerts[0] belong to this action alone.
            AlertWatcher watcher;
            ASSERT_TRUE(trigger(action));
            appkit::OpenPanel* panel = openPanel(document);
            ASSERT_NE(panel, nullptr);
            // Export Current's panel picks a file to write, so it gets a name inside the folder.
            // The other two pick the folder itself.
            panel->selectFile(action == all.exportCurrent() ? QDir(inside).filePath("Chosen") : inside);
            static_cast<QDialog*>(panel)->done(QDialog::Accepted);
            // Waits instead of reading at once, allowing for an alert that comes only after the
            // event loop has run.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.alerts.isEmpty(); }, 20'000));
            EXPECT_EQ(watcher.alerts[0], qMakePair(QString("Export failed"), why));
            EXPECT_FALSE(watcher.progressSeen);
            // Counts hidden entries too, so a partly written temporary file would also fail the
            // check.
            EXPECT_TRUE(QDir(inside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            // Deletes the accepted panel now, so openPanel below finds the new one and not this
            // one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            ASSERT_TRUE(trigger(action));
            panel = openPanel(document);
            ASSERT_NE(panel, nullptr);
            EXPECT_NE(panel->directory().absolutePath(), inside);
            // Cancelling leaves nothing behind for the next action's loop turn apart from the
            // panel, which is deleted next.
            static_cast<QDialog*>(panel)->done(QDialog::Rejected);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Leaves no remembered folders behind for later tests.
        QSettings().remove("StartingFolders");
    }
};

} // namespace

// Paste inserts just after the selected screenshot and selects what it pasted. The copy keeps its
// name while that name is free and gets a number once it is taken.
TEST_F(DocumentCommandsTest, ACopyPastesIntoAnotherDocumentAfterItsSelectionUnderAFreeName)
{
    app::Document* source = newDocument();
    app::Document* target = newDocument();
    ASSERT_TRUE(source && target);
    addFromTemplate(*source);
    const QString name = selectedName(*source);
    ASSERT_FALSE(name.isEmpty());

    // With an empty clipboard, Paste in the target starts disabled.
    EXPECT_FALSE(actions(*target).paste()->isEnabled());
    ASSERT_TRUE(trigger(actions(*source).copy()));
    EXPECT_TRUE(document::ScreenshotPasteboard::hasScreenshots());
    // Lets the clipboard's change reach the target window before its Paste action is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(actions(*target).paste()->isEnabled());

    addPlain(*target, "First");
    addPlain(*target, "Last");
    select(*target, 0);
    // With "First" selected, the paste goes to index 1, between "First" and "Last".
    ASSERT_TRUE(trigger(actions(*target).paste()));
    EXPECT_EQ(names(*target), (QStringList{"First", name, "Last"}));
    EXPECT_EQ(selectedName(*target), name);
    // The selection now rests on the first pasted copy, so the second lands right after it. Its
    // name is taken, so it becomes name + " 2".
    ASSERT_TRUE(trigger(actions(*target).paste()));
    EXPECT_EQ(names(*target), (QStringList{"First", name, name + " 2", "Last"}));
    EXPECT_EQ(selectedName(*target), name + " 2");
    // The source is as it was.
    EXPECT_EQ(names(*source), QStringList{name});

    // Replacing the clipboard with plain text disables Paste again, checked here without running
    // the event loop.
    QGuiApplication::clipboard()->setText("just text");
    EXPECT_FALSE(actions(*target).paste()->isEnabled());
}

// Data that holds no copied screenshot is passed over without a word; a screenshot that cannot reach the
// clipboard says so, and a cut then deletes nothing.
TEST_F(DocumentCommandsTest, APasteOfNoScreenshotIsSilentAndACutThatCannotCopyDeletesNothing)
{
    // The data carries the screenshot pasteboard type, so Paste is enabled, but its bytes are not
    // a usable copy.
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    auto* data = new QMimeData;
    data->setData(document::ScreenshotPasteboard::pasteboardType(), "bplist00 not really");
    QGuiApplication::clipboard()->setMimeData(data);

    AlertWatcher watcher;
    ASSERT_TRUE(trigger(actions(*document).paste()));
    QCoreApplication::processEvents();
    // The event loop has run, so an alert raised later would already be recorded; none was.
    EXPECT_TRUE(watcher.alerts.isEmpty());
    EXPECT_EQ(names(*document), QStringList{"Home"});

    // More drawables than a paste takes.
    store::ManagedObjectContext& context = *document->managedObjectContext();
    model::Screenshot* crowded = document->arrangement().screenshotAt(0);
    // The loop runs 1001 times, from 0 through 1000, attaching that many text rects to the one
    // screenshot.
    for (int i = 0; i <= 1000; ++i)
        model::DrawableMapping::insert(*model::TextRect::insertInto(context), *crowded, context);
    context.processPendingChanges();
    select(*document, 0);
    // The cut first copies. That copy fails, raises its alert modally (read by the watcher inside
    // that loop), and the delete never happens.
    ASSERT_TRUE(trigger(actions(*document).cut()));
    ASSERT_EQ(watcher.alerts.size(), 1);
    EXPECT_EQ(watcher.alerts[0].first, "Error");
    EXPECT_TRUE(watcher.alerts[0].second.startsWith("Could not cut object. ("))
        << watcher.alerts[0].second.toStdString();
    EXPECT_EQ(names(*document), QStringList{"Home"});
    // The clipboard still holds the earlier bytes, so the failed copy wrote nothing to it.
    EXPECT_EQ(
        QGuiApplication::clipboard()->mimeData()->data(document::ScreenshotPasteboard::pasteboardType()),
        "bplist00 not really");
}

// Export All needs at least one screenshot but no selection. The other commands here need a
// selected screenshot.
TEST_F(DocumentCommandsTest, DuplicateCutAndDeleteWorkOnTheSelection)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(actions(*document).exportAll()->isEnabled());
    addPlain(*document, "Home");
    addPlain(*document, "Detail");
    select(*document, std::nullopt);
    for (QAction* action :
         {actions(*document).cut(), actions(*document).copy(), actions(*document).remove(),
          actions(*document).duplicate(), actions(*document).exportCurrent(), actions(*document).share()})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(actions(*document).exportAll()->isEnabled());

    select(*document, 0);
    QGuiApplication::clipboard()->setText("kept");
    // Duplicate places the copy right after the original, named "Home 2", and selects it. Unlike
    // Copy, it leaves the clipboard's text alone.
    ASSERT_TRUE(trigger(actions(*document).duplicate()));
    EXPECT_EQ(names(*document), (QStringList{"Home", "Home 2", "Detail"}));
    EXPECT_EQ(selectedName(*document), "Home 2");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    // Deletes the selected duplicate and leaves the clipboard untouched.
    ASSERT_TRUE(trigger(actions(*document).remove()));
    EXPECT_EQ(names(*document), (QStringList{"Home", "Detail"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    select(*document, 1);
    // Cut removes "Detail" and puts it on the clipboard, replacing "kept".
    ASSERT_TRUE(trigger(actions(*document).cut()));
    EXPECT_EQ(names(*document), QStringList{"Home"});
    select(*document, std::nullopt);
    // With nothing selected, the paste goes to the end.
    ASSERT_TRUE(trigger(actions(*document).paste()));
    EXPECT_EQ(names(*document), (QStringList{"Home", "Detail"}));
    EXPECT_EQ(selectedName(*document), "Detail");
}

TEST_F(DocumentCommandsTest, ExportAllWritesEveryScreenshotWhileTheProgressWindowIsUp)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    // Each screenshot has its own size, so every written file can be matched to its screenshot by
    // its pixel dimensions.
    addPlain(*document, "Home", {60, 40});
    addPlain(*document, "Detail", {30, 20});
    addPlain(*document, "Settings/Night", {20, 10});
    const QTemporaryDir directory;

    ASSERT_TRUE(trigger(actions(*document).exportAll()));
    appkit::OpenPanel* panel = openPanel(*document);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(panel->windowTitle(), "Export");
    EXPECT_EQ(panel->labelText(QFileDialog::Accept), "Export");
    AlertWatcher watcher;
    panel->selectFile(directory.path());
    static_cast<QDialog*>(panel)->done(QDialog::Accepted);
    // The export runs on while the event loop goes on; the progress window is there until it ends.
    EXPECT_GT(progressWindows(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return progressWindows() == 0; }, 20'000));

    EXPECT_TRUE(watcher.alerts.isEmpty());
    EXPECT_TRUE(watcher.progressSeen);
    EXPECT_TRUE(watcher.progressWasModal);
    EXPECT_EQ(QImage(QDir(directory.path()).filePath("Home.png")).size(), QSize(60, 40));
    EXPECT_EQ(QImage(QDir(directory.path()).filePath("Detail.png")).size(), QSize(30, 20));
    // A "/" in a screenshot name becomes "-" in the file name, so "Settings/Night" is written as
    // one file and not into a subfolder.
    EXPECT_EQ(QImage(QDir(directory.path()).filePath("Settings-Night.png")).size(), QSize(20, 10));
    // Exactly three entries, so no subfolder or stray temporary file is left beside the images.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
}

TEST_F(DocumentCommandsTest, ExportAllStopsAtDuplicateNamesAndAtWhatIsNoDirectory)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    addPlain(*document, "Home");
    {
        AlertWatcher watcher;
        ASSERT_TRUE(trigger(actions(*document).exportAll()));
        ASSERT_EQ(watcher.alerts.size(), 1);
        EXPECT_EQ(watcher.alerts[0].first, "Duplicate names");
        EXPECT_EQ(openPanel(*document), nullptr);
    }

    document->arrangement().screenshotAt(1)->setName("Detail");
    document->managedObjectContext()->processPendingChanges();
    const QTemporaryDir directory;
    // A folder inside a document package would become part of the document.
    const QString inPackage = QDir(directory.path()).filePath("Other.pelorama/Pictures");
    // The parent folder ends in ".pelorama", which is enough for it to be judged a package even
    // though no document was saved there.
    ASSERT_TRUE(QDir().mkpath(inPackage));
    const struct
    {
        QString chosen;
        QString why;
    } cases[] = {
        {QDir(directory.path()).filePath("gone"), "Please select a directory"},
        {inPackage, "The directory “" + inPackage +
                        "” lies inside the document “Other.pelorama”. Please select a directory outside it."},
    };
    for (const auto& [chosen, why] : cases) {
        ASSERT_TRUE(trigger(actions(*document).exportAll()));
        appkit::OpenPanel* panel = openPanel(*document);
        ASSERT_NE(panel, nullptr);
        AlertWatcher watcher;
        panel->selectFile(chosen);
        static_cast<QDialog*>(panel)->done(QDialog::Accepted);
        // Read with no wait, so each refusal happens while done() is still running and before any
        // progress window.
        ASSERT_EQ(watcher.alerts.size(), 1);
        EXPECT_EQ(watcher.alerts[0], qMakePair(QString("Export failed"), why));
        EXPECT_FALSE(watcher.progressSeen);
        // Gone before the next export asks for its own.
        const QPointer<appkit::OpenPanel> closed(panel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closed; }, 10'000));
    }
    EXPECT_TRUE(QDir(inPackage).isEmpty());
}

// The screenshots are fetched once to check their names before the panel opens, and again once the
// directory is chosen: when that second fetch fails, the export says the fetch's error and writes nothing.
TEST_F(DocumentCommandsTest, ExportAllSaysWhyTheScreenshotsCouldNotBeFetchedOnceTheDirectoryIsChosen)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    const QTemporaryDir folder;
    const QString package = QDir(folder.path()).filePath("Doc.pelorama");
    // Saving is needed so that the document has a store file on disk for the test to damage.
    ASSERT_TRUE(document->saveAs(package).hasValue());
    const QString directory = QDir(folder.path()).filePath("out");
    ASSERT_TRUE(QDir().mkdir(directory));

    AlertWatcher watcher;
    ASSERT_TRUE(trigger(actions(*document).exportAll()));
    appkit::OpenPanel* panel = openPanel(*document);
    ASSERT_NE(panel, nullptr);
    // No alert yet: the first fetch, for the name check, went through before the panel opened.
    EXPECT_TRUE(watcher.alerts.isEmpty());
    // While the panel is up, the store loses its screenshots' table behind the document's back.
    sqlite3* database = nullptr;
    const QString store = document::DocumentPackage::persistentStorePath(package);
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &database), SQLITE_OK);
    // The table is dropped through a separate connection while the panel is open, so only the
    // second fetch, after the directory is chosen, meets the loss.
    ASSERT_EQ(sqlite3_exec(database, "DROP TABLE Screenshot", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
    panel->selectFile(directory);
    static_cast<QDialog*>(panel)->done(QDialog::Accepted);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.alerts.isEmpty(); }, 10'000));
    EXPECT_EQ(watcher.alerts[0].first, "Export error");
    EXPECT_FALSE(watcher.alerts[0].second.isEmpty());
    // The failure comes before the progress window, and the chosen directory stays empty.
    EXPECT_FALSE(watcher.progressSeen);
    EXPECT_TRUE(QDir(directory).isEmpty());
}

// Set PELORAMA_CASE_INSENSITIVE_DIRECTORY to a directory on a file system that does not tell names apart
// by letter case (a vfat stick, say) to see names that coincide only there stop the export.
TEST_F(DocumentCommandsTest, NamesThatCoincideOnlyInTheChosenDirectoryStopTheExportBeforeTheProgressWindow)
{
    const QString volume = qEnvironmentVariable("PELORAMA_CASE_INSENSITIVE_DIRECTORY");
    if (volume.isEmpty())
        GTEST_SKIP() << "no case-insensitive file system given";
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    // The two names differ only in letter case, so they do not count as duplicates until the file
    // system of the chosen folder is taken into account.
    addPlain(*document, "home");
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix, so the folder is created on
    // the given volume.
    const QTemporaryDir directory(QDir(volume).filePath("export-XXXXXX"));
    ASSERT_TRUE(directory.isValid());

    ASSERT_TRUE(trigger(actions(*document).exportAll()));
    appkit::OpenPanel* panel = openPanel(*document);
    ASSERT_NE(panel, nullptr);
    AlertWatcher watcher;
    panel->selectFile(directory.path());
    static_cast<QDialog*>(panel)->done(QDialog::Accepted);

    // Read with no wait: the stop happens during done(), before any file is written.
    ASSERT_EQ(watcher.alerts.size(), 1);
    EXPECT_EQ(watcher.alerts[0].first, "Duplicate names");
    EXPECT_FALSE(watcher.progressSeen);
    EXPECT_TRUE(QDir(directory.path()).isEmpty());
}

TEST_F(DocumentCommandsTest, ExportCurrentWritesTheSelectedScreenshotToTheNamedFile)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home", {60, 40});
    addPlain(*document, "Detail", {30, 20});
    select(*document, 1);
    const QTemporaryDir directory;

    ASSERT_TRUE(trigger(actions(*document).exportCurrent()));
    appkit::OpenPanel* panel = openPanel(*document);
    ASSERT_NE(panel, nullptr);
    // A save panel, unlike Export All's directory panel.
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    // The screenshot chosen when the panel opened is the one written.
    select(*document, 0);
    // No extension is given; the written file gets ".png" added, as the path checked below shows.
    panel->selectFile(QDir(directory.path()).filePath("Chosen"));
    static_cast<QDialog*>(panel)->done(QDialog::Accepted);
    // Written off the main thread, as Export All writes.
    const QString chosen = QDir(directory.path()).filePath("Chosen.png");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(chosen); }, 20'000));
    // The size is 30×20, which is "Detail", the screenshot selected when the panel opened, and not
    // "Home", which is selected now.
    EXPECT_EQ(QImage(chosen).size(), QSize(30, 20));
}

// Every export of the window (Export All, Export Current, the captions for translation) refuses a folder
// inside a document package: the files would become part of that document. The refused folder is not
// where the next panel of the kind starts.
TEST_F(DocumentCommandsTest, EveryExportRefusesAFolderInsideADocumentPackage)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    const QTemporaryDir folder;
    const QString package = QDir(folder.path()).filePath("Doc.pelorama");
    ASSERT_TRUE(saveForExport(*document, package));
    // This folder lies inside the saved package itself.
    const QString inside = QDir(package).filePath("Pictures");
    ASSERT_TRUE(QDir().mkpath(inside));
    expectEveryExportRefused(*document, inside);
}

// The same, with the package reached through a bind mount, by a path that does not name it: only the
// device and inode of the folders on the way up know it.
TEST_F(DocumentCommandsTest, EveryExportRefusesAPackageReachedThroughABindMount)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    const QTemporaryDir folder;
    const QString package = QDir(folder.path()).filePath("Doc.pelorama");
    ASSERT_TRUE(saveForExport(*document, package));
    ASSERT_TRUE(QDir().mkpath(QDir(package).filePath("Pictures")));
    const QTemporaryDir mountPoint;
    // In a mount namespace of the test's own, which ends with its process.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(QFile::encodeName(package).constData(), QFile::encodeName(mountPoint.path()).constData(),
              nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "This machine lets no process make a mount namespace with a bind mount in it.";
    // Let go of before the folders are removed, which would remove the package's files through it.
    const std::unique_ptr<const QTemporaryDir, void (*)(const QTemporaryDir*)> unmount(
        &mountPoint, [](const QTemporaryDir* point) {
            // MNT_DETACH unmounts even while the mount point is in use. The guard is declared
            // after mountPoint, so it runs before the folder is removed.
            umount2(QFile::encodeName(point->path()).constData(), MNT_DETACH);
        });
    // The path reaches the package through the mount point only, and its text does not contain
    // “Doc.pelorama”.
    expectEveryExportRefused(*document, QDir(mountPoint.path()).filePath("Pictures"));
}

TEST_F(DocumentCommandsTest, CaptionsGoToTranslatorsAsPoFilesAndComeBackAsOneStepOrNotAtAll)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    store::ManagedObjectContext& context = *document->managedObjectContext();
    // One caption covering the whole 60×40 screenshot, with "Hello" as its text.
    auto* caption = model::TextRect::insertInto(
        context, {0, 0, 60, 40}, "Hello", graphics::TextAlignment::center, model::VerticalAlignment::center);
    model::DrawableMapping::insert(*caption, *document->arrangement().screenshotAt(0), context);
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
    document->documentWindow()->languageChoice()->refresh();
    const QTemporaryDir directory;
    const QDir folder(directory.path());
    AlertWatcher watcher;
    // An ASSERT inside the lambda returns only from the lambda, so a failed one marks the test
    // failed while the test body goes on.
    const auto choose = [&](QAction* action, const QString& path) {
        ASSERT_TRUE(trigger(action));
        appkit::OpenPanel* panel = openPanel(*document);
        ASSERT_NE(panel, nullptr);
        panel->selectFile(path);
        static_cast<QDialog*>(panel)->done(QDialog::Accepted);
        QCoreApplication::processEvents();
        // The panel goes, as it does once the event loop runs, so that the next one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // One file for the language other than the base, which a translator fills in.
    choose(actions(*document).exportForTranslation(), folder.path());
    QFile exported(folder.filePath("de-DE.po"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // One entry, because the document has exactly one caption; its source is the caption's base
    // text.
    auto po = document::PoFile::read(exported.readAll());
    ASSERT_TRUE(po.hasValue());
    ASSERT_EQ(po->entries.size(), 1);
    EXPECT_EQ(po->entries[0].source, "Hello");
    const auto save = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    };
    po->entries[0].translation = "Hallo";
    // The result of write() is unwrapped with value(), so a failed write stops the test at this
    // line.
    const QString translated = save("de-DE.po", po->write().value());

    // Read back as one step to undo.
    const int steps = document->undoStack()->count();
    choose(actions(*document).importTranslations(), translated);
    EXPECT_EQ(caption->text("de-DE"), "Hallo");
    EXPECT_EQ(document->undoStack()->count(), steps + 1);
    // Undoing that one step brings back the earlier German text, which was still the base "Hello".
    document->undoStack()->undo();
    EXPECT_EQ(caption->text("de-DE"), "Hello");
    EXPECT_TRUE(watcher.alerts.isEmpty());

    // A broken file changes nothing and is named with its line; entries of captions that are gone are
    // named in one alert, and the rest is taken.
    choose(actions(*document).importTranslations(), save("broken.po", "msgid \"Hello\"\nmsgstr \"Hal\n"));
    ASSERT_EQ(watcher.alerts.size(), 1);
    EXPECT_TRUE(watcher.alerts[0].second.startsWith("“broken.po”, line "))
        << watcher.alerts[0].second.toStdString();
    EXPECT_EQ(caption->text("de-DE"), "Hello");
    po->entries.append(po->entries[0]);
    // The copied entry gets a context that matches no caption. Its source text "Hello" is what the
    // alert quotes.
    po->entries[1].context = "Gone/0000";
    choose(actions(*document).importTranslations(), save("de-DE.po", po->write().value()));
    ASSERT_EQ(watcher.alerts.size(), 2);
    EXPECT_TRUE(watcher.alerts[1].second.contains("Gone: “Hello”")) << watcher.alerts[1].second.toStdString();
    // The matching entry is applied despite the unmatched one, so the caption is "Hallo" again
    // after the earlier undo.
    EXPECT_EQ(caption->text("de-DE"), "Hallo");
}

// Each panel starts where files of its kind were last written or read, else at home for a document
// never saved.
TEST_F(DocumentCommandsTest, FilePanelsStartWhereTheirKindOfFileWasLastUsed)
{
    QSettings().remove("StartingFolders");
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    ASSERT_TRUE(model::LanguageEditing::addLanguage(*document->managedObjectContext(), "de-DE"));
    document->documentWindow()->languageChoice()->refresh();
    const QTemporaryDir directory;
    const QDir root(directory.path());
    ASSERT_TRUE(root.mkpath("pictures") && root.mkpath("translations"));
    AlertWatcher watcher;
    // Opens the action's panel, answers where it starts, and ends it with path chosen (none cancels).
    const auto startOf = [&](QAction* action, const QString& path = {}) {
        // Returns marker strings instead of asserting, so a disabled action or a missing panel
        // shows up in the EXPECT_EQ message.
        if (!trigger(action))
            return QString("disabled");
        appkit::OpenPanel* panel = openPanel(*document);
        if (!panel)
            return QString("no panel");
        QString start = panel->directory().absolutePath();
        if (!path.isEmpty())
            panel->selectFile(path);
        static_cast<QDialog*>(panel)->done(path.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        // Waits out any export's progress window, so the folder used has been recorded before the
        // next panel opens.
        EXPECT_TRUE(QTest::qWaitFor([] { return progressWindows() == 0; }, 20'000));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start;
    };

    // Worked sequence: never saved, so Export All starts at home, and writing to "pictures"
    // records it. Export Current shares that kind of file and starts there. The translation export
    // starts at home until "translations" is used. Import reads the same kind and starts there,
    // and cancelled panels record nothing.
    EXPECT_EQ(startOf(actions(*document).exportAll(), root.filePath("pictures")), QDir::homePath());
    EXPECT_EQ(startOf(actions(*document).exportCurrent()), root.filePath("pictures"));
    EXPECT_EQ(startOf(actions(*document).exportForTranslation(), root.filePath("translations")),
              QDir::homePath());
    EXPECT_EQ(startOf(actions(*document).importTranslations()), root.filePath("translations"));
    EXPECT_EQ(startOf(actions(*document).exportAll()), root.filePath("pictures"));
    EXPECT_TRUE(watcher.alerts.isEmpty());
    QSettings().remove("StartingFolders");
}

TEST_F(DocumentCommandsTest, TheShareButtonOpensItsMenuBelowItself)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    addPlain(*document, "Home");
    select(*document, 0);
    QCoreApplication::processEvents();

    // The toolbar button is found by its object name, "share".
    auto* button = document->documentWindow()->toolbar()->findChild<QAbstractButton*>("share");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // A real mouse click, so the button's own handling decides where the menu opens.
    QTest::mouseClick(button, Qt::LeftButton);
    auto* menu = document->documentWindow()->findChild<app::ShareMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, (QStringList{"&Copy Image", "&Open in Image Viewer"}));
    // The menu's top must be at or below the button's bottom edge in screen coordinates, allowing
    // one pixel of slack.
    EXPECT_GE(menu->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y() - 1);
    menu->close();
}

// Share gives what the canvas shows, as Export Current writes it: the captions in the language shown.
TEST_F(DocumentCommandsTest, ShareGivesTheCaptionsInTheLanguageShown)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    // A caption as large as the screenshot makes the two languages' texts change the rendered
    // pixels.
    addPlain(*document, "Home", {300, 80});
    store::ManagedObjectContext& context = *document->managedObjectContext();
    model::Screenshot& screenshot = *document->arrangement().screenshotAt(0);
    auto* caption = model::TextRect::insertInto(context, {0, 0, 300, 80}, "Hello",
                                                graphics::TextAlignment::left, model::VerticalAlignment::top);
    model::DrawableMapping::insert(*caption, screenshot, context);
    ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
    ASSERT_TRUE(model::CaptionLanguages::setText(*caption, "Guten Tag", "de-DE"));
    document->documentWindow()->languageChoice()->refresh();
    // Switching the shown language is what Share must follow; the next line confirms the selection
    // took it.
    document->documentWindow()->languageChoice()->choose("de-DE");
    ASSERT_EQ(document->selection().language(), "de-DE");
    select(*document, 0);
    QCoreApplication::processEvents();

    auto* button = document->documentWindow()->toolbar()->findChild<QAbstractButton*>("share");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* menu = document->documentWindow()->findChild<app::ShareMenu*>();
    ASSERT_NE(menu, nullptr);
    // The first item, "&Copy Image", puts the image on the clipboard.
    menu->actions().front()->trigger();
    menu->close();
    const QByteArray shared = QGuiApplication::clipboard()->mimeData()->data("image/png");
    // Reference renderings made with the fixture's resources, one for German and one for the base
    // language. The shared bytes must equal the first and differ from the second.
    const QByteArray german =
        canvas::CanvasPasteboardDataProvider(screenshot.makeCanvas(), resources, "de-DE").data("image/png");
    const QByteArray base =
        canvas::CanvasPasteboardDataProvider(screenshot.makeCanvas(), resources).data("image/png");
    ASSERT_FALSE(shared.isEmpty());
    EXPECT_EQ(shared, german);
    EXPECT_NE(shared, base);
    // Leaves no image on the clipboard for later tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(DocumentCommandsTest, FeedbackFromTheMenuOpensAtTheToolbarButton)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    // Within the screen, so that the popover stands where it points.
    document->documentWindow()->setGeometry(0, 0, 780, 500);
    QCoreApplication::processEvents();
    ASSERT_TRUE(trigger(actions(*document).feedback()));
    // Returns the last visible popover among the top-level widgets, or null when none is shown.
    const auto shownPopover = [] {
        appkit::Popover* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* popover = qobject_cast<appkit::Popover*>(widget); popover && popover->isVisible())
                shown = popover;
        }
        return shown;
    };
    appkit::Popover* shown = shownPopover();
    ASSERT_NE(shown, nullptr);
    auto* form = qobject_cast<app::FeedbackViewController*>(shown->contentViewController());
    ASSERT_NE(form, nullptr);
    // Shown again, the form still holds what was typed.
    form->setMessage("Half a thought");
    shown->close();
    ASSERT_TRUE(trigger(actions(*document).feedback()));
    shown = shownPopover();
    ASSERT_NE(shown, nullptr);
    // The same form object is shown again rather than a new one, which is why the typed message
    // survives.
    EXPECT_EQ(shown->contentViewController(), form);
    EXPECT_EQ(form->messageTextView()->toPlainText(), "Half a thought");
    QWidget* button = document->documentWindow()->toolbar()->findChild<QAbstractButton*>("feedback");
    const QRect buttonRect(button->mapToGlobal(QPoint()), button->size());
    EXPECT_EQ(shown->shownEdge(), appkit::RectEdge::bottom);
    // The popover opens below the button. Its top may reach up into the button's bottom by at most
    // the arrow's size.
    EXPECT_GE(shown->geometry().top(), buttonRect.bottom() - appkit::Popover::arrowSize);
    // The popover spans the button's horizontal centre, where its arrow points.
    EXPECT_LE(shown->geometry().left(), buttonRect.center().x());
    EXPECT_GE(shown->geometry().right(), buttonRect.center().x());
    shown->close();
}
