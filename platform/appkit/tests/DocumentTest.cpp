/*
 * Tests of a single document without the controller: its untitled and edited state, save and Save
 * As, revert, autosave, close and saving with no one to ask. Each document talks to a
 * ScriptedUserInterface over the fixture's shared UserScript, so a test sets answers such as a
 * save location or an unsaved-changes answer before a call, then counts the questions and errors
 * that came back. The test TextDocument can be made to fail its writes, counts writes and write
 * attempts, and holds editorText, which these tests treat as text still held by an open editor and
 * expect save, autosave and close to take in.
 */
#include "CapturedDiagnostics.h"
#include "ScriptedUserInterface.h"
#include "TextDocument.h"
#include "appkit/core/StartingFolders.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Answer = appkit::DocumentUserInterface::UnsavedChangesAnswer;

class DocumentTest : public testing::Test
{
protected:
    // Untitled and unedited, with file type Text; autosaves is handed to the document and decides
    // whether it saves on its own after edits.
    std::unique_ptr<TextDocument> makeDocument(bool autosaves = false)
    {
        auto document = std::make_unique<TextDocument>(autosaves);
        document->setUserInterface(std::make_unique<ScriptedUserInterface>(m_user));
        document->initializeNewDocument("Text");
        return document;
    }

    // Every call writes the same Notes.txt, replacing what an earlier call left there. EXPECT
    // rather than ASSERT, because a gtest ASSERT can only be used in a function returning void.
    std::unique_ptr<TextDocument> openDocument(const QString& text, bool autosaves = false)
    {
        const QString path = m_folder.filePath("Notes.txt");
        writeTextFile(path, text);
        auto document = std::make_unique<TextDocument>(autosaves);
        document->setUserInterface(std::make_unique<ScriptedUserInterface>(m_user));
        EXPECT_TRUE(document->readFromPath(path, "Text"));
        return document;
    }

    QTemporaryDir m_folder;
    // Shared by every interface this fixture creates, so answers set here reach each document and
    // their questions are counted together.
    std::shared_ptr<UserScript> m_user = std::make_shared<UserScript>();
};

TEST_F(DocumentTest, NewDocumentIsUntitledAndUnedited)
{
    auto document = makeDocument();
    EXPECT_TRUE(document->isUntitled());
    EXPECT_FALSE(document->isEdited());
    EXPECT_EQ(document->displayName(), "Untitled");
    EXPECT_EQ(document->fileType(), "Text");
    EXPECT_FALSE(document->save()) << "an untitled document has no place to save to";
}

TEST_F(DocumentTest, EditedFollowsTheUndoStackAcrossSaves)
{
    auto document = openDocument("one");
    // Four changes in turn: edit to true, save to false, undo to true, and redo back to false at
    // the saved point.
    QSignalSpy edited(document.get(), &appkit::Document::editedChanged);
    document->setText("two");
    EXPECT_TRUE(document->isEdited());
    ASSERT_TRUE(document->save());
    EXPECT_FALSE(document->isEdited());
    document->undoStack()->undo();
    EXPECT_TRUE(document->isEdited());
    EXPECT_EQ(document->text(), "one");
    document->undoStack()->redo();
    EXPECT_FALSE(document->isEdited());
    ASSERT_EQ(edited.size(), 4);
    EXPECT_EQ(edited[0][0].toBool(), true);
    EXPECT_EQ(edited[3][0].toBool(), false);
}

