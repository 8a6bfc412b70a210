// The document and its window, up to the whole path a user takes: a new document, a template chosen in
// the picker, a caption edited in the inspector, saved, closed and opened again.
#include "app/Document.h"

#include "DocumentControllerTest.h"
#include "PostedEvents.h"
#include "SilentDialogs.h"
#include "TestContext.h"
#include "app/DocumentLock.h"
#include "app/list/ScreenshotListModel.h"
#include "app/list/ScreenshotListView.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "app/window/PaneSplitter.h"
#include "app/window/SidebarToggleControl.h"
#include "appkit/widgets/DocumentController.h"
#include "appkit/widgets/DocumentDialogs.h"
#include "appkit/widgets/DocumentWindows.h"
#include "canvas/CanvasView.h"
#include "canvas/CaptionEditor.h"
#include "document/editing/ScreenshotArrangement.h"
#include "ledgerline/core/Property.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "ledgerline/widgets/StringPropertyTableCellView.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"
#include "model/selection/DocumentSelection.h"
#include "store/FetchRequest.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"
#include "templates/picker/CollectionView.h"
#include "templates/picker/TemplateViewController.h"
#include "tessaline/Shared/App.h"
#include "tessaline/Tessaline/ColorPickerButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace pelorama;

namespace {

// Tests built on the fixture's controller; the helpers drive the window as a user would, by
// activating it, reaching the picker sheet and the inspector's rows, typing and ending edits, and
// reading a saved package's files back so that two saves can be compared byte for byte.
class DocumentTest : public DocumentControllerTest
{
protected:
    // Two steps: activateWindow is only a request to the window system, so setActiveWindow also
    // makes the window Qt's active window straight away.
    static void activate(app::Document& document)
    {
        QWidget* window = document.documentWindow();
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

    // The sheet that holds the template picker; the tests take nullptr here to mean that no picker
    // is open, whether it closed or never opened.
    static templates::SheetWindow* pickerSheet(app::Document& document)
    {
        return document.documentWindow()->commands()->templatePickerSheet();
    }

    // The template picker while its sheet is open; nullptr otherwise.
    static templates::TemplateViewController* pickerController(app::Document& document)
    {
        templates::SheetWindow* sheet = pickerSheet(document);
        // qobject_cast gives nullptr when the sheet holds anything other than a
        // TemplateViewController, so callers get nullptr both without a sheet and with a different
        // one.
        return sheet ? qobject_cast<templates::TemplateViewController*>(sheet->contentViewController())
                     : nullptr;
    }

    // A new document whose window is active, the template picker it opens with dismissed as a user does.
    app::Document* newDocumentPastThePicker()
    {
        app::Document* document = newDocument();
        if (!document)
            return nullptr;
        // Unlike the fixture's newDocumentWithoutPicker, this neither shows the window nor waits
        // for the sheet to go after the click; the cancel click is the last step.
        templates::TemplateViewController* picker = activateUntilPickerOpens(*document);
        // A missing picker is only recorded as a failure; the document is still returned, so a
        // caller's ASSERT_NE on it does not catch this case.
        EXPECT_NE(picker, nullptr);
        if (picker)
            QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        return document;
    }

    // Activates a new document's window and waits for the template picker that opens on it; nullptr when
    // none opens.
    templates::TemplateViewController* activateUntilPickerOpens(app::Document& document)
    {
        activate(document);
        // Polls for the sheet for up to 30'000 ms; qWaitFor keeps processing events in between,
        // which lets the work that activation posted run.
        if (!QTest::qWaitFor([&] { return pickerSheet(document) != nullptr; }, 30'000))
            return nullptr;
        // The sheet exists by now, but this still yields nullptr if its content is not the picker.
        return pickerController(document);
    }

    static app::DocumentActions& actions(app::Document& document)
    {
        // The window's actions, through which the tests reach menu items such as Undo, Redo,
        // Delete and the screenshot list's toggle.
        return *document.documentWindow()->documentActions();
    }

    // The row of the inspector that edits keyPath of the shown object.
    static ledgerline::StringPropertyTableCellView* stringEditor(app::Document& document,
                                                                 const QString& keyPath)
    {
        // Rows are searched in order and the first whose value has keyPath wins; rows with no
        // object value are skipped.
        for (ledgerline::PropertyRowView* row : document.documentWindow()->inspector()->rowViews()) {
            if (row->objectValue() && row->objectValue()->valueKeyPath() == keyPath)
                return dynamic_cast<ledgerline::StringPropertyTableCellView*>(row->cellView());
        }
        // Reached when no row edits keyPath; a matching row whose cell is not a string cell also
        // gives nullptr, through the dynamic_cast above.
        return nullptr;
    }

    // Puts text in place of what the editor held, without ending the edit; finish does that.
    static void type(QWidget* editor, const QString& text)
    {
        editor->setFocus();
        // Ctrl+A selects everything first, so the typed keys replace the old value instead of
        // being added at the cursor.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }

    // Ends the edit as the user does: Return in a field, leaving a text view.
    static void finish(QWidget* editor)
    {
        // A line edit commits on Return; any other editor, such as a multi-line text view where
        // Return would be typed as a new line, is ended by a focus-out event instead.
        if (qobject_cast<QLineEdit*>(editor)) {
            QTest::keyClick(editor, Qt::Key_Return);
            return;
        }
        QFocusEvent out(QEvent::FocusOut);
        // sendEvent delivers the event synchronously, so the commit has happened when finish
        // returns and the model can be checked on the next line.
        QCoreApplication::sendEvent(editor, &out);
    }

    // The drawables of the screenshot that are a T, in the order of its mappings; mappings holding
    // another kind of drawable are skipped.
    template <typename T> static QList<T*> drawablesOf(model::Screenshot& screenshot)
    {
        QList<T*> found;
        for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
            // dynamic_cast also yields nullptr for a mapping with no drawable, so such a mapping
            // is skipped as well.
            if (auto* drawable = dynamic_cast<T*>(mapping->drawable()))
                found.append(drawable);
        }
        return found;
    }

    static model::TextRect* firstCaption(model::Screenshot& screenshot)
    {
        // value(0) returns nullptr on an empty list rather than failing, so a screenshot without a
        // caption yields nullptr.
        return drawablesOf<model::TextRect>(screenshot).value(0);
    }

    // Every file of the folder at path, by path inside it, with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString& path)
    {
        QMap<QString, QByteArray> files;
        // Hidden and System take in dot files and special files too, and Subdirectories descends
        // into nested folders, so every file of the package counts.
        QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            // Keys are relative to path, e.g. "StoreContent/persistentStore" for
            // path/StoreContent/persistentStore, which is how the tests look files up by name.
            files.insert(QDir(path).relativeFilePath(file.fileName()), file.readAll());
        }
        return files;
    }
};

TEST_F(DocumentTest, ANewDocumentStartsWithItsMetadataAndNoUndoHistory)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->metadata().dictionary().value("FileVersion"), QVariant(1));
    EXPECT_EQ(document->metadata().dictionary().value("AppVersion"), QVariant(tessaline::App::version()));
    // Filling in the metadata at creation leaves nothing to undo and no edited mark.
    EXPECT_EQ(document->undoStack()->count(), 0);
    EXPECT_FALSE(document->isEdited());
}

TEST_F(DocumentTest, TheWindowHoldsListCanvasAndInspectorFromLeftToRight)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    app::DocumentWindow* window = document->documentWindow();
    QSplitter* panes = window->splitter();
    // Exactly three panes, in the order list, canvas and inspector.
    ASSERT_EQ(panes->count(), 3);
    EXPECT_EQ(panes->widget(0), window->screenshotList());
    EXPECT_EQ(panes->widget(1), window->canvasView());
    EXPECT_EQ(panes->widget(2), window->inspector()->view());
    // The inspector starts at least 250 wide and cannot be dragged narrower than 250.
    EXPECT_GE(window->inspector()->view()->width(), 250);
    EXPECT_EQ(window->inspector()->view()->minimumWidth(), 250);
    // Both segments start on; segment 0 is the screenshot list, as the sidebar test shows by
    // clicking it.
    EXPECT_TRUE(window->sidebarToggle()->isSelected(0));
    EXPECT_TRUE(window->sidebarToggle()->isSelected(1));
    // No screenshot: no canvas, an empty inspector.
    EXPECT_EQ(window->canvasView()->canvas(), nullptr);
    EXPECT_EQ(window->inspector()->object(), nullptr);
    // The toolbar's buttons carry their identifiers, the feedback button among them.
    for (const char* identifier : {"add", "export", "share", "feedback"})
        EXPECT_NE(window->toolbar()->findChild<QAbstractButton*>(identifier), nullptr) << identifier;
}

