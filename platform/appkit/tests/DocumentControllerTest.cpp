/*
 * Tests of the document controller, run against a text document type and fake dialogs that hand
 * back scripted paths, answers and save locations and record every error they are shown. The
 * fixture points QSettings at a temporary INI folder before anything reads settings, so the
 * recent-documents list and remembered folders each test writes start empty and stay out of the
 * user's own settings. It then registers the text type and installs the fakes. Tests drive the
 * controller through new, open, Save As and close, and check its document list, window placement,
 * presented messages and what reaches settings.
 */
#include "appkit/widgets/DocumentController.h"

#include "FakeDocumentDialogs.h"
#include "TextDocument.h"
#include "appkit/widgets/DocumentWindows.h"
#include "appkit/widgets/StandardDocumentDialogs.h"
#include "appkit/widgets/WindowPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lists of paths print as text when they differ.
std::string joined(const QStringList& paths)
{
    // Newline-separated, so a failing comparison prints one path per line instead of an
    // unprintable QStringList.
    return paths.join('\n').toStdString();
}

class DocumentControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both calls must come before the first QSettings is built, so that every
        // default-constructed QSettings in a test reads and writes the temporary folder.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_controller.addDocumentType(TextDocument::documentType());
        // The fakes are shared, so a test can keep setting answers on them and reading their
        // errors after the controller has them.
        m_controller.setDialogs(m_dialogs);
    }

    // Writes text into the fixture's temporary folder and returns the full path, ready to be
    // opened.
    QString makeFile(const QString& name, const QString& text = "text")
    {
        QString path = m_folder.filePath(name);
        writeTextFile(path, text);
        return path;
    }

    // Declared before the controller, so it is destroyed after it, and the folders still exist
    // while the controller and its documents go away.
    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    // Held by shared pointer because both the controller and the test body use the same recorder.
    std::shared_ptr<FakeDocumentDialogs> m_dialogs = std::make_shared<FakeDocumentDialogs>();
    appkit::DocumentController m_controller;
};

TEST_F(DocumentControllerTest, NewDocumentsAreNumberedUntitledDocumentsWithWindows)
{
    appkit::Document* first = m_controller.newDocument();
    appkit::Document* second = m_controller.newDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->displayName(), "Untitled");
    EXPECT_EQ(second->displayName(), "Untitled 2");
    EXPECT_TRUE(appkit::DocumentWindows::of(*first).window()->isVisible());
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({first, second}));

    // The spy must exist before the close, or the removal signal it counts would already have gone
    // by.
    QSignalSpy removed(&m_controller, &appkit::DocumentController::documentRemoved);
    ASSERT_TRUE(first->close());
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({second}));
    // With only "Untitled 2" left, the next new document takes the free lowest name, "Untitled",
    // not "Untitled 3".
    EXPECT_EQ(m_controller.newDocument()->displayName(), "Untitled");
    QApplication::processEvents();
}

TEST_F(DocumentControllerTest, OpeningAnOpenDocumentBringsItForward)
{
    const QString path = makeFile("Notes.txt", "hello");
    auto opened = m_controller.openDocument(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(static_cast<TextDocument*>(*opened)->text(), "hello");
    auto other = m_controller.openDocument(makeFile("Other.txt"));
    ASSERT_TRUE(other);

    // Hidden first, so that the visibility check below shows that opening it again brings the
    // window back.
    appkit::DocumentWindows::of(**opened).window()->hide();
    // Spelled differently from path, with "/./", so the match has to come from the cleaned path
    // and not from the text.
    auto again = m_controller.openDocument(m_folder.path() + "/./Notes.txt");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *opened);
    EXPECT_EQ(m_controller.documents().size(), 2);
    EXPECT_TRUE(appkit::DocumentWindows::of(**opened).window()->isVisible());
    EXPECT_EQ(m_controller.documentForPath(path), *opened);
}

