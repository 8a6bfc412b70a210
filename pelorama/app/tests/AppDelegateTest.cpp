// The application delegate: image registration, the web site and the acknowledgements window.
#include "app/AppDelegate.h"

#include "PostedEvents.h"
#include "SilentDialogs.h"
#include "app/Acknowledgements.h"
#include "app/AcknowledgementsWindowController.h"
#include "app/Document.h"
#include "app/DocumentLock.h"
#include "app/languages/LanguageChoice.h"
#include "app/languages/LanguageMenu.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "app/window/MainMenu.h"
#include "app/window/ShareMenu.h"
#include "appkit/widgets/Mnemonics.h"
#include "graphics/Image.h"
#include "graphics/ImageDecoderRegistry.h"
#include "model/entities/Screenshot.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelorama;

namespace {

TEST(AppDelegateTest, TheSealedImageDecoderIsRegisteredOncePerProcess)
{
    // Calling initializeClass twice and then building two delegates must still leave the "ccc"
    // decoder registered only once.
    app::AppDelegate::initializeClass();
    app::AppDelegate::initializeClass();
    model::RenderResources resources;
    app::AppDelegate first(resources);
    app::AppDelegate second(resources);
    EXPECT_TRUE(graphics::ImageDecoderRegistry::isRegistered("ccc"));
    // A second registration would list the extension twice, so a count of 1 shows the later calls
    // did nothing.
    EXPECT_EQ(graphics::ImageDecoderRegistry::fileExtensions().count("ccc"), 1);
    // The sealed frames load like any other picture.
    const QStringList sealed = QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.ccc")});
    // Stops here when the resource folder has no such frame; otherwise the decode check below
    // would pass with nothing tested.
    ASSERT_FALSE(sealed.isEmpty());
    // fromFile returns an empty optional when the file cannot be read. A non-empty image shows the
    // registered decoder read this file.
    const auto frame = graphics::Image::fromFile(QStringLiteral(":/images/") + sealed.first());
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(frame->isEmpty());
}

TEST(AppDelegateTest, PreviewsStartRenderingOnALaterPassAfterLaunching)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    int started = 0;
    delegate.setPreviewRenderer([&] {
        ++started;
        return QtFuture::makeReadyFuture();
    });
    delegate.applicationDidFinishLaunching();
    // Launching must not start rendering inside the call itself; the start has to wait for a later
    // event-loop pass.
    EXPECT_EQ(started, 0);
    // qWaitFor keeps the event loop running for up to 30 000 ms until the counter reaches 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started == 1; }, 30'000));
    EXPECT_TRUE(delegate.previewRendering().isFinished());
    // Once: nothing that launching posted starts it again.
    ASSERT_TRUE(testsupport::handleEventsPostedSoFar());
    EXPECT_EQ(started, 1);
}

TEST(AppDelegateTest, TheWebSiteComesFromTheEnvironmentTheSettingsOrTheBuiltInAddress)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    QList<QUrl> opened;
    // The opener records each address instead of starting a browser. Returning true reports
    // success, so no alert is raised.
    delegate.setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    // With both the variable and the setting cleared, only the built-in address is left. Only its
    // scheme is checked.
    qunsetenv(app::AppDelegate::websiteEnvironmentVariable);
    QSettings().remove(app::AppDelegate::websiteSettingKey);
    delegate.showWebsite();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last().scheme(), "http");

    // With only the setting present, it takes the place of the built-in address.
    QSettings().setValue(app::AppDelegate::websiteSettingKey, "http://settings.example/");
    delegate.showWebsite();
    EXPECT_EQ(opened.last(), QUrl("http://settings.example/"));
    // The variable is set while the setting still holds its value, so this shows the environment
    // wins over the settings.
    qputenv(app::AppDelegate::websiteEnvironmentVariable, "http://environment.example/");
    delegate.showWebsite();
    EXPECT_EQ(opened.last(), QUrl("http://environment.example/"));
    // QSettings persists beyond the process, so both sources are cleared again to keep later tests
    // and runs on the built-in address.
    qunsetenv(app::AppDelegate::websiteEnvironmentVariable);
    QSettings().remove(app::AppDelegate::websiteSettingKey);
}

