// Text typed into the window's fields and not ended by Return or by leaving the field: every command that
// saves or closes the document, or works on it whole, takes it first.
#include "DocumentControllerTest.h"
#include "app/Document.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "canvas/CanvasView.h"
#include "canvas/CaptionEditor.h"
#include "document/editing/ScreenshotArrangement.h"
#include "graphics/Font.h"
#include "ledgerline/core/Property.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/ShadowType.h"
#include "model/entities/TextRect.h"
#include "model/selection/DocumentSelection.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorama;

namespace {

// Returns the first drawable of the screenshot that is a TextRect, or null when the screenshot has
// none.
model::TextRect* captionOf(model::Screenshot& screenshot)
{
    for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
        if (auto* caption = dynamic_cast<model::TextRect*>(mapping->drawable()))
            return caption;
    }
    return nullptr;
}

// An inspector field: the key it edits of the screenshot or of its caption, what is typed into it and the
// value that gives.
struct Field
{
    // Used only in failure messages and traces.
    const char* name;
    // Chooses whether valueOf reads the caption or the screenshot, and whether typeInto first
    // selects the caption on the canvas.
    bool ofCaption;
    // Both the key read through valueForKey and the key that editorOf looks for among the
    // inspector's rows.
    const char* keyPath;
    QString typed;
    QVariant expected;
};

const Field nameField{"the screenshot's name", false, "name", "Typed name", "Typed name"};
const Field captionTextField{"the caption's text, on two lines", true, "text", "Typed\ncaption",
                             "Typed\ncaption"};
// Numbers typed as text are expected back as doubles.
const Field shadowDistanceField{"the caption's shadow distance", true, "shadowDistance", "37", 37.0};
// The font is compared by point size, which valueOf takes from the Font value.
const Field fontSizeField{"the caption's font size", true, "font", "41", 41.0};

QVariant valueOf(model::Screenshot& screenshot, const Field& field)
{
    const model::Entity* object =
        field.ofCaption ? static_cast<model::Entity*>(captionOf(screenshot)) : &screenshot;
    QVariant value = object->valueForKey(field.keyPath);
    // A Font value is reduced to its point size so the font field can be checked against a plain
    // number such as 41.0.
    if (value.metaType() == QMetaType::fromType<graphics::Font>())
        return value.value<graphics::Font>().pointSize();
    return value;
}

// Where the user types into the row of field: its text area, number field or text field.
QWidget* editorOf(app::DocumentWindow& window, const Field& field)
{
    // Only rows whose object value edits the field's key are looked at; within a row, the first
    // editor visible in it is taken, checking the text area before the number field and the text
    // field.
    for (ledgerline::PropertyRowView* row : window.inspector()->rowViews()) {
        if (!row->objectValue() || row->objectValue()->valueKeyPath() != field.keyPath)
            continue;
        for (QWidget* editor : {static_cast<QWidget*>(row->findChild<QPlainTextEdit*>()),
                                static_cast<QWidget*>(row->findChild<QAbstractSpinBox*>()),
                                static_cast<QWidget*>(row->findChild<QLineEdit*>())}) {
            if (editor && editor->isVisibleTo(row))
                return editor;
        }
    }
    return nullptr;
}

class TypedTextTest : public DocumentControllerTest
{
protected:
    // A saved document of one screenshot with a caption casting a drop shadow, in its active window, the
    // template picker it opened with dismissed.
    app::Document* savedDocument()
    {
        // Null when no document could be made; callers assert on the result.
        app::Document* document = newDocumentWithoutPicker();
        if (!document)
            return nullptr;
        // The first template of the first group of the first category; its screenshot has to come
        // with a caption for the caption fields to work.
        const auto& chosen = templates::TemplateCategory::all().front().templateGroups().front().templates();
        model::Screenshot& screenshot =
            chosen.front()->instantiateScreenshot(*document->managedObjectContext());
        EXPECT_NE(captionOf(screenshot), nullptr);
        if (!captionOf(screenshot))
            return nullptr;
        captionOf(screenshot)->setShadowType(model::ShadowType::drop);
        // Pending changes are processed and the arrangement rebuilt before saving, so the saved
        // file holds the new screenshot.
        document->managedObjectContext()->processPendingChanges();
        document->arrangement().rearrange();
        EXPECT_TRUE(document->saveAs(m_folder.filePath("Typed.pelorama")));
        app::DocumentWindow* window = document->documentWindow();
        // Shortcuts sent to a field's editor reach the window's actions only while that window is
        // active.
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 30'000));
        // typeInto and the test cases read the screenshot back from this selection.
        document->selection().setScreenshot(&screenshot);
        return document;
    }

