/*
 * Checks that each document's window set, fetched with DocumentWindows::of, keeps the window title
 * and modified mark in step with the document, and asks its questions through dialogs parented on
 * that window. It also checks that closing the window closes the document only when the
 * unsaved-changes answer allows it. Save As starts in remembered or default folders, and the
 * window is built once and goes away with its document. The fixture hands every document a shared
 * fake dialogs object whose answers each test sets and whose records it reads back.
 */
#include "appkit/widgets/DocumentWindows.h"

#include "FakeDocumentDialogs.h"
#include "TextDocument.h"
#include "appkit/widgets/WindowController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Answer = appkit::DocumentDialogs::UnsavedChangesAnswer;

class DocumentWindowsTest : public testing::Test
{
protected:
    // Writes the text to Notes.txt in the temporary folder and reads it in. Every call uses the
    // same path, so a later call overwrites the file. The dialogs are set before the read so that
    // any question or error during it reaches the fake.
    std::unique_ptr<TextDocument> openDocument(const QString& text)
    {
        const QString path = m_folder.filePath("Notes.txt");
        writeTextFile(path, text);
        auto document = std::make_unique<TextDocument>();
        appkit::DocumentWindows::of(*document).setDialogs(m_dialogs);
        EXPECT_TRUE(document->readFromPath(path, "Text"));
        return document;
    }

    QTemporaryDir m_folder;
    // Shared, so that a test can change the answers after the document holds it and can then read
    // what it was asked.
    std::shared_ptr<FakeDocumentDialogs> m_dialogs = std::make_shared<FakeDocumentDialogs>();
};

TEST_F(DocumentWindowsTest, WindowTitleFollowsTheDocumentAndClosingTheWindowClosesIt)
{
    auto document = openDocument("one");
    appkit::DocumentWindows& windows = appkit::DocumentWindows::of(*document);
    windows.showWindows();
    ASSERT_EQ(windows.windowControllers().size(), 1);
    QWidget* window = windows.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The title is the file name without its extension; "[*]" is where Qt shows the modified mark.
    EXPECT_EQ(window->windowTitle(), "Notes[*]");
    EXPECT_FALSE(window->isWindowModified());
    document->setText("two");
    EXPECT_TRUE(window->isWindowModified());
    ASSERT_TRUE(document->saveAs(m_folder.filePath("Renamed.txt")));
    EXPECT_EQ(window->windowTitle(), "Renamed[*]");
    EXPECT_FALSE(window->isWindowModified());

    document->setText("three");
    // Cancel keeps both the document and its window.
    m_dialogs->unsavedChangesAnswer = Answer::cancel;
    window->close();
    // Runs pending events before checking that nothing closed.
    QApplication::processEvents();
    EXPECT_FALSE(document->isClosed());
    EXPECT_TRUE(window->isVisible());

    m_dialogs->unsavedChangesAnswer = Answer::dontSave;
    QSignalSpy closed(document.get(), &appkit::Document::closed);
    window->close();
    // The close may finish after close() returns, so this waits up to 30 seconds for the closed
    // signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 1; }, 30'000));
    EXPECT_TRUE(windows.windowControllers().isEmpty());
}

TEST_F(DocumentWindowsTest, AWindowTitleThatStoppedFollowingStaysThroughEditsAndSaves)
{
    auto document = openDocument("one");
    appkit::DocumentWindows& windows = appkit::DocumentWindows::of(*document);
    windows.showWindows();
    QWidget* window = windows.window();
    ASSERT_TRUE(window);
    // From here on, neither the edit nor the Save As below touches the title or the modified mark.
    windows.windowControllers().front()->stopSynchronizingWindowTitle();
    document->setText("two");
    EXPECT_FALSE(window->isWindowModified());
    ASSERT_TRUE(document->saveAs(m_folder.filePath("Renamed.txt")));
    EXPECT_EQ(window->windowTitle(), "Notes[*]");
}