TEST(AppDelegateTest, AWebSiteNoBrowserTakesIsNamedInAnAlert)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    // An opener that reports failure makes showWebsite raise a modal alert naming the address.
    delegate.setUrlOpener([](const QUrl&) { return false; });
    qputenv(app::AppDelegate::websiteEnvironmentVariable, "http://environment.example/");
    QStringList seen;
    // showWebsite blocks in the alert's own loop. This repeating 5 ms timer fires inside that
    // loop, records the alert's two texts and presses Return to dismiss it. It does nothing while
    // no message box is the active modal widget.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << alert->text() << alert->informativeText();
            QTest::keyClick(alert, Qt::Key_Return);
        }
    });
    answer.start(5);
    // This call returns only after the timer has dismissed the alert.
    delegate.showWebsite();
    // The variable is cleared before the expectation, so a failing check cannot leave it set for
    // later tests.
    qunsetenv(app::AppDelegate::websiteEnvironmentVariable);
    EXPECT_EQ(seen, (QStringList{
                        "The web site could not be opened",
                        "No web browser could be started. The address is “http://environment.example/”."}));
}

TEST(AppDelegateTest, TheAcknowledgementsWindowIsMadeOnceAndBroughtBackEachTime)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    // The controller is made lazily: none exists before the first request to show the
    // acknowledgements.
    EXPECT_EQ(delegate.acknowledgementsWindowController(), nullptr);
    delegate.showAcknowledgements(nullptr);
    app::AcknowledgementsWindowController* controller = delegate.acknowledgementsWindowController();
    ASSERT_NE(controller, nullptr);
    QWidget* window = controller->window();
    EXPECT_TRUE(window->isVisible());
    // The text is kept so each reopening can be compared with what was first shown.
    const QString shown = controller->textView()->toPlainText();
    // Closed with either key, it comes back the same.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Key events reach the window only once it is active, so each round waits up to 30 s for
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30'000));
        // Either key hides the window but keeps the controller, as the checks after reopening
        // require.
        QTest::keySequence(window, key);
        EXPECT_FALSE(window->isVisible()) << key.toString().toStdString();
        delegate.showAcknowledgements(nullptr);
        EXPECT_EQ(delegate.acknowledgementsWindowController(), controller);
        EXPECT_EQ(controller->window(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(controller->textView()->toPlainText(), shown);
    }
    // Closed so the window does not stay open into later tests.
    window->close();
}

TEST(AppDelegateTest, TheAcknowledgementsShowBoldHeadingsWithoutTheirMarkupAtTheSmallSize)
{
    app::AcknowledgementsWindowController controller;
    controller.window();
    QTextDocument* text = controller.textView()->document();
    const QString plain = text->toPlainText();
    EXPECT_FALSE(plain.contains("**"));
    // Addresses keep their slashes: no line pairs two of them into italic markup.
    QString unmarked = app::acknowledgementsText();
    unmarked.remove(QStringLiteral("**"));
    EXPECT_EQ(plain.trimmed(), unmarked.trimmed());
    for (const char* credit :
         {"Qt", "SQLite", "SQLiteC++", "OpenSSL", "libplist", "zlib", "LZ4", "xz", "Zstandard", "libpng",
          "Inter", "Lato", "Roboto Condensed", "DejaVu Sans Mono"})
        EXPECT_TRUE(plain.contains(QString::fromLatin1(credit))) << credit;
    // Block 0 is the first heading and block 1 the notice under it. Their font weights show the
    // heading is bold and the body is not.
    const QTextBlock heading = text->findBlockByNumber(0);
    EXPECT_EQ(heading.text(), "Device frames and artwork");
    const QTextBlock notice = text->findBlockByNumber(1);
    EXPECT_GT(heading.begin().fragment().charFormat().font().weight(),
              notice.begin().fragment().charFormat().font().weight());
    EXPECT_EQ(notice.begin().fragment().charFormat().font().pointSizeF(), 11);
    // Both calls return the same object, so the text is one shared string rather than one built
    // anew on each call.
    EXPECT_EQ(&app::acknowledgementsText(), &app::acknowledgementsText());
}

// Answers the unsaved-changes question as told.
class AnsweringDialogs : public SilentDialogs
{
public:
    UnsavedChangesAnswer askToSaveChanges(QWidget*, const QString&) override
    {
        // Counts how often the question is asked and answers with whatever the test last set. The
        // default, cancel, keeps the document open.
        ++questions;
        return answer;
    }
    UnsavedChangesAnswer answer = UnsavedChangesAnswer::cancel;
    int questions = 0;
};