TEST_F(DocumentTest, SaveOfAnUntitledDocumentAsksWhere)
{
    auto document = makeDocument();
    document->setText("hello");
    // An empty location stands for the user cancelling the save dialog, so nothing is saved and
    // the document stays untitled.
    m_user->saveLocation = "";
    EXPECT_FALSE(document->saveDocument());
    EXPECT_TRUE(document->isUntitled());

    m_user->saveLocation = m_folder.filePath("Greeting");
    QSignalSpy saved(document.get(), &appkit::Document::saved);
    ASSERT_TRUE(document->saveDocument());
    // Two questions, one for the cancelled attempt and one for this one; ".txt" is added to the
    // chosen name, and the display name leaves it out.
    EXPECT_EQ(m_user->saveQuestions, 2);
    EXPECT_EQ(document->filePath(), m_folder.filePath("Greeting.txt"));
    EXPECT_EQ(document->displayName(), "Greeting");
    EXPECT_EQ(textOfFile(document->filePath()), "hello");
    ASSERT_EQ(saved.size(), 1);
    // The saved signal's second argument tells how the save was made; here the first save is a
    // Save As.
    EXPECT_EQ(saved[0][1].value<appkit::SaveOperation>(), appkit::SaveOperation::saveAs);

    // Saving again stays where it is.
    document->setText("hello again");
    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(m_user->saveQuestions, 2);
    EXPECT_EQ(textOfFile(m_folder.filePath("Greeting.txt")), "hello again");
}

TEST_F(DocumentTest, FailedSaveIsPresentedAndKeepsTheDocumentEdited)
{
    auto document = openDocument("one");
    document->setText("two");
    document->failWrites = true;
    EXPECT_FALSE(document->saveDocument());
    ASSERT_EQ(m_user->errors.size(), 1);
    // Failures are presented as the document's name, "could not be saved", and the reason.
    EXPECT_EQ(m_user->errors.first(), "The document “Notes” could not be saved. The disk is full.");
    EXPECT_TRUE(document->isEdited());
    EXPECT_EQ(document->text(), "two");
}

TEST_F(DocumentTest, RevertAsksAndGoesBackToTheFile)
{
    auto document = openDocument("saved");
    document->setText("unsaved");
    // Reverting asks first, and a refusal changes nothing.
    m_user->revertAnswer = false;
    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_EQ(document->text(), "unsaved");

    m_user->revertAnswer = true;
    QSignalSpy reverted(document.get(), &appkit::Document::reverted);
    ASSERT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(document->text(), "saved");
    EXPECT_FALSE(document->isEdited());
    // Reverting reloads the file, empties the undo stack and emits reverted once.
    EXPECT_EQ(document->undoStack()->count(), 0);
    EXPECT_EQ(reverted.size(), 1);
}

TEST_F(DocumentTest, AutosavesInPlaceAfterTheDelay)
{
    // Untitled documents have no place to autosave to: edited first, with the shorter delay, one would
    // have been autosaved before the saved document below is.
    auto untitled = makeDocument(true);
    untitled->setAutosaveDelay(std::chrono::milliseconds(10));
    untitled->setText("new");

    auto document = openDocument("one", true);
    document->setAutosaveDelay(std::chrono::milliseconds(20));
    document->setText("two");
    document->setText("three");
    // Two edits inside the delay end in a single write of the latest text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isEdited(); }, 30'000));
    EXPECT_EQ(document->writes, 1);
    EXPECT_EQ(textOfFile(document->filePath()), "three");

    // The untitled document, though edited and due first, has no file to write to, so no write was
    // even tried.
    EXPECT_TRUE(untitled->isEdited());
    EXPECT_EQ(untitled->writeAttempts, 0);
}

TEST_F(DocumentTest, FailingAutosavesArePresentedOncePerStreak)
{
    auto document = openDocument("one", true);
    document->setAutosaveDelay(std::chrono::milliseconds(5));
    document->failWrites = true;
    document->setText("two");
    // The first failing autosave is presented.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_user->errors.size() == 1; }, 30'000));
    document->setText("three");
    // The next autosave fails as well, and says nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->writeAttempts == 2; }, 30'000));
    EXPECT_EQ(m_user->errors.size(), 1);
    EXPECT_TRUE(document->isEdited());

    // A successful save ends the streak, so the next failing autosave is presented again as the
    // second error.
    document->failWrites = false;
    ASSERT_TRUE(document->save());
    document->failWrites = true;
    document->setText("four");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_user->errors.size() == 2; }, 30'000));
}

