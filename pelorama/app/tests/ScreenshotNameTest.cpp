// A screenshot's name is its exported file's name and must stay unique: the inspector's name row takes a
// new name only when no other screenshot has it, so that no rename leaves a document that no save takes.
#include "DocumentControllerTest.h"
#include "app/Document.h"
#include "app/languages/AddLanguageDialog.h"
#include "app/languages/LanguageCommands.h"
#include "app/list/ScreenshotListView.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "document/editing/ScreenshotArrangement.h"
#include "ledgerline/core/Property.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "model/entities/Screenshot.h"
#include "model/selection/DocumentSelection.h"
#include "store/ManagedObjectContext.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorama;

namespace {

const QString uniqueNameMessage = QStringLiteral("The name of the screenshot must be unique");

QStringList namesOf(app::Document& document)
{
    QStringList names;
    for (const model::Screenshot* screenshot : document.arrangement().screenshots())
        names.append(screenshot->name());
    return names;
}

// Whether no two screenshots have equal names (canonically equivalent ones are equal).
bool namesAreUnique(app::Document& document)
{
    QSet<QString> seen;
    const QStringList names = namesOf(document);
    for (const QString& name : names)
        seen.insert(name.normalized(QString::NormalizationForm_D));
    return seen.size() == names.size();
}

class ScreenshotNameTest : public DocumentControllerTest
{
protected:
    void SetUp() override
    {
        DocumentControllerTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // A saved document of the screenshots "Home", "Café" and "Settings", in its active window, the first
    // one selected and the template picker it opened with dismissed.
    app::Document* savedDocument()
    {
        app::Document* document = newDocumentWithoutPicker();
        if (!document)
            return nullptr;
        store::ManagedObjectContext& context = *document->managedObjectContext();
        const QStringList names{"Home", QString::fromUtf8("Caf\u00e9"), "Settings"};
        for (qsizetype i = 0; i < names.size(); ++i) {
            model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
            screenshot.setName(names[i]);
            screenshot.setOrder(double(i));
        }
        context.processPendingChanges();
        document->arrangement().rearrange();
        EXPECT_TRUE(document->saveAs(m_folder.filePath("Names.pelorama")));
        app::DocumentWindow* window = document->documentWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 30'000));
        document->selection().setScreenshot(document->arrangement().screenshots().value(0));
        return document;
    }

    // The inspector's name field of the selected screenshot.
    static QLineEdit* nameField(app::Document& document)
    {
        for (ledgerline::PropertyRowView* row : document.documentWindow()->inspector()->rowViews()) {
            if (row->objectValue() && row->objectValue()->valueKeyPath() == "name")
                return row->findChild<QLineEdit*>();
        }
        return nullptr;
    }

    // Types name over the selected screenshot's name, as a user does; Return ends the edit when asked to.
    static QLineEdit* typeName(app::Document& document, const QString& name, bool pressReturn = true)
    {
        QLineEdit* field = nameField(document);
        EXPECT_NE(field, nullptr);
        if (!field)
            return nullptr;
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : name) {
            // A key of a keyboard layout QTest does not spell: the event carries the character typed.
            if (character.unicode() >= 0x80) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
                QApplication::sendEvent(field, &press);
            } else {
                QTest::keyClick(field, character.toLatin1());
            }
        }
        if (pressReturn)
            QTest::keyClick(field, Qt::Key_Return);
        return field;
    }

    QTemporaryDir m_folder;
};

TEST_F(ScreenshotNameTest, ANameAnotherScreenshotHasIsRefusedAndTheFieldShowsTheNameKept)
{
    const struct
    {
        const char* what;
        QString typed;
        bool refused;
    } cases[] = {
        {"the name of another screenshot", "Settings", true},
        {"an equivalent form of another's name", QString::fromUtf8("Cafe\u0301"), true},
        {"its own name", "Home", false},
        {"a name no screenshot has", "Start", false},
    };
    for (const auto& [what, typed, refused] : cases) {
        SCOPED_TRACE(what);
        dialogs->errors.clear();
        app::Document* document = savedDocument();
        ASSERT_NE(document, nullptr);
        model::Screenshot& renamed = *document->selection().screenshot();
        const int steps = document->undoStack()->index();

        QLineEdit* field = typeName(*document, typed);
        ASSERT_NE(field, nullptr);

        if (refused) {
            // The alert comes once control is back in the event loop.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->errors.isEmpty(); }, 30'000));
            EXPECT_EQ(dialogs->errors.join("; ").toStdString(), uniqueNameMessage.toStdString());
            EXPECT_EQ(renamed.name().toStdString(), "Home");
            EXPECT_EQ(field->text().toStdString(), "Home");
            EXPECT_EQ(document->undoStack()->index(), steps);
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs->errors.join("; ").toStdString(), "");
            EXPECT_EQ(renamed.name().toStdString(), typed.toStdString());
            EXPECT_EQ(field->text().toStdString(), typed.toStdString());
        }
        EXPECT_TRUE(field->hasFocus());
        // The next edit of the field starts from what it shows.
        typeName(*document, "Renamed Later");
        EXPECT_EQ(renamed.name().toStdString(), "Renamed Later");
        EXPECT_TRUE(namesAreUnique(*document));
        const appkit::DocumentResult<> saved = document->save();
        EXPECT_TRUE(saved.hasValue()) << saved.error().message().toStdString();
        document->closeWithoutAsking();
        QCoreApplication::processEvents();
    }
}