TEST_F(DocumentTest, ThePickerOpensOnceWhenANewDocumentFirstBecomesActive)
{
    app::Document* document = newDocumentPastThePicker();
    ASSERT_NE(document, nullptr);
    // Cancelling takes the sheet away at once and adds no screenshot.
    EXPECT_EQ(pickerSheet(*document), nullptr);
    EXPECT_TRUE(document->arrangement().screenshots().isEmpty());

    // Another window takes activation, so that the document's window becomes active for a second
    // time.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    activate(*document);
    // The picker would be on its way once the window system has made the window active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->documentWindow(), 30'000));
    ASSERT_TRUE(testsupport::handleEventsPostedSoFar());
    // The picker opens only on the first activation: none is there after the second.
    EXPECT_EQ(pickerSheet(*document), nullptr);
}

TEST_F(DocumentTest, TheSidebarToggleCollapsesAPaneAndTheCanvasRendersAgainAtItsNewWidth)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    app::DocumentWindow* window = document->documentWindow();
    // One screenshot, so that the canvas has something to render; its first render is awaited
    // before renders are counted.
    insertScreenshots(*document->managedObjectContext(), {"A"});
    window->show();
    canvas::CanvasView* canvasView = window->canvasView();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return canvasView->contents().has_value() && !canvasView->needsRendering(); }, 30'000));
    int renders = 0;
    // The connection ends when this object does, so the lambda never touches the locals it
    // captures after the test returns.
    const QObject counting; // ends the counting with the test
    QObject::connect(canvasView, &canvas::CanvasView::didRender, &counting, [&] { ++renders; });
    // The width before collapsing, to compare with the width after.
    const int canvasWidth = canvasView->width();

    app::SidebarToggleControl* toggle = window->sidebarToggle();
    // Clicks the centre of segment 0, the list's segment.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(0).center());
    EXPECT_FALSE(toggle->isSelected(0));
    // The View menu's item follows the pane.
    EXPECT_FALSE(actions(*document).showScreenshotList()->isChecked());
    // The pane hides through an animation; waiting for it to end means the canvas has reached its
    // final width.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !window->screenshotList()->isVisible() &&
                   !window->splitter()->isAnimating(window->screenshotList());
        },
        30'000));
    // At least one render after the width changed, and none still pending.
    EXPECT_TRUE(QTest::qWaitFor([&] { return renders > 0 && !canvasView->needsRendering(); }, 30'000));
    EXPECT_GT(canvasView->width(), canvasWidth);
    // The picture fills the wider pane.
    const double scale = std::min(canvasView->width() / 400.0, canvasView->height() / 300.0);
    EXPECT_NEAR(canvasView->contents()->size().width, 400 * scale, 0.5);

    // The menu item brings it back.
    actions(*document).showScreenshotList()->trigger();
    EXPECT_TRUE(toggle->isSelected(0));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window->screenshotList()->isVisible() &&
                   !window->splitter()->isAnimating(window->screenshotList());
        },
        30'000));
}