TEST_F(DocumentTest, ClosingAsksAboutUnsavedChangesUnlessItCanAutosave)
{
    auto unedited = makeDocument();
    QSignalSpy closed(unedited.get(), &appkit::Document::closed);
    // Unedited, it closes at once without a question.
    EXPECT_TRUE(unedited->close());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(m_user->unsavedChangesQuestions, 0);

    auto untitled = makeDocument(true);
    untitled->setText("draft");
    m_user->unsavedChangesAnswer = Answer::cancel;
    // Cancel keeps it open; Save, with the save dialog then cancelled, keeps it open too; Don't
    // Save closes it without writing. That makes three questions, even though it autosaves,
    // because it has no file.
    EXPECT_FALSE(untitled->close());
    m_user->unsavedChangesAnswer = Answer::save;
    m_user->saveLocation = "";
    EXPECT_FALSE(untitled->close()) << "cancelling the save dialog keeps the document open";
    m_user->unsavedChangesAnswer = Answer::dontSave;
    EXPECT_TRUE(untitled->close());
    EXPECT_EQ(untitled->writes, 0);
    EXPECT_EQ(m_user->unsavedChangesQuestions, 3);

    auto autosaving = openDocument("one", true);
    autosaving->setText("two");
    // Autosaving and with a file, it saves on close without asking.
    EXPECT_TRUE(autosaving->close());
    EXPECT_EQ(m_user->unsavedChangesQuestions, 3);
    EXPECT_EQ(textOfFile(autosaving->filePath()), "two");

    auto manual = openDocument("one", false);
    manual->setText("three");
    m_user->unsavedChangesAnswer = Answer::save;
    // Not autosaving, it asks; Save writes the file and lets it close.
    EXPECT_TRUE(manual->close());
    EXPECT_EQ(m_user->unsavedChangesQuestions, 4);
    EXPECT_EQ(textOfFile(manual->filePath()), "three");
}

TEST_F(DocumentTest, SavingAndClosingTakeWhatAnOpenEditorHolds)
{
    auto saved = openDocument("one");
    saved->editorText = "typed";
    // Uncommitted editor text counts and is written, and a save the user asked for also closes the
    // editor.
    EXPECT_TRUE(saved->saveDocument());
    EXPECT_EQ(textOfFile(saved->filePath()), "typed");
    EXPECT_FALSE(saved->isEdited());
    EXPECT_FALSE(saved->editorOpen) << "a save the user asked for ends the editing";

    // An autosave takes the text of an editor and leaves it open for more typing, even when nothing
    // else was edited.
    auto autosaved = openDocument("one", true);
    autosaved->editorText = "typed on";
    EXPECT_TRUE(autosaved->autosave());
    EXPECT_EQ(textOfFile(autosaved->filePath()), "typed on");
    EXPECT_TRUE(autosaved->editorOpen);
    EXPECT_FALSE(autosaved->isEdited());

    auto closed = openDocument("one", true);
    closed->editorText = "typed before closing";
    EXPECT_TRUE(closed->close());
    EXPECT_EQ(textOfFile(closed->filePath()), "typed before closing");
    EXPECT_EQ(m_user->unsavedChangesQuestions, 0);

    auto asked = openDocument("one", false);
    asked->editorText = "typed, then cancelled";
    m_user->unsavedChangesAnswer = Answer::cancel;
    // The cancelled close still took the editor's text into the document's own text.
    EXPECT_FALSE(asked->close()) << "the editor's text is a change worth asking about";
    EXPECT_EQ(m_user->unsavedChangesQuestions, 1);
    EXPECT_EQ(asked->text(), "typed, then cancelled");
}