// File ▸ Close's shortcut (Ctrl+W on the desktop, Ctrl+F4 under the offscreen platform), typed into
// the window once it is the active one.
void typeCloseShortcut(app::Document& document)
{
    // The window is activated both directly and through QApplication, so the typed shortcut goes
    // to it. The shortcut is read from the Close action rather than written out, because it
    // differs by platform.
    QWidget* window = document.documentWindow();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QTest::keySequence(window, document.documentWindow()->documentActions()->close()->shortcut());
}

TEST(AppDelegateTest, ClosingTheLastDocumentWindowQuitsOnceItsQuestionIsAnswered)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    // Shared so the test keeps a handle: it changes the answer between rounds and reads the count
    // of questions.
    auto dialogs = std::make_shared<AnsweringDialogs>();
    delegate.documentController().setDialogs(dialogs);
    // An empty list opens one new untitled document.
    delegate.openInitialDocuments({});
    ASSERT_EQ(delegate.documentController().documents().size(), 1);
    auto* document = static_cast<app::Document*>(delegate.documentController().documents().first());
    QWidget* window = document->documentWindow();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The template picker sheet appears only after later event-loop passes, so the test waits up
    // to 30 s for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return document->documentWindow()->commands()->templatePickerSheet() != nullptr; }, 30'000));
    auto* picker = qobject_cast<templates::TemplateViewController*>(
        document->documentWindow()->commands()->templatePickerSheet()->contentViewController());
    ASSERT_NE(picker, nullptr);
    // Cancelling the picker removes the sheet, so the close shortcut is typed into the window
    // itself.
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    // Inserting a screenshot marks the document edited, which is what makes closing ask the
    // unsaved-changes question.
    model::Screenshot::insertInto(*document->managedObjectContext());
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->isEdited(); }, 30'000));

    // Closing, and the question is cancelled: the window stays and so does the application, until it is
    // told otherwise, after what the close posted has been handled.
    QTimer::singleShot(0, window, [document] {
        typeCloseShortcut(*document);
        // This second zero timer runs after the events the close posted. Exit code 7 therefore
        // shows the application did not quit by itself before then.
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(dialogs->questions, 1);
    EXPECT_EQ(delegate.documentController().documents().size(), 1);
    EXPECT_TRUE(window->isVisible());

    // Closing, and the changes are let go: the last window closes and the application quits.
    dialogs->answer = AnsweringDialogs::UnsavedChangesAnswer::dontSave;
    QTimer::singleShot(0, window, [document] { typeCloseShortcut(*document); });
    // The guard exits with 7 if nothing has quit after 30 s. A result of 0 from exec() shows the
    // application quit on its own.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(30'000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(dialogs->questions, 2);
    EXPECT_TRUE(delegate.documentController().documents().isEmpty());
}

// Started with documents, the application shows what it could open and names the rest; when none of them
// could be opened it has nothing to show, and no window is made for it.
TEST(AppDelegateTest, DocumentsThatCannotBeOpenedLeaveNoWindowBehind)
{
    QTemporaryDir folder;
    const QString locked = folder.filePath("Locked.pelorama");
    const QString free = folder.filePath("Free.pelorama");
    model::RenderResources resources;
    // Each Document lives only inside its loop pass, so it is gone before any delegate opens the
    // saved file.
    for (const QString& path : {locked, free}) {
        app::Document saved(resources);
        saved.initializeNewDocument(app::Document::typeName());
        ASSERT_TRUE(saved.saveAs(path).hasValue());
    }
    // Another process has it open.
    const auto held = app::DocumentLock::acquire(locked);
    ASSERT_TRUE(held.hasValue() && *held);
    const QString openElsewhere =
        "The document “Locked.pelorama” could not be opened. It is open in another Pelorama window.";
    const QString missing = folder.filePath("Missing.pelorama");
    const struct
    {
        QStringList paths;
        bool anythingOpen;
        QStringList openDocuments;
        int alerts;
    } cases[] = {
        // Nothing asked for: a new document.
        {{}, true, {"Untitled"}, 0},
        // Nothing that could be opened: the alerts, and nothing else.
        {{locked}, false, {}, 1},
        {{locked, missing}, false, {}, 2},
        // The rest opens, and no new document beside it.
        {{locked, free}, true, {"Free"}, 1},
        {{free}, true, {"Free"}, 0},
    };
    for (const auto& expected : cases) {
        const std::string context = expected.paths.join(' ').toStdString();
        // A fresh delegate and fresh dialogs for each case, so alerts and documents do not carry
        // over between cases.
        app::AppDelegate delegate(resources);
        auto dialogs = std::make_shared<SilentDialogs>();
        delegate.documentController().setDialogs(dialogs);
        EXPECT_EQ(delegate.openInitialDocuments(expected.paths), expected.anythingOpen) << context;
        QStringList shown;
        for (appkit::Document* document : delegate.documentController().documents())
            shown.append(document->displayName());
        EXPECT_EQ(shown, expected.openDocuments) << context;
        // Alerts are counted from what SilentDialogs recorded. Every case with an alert lists the
        // locked file first, so the first error must be its message.
        EXPECT_EQ(dialogs->errors.size(), expected.alerts) << context;
        if (!dialogs->errors.isEmpty()) {
            EXPECT_EQ(dialogs->errors.first(), openElsewhere) << context;
        }
        // Documents are closed without asking and events are processed, so no window survives into
        // the next case.
        for (appkit::Document* document : delegate.documentController().documents())
            document->closeWithoutAsking();
        QCoreApplication::processEvents();
    }
}

// Every item of menu and of its submenus has a mnemonic no other item of its menu has.
void expectUniqueMnemonics(QMenu& menu, const QString& path)
{
    // Menus filled as they open fill now.
    emit menu.aboutToShow();
    // Maps each mnemonic to the item that took it, so a clash can name both items.
    QHash<QChar, QString> taken;
    for (QAction* action : menu.actions()) {
        // Separators are skipped because they have no text to take a mnemonic from.
        if (action->isSeparator())
            continue;
        const QString item = path + " > " + action->text();
        const QChar mnemonic = appkit::Mnemonics::of(action->text());
        EXPECT_FALSE(mnemonic.isNull()) << item.toStdString() << " has no mnemonic";
        // Only mnemonics that were found are recorded, so an item lacking one is reported once and
        // not again as a clash.
        if (!mnemonic.isNull()) {
            EXPECT_FALSE(taken.contains(mnemonic))
                << item.toStdString() << " takes the mnemonic of " << taken.value(mnemonic).toStdString();
            taken.insert(mnemonic, item);
        }
        // Each submenu gets its own check and its own table, since mnemonics need only differ
        // within one menu.
        if (QMenu* submenu = action->menu())
            expectUniqueMnemonics(*submenu, item);
    }
}

TEST(AppDelegateTest, EveryMenuItemHasAMnemonicOfItsOwnWithinItsMenu)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    delegate.documentController().setDialogs(std::make_shared<SilentDialogs>());
    delegate.openInitialDocuments({});
    ASSERT_EQ(delegate.documentController().documents().size(), 1);
    auto* document = static_cast<app::Document*>(delegate.documentController().documents().first());
    app::DocumentWindow* window = document->documentWindow();
    // Languages whose names share letters with each other and with the language commands.
    for (const char* code : {"en-GB", "de-DE", "de-AT", "ar", "ja", "fr-FR"})
        ASSERT_TRUE(model::LanguageEditing::addLanguage(*document->managedObjectContext(), code));
    // Refreshed so the language menu is rebuilt with the added languages before it is checked.
    window->languageChoice()->refresh();
    // The menu must hold more than 9 items, which shows it was rebuilt before the check runs.
    ASSERT_GT(window->documentActions()->languageMenu()->actions().size(), 9);

    // The menu bar, the application's commands among the document's.
    QMenu bar;
    // The bar's top-level actions are copied into a plain QMenu so the same recursive check covers
    // the menu titles as well.
    for (QAction* menu : window->menuBar()->actions())
        bar.addAction(menu);
    expectUniqueMnemonics(bar, "menu bar");
    EXPECT_NE(window->mainMenu()->openRecentMenu(), nullptr);

    // The undo commands keep theirs when they name a step.
    document->managedObjectContext()->processPendingChanges();
    window->documentActions()->validate();
    EXPECT_TRUE(window->documentActions()->undo()->text().startsWith("&Undo "));
    expectUniqueMnemonics(*window->mainMenu()->editMenu(), "Edit");

    app::ShareFolder shareFolder;
    // A share menu built on its own, for a 100 × 100 canvas, to check its items the same way.
    app::ShareMenu share(shareFolder, model::Canvas({100, 100}, {}), resources, "Home", QString(), window);
    expectUniqueMnemonics(share, "Share");
    // Closed so the document's window does not outlive the test.
    document->close();
}

} // namespace