TEST_F(DocumentTest, CommandsAreEnabledByTheirTargets)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    app::DocumentActions& menu = actions(*document);
    // Nothing to undo and never saved, so Undo and Revert are off; Select All is off in an empty
    // document.
    EXPECT_FALSE(menu.undo()->isEnabled());
    EXPECT_FALSE(menu.revert()->isEnabled());
    EXPECT_TRUE(menu.addScreenshot()->isEnabled());
    EXPECT_TRUE(menu.save()->isEnabled());
    EXPECT_FALSE(menu.selectAll()->isEnabled());
    EXPECT_TRUE(document->documentWindow()->toolbar()->findChild<QAbstractButton*>("add")->isEnabled());
    EXPECT_EQ(menu.undo()->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(menu.saveAs()->shortcut(), QKeySequence(QKeySequence::SaveAs));

    // The insertion is pushed through with processPendingChanges, and the undo step is then
    // awaited, since it need not be there at once.
    model::Screenshot::insertInto(*document->managedObjectContext());
    document->managedObjectContext()->processPendingChanges();
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->undoStack()->canUndo(); }, 30'000));
    // The Undo action follows the undo stack.
    EXPECT_TRUE(menu.undo()->isEnabled());
}

TEST_F(DocumentTest, FromANewDocumentThroughThePickerAndTheInspectorToTheFileAndBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Launch.pelorama");
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    auto* picker = activateUntilPickerOpens(*document);
    ASSERT_NE(picker, nullptr);
    // Item {0, 0} is the first item of the first section; it is matched below with the first
    // template of the first category's first group.
    templates::CollectionViewItem* first = picker->collectionView()->item({0, 0});
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    EXPECT_TRUE(first->isSelected());
    // The template is taken from the category list, so the name check does not hard-code a
    // template name.
    templates::Template* chosen =
        templates::TemplateCategory::all().front().templateGroups().front().templates().front().get();
    // Add inserts the selected template as one screenshot.
    QTest::mouseClick(picker->addButton(), Qt::LeftButton);

    // One screenshot, selected, on the canvas and in the inspector.
    auto& list = document->arrangement();
    ASSERT_EQ(list.screenshots().size(), 1);
    model::Screenshot* screenshot = list.screenshots().first();
    ASSERT_NE(screenshot, nullptr);
    EXPECT_EQ(screenshot->name(), chosen->name());
    EXPECT_EQ(screenshot->order(), 0);
    EXPECT_EQ(document->selection().screenshot(), screenshot);
    canvas::CanvasView* canvasView = document->documentWindow()->canvasView();
    ASSERT_NE(canvasView->canvas(), nullptr);
    // The canvas renders after the insertion; its contents are awaited before they are checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !canvasView->needsRendering() && canvasView->contents().has_value(); }, 30'000));
    EXPECT_FALSE(canvasView->contents()->isEmpty());
    // The row's thumbnail is rendered too.
    app::ScreenshotListView* rows = document->documentWindow()->screenshotList();
    // The list's thumbnails are awaited like the canvas.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->showsCurrentThumbnails(); }, 30'000));
    EXPECT_NE(rows->thumbnails().picture(*screenshot), nullptr);
    EXPECT_EQ(document->documentWindow()->inspector()->object(),
              static_cast<ledgerline::PropertyEditable*>(screenshot));

    // The screenshot's name through the inspector.
    ledgerline::StringPropertyTableCellView* name = stringEditor(*document, "name");
    ASSERT_NE(name, nullptr);
    type(name->textField(), "Launch screen");
    finish(name->textField());
    EXPECT_EQ(screenshot->name(), "Launch screen");

    // The caption: selected on the canvas, edited in the inspector.
    model::TextRect* caption = firstCaption(*screenshot);
    ASSERT_NE(caption, nullptr);
    // Selecting the caption on the canvas turns the inspector to the caption.
    canvasView->setSelection(caption);
    EXPECT_EQ(document->documentWindow()->inspector()->object(),
              static_cast<ledgerline::PropertyEditable*>(caption));
    ledgerline::StringPropertyTableCellView* text = stringEditor(*document, "text");
    ASSERT_NE(text, nullptr);
    // A caption's text is edited in whichever of its two editors is visible; finish ends either
    // one in its own way.
    QWidget* editor =
        text->textView()->isVisible() ? static_cast<QWidget*>(text->textView()) : text->textField();
    type(editor, "Edited in the inspector");
    finish(editor);
    EXPECT_EQ(caption->text(), "Edited in the inspector");
    // Clicking outside every drawable brings back the screenshot's properties.
    canvasView->setSelection(nullptr);
    EXPECT_EQ(document->documentWindow()->inspector()->object(),
              static_cast<ledgerline::PropertyEditable*>(screenshot));

    // Saving clears the edited mark.
    ASSERT_TRUE(document->saveAs(path).hasValue());
    EXPECT_FALSE(document->isEdited());
    // Text typed into the caption on the canvas and never committed is kept by closing.
    const graphics::Rect frame = canvasView->viewRect(*caption);
    // The canvas's y runs up from the bottom while a widget's runs down, so y is flipped: a frame
    // centred at midY 100 in a view 600 high is clicked at y 500.
    const QPoint centre(qRound(frame.midX()), qRound(canvasView->height() - frame.midY()));
    // A double click opens the caption's editor on the canvas.
    QTest::mouseDClick(canvasView, Qt::LeftButton, {}, centre);
    ASSERT_NE(canvasView->editor(), nullptr);
    // Everything is selected so that the typed text replaces the caption.
    canvasView->editor()->selectAll();
    QTest::keyClicks(canvasView->editor(), "Typed on the canvas");
    // Closed with the canvas edit still uncommitted; the caption reopened below must hold the
    // typed text.
    ASSERT_TRUE(document->close());
    // Lets the close finish before the controller's list of documents is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.documents().isEmpty());

    // Opened through the controller, as a user's Open is, giving a new document object.
    auto reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened.hasValue());
    auto* again = static_cast<app::Document*>(*reopened);
    // An opened document shows no picker.
    activate(*again);
    ASSERT_TRUE(QTest::qWaitForWindowActive(again->documentWindow(), 30'000));
    // The same wait as in the picker test, so that a late picker cannot be missed.
    ASSERT_TRUE(testsupport::handleEventsPostedSoFar());
    EXPECT_EQ(pickerSheet(*again), nullptr);
    EXPECT_EQ(again->metadata().dictionary().value("FileVersion"), QVariant(1));
    auto& reopenedList = again->arrangement();
    ASSERT_EQ(reopenedList.screenshots().size(), 1);
    model::Screenshot* found = reopenedList.screenshots().first();
    EXPECT_EQ(found->name(), "Launch screen");
    // The only screenshot is selected on opening.
    EXPECT_EQ(again->selection().screenshot(), found);
    model::TextRect* reopenedCaption = firstCaption(*found);
    ASSERT_NE(reopenedCaption, nullptr);
    EXPECT_EQ(reopenedCaption->text(), "Typed on the canvas");
    // Errors reported through the silent dialogs land in errors; none may have been reported.
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
}

TEST_F(DocumentTest, AnOpenedDocumentIsCleanAndAnUntouchedOneIsNeverWritten)
{
    // A saved document whose device images show pictures, on two screenshots.
    QTemporaryDir folder;
    const QString path = folder.filePath("Pictures.pelorama");
    const QString picturePath = folder.filePath("screen.png");
    // A 75 by 133 picture saved as a PNG, to be dropped onto the device images.
    QImage picture(75, 133, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(picturePath));
    {
        app::Document* document = newDocument();
        ASSERT_NE(document, nullptr);
        int pictures = 0;
        // One screenshot per category, from its first template, with the picture dropped on every
        // device image in it.
        for (const templates::TemplateCategory& category : templates::TemplateCategory::all()) {
            model::Screenshot& screenshot =
                category.templateGroups().front().templates().front()->instantiateScreenshot(
                    *document->managedObjectContext());
            for (model::DeviceImage* device : drawablesOf<model::DeviceImage>(screenshot)) {
                ASSERT_TRUE(device->processDroppedUrl(QUrl::fromLocalFile(picturePath)).hasValue());
                ++pictures;
            }
        }
        // At least two pictures, so that more than one device image must load its picture on
        // opening.
        ASSERT_GE(pictures, 2);
        ASSERT_TRUE(document->saveAs(path).hasValue());
        document->closeWithoutAsking();
        QCoreApplication::processEvents();
    }
    // The package's files as saved: the baseline for the byte comparison at the end.
    const QMap<QString, QByteArray> saved = filesOf(path);
    ASSERT_TRUE(saved.contains("StoreContent/persistentStore"));
    ASSERT_TRUE(saved.contains("Metadata"));

    auto opened = controller.openDocument(path, false);
    ASSERT_TRUE(opened.hasValue());
    auto* document = static_cast<app::Document*>(*opened);
    // A short autosave delay, so that any autosave set off by loading would be written within the
    // waits below and caught by the comparison.
    document->setAutosaveDelay(std::chrono::milliseconds(50));
    document->windows().showWindows();
    activate(*document);
    // Every screenshot shown, so that every device image and its picture is loaded.
    auto& list = document->arrangement();
    ASSERT_GE(list.screenshots().size(), 2);
    canvas::CanvasView* canvasView = document->documentWindow()->canvasView();
    // Each screenshot is selected in turn so that its canvas and device images load, and its
    // render is awaited before the next.
    for (int row = 0; row < int(list.screenshots().size()); ++row) {
        document->selection().setScreenshot(list.screenshotAt(row));
        model::Screenshot* screenshot = list.screenshots()[row];
        for (model::DeviceImage* device : drawablesOf<model::DeviceImage>(*screenshot))
            EXPECT_TRUE(device->image().has_value());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return canvasView->canvas() && !canvasView->needsRendering(); }, 30'000));
    }
    // The list's thumbnails drawn too, and what drawing posted handled: nothing of it is an edit.
    app::ScreenshotListView* rows = document->documentWindow()->screenshotList();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->showsCurrentThumbnails(); }, 30'000));
    // Handles what rendering posted, so that any edit it would cause shows up before the checks.
    ASSERT_TRUE(testsupport::handleEventsPostedSoFar());

    EXPECT_FALSE(document->isEdited());
    EXPECT_FALSE(document->undoStack()->canUndo());
    EXPECT_FALSE(document->managedObjectContext()->hasChanges());
    // validate brings the actions' enabled state up to date before Undo is read.
    actions(*document).validate();
    EXPECT_FALSE(actions(*document).undo()->isEnabled());
    EXPECT_FALSE(document->documentWindow()->isWindowModified());
    const QMap<QString, QByteArray> after = filesOf(path);
    // The same files with the same bytes: opening and showing the document wrote nothing.
    EXPECT_EQ(after.keys(), saved.keys());
    for (const QString& file : saved.keys())
        EXPECT_TRUE(after.value(file) == saved.value(file)) << file.toStdString() << " was rewritten";
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
}