TEST_F(DocumentWindowsTest, TheDocumentsQuestionsAreDialogsOverItsWindow)
{
    auto document = openDocument("saved");
    appkit::DocumentWindows& windows = appkit::DocumentWindows::of(*document);
    // Repeated calls to of return the same object.
    EXPECT_EQ(&appkit::DocumentWindows::of(*document), &windows) << "a document has one set of windows";
    EXPECT_EQ(document->userInterface(), &windows);
    windows.showWindows();

    document->setText("unsaved");
    // Reverting an edited document asks once through the fake, with the window as parent.
    ASSERT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(m_dialogs->revertQuestions, 1);
    EXPECT_EQ(m_dialogs->lastParent, windows.window());
    EXPECT_EQ(document->text(), "saved");

    // With failWrites set, TextDocument::write fails with "The disk is full." The error shown
    // joins the display name to that reason.
    document->failWrites = true;
    document->setText("lost?");
    EXPECT_FALSE(document->saveDocument());
    EXPECT_EQ(m_dialogs->errors, QStringList({"The document “Notes” could not be saved. The disk is full."}));
    EXPECT_EQ(m_dialogs->lastParent, windows.window());
}

// Save As starts where a document was last saved, in this run or an earlier one; the first time, as Open…
// does, in the user's documents folder.
TEST_F(DocumentWindowsTest, SaveAsStartsInTheFolderADocumentWasLastSavedIn)
{
    // Forgets remembered folders and points HOME at a fresh directory with a Documents folder, so
    // the first suggestion has a known place. Both are undone at the end.
    QSettings().remove("StartingFolders");
    const QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    const auto untitled = [&] {
        auto document = std::make_unique<TextDocument>();
        appkit::DocumentWindows::of(*document).setDialogs(m_dialogs);
        return document;
    };
    auto first = untitled();
    // The fake answers the save panel with this path.
    m_dialogs->saveLocation = m_folder.filePath("Shots/First.txt");
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("Shots"));
    ASSERT_TRUE(first->saveDocumentAs());
    // suggestedPath records where the panel was offered to start.
    EXPECT_EQ(QFileInfo(m_dialogs->suggestedPath).absolutePath(), QDir(home.path()).filePath("Documents"));

    auto second = untitled();
    // With no location the panel counts as cancelled, so saving fails. The suggestion is still
    // recorded: it uses the Shots folder, where the first document was saved, and the display name
    // plus ".txt".
    m_dialogs->saveLocation.clear();
    EXPECT_FALSE(second->saveDocumentAs());
    EXPECT_EQ(QFileInfo(m_dialogs->suggestedPath).absolutePath(), m_folder.filePath("Shots"));
    EXPECT_EQ(QFileInfo(m_dialogs->suggestedPath).fileName(), second->displayName() + ".txt");
    QSettings().remove("StartingFolders");
    qputenv("HOME", savedHome);
}

TEST_F(DocumentWindowsTest, TheWindowIsFilledOnceAndGoesWithItsDocument)
{
    auto document = openDocument("one");
    int loaded = 0;
    QObject::connect(&appkit::DocumentWindows::of(*document), &appkit::DocumentWindows::windowDidLoad,
                     [&](appkit::WindowController* controller) {
                         EXPECT_TRUE(controller->isWindowLoaded());
                         ++loaded;
                     });
    appkit::DocumentWindows::of(*document).showWindows();
    // The second call reuses the loaded window, so windowDidLoad fires only once.
    appkit::DocumentWindows::of(*document).showWindows();
    EXPECT_EQ(loaded, 1) << "the document fills its window once";
    QPointer<QWidget> window = appkit::DocumentWindows::of(*document).window();
    ASSERT_TRUE(window);
    // Destroying the document destroys its window with it.
    document.reset();
    EXPECT_TRUE(window.isNull()) << "the window goes before the rest of its document";

    // A document closed from its window's own menu: the window hides and goes once the action is over.
    auto closed = openDocument("two");
    appkit::DocumentWindows::of(*closed).showWindows();
    QPointer<QMainWindow> closedWindow =
        appkit::DocumentWindows::of(*closed).windowControllers().front()->window();
    // The action lives in the window's own menu bar, so the document closes while that window is
    // handling it.
    QAction* close = closedWindow->menuBar()->addAction("Close");
    bool aliveDuringAction = false;
    QObject::connect(close, &QAction::triggered, [&] {
        closed->closeWithoutAsking();
        aliveDuringAction = !closedWindow.isNull();
    });
    close->trigger();
    // The window outlives the action, is hidden right away and is deleted only when the event loop
    // runs.
    EXPECT_TRUE(aliveDuringAction);
    ASSERT_FALSE(closedWindow.isNull());
    EXPECT_FALSE(closedWindow->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(closedWindow.isNull());
    // A closed document shows no window again.
    appkit::DocumentWindows::of(*closed).showWindows();
    EXPECT_EQ(appkit::DocumentWindows::of(*closed).window(), nullptr);
}

} // namespace