// When nobody can answer (the session ends) a document keeps what closing keeps without asking, and more:
// one that has no place to be saved in gets a new one in the documents folder, under its own name made
// unique, and nothing there is written over. Where the changes cannot be kept, it says why.
TEST_F(DocumentTest, SavingWithoutAskingKeepsEveryEditedDocument)
{
    // How the document came to be before saving without asking.
    enum class Kind
    {
        opened,
        // Its file deleted while it was open.
        gone,
        untitled,
    };
    // Each row is the document's setup, then the outcome expected: error is the message of a
    // failed result, newPlace is the name under the documents folder it moves to, and saved is its
    // file's text afterwards.
    const struct
    {
        const char* name;
        Kind kind;
        bool autosaves;
        QString editorText;
        bool failWrites;
        // What the documents folder holds before.
        QStringList taken;
        QString error;
        // The document's new place in the documents folder, if any.
        QString newPlace;
        QString saved;
    } cases[] = {
        {"unedited", Kind::opened, true, "", false, {}, "", "", "one"},
        {"typed into an editor", Kind::opened, true, "typed", false, {}, "", "", "typed"},
        {"failing disk",
         Kind::opened,
         true,
         "typed",
         true,
         {},
         "The document “Notes” could not be saved. The disk is full.",
         "",
         "one"},
        {"saves only when told",
         Kind::opened,
         false,
         "typed",
         false,
         {},
         "The document “Notes” has unsaved changes, and nobody was there to say whether to save them: they "
         "are not kept.",
         "",
         "one"},
        {"never saved", Kind::untitled, true, "draft", false, {}, "", "Untitled.txt", "draft"},
        {"never saved, unedited", Kind::untitled, true, "", false, {}, "", "", ""},
        {"never saved, saves only when told",
         Kind::untitled,
         false,
         "draft",
         false,
         {},
         "",
         "Untitled.txt",
         "draft"},
        {"never saved, its name taken",
         Kind::untitled,
         true,
         "draft",
         false,
         {"Untitled.txt", "Untitled 2.txt"},
         "",
         "Untitled 3.txt",
         "draft"},
        {"never saved, failing disk",
         Kind::untitled,
         true,
         "draft",
         true,
         {},
         "The document “Untitled” could not be saved. The disk is full.",
         "",
         ""},
        {"deleted while open", Kind::gone, true, "typed", false, {"Notes 2.txt"}, "", "Notes.txt", "typed"},
        {"deleted while open, its name taken",
         Kind::gone,
         true,
         "typed",
         false,
         {"Notes.txt"},
         "",
         "Notes 2.txt",
         "typed"},
    };
    // XDG_CONFIG_HOME points at the fixture folder, so user-dirs.dirs written there below names
    // the documents folder for each case.
    const QByteArray configuration = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    for (const auto& expected : cases) {
        // The user's documents folder, which the folder used last does not replace.
        const QTemporaryDir documents;
        const QDir folder(documents.path());
        writeTextFile(m_folder.filePath("user-dirs.dirs"),
                      "XDG_DOCUMENTS_DIR=\"" + documents.path() + "\"\n");
        // The last-used folder is set to a different folder, so each case shows the new place
        // comes from the documents folder and not from it.
        appkit::StartingFolders::remember(appkit::StartingFolders::documentsKind, m_folder.path());
        for (const QString& name : expected.taken)
            writeTextFile(folder.filePath(name), "taken");
        // A gone document is opened like the others, and its file is deleted only after it is
        // open.
        auto document = expected.kind == Kind::untitled ? makeDocument(expected.autosaves)
                                                        : openDocument("one", expected.autosaves);
        const QString previousPath = document->filePath();
        if (expected.kind == Kind::gone) {
            ASSERT_TRUE(QFile::remove(previousPath));
        }
        document->editorText = expected.editorText;
        document->failWrites = expected.failWrites;

        const appkit::DocumentResult<QString> result = document->saveWithoutAsking();

        // A failure compares its message, and success compares as an empty string.
        EXPECT_EQ(result ? QString() : result.error().message(), expected.error) << expected.name;
        const QString newPlace = expected.newPlace.isEmpty() ? QString() : folder.filePath(expected.newPlace);
        // A successful result holds the new path, or is empty when the document kept its place.
        // For example, with Untitled.txt and Untitled 2.txt taken, it is Untitled 3.txt; with only
        // Notes 2.txt taken, a deleted Notes gets Notes.txt again.
        EXPECT_EQ(result ? *result : QString(), newPlace) << expected.name;
        EXPECT_EQ(document->filePath(), newPlace.isEmpty() ? previousPath : newPlace) << expected.name;
        if (!document->isUntitled()) {
            EXPECT_EQ(textOfFile(document->filePath()), expected.saved) << expected.name;
        }
        // It stays edited exactly when an error is expected, including the not-autosaving document
        // whose changes are not kept.
        EXPECT_EQ(document->isEdited(), !expected.error.isEmpty()) << expected.name;
        EXPECT_FALSE(document->isClosed()) << expected.name;
        // What stood there is left as it was, and nothing else is made.
        QStringList present = expected.taken;
        if (!expected.newPlace.isEmpty())
            present.append(expected.newPlace);
        present.sort();
        // The documents folder holds exactly the names that were there before plus the new place,
        // with no temporary or extra files.
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  present)
            << expected.name;
        for (const QString& name : expected.taken) {
            EXPECT_EQ(textOfFile(folder.filePath(name)), "taken") << expected.name;
        }
    }
    // The remembered folder and the environment are put back for later tests.
    QSettings().remove("StartingFolders");
    if (configuration.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configuration);
    // Over every case, nothing was asked and nothing was presented; failures came back only in the
    // results.
    EXPECT_EQ(m_user->unsavedChangesQuestions + m_user->saveQuestions, 0);
    EXPECT_TRUE(m_user->errors.isEmpty());
}