TEST_F(DocumentTest, AChosenTemplateGoesAfterTheSelectedScreenshotAndTheListIsRenumbered)
{
    app::Document* document = newDocument();
    ASSERT_NE(document, nullptr);
    auto& list = document->arrangement();
    const auto& templates = templates::TemplateCategory::all().front().templateGroups().front().templates();
    // Three screenshots from items 0 to 2 of the first section, added through addPressed without
    // any clicks.
    for (int i = 0; i < 3; ++i) {
        document->documentWindow()->commands()->showTemplatePicker();
        auto* picker = pickerController(*document);
        picker->collectionView()->selectItems({{0, i}});
        picker->addPressed();
    }
    ASSERT_EQ(list.screenshots().size(), 3);
    // The middle screenshot, order 1, is selected before a fourth is added.
    document->selection().setScreenshot(list.screenshotAt(1));
    document->documentWindow()->commands()->showTemplatePicker();
    auto* picker = pickerController(*document);
    picker->collectionView()->selectItems({{0, 3}});
    // A double click on item {0, 3} adds it as Add does.
    QTest::mouseDClick(picker->collectionView()->item({0, 3}), Qt::LeftButton);
    ASSERT_EQ(list.screenshots().size(), 4);
    // The new screenshot lands at index 2, right after the selected one, and the orders are
    // renumbered 0 to 3 with no gap.
    EXPECT_EQ(ordersOf(list.screenshots()), QList<double>({0, 1, 2, 3}));
    model::Screenshot* inserted = list.screenshots()[2];
    EXPECT_EQ(inserted->name(), templates[3]->name());
    // The inserted screenshot becomes the selection.
    EXPECT_EQ(document->selection().screenshot(), inserted);

    // Add with nothing selected inserts nothing.
    document->documentWindow()->commands()->showTemplatePicker();
    picker = pickerController(*document);
    // With no item selected, Add leaves the list at four.
    picker->addPressed();
    EXPECT_EQ(list.screenshots().size(), 4);
}