TEST_F(DocumentControllerTest, AnOpenedDocumentTakesThePlaceOfTheOnlyDocumentWhenItIsUntitledAndUntouched)
{
    const auto windowOf = [](appkit::Document* document) {
        return appkit::DocumentWindows::of(*document).window();
    };
    appkit::Document* untouched = m_controller.newDocument();
    // A geometry of its own, so the check below can show the opened document reuses the replaced
    // window's place.
    windowOf(untouched)->setGeometry(60, 50, 400, 300);
    auto opened = m_controller.openDocument(makeFile("Notes.txt"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({*opened}));
    EXPECT_EQ(windowOf(*opened)->geometry(), QRect(60, 50, 400, 300));
    ASSERT_TRUE((*opened)->close());

    // Something done in it, even undone, and it stays; so do two untitled documents.
    auto* touched = static_cast<TextDocument*>(m_controller.newDocument());
    touched->setText("draft");
    // After the undo the document reads as unedited, but the undo stack still holds the step,
    // which is what keeps it from being replaced.
    touched->undoStack()->undo();
    ASSERT_FALSE(touched->isEdited());
    auto second = m_controller.openDocument(makeFile("Second.txt"));
    ASSERT_TRUE(second);
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({touched, *second}));
    ASSERT_TRUE((*second)->close());
    // Two untitled documents now; clearing the stack makes the first untouched again, yet with
    // more than one document open neither is replaced.
    appkit::Document* another = m_controller.newDocument();
    touched->undoStack()->clear();
    auto third = m_controller.openDocument(makeFile("Third.txt"));
    ASSERT_TRUE(third);
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({touched, another, *third}));
    QApplication::processEvents();
}

TEST_F(DocumentControllerTest, ANewWindowOpensWhollyOnTheScreenOfTheActiveWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Larger than the screen, and first of all: in the middle of it, made to fit.
    appkit::Document* first = m_controller.newDocument();
    QWidget* firstWindow = appkit::DocumentWindows::of(*first).window();
    // Checked against the available area, which leaves out panels and docks, and with the frame
    // included.
    EXPECT_TRUE(screen.contains(firstWindow->frameGeometry()));
    // (as near as the frame's guessed width allows)
    EXPECT_LE(std::abs(firstWindow->frameGeometry().center().x() - screen.center().x()), 8);

    // A step down and right of the active window, as far as the screen allows.
    for (const QPoint corner : {screen.topLeft() + QPoint(10, 10), screen.bottomRight() - QPoint(300, 250)}) {
        QWidget active;
        active.setGeometry(QRect(corner, QSize(280, 220)));
        active.show();
        active.activateWindow();
        // Waits until the window system has shown and activated it, so its frame geometry includes
        // the decorations the placement works from.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&active, 30'000));
        QWidget next;
        next.resize(280, 220);
        // Placed before it is shown, from the active window's frame.
        appkit::WindowPlacement::cascadeFrom(next, &active);
        next.show();
        EXPECT_TRUE(screen.contains(next.frameGeometry()));
        EXPECT_GT(next.frameGeometry().left(), active.frameGeometry().left());
        if (corner == screen.topLeft() + QPoint(10, 10)) {
            EXPECT_EQ(next.frameGeometry().topLeft(), active.frameGeometry().topLeft() + QPoint(24, 24));
        }
    }
    QApplication::processEvents();
}

TEST_F(DocumentControllerTest, OpenAsksForDocumentsAndPresentsFailures)
{
    const QString good = makeFile("Good.txt");
    // One readable text file, one path that does not exist and one file of a type the controller
    // has not registered: only the first opens.
    m_dialogs->pathsToOpen = {good, m_folder.filePath("Missing.txt"), makeFile("Picture.png")};
    const QList<appkit::Document*> opened = m_controller.openDocuments();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->filePath(), good);
    // One error for each path that failed, in the order given.
    ASSERT_EQ(m_dialogs->errors.size(), 2);
    EXPECT_EQ(m_dialogs->errors[0], "The document “Missing.txt” could not be opened. The file “" +
                                        m_folder.filePath("Missing.txt") + "” does not exist.");
    EXPECT_TRUE(m_dialogs->errors[1].contains("are not documents of this application"));
}