    // The field shown for the object it edits, with text typed into it as a user types: all of it
    // selected and replaced. Nothing ends the edit.
    static QWidget* typeInto(app::Document& document, const Field& field)
    {
        app::DocumentWindow& window = *document.documentWindow();
        model::Screenshot* screenshot = document.selection().screenshot();
        if (field.ofCaption)
            window.canvasView()->setSelection(captionOf(*screenshot));
        QWidget* editor = editorOf(window, field);
        EXPECT_NE(editor, nullptr) << field.name;
        if (!editor)
            return nullptr;
        editor->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(editor->hasFocus()) << field.name;
        // Ctrl+A selects the old value so the typed text replaces it rather than being added to
        // it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Each line break is typed as Return; only the caption text field has one, and it goes
        // into a text area.
        const QStringList lines = field.typed.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, lines[i]);
        }
        return editor;
    }

    static app::DocumentActions& actions(app::Document& document)
    {
        return *document.documentWindow()->documentActions();
    }

    // The screenshot of the document saved at the folder's package, opened again.
    model::Screenshot* reopened()
    {
        // Opens the same file that savedDocument saved to.
        auto opened = controller.openDocument(m_folder.filePath("Typed.pelorama"));
        EXPECT_TRUE(opened.hasValue());
        if (!opened)
            return nullptr;
        auto& list = static_cast<app::Document*>(*opened)->arrangement();
        // Null when the reopened document has no screenshots.
        return list.screenshots().value(0);
    }

    QTemporaryDir m_folder;
};

TEST_F(TypedTextTest, SavingAndClosingTakeWhatWasTypedIntoTheInspectorAsOneStep)
{
    // The ways of saving or closing that each case takes.
    enum class Road
    {
        saveKey,
        closeKey,
        quit,
        autosave
    };
    const struct
    {
        Field field;
        Road road;
    } cases[] = {
        {nameField, Road::saveKey},           {nameField, Road::closeKey},
        {captionTextField, Road::saveKey},    {captionTextField, Road::closeKey},
        {shadowDistanceField, Road::saveKey}, {fontSizeField, Road::closeKey},
        {captionTextField, Road::quit},       {nameField, Road::autosave},
    };
    // Each case starts from a freshly saved document and ends with none open, so the cases cannot
    // affect one another.
    for (const auto& [field, road] : cases) {
        SCOPED_TRACE(std::string(field.name) + ", road " + std::to_string(int(road)));
        app::Document* document = savedDocument();
        ASSERT_NE(document, nullptr);
        // Recorded before typing: taking the typed value should add exactly one step on top of
        // this.
        const int steps = document->undoStack()->index();
        QWidget* editor = typeInto(*document, field);
        ASSERT_NE(editor, nullptr);
        model::Screenshot& screenshot = *document->selection().screenshot();
        ASSERT_NE(valueOf(screenshot, field), field.expected) << "nothing ended the edit yet";

        switch (road) {
        case Road::saveKey:
        case Road::autosave:
            // Saving by shortcut and by autosave are checked in the same way.
            if (road == Road::saveKey)
                QTest::keySequence(editor, actions(*document).save()->shortcut());
            else
                ASSERT_TRUE(document->autosave());
            EXPECT_EQ(valueOf(screenshot, field), field.expected);
            EXPECT_FALSE(document->isEdited());
            EXPECT_EQ(document->undoStack()->index(), steps + 1);
            // The field goes on as after Return, with the focus.
            EXPECT_TRUE(editor->hasFocus());
            // The undo reverts only the open document; closing without asking then drops it, so
            // the file read below must still hold the typed value.
            document->undoStack()->undo();
            EXPECT_NE(valueOf(screenshot, field), field.expected);
            document->closeWithoutAsking();
            break;
        case Road::closeKey:
            // Ctrl+W, or what the platform's keys for closing are.
            QTest::keySequence(editor, actions(*document).close()->shortcut());
            break;
        case Road::quit:
            ASSERT_TRUE(controller.closeAllDocuments());
            break;
        }
        // Lets any closing that was deferred finish before checking that no document is open.
        QCoreApplication::processEvents();
        ASSERT_TRUE(controller.documents().isEmpty());
        model::Screenshot* saved = reopened();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(valueOf(*saved, field), field.expected);
        // Closes the reopened document so the next case begins with none.
        for (appkit::Document* open : controller.documents())
            open->closeWithoutAsking();
        QCoreApplication::processEvents();
    }
    // Errors are gathered over all the cases and checked only once, at the end.
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
}