TEST_F(DocumentTest, UndoTakesBackATemplateInsertionWholeAndRedoBringsBackTheSameScreenshot)
{
    app::Document* document = newDocumentPastThePicker();
    ASSERT_NE(document, nullptr);
    store::ManagedObjectContext& context = *document->managedObjectContext();
    insertScreenshots(context, {"A", "B", "C"});
    auto& list = document->arrangement();
    // B is selected, so that the insertion lands after it.
    document->selection().setScreenshot(list.screenshotAt(1));
    QCoreApplication::processEvents();
    // Renders a screenshot on a detached canvas in export mode at scale 1 and takes the bitmap of
    // its first representation, so pixels can be compared across undo and redo.
    const auto pixels = [this](model::Screenshot* screenshot) {
        return model::DetachedCanvas(screenshot->makeCanvas())
            .render(resources, model::CanvasRenderingMode::exportImage, screenshot->size(), 1)
            .representations()
            .front()
            .bitmap();
    };
    const auto picturesOf = [&](const QList<model::Screenshot*>& screenshots) {
        QList<QImage> pictures;
        for (model::Screenshot* screenshot : screenshots)
            pictures.append(pixels(screenshot));
        return pictures;
    };
    // Counts every object of an entity in the store through a fetch.
    const auto count = [&](const QString& entity) {
        return context.execute(store::FetchRequest(entity)).value().size();
    };
    const QList<QImage> before = picturesOf(list.screenshots());
    // The undo stack's index before the insertion, to count the steps it adds.
    const int steps = document->undoStack()->index();

    // A phone in a device frame, a caption and a gradient, chosen as a user does.
    document->documentWindow()->commands()->showTemplatePicker();
    auto* picker = pickerController(*document);
    // Item {1, 3}: the fourth item of the second section.
    templates::CollectionViewItem* item = picker->collectionView()->item({1, 3});
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    QTest::mouseClick(picker->addButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The inserted screenshot goes right after B.
    const QStringList namesAfter{"A", "B", "Staggered", "C"};
    ASSERT_EQ(namesOf(list.screenshots()), namesAfter);
    const QList<QImage> after = picturesOf(list.screenshots());
    const qsizetype drawables = count("DrawableMapping");
    EXPECT_EQ(drawables, 3);
    // The whole insertion is a single undo step.
    EXPECT_EQ(document->undoStack()->index(), steps + 1);

    // Undo through the menu action, as a user would.
    actions(*document).undo()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(namesOf(list.screenshots()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ordersOf(list.screenshots()), (QList<double>{0, 1, 2}));
    // Undo deletes the screenshot's drawables and mappings from the store, not only its place in
    // the list.
    EXPECT_EQ(count("Screenshot"), 3);
    EXPECT_EQ(count("DrawableMapping"), 0);
    EXPECT_EQ(count("DeviceImage") + count("TextRect"), 0);
    // The remaining screenshots render exactly as before, pixel for pixel.
    EXPECT_EQ(picturesOf(list.screenshots()), before);

    actions(*document).redo()->trigger();
    QCoreApplication::processEvents();
    // Redo brings back the same names, orders, drawable count and pixels as after the insertion.
    EXPECT_EQ(namesOf(list.screenshots()), namesAfter);
    EXPECT_EQ(ordersOf(list.screenshots()), (QList<double>{0, 1, 2, 3}));
    EXPECT_EQ(count("DrawableMapping"), drawables);
    EXPECT_EQ(picturesOf(list.screenshots()), after);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("; ").toStdString();
}

TEST_F(DocumentTest, TheDeleteKeyDeletesTheSelectedScreenshotOnlyFromTheList)
{
    app::Document* document = newDocumentPastThePicker();
    ASSERT_NE(document, nullptr);
    const QList<model::Screenshot*> screenshots =
        insertScreenshots(*document->managedObjectContext(), {"A", "B", "C"});
    auto& list = document->arrangement();
    const auto remaining = [&] {
        return list.screenshots();
    };
    ASSERT_EQ(list.screenshots().size(), 3);
    activate(*document);
    // Focus first, so the key goes where a user's would; processEvents lets anything the key
    // posted run before the checks.
    const auto pressDelete = [](QWidget* widget) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Delete);
        QCoreApplication::processEvents();
    };

    // On the canvas and on the inspector's controls that are no text fields, the key does nothing.
    pressDelete(document->documentWindow()->canvasView());
    auto* popUp = document->documentWindow()->inspector()->view()->findChild<QComboBox*>();
    ASSERT_NE(popUp, nullptr);
    const int shownItem = popUp->currentIndex();
    pressDelete(popUp);
    // The pop-up's shown item is unchanged by the key.
    EXPECT_EQ(popUp->currentIndex(), shownItem);
    auto* colourWell =
        document->documentWindow()->inspector()->view()->findChild<tessaline::ColorPickerButton*>();
    ASSERT_NE(colourWell, nullptr);
    pressDelete(colourWell);
    EXPECT_EQ(remaining(), screenshots);
    // A text field deletes a character of its own.
    ledgerline::StringPropertyTableCellView* name = stringEditor(*document, "name");
    ASSERT_NE(name, nullptr);
    name->textField()->setFocus();
    // With the cursor at 0, Delete removes the character after it; a one-letter name such as "A"
    // leaves "".
    name->textField()->setCursorPosition(0);
    pressDelete(name->textField());
    EXPECT_EQ(name->textField()->text(), "");
    // Editing in the field deleted no screenshot.
    EXPECT_EQ(remaining(), screenshots);

    // From the list it deletes the selected screenshot.
    app::ScreenshotListView* listView = document->documentWindow()->screenshotList();
    // Clicks row 1, screenshot B, in the list.
    QTest::mouseClick(listView->viewport(), Qt::LeftButton, {},
                      listView->visualRect(document->screenshotList().index(1)).center());
    pressDelete(listView);
    // Only B is gone, and A and C keep their order.
    EXPECT_EQ(remaining(), QList<model::Screenshot*>({screenshots[0], screenshots[2]}));

    // Edit > Delete works wherever the focus is.
    document->documentWindow()->canvasView()->setFocus();
    QAction* item = actions(*document).remove();
    QMenu* edit = nullptr;
    // The Edit menu is found among the objects that hold the Delete action.
    for (QObject* holder : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            edit = menu;
    }
    ASSERT_NE(edit, nullptr);
    // The menu is popped up over the window and its item clicked, with the focus on the canvas.
    edit->popup(document->documentWindow()->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit, 30'000));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
    QCoreApplication::processEvents();
    // One more screenshot is gone, although the focus was on the canvas.
    EXPECT_EQ(remaining().size(), 1);
}

} // namespace