TEST_F(DocumentControllerTest, RecentDocumentsAreKeptNewestFirstInTheSettings)
{
    // Twelve files, two more than the list keeps.
    QStringList paths;
    for (int index = 0; index < 12; ++index)
        paths.append(makeFile("File " + QString::number(index) + ".txt"));
    for (const QString& path : paths)
        ASSERT_TRUE(m_controller.openDocument(path, false));
    // Reopening an entry moves it to the front instead of adding it a second time.
    ASSERT_TRUE(m_controller.openDocument(paths[5], false));

    // Newest first without File 5, with File 1 and File 0 dropped past the tenth entry; File 5 is
    // then put at the front, giving ten entries.
    QStringList expected{paths[11], paths[10], paths[9], paths[8], paths[7],
                         paths[6],  paths[4],  paths[3], paths[2]};
    expected.prepend(paths[5]);
    EXPECT_EQ(joined(m_controller.recentDocumentPaths()), joined(expected));
    // The same list, stored in the settings under RecentDocuments through the fixture's temporary
    // settings path.
    EXPECT_EQ(joined(QSettings().value("RecentDocuments").toStringList()), joined(expected));

    // Save As puts the new place on the list.
    appkit::Document* untitled = m_controller.newDocument();
    ASSERT_TRUE(untitled->saveAs(m_folder.filePath("Saved.txt")));
    EXPECT_EQ(m_controller.recentDocumentPaths().first(), m_folder.filePath("Saved.txt"));

    // A recent document that went away leaves the list when it fails to open, and not the menu.
    ASSERT_TRUE(m_controller.closeAllDocuments());
    ASSERT_TRUE(QFile::remove(paths[4]));
    // Building the menu skips the deleted file but does not remove it from the list; only the
    // failed open below does that.
    QMenu menu;
    m_controller.fillOpenRecentMenu(&menu);
    QStringList titles;
    for (QAction* action : menu.actions())
        titles.append(QString(action->text()).remove(u'&'));
    EXPECT_FALSE(titles.contains("File 4.txt"));
    EXPECT_EQ(titles.first(), "Saved.txt");
    EXPECT_EQ(titles.last(), "Clear Menu");

    // Fails, and the error is presented through the fake dialogs, giving exactly one error.
    EXPECT_FALSE(m_controller.openDocumentPresentingErrors(paths[4]));
    EXPECT_FALSE(m_controller.recentDocumentPaths().contains(paths[4]));
    EXPECT_EQ(m_dialogs->errors.size(), 1);

    m_controller.clearRecentDocuments();
    EXPECT_TRUE(m_controller.recentDocumentPaths().isEmpty());
}

// Open… starts in the user's documents folder, then where the document last opened or saved lies, whatever
// folder another file dialog was last in.
TEST_F(DocumentControllerTest, OpenStartsWhereTheDocumentLastOpenedOrSavedLies)
{
    // HOME is pointed at an empty folder, so the user's documents folder resolves to its Documents
    // folder, made just below.
    const QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QDir folder(m_folder.path());
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && folder.mkpath("opened") && folder.mkpath("saved") &&
                folder.mkpath("elsewhere"));
    // Real dialogs here, because the starting folder is read off a live QFileDialog.
    m_controller.setDialogs(std::make_shared<appkit::StandardDocumentDialogs>());
    // The folder Open… shows as it comes up, where it is cancelled with Escape.
    const auto openStartsIn = [this] {
        QString shown;
        // openDocuments blocks inside the modal dialog, so a timer checks every ten milliseconds
        // for it, records the folder it shows and cancels it.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->directory().absolutePath();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        answer.start(10);
        // Cancelling the dialog opens nothing, so the list comes back empty.
        EXPECT_TRUE(m_controller.openDocuments().isEmpty());
        return shown;
    };
    const struct
    {
        const char* step;
        std::function<void()> take;
        QString folder;
    } steps[] = {
        {"the first time", [] {}, QDir(home.path()).filePath("Documents")},
        {"a document opened",
         [&] {
             writeTextFile(folder.filePath("opened/Opened.txt"), "text");
             ASSERT_TRUE(m_controller.openDocument(folder.filePath("opened/Opened.txt"), false));
         },
         folder.filePath("opened")},
        {"another dialog used elsewhere",
         [&] {
             // A non-native dialog that is opened and accepted in a third folder, to show that its
             // folder does not become Open…'s start.
             QFileDialog other(nullptr, {}, folder.filePath("elsewhere"));
             other.setOption(QFileDialog::DontUseNativeDialog);
             other.setFileMode(QFileDialog::Directory);
             other.open();
             static_cast<QDialog&>(other).accept();
         },
         folder.filePath("opened")},
        {"a document saved elsewhere",
         [&] {
             appkit::Document* untitled = m_controller.newDocument();
             ASSERT_TRUE(untitled && untitled->saveAs(folder.filePath("saved/Saved.txt")));
         },
         folder.filePath("saved")},
    };
    // The steps run in order and each depends on the ones before; the message names the step that
    // failed.
    for (const auto& step : steps) {
        step.take();
        EXPECT_EQ(openStartsIn(), step.folder) << step.step;
    }
    // HOME is put back so later tests in the process see the user's own.
    qputenv("HOME", savedHome);
}