TEST_F(DocumentTest, ClosingAfterAFailedAutosaveOffersToSaveElsewhere)
{
    auto document = openDocument("one", true);
    document->setText("two");
    document->failWrites = true;
    m_user->unsavedChangesAnswer = Answer::save;
    m_user->saveLocation = "";
    // The failed autosave is presented once, then the save dialog is offered and cancelled, so the
    // document stays open and edited.
    EXPECT_FALSE(document->close());
    EXPECT_EQ(m_user->errors.size(), 1);
    EXPECT_EQ(m_user->saveQuestions, 1);
    EXPECT_FALSE(document->isClosed());
    EXPECT_TRUE(document->isEdited());
}

TEST_F(DocumentTest, WithoutAUserInterfaceNothingIsAskedAndNothingIsLost)
{
    // No interface is set, so every step that would need a question fails and keeps the changes.
    auto untitled = std::make_unique<TextDocument>();
    untitled->initializeNewDocument("Text");
    untitled->setText("draft");
    EXPECT_FALSE(untitled->saveDocument()) << "no one says where to save it";
    EXPECT_FALSE(untitled->close()) << "no one can agree to dropping the changes";
    EXPECT_FALSE(untitled->isClosed());
    EXPECT_TRUE(untitled->isEdited());

    const QString path = m_folder.filePath("Notes.txt");
    writeTextFile(path, "saved");
    TextDocument opened;
    ASSERT_TRUE(opened.readFromPath(path, "Text"));
    opened.setText("unsaved");
    // Revert needs a yes from the user, so with no one to answer it changes nothing.
    EXPECT_FALSE(opened.revertDocumentToSaved());
    EXPECT_EQ(opened.text(), "unsaved");

    opened.failWrites = true;
    // Captures what is written to the diagnostic output while this object lives, so the test can
    // read the warning instead of an error dialog.
    testsupport::CapturedDiagnostics diagnostics;
    EXPECT_FALSE(opened.saveDocument());
    EXPECT_EQ(diagnostics.take(), "Warning: The document “Notes” could not be saved. The disk is full.\n");
    EXPECT_TRUE(opened.isEdited());
}

TEST_F(DocumentTest, ADocumentWhoseUserInterfaceWasRemovedAsksNoOneAgain)
{
    m_user->unsavedChangesAnswer = Answer::dontSave;
    m_user->revertAnswer = true;
    const std::unique_ptr<TextDocument> document = openDocument("saved");
    document->setText("unsaved");
    // The scripted answers would allow both revert and close, but once the interface is removed
    // they are never read, as the question counts show.
    document->setUserInterface(nullptr);

    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_FALSE(document->close());
    EXPECT_EQ(document->text(), "unsaved");
    EXPECT_FALSE(document->isClosed());
    EXPECT_EQ(m_user->revertQuestions + m_user->unsavedChangesQuestions, 0);
}

} // namespace