TEST_F(TypedTextTest, AnAutosaveTakesWhatIsTypedOnTheCanvasAndLeavesTheEditorOpen)
{
    app::Document* document = savedDocument();
    ASSERT_NE(document, nullptr);
    model::Screenshot& screenshot = *document->selection().screenshot();
    model::TextRect* caption = captionOf(screenshot);
    canvas::CanvasView* canvasView = document->documentWindow()->canvasView();
    // The caption's place on the view is only meaningful once the canvas exists and has been
    // rendered.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return canvasView->canvas() && !canvasView->needsRendering(); }, 30'000));
    const graphics::Rect frame = canvasView->viewRect(*caption);
    // The view's y measure runs upwards from the bottom, so it is subtracted from the height to
    // give a widget coordinate; the double click opens the caption editor.
    QTest::mouseDClick(canvasView, Qt::LeftButton, {},
                       QPoint(qRound(frame.midX()), qRound(canvasView->height() - frame.midY())));
    canvas::CaptionEditor* editor = canvasView->editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Half");
    // Recorded after typing "Half": typing in the caption editor by itself adds no step.
    const int steps = document->undoStack()->index();

    ASSERT_TRUE(document->autosave());
    EXPECT_EQ(caption->text(), "Half");
    EXPECT_FALSE(document->isEdited());
    EXPECT_EQ(canvasView->editor(), editor);
    EXPECT_TRUE(editor->hasFocus());

    // Typing goes on in the same editor, and Return ends it with a step of its own.
    QTest::keyClicks(editor, " and whole");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(canvasView->editor(), nullptr);
    EXPECT_EQ(caption->text(), "Half and whole");
    // One step for the text the autosave took, another for the Return that ended the edit.
    EXPECT_EQ(document->undoStack()->index(), steps + 2);
    document->closeWithoutAsking();
    QCoreApplication::processEvents();
    model::Screenshot* saved = reopened();
    ASSERT_NE(saved, nullptr);
    // Only "Half" was saved; the text typed after the autosave was dropped when the document was
    // closed without asking.
    EXPECT_EQ(captionOf(*saved)->text(), "Half");
}

TEST_F(TypedTextTest, DuplicateTakesTheTypedNameFirstInAStepOfItsOwn)
{
    app::Document* document = savedDocument();
    ASSERT_NE(document, nullptr);
    QWidget* editor = typeInto(*document, nameField);
    ASSERT_NE(editor, nullptr);
    const int steps = document->undoStack()->index();

    QTest::keySequence(editor, actions(*document).duplicate()->shortcut());
    const QList<model::Screenshot*> screenshots = document->arrangement().screenshots();
    ASSERT_EQ(screenshots.size(), 2);
    EXPECT_EQ(screenshots[0]->name(), "Typed name");
    // The copy takes the typed name with " 2" appended, which shows the name was taken before the
    // duplicate was made.
    EXPECT_EQ(screenshots[1]->name(), "Typed name 2");
    // The typed name and the duplicate each make a step of their own.
    EXPECT_EQ(document->undoStack()->index(), steps + 2);
    // Undoing the duplicate keeps the name typed.
    document->undoStack()->undo();
    EXPECT_EQ(document->arrangement().screenshots().size(), 1);
    EXPECT_EQ(screenshots[0]->name(), "Typed name");
}

} // namespace