// A document open in one Pelorama process is not opened by another, which would autosave into the same
// store, nor written over by another's Save As: it says so and does nothing. The lock is the system's, on
// the package folder itself: nothing is written for it, so opening leaves the package as it is, and it is
// let go of when the document closes. (In one process the controller hands back the document already
// open, so a second document object stands in for the other process.)
TEST_F(DocumentTest, ADocumentOpenInAnotherProcessIsNeitherOpenedNorWrittenOver)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Shared.pelorama");
    {
        app::Document* document = newDocument();
        ASSERT_NE(document, nullptr);
        // Saved, then closed without asking, so that no document holds the package when the test
        // begins.
        ASSERT_TRUE(document->saveAs(path).hasValue());
        document->closeWithoutAsking();
    }
    // The package's files before any other document tries it.
    const QMap<QString, QByteArray> saved = filesOf(path);

    auto opened = controller.openDocument(path, false);
    ASSERT_TRUE(opened.hasValue());
    // A second document object stands in for another process, since the controller would hand back
    // the open one.
    app::Document other(resources);
    const appkit::DocumentResult<> refused = other.readFromPath(path, app::Document::typeName());
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().message(),
              "The document “Shared.pelorama” could not be opened. It is open in another Pelorama window.");
    // The refused document stays untitled, and the package gains and loses no file.
    EXPECT_TRUE(other.isUntitled());
    EXPECT_EQ(filesOf(path).keys(), saved.keys());
    // However the package is named, it is the one lock.
    const QString linked = folder.filePath("linked");
    ASSERT_TRUE(QFile::link(folder.path(), linked));
    // A path through a linked folder reaches the same package and is refused too.
    const auto throughLink = app::DocumentLock::acquire(QDir(linked).filePath("Shared.pelorama"));
    ASSERT_FALSE(throughLink.hasValue());
    EXPECT_EQ(throughLink.error(), "It is open in another Pelorama window.");

    app::Document untitled(resources);
    untitled.initializeNewDocument(app::Document::typeName());
    // Save As onto the locked package is refused, and the package keeps every file byte for byte.
    const appkit::DocumentResult<> notSaved = untitled.saveAs(path);
    ASSERT_FALSE(notSaved.hasValue());
    EXPECT_EQ(notSaved.error().message(),
              "The document “Untitled” could not be saved. It is open in another Pelorama window.");
    EXPECT_TRUE(untitled.isUntitled());
    EXPECT_EQ(filesOf(path), saved);
    // Saved elsewhere, it keeps others from opening it there; saved once more elsewhere, the lock goes along
    // and the first place is free.
    const QString elsewhere = folder.filePath("Elsewhere.pelorama");
    // After saving elsewhere, the untitled document holds that package against other readers.
    ASSERT_TRUE(untitled.saveAs(elsewhere).hasValue());
    EXPECT_FALSE(app::Document(resources).readFromPath(elsewhere, app::Document::typeName()).hasValue());
    const QString third = folder.filePath("Third.pelorama");
    // Saving once more moves the lock along: the third place is held and the second is free again.
    ASSERT_TRUE(untitled.saveAs(third).hasValue());
    EXPECT_FALSE(app::Document(resources).readFromPath(third, app::Document::typeName()).hasValue());
    EXPECT_TRUE(app::Document(resources).readFromPath(elsewhere, app::Document::typeName()).hasValue());

    (*opened)->closeWithoutAsking();
    EXPECT_TRUE(other.readFromPath(path, app::Document::typeName()).hasValue());
}