// A taken name typed and not ended reaches the document as every save takes the fields: refused there too,
// the save goes on with the name the screenshot keeps and writes the other edits. The end of a session
// saves without asking and shows nothing on its way out.
TEST_F(ScreenshotNameTest, ATakenNameLeftInTheFieldIsRefusedAsTheSaveTakesItAndTheSaveSucceeds)
{
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "the end of the session" : "Ctrl+S");
        dialogs->errors.clear();
        app::Document* document = savedDocument();
        ASSERT_NE(document, nullptr);
        model::Screenshot& renamed = *document->selection().screenshot();
        model::Screenshot& other = *document->arrangement().screenshots().value(2);
        other.setBackgroundType(model::BackgroundType::solid);
        document->managedObjectContext()->processPendingChanges();
        QLineEdit* field = typeName(*document, "Settings", false);
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(renamed.name(), "Home") << "nothing ended the edit yet";

        if (sessionEnd) {
            const auto saved = document->saveWithoutAsking();
            EXPECT_TRUE(saved.hasValue()) << saved.error().message().toStdString();
        } else {
            QTest::keySequence(field, document->documentWindow()->documentActions()->save()->shortcut());
            // The alert comes once control is back in the event loop.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->errors.isEmpty(); }, 30'000));
            EXPECT_EQ(dialogs->errors.join("; ").toStdString(), uniqueNameMessage.toStdString());
        }
        EXPECT_EQ(renamed.name().toStdString(), "Home");
        EXPECT_EQ(field->text().toStdString(), "Home");
        EXPECT_FALSE(document->isEdited());
        document->closeWithoutAsking();
        QCoreApplication::processEvents();
        auto reopened = controller.openDocument(m_folder.filePath("Names.pelorama"));
        ASSERT_TRUE(reopened.hasValue()) << reopened.error().message().toStdString();
        auto& saved = *static_cast<app::Document*>(*reopened);
        EXPECT_EQ(namesOf(saved).join(", ").toStdString(), "Home, Café, Settings");
        EXPECT_EQ(saved.arrangement().screenshots().value(2)->backgroundType(), model::BackgroundType::solid);
        saved.closeWithoutAsking();
        QCoreApplication::processEvents();
    }
}

// Renames, pastes, duplicates, deletions and a new language taken back and done again, one step at a time: no
// state on the way has two equal names, and each one saves.
TEST_F(ScreenshotNameTest, UndoAndRedoAcrossRenamesPastesDuplicatesDeletionsAndLanguagesNeverBringEqualNames)
{
    app::Document* document = savedDocument();
    ASSERT_NE(document, nullptr);
    app::DocumentActions& actions = *document->documentWindow()->documentActions();
    // The commands edit the list's screenshots from the list, not the field's text.
    const auto select = [document](int row) {
        document->documentWindow()->screenshotList()->setFocus(Qt::MouseFocusReason);
        document->selection().setScreenshot(document->arrangement().screenshots().value(row));
    };
    const int start = document->undoStack()->index();

    typeName(*document, "Start"); // Home -> Start
    select(2);
    actions.copy()->trigger();
    actions.paste()->trigger();       // a second Settings, made unique
    actions.addLanguage()->trigger(); // a language of the captions, added through its dialog
    const auto addLanguageDialog = [document] {
        return document->documentWindow()->languageCommands()->addLanguageDialog();
    };
    ASSERT_NE(addLanguageDialog(), nullptr);
    QTest::keyClicks(addLanguageDialog()->searchField(), "de-DE");
    QTest::keyClick(addLanguageDialog()->searchField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return addLanguageDialog() == nullptr; }, 30'000));
    select(2);
    actions.remove()->trigger(); // the first Settings goes
    select(2);
    typeName(*document, "Settings"); // free again: the pasted one takes it
    select(0);
    typeName(*document, "Settings"); // taken: refused
    select(0);
    actions.duplicate()->trigger();
    select(1);
    typeName(*document, "Home"); // the name the first had
    // The alert comes once control is back in the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->errors.isEmpty(); }, 30'000));
    EXPECT_EQ(dialogs->errors.join("; ").toStdString(), uniqueNameMessage.toStdString());
    const QStringList done = namesOf(*document);
    ASSERT_TRUE(namesAreUnique(*document)) << done.join(", ").toStdString();
    const int end = document->undoStack()->index();
    ASSERT_GE(end - start, 7);

    QStringList seen;
    const auto check = [&] {
        seen.append(namesOf(*document).join(", "));
        EXPECT_TRUE(namesAreUnique(*document)) << seen.last().toStdString();
        const appkit::DocumentResult<> saved = document->save();
        EXPECT_TRUE(saved.hasValue())
            << seen.last().toStdString() << ": " << saved.error().message().toStdString();
    };
    while (document->undoStack()->index() > start) {
        const int before = document->undoStack()->index();
        actions.undo()->trigger();
        ASSERT_LT(document->undoStack()->index(), before);
        check();
    }
    EXPECT_EQ(namesOf(*document).join(", ").toStdString(), "Home, Café, Settings");
    while (document->undoStack()->index() < end) {
        const int before = document->undoStack()->index();
        actions.redo()->trigger();
        ASSERT_GT(document->undoStack()->index(), before);
        check();
    }
    EXPECT_EQ(namesOf(*document).join(", ").toStdString(), done.join(", ").toStdString());
}

} // namespace