TEST_F(DocumentControllerTest, SaveAsRefusesThePlaceOfADocumentOpenInAnotherWindow)
{
    const QString notes = makeFile("Notes.txt", "kept");
    auto* open = static_cast<TextDocument*>(*m_controller.openDocument(notes));
    auto* other = static_cast<TextDocument*>(m_controller.newDocument());
    other->setText("other");

    // Spelled with "/./", so the refusal comes from comparing cleaned paths with the open
    // document's path.
    m_dialogs->saveLocation = m_folder.path() + "/./Notes.txt";
    EXPECT_FALSE(other->saveDocumentAs());
    ASSERT_EQ(m_dialogs->errors.size(), 1);
    EXPECT_EQ(m_dialogs->errors[0].toStdString(),
              "The document “Untitled” could not be saved. The document “Notes” is open "
              "in another window at that place; close it first and try again.");
    // The open document's file keeps its text, and the refused document stays untitled and edited.
    EXPECT_EQ(textOfFile(notes), "kept");
    EXPECT_TRUE(other->isUntitled());
    EXPECT_TRUE(other->isEdited());

    // A document saves over its own place, and over the place of one that has closed.
    open->setText("again");
    m_dialogs->saveLocation = notes;
    // Choosing the same path it already has is allowed for the document itself.
    EXPECT_TRUE(open->saveDocumentAs());
    EXPECT_EQ(textOfFile(notes), "again");
    ASSERT_TRUE(open->close());
    // Once Notes is closed its path is free, and the other document saves over the file without a
    // new error.
    EXPECT_TRUE(other->saveDocumentAs());
    EXPECT_EQ(textOfFile(notes), "other");
    EXPECT_EQ(m_dialogs->errors.size(), 1);
    QApplication::processEvents();
}

TEST_F(DocumentControllerTest, ClosingAllStopsAtTheFirstDocumentKeptOpen)
{
    // Unedited and first in the list, so it closes without a question.
    appkit::Document* saved = *m_controller.openDocument(makeFile("Saved.txt"), false);
    auto* edited = static_cast<TextDocument*>(m_controller.newDocument());
    appkit::Document* last = m_controller.newDocument();
    edited->setText("unsaved");
    EXPECT_TRUE(m_controller.hasEditedDocuments());

    m_dialogs->unsavedChangesAnswer = appkit::DocumentDialogs::UnsavedChangesAnswer::cancel;
    // The cancelled question about the edited document ends the pass: the unedited document before
    // it is already closed, and the document after it is never reached.
    EXPECT_FALSE(m_controller.closeAllDocuments());
    EXPECT_EQ(m_controller.documents(), QList<appkit::Document*>({edited, last}));
    // Only the pointer value is compared; the closed document is not used.
    EXPECT_NE(saved, nullptr);

    m_dialogs->unsavedChangesAnswer = appkit::DocumentDialogs::UnsavedChangesAnswer::dontSave;
    // Don't Save closes the edited document without writing it, and the pass goes on to close the
    // last one.
    EXPECT_TRUE(m_controller.closeAllDocuments());
    EXPECT_TRUE(m_controller.documents().isEmpty());
    QApplication::processEvents();
}

} // namespace
