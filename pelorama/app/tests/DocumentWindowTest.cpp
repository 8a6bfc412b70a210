// The document window's commands and gestures as a user reaches them: clicks in the list, keys, the
// toolbar's buttons and held arrows in the inspector.
#include "app/window/DocumentWindow.h"

#include "DocumentWindowFixture.h"
#include "SilentDialogs.h"
#include "TestContext.h"
#include "app/Document.h"
#include "app/list/ScreenshotListModel.h"
#include "app/list/ScreenshotListView.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "appkit/widgets/DocumentController.h"
#include "canvas/CanvasView.h"
#include "document/editing/ScreenshotArrangement.h"
#include "ledgerline/core/Property.h"
#include "ledgerline/widgets/NumericPropertyTableCellView.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "ledgerline/widgets/StringPropertyTableCellView.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/selection/DocumentSelection.h"
#include "templates/picker/CollectionView.h"
#include "templates/picker/TemplateViewController.h"
#include "tessaline/Tessaline/MarkupLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace pelorama;

namespace {

// Helpers that reach the window's toolbar, list and actions in the same way a user would.
class DocumentWindowTest : public DocumentWindowFixture
{
protected:
    QAbstractButton* toolbarButton(const char* name) const
    {
        // Buttons are looked up by object name, so a name that no button carries gives null and
        // the caller's dereference fails.
        return window->toolbar()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    void clickRow(int row) const
    {
        app::ScreenshotListView* list = window->screenshotList();
        // Clicks the centre of the row's on-screen rectangle, so the row must be laid out;
        // processing events afterwards lets the selection reach the document before the caller
        // checks it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(document->screenshotList().index(row)).center());
        QCoreApplication::processEvents();
    }

    // The enabled state of every command that depends on the selection, the list or the clipboard.
    QStringList enabledCommands() const
    {
        app::DocumentActions& actions = *window->documentActions();
        QStringList enabled;
        // The result keeps this order and uses object names, not accessors: for example remove()
        // reports as "delete" and exportAll() as "export", as the expected lists below show.
        for (QAction* action : {actions.cut(), actions.copy(), actions.paste(), actions.duplicate(),
                                actions.remove(), actions.exportCurrent(), actions.exportAll(),
                                actions.share(), actions.selectAll(), actions.undo()}) {
            if (action->isEnabled())
                enabled.append(action->objectName());
        }
        return enabled;
    }
};

// Walks one document from empty to two screenshots and back to none, checking the commands after
// each change of selection, clipboard and focus.
TEST_F(DocumentWindowTest, CommandsFollowTheSelectionTheListTheClipboardAndTheFocus)
{
    // With plain text on the clipboard and an empty document, no listed command is on, while Add
    // stays available.
    QGuiApplication::clipboard()->setText("only text");
    EXPECT_EQ(enabledCommands(), QStringList());
    EXPECT_FALSE(toolbarButton("export")->isEnabled());
    EXPECT_FALSE(toolbarButton("share")->isEnabled());
    EXPECT_TRUE(toolbarButton("add")->isEnabled());

    // Screenshots arriving select the first; the commands on it come on, in the menus and the toolbar.
    insertScreenshots(*document->managedObjectContext(), {"A", "B"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == 2; }, 30'000));
    // Undo is on because the insertion is an undoable step; paste stays off because the clipboard
    // holds only text, and selectAll is not among them with the list in this state.
    EXPECT_EQ(enabledCommands(), QStringList({"cut", "copy", "duplicate", "delete", "exportCurrent", "export",
                                              "share", "undo"}));
    EXPECT_TRUE(toolbarButton("export")->isEnabled());
    EXPECT_TRUE(toolbarButton("share")->isEnabled());

    // Copy from the list puts a screenshot on the clipboard, which Paste takes.
    clickRow(1);
    // Row 1 holds the second inserted screenshot, "B".
    EXPECT_EQ(document->selection().screenshot(), document->arrangement().screenshotAt(1));
    window->screenshotList()->setFocus();
    QTest::keyClick(window->screenshotList(), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(enabledCommands().contains("paste"));
    QTest::keyClick(window->screenshotList(), Qt::Key_V, Qt::ControlModifier);
    // The paste adds a third screenshot, two becoming three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == 3; }, 30'000));
    // Another program's text on the clipboard: nothing to paste into the list.
    QGuiApplication::clipboard()->setText("only text");
    QCoreApplication::processEvents();
    EXPECT_FALSE(enabledCommands().contains("paste"));

    // A text field with the focus takes the text commands, also with nothing to paste of ours.
    ledgerline::StringPropertyTableCellView* name = nullptr;
    // Finds the inspector row bound to the "name" key path; if several rows matched, the last one
    // would win.
    for (ledgerline::PropertyRowView* row : window->inspector()->rowViews()) {
        if (row->objectValue() && row->objectValue()->valueKeyPath() == "name")
            name = dynamic_cast<ledgerline::StringPropertyTableCellView*>(row->cellView());
    }
    ASSERT_NE(name, nullptr);
    // The window is activated again before the focus moves, so the focus lands in this window's
    // field.
    QApplication::setActiveWindow(window);
    name->textField()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(enabledCommands().contains("selectAll"));
    EXPECT_TRUE(enabledCommands().contains("paste"));
    // And they act on it, not on the document.
    app::DocumentActions& actions = *window->documentActions();
    QLineEdit* field = name->textField();
    // Trace: selectAll selects all of typed; cut empties the field and puts typed on the
    // clipboard; two pastes give typed+typed; selectAll and delete clear it; one paste leaves
    // typed again.
    const QString typed = field->text();
    actions.selectAll()->trigger();
    EXPECT_EQ(field->selectedText(), typed);
    actions.cut()->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), typed);
    actions.paste()->trigger();
    actions.paste()->trigger();
    EXPECT_EQ(field->text(), typed + typed);
    actions.selectAll()->trigger();
    actions.remove()->trigger();
    actions.paste()->trigger();
    EXPECT_EQ(field->text(), typed);
    // Still three screenshots, which shows that none of those commands reached the list.
    EXPECT_EQ(document->arrangement().screenshots().size(), 3);

    // Undo from the toolbar's own window takes back the paste; every row deleted turns the commands off.
    window->screenshotList()->setFocus();
    QCoreApplication::processEvents();
    // Ctrl+Z with the list focused takes back the paste, going from three to two.
    QTest::keyClick(window->screenshotList(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == 2; }, 30'000));
    // With left = 2 the loop deletes row 0 and waits for one row; with left = 1 it waits for zero.
    for (int left = 2; left > 0; --left) {
        clickRow(0);
        QTest::keyClick(window->screenshotList(), Qt::Key_Delete);
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == left - 1; },
                                    30'000));
    }
    // Only undo is left, because the deletions themselves can be undone.
    EXPECT_EQ(enabledCommands(), QStringList({"undo"}));
    EXPECT_FALSE(toolbarButton("export")->isEnabled());
}

// Wherever the list was scrolled, a paste, a duplicate, a deletion, an undo and a redo leave the selected
// row in view; redoing a paste or a duplicate selects what it brings back, as the command did.
TEST_F(DocumentWindowTest, TheSelectedRowStaysInViewAndRedoSelectsWhatItBringsBack)
{
    // Thirty rows make the list tall enough to scroll the selected row out of view.
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names.append(QStringLiteral("Shot %1").arg(i + 1));
    insertScreenshots(*document->managedObjectContext(), names);
    app::ScreenshotListModel& model = document->screenshotList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == 30; }, 30'000));
    app::ScreenshotListView* list = window->screenshotList();
    const model::DocumentSelection& selection = document->selection();
    const auto selectedName = [&] {
        return selection.screenshot() ? selection.screenshot()->name() : QString();
    };
    // True only when the selected row exists and its whole rectangle lies inside the viewport; a
    // row that shows only in part counts as out of view.
    const auto selectedRowShows = [&] {
        const int row = model.rowOf(selection.screenshot());
        return row >= 0 && list->viewport()->rect().contains(list->visualRect(model.index(row)));
    };
    // As the wheel would, as far from the selected row as the list goes.
    const auto scrollAway = [&] {
        QScrollBar* bar = list->verticalScrollBar();
        // A selection in the first 15 rows scrolls to the bottom, any other to the top; the return
        // value lets each call assert that the row really left the view.
        bar->setValue(model.rowOf(selection.screenshot()) < 15 ? bar->maximum() : bar->minimum());
        QCoreApplication::processEvents();
        return !selectedRowShows();
    };
    const auto press = [&](const QKeySequence& keys) {
        QTest::keySequence(list, keys);
        QCoreApplication::processEvents();
        // Each command passes only if it brings the selected row back into view within 30 seconds.
        return QTest::qWaitFor(selectedRowShows, 30'000);
    };
    // Copies the third row, "Shot 3", which the paste below duplicates.
    clickRow(2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);

    ASSERT_TRUE(scrollAway());
    // The paste lands just after the selected row 2, at row 3, and becomes the selection.
    ASSERT_TRUE(press(QKeySequence::Paste));
    model::Screenshot* pasted = selection.screenshot();
    EXPECT_EQ(model.rowOf(pasted), 3);
    ASSERT_TRUE(scrollAway());
    // Ctrl+D duplicates the pasted screenshot at row 3, so the copy lands at row 4 and there are
    // 32 rows.
    ASSERT_TRUE(press(QKeySequence(Qt::ControlModifier | Qt::Key_D)));
    model::Screenshot* duplicate = selection.screenshot();
    EXPECT_EQ(model.rowOf(duplicate), 4);

    ASSERT_TRUE(scrollAway());
    // Undo removes the duplicate, going from 32 to 31.
    ASSERT_TRUE(press(QKeySequence::Undo));
    EXPECT_EQ(document->arrangement().screenshots().size(), 31);
    ASSERT_TRUE(scrollAway());
    // Redo brings the duplicate back and selects that same object.
    ASSERT_TRUE(press(QKeySequence::Redo));
    EXPECT_EQ(selection.screenshot(), duplicate);
    // Two undos take back the duplicate and then the paste, leaving 30.
    ASSERT_TRUE(press(QKeySequence::Undo));
    ASSERT_TRUE(scrollAway());
    ASSERT_TRUE(press(QKeySequence::Undo));
    EXPECT_EQ(document->arrangement().screenshots().size(), 30);
    ASSERT_TRUE(scrollAway());
    // Redoing the paste restores the same object to row 3 and selects it again.
    ASSERT_TRUE(press(QKeySequence::Redo));
    EXPECT_EQ(selection.screenshot(), pasted);
    EXPECT_EQ(model.rowOf(pasted), 3);
    // With 31 screenshots the last order value is expected to be 30.
    EXPECT_EQ(ordersOf(document->arrangement().screenshots()).last(), 30);

    ASSERT_TRUE(scrollAway());
    // Deleting the pasted row 3 selects the screenshot that moves up into row 3, the original
    // "Shot 4", and leaves 30 rows.
    ASSERT_TRUE(press(QKeySequence::Delete));
    EXPECT_EQ(selectedName(), "Shot 4");
    EXPECT_EQ(document->arrangement().screenshots().size(), 30);
}

// A Ctrl+click on the only row selected leaves nothing selected: the canvas shows its empty label, the
// inspector no rows and the commands on one screenshot are off; a click on a row brings them back.
TEST_F(DocumentWindowTest, WithNothingSelectedTheCanvasAndTheInspectorAreEmpty)
{
    // Two rows arrive and the first is selected, so the canvas and the inspector have something to
    // show.
    insertScreenshots(*document->managedObjectContext(), {"A", "B"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->arrangement().screenshots().size() == 2; }, 30'000));
    canvas::CanvasView* canvasView = window->canvasView();
    // Waits for rendering to settle, so the canvas and inspector checks see the state for the
    // selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvasView->needsRendering(); }, 30'000));
    ASSERT_NE(canvasView->canvas(), nullptr);
    ASSERT_FALSE(window->inspector()->rowViews().empty());

    app::ScreenshotListView* list = window->screenshotList();
    // A Ctrl+click on the already selected row 0 toggles it off and leaves nothing selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(document->screenshotList().index(0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvasView->needsRendering(); }, 30'000));
    EXPECT_EQ(document->selection().screenshot(), nullptr);
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(canvasView->canvas(), nullptr);
    EXPECT_TRUE(canvasView->emptyLabel()->isVisible());
    EXPECT_TRUE(window->inspector()->rowViews().empty());
    for (const char* command : {"cut", "copy", "duplicate", "delete", "exportCurrent"})
        EXPECT_FALSE(enabledCommands().contains(command)) << command;
    // Export of all screenshots stays on, because it depends on the list having rows, not on a
    // selection.
    EXPECT_TRUE(enabledCommands().contains("export"));

    clickRow(1);
    EXPECT_EQ(document->selection().screenshot(), document->arrangement().screenshotAt(1));
    EXPECT_NE(canvasView->canvas(), nullptr);
    EXPECT_FALSE(canvasView->emptyLabel()->isVisible());
    EXPECT_FALSE(window->inspector()->rowViews().empty());
}

// Clicking the toolbar's Add button fires the same QAction the menu uses, and that action opens
// the template picker.
TEST_F(DocumentWindowTest, TheMenuItemAndTheToolbarButtonAreOneAction)
{
    QAction* add = window->documentActions()->addScreenshot();
    QAbstractButton* button = toolbarButton("add");
    ASSERT_NE(button, nullptr);
    // The button appears among the action's associated objects, so it is a view of that action and
    // not a separate command.
    EXPECT_TRUE(add->associatedObjects().contains(button));
    QSignalSpy triggered(add, &QAction::triggered);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.size(), 1);
    ASSERT_NE(picker(), nullptr);
    // Cancels the picker this click opened.
    QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
}

// Adds a screenshot from the first template, selects its first caption on the canvas and holds the
// up arrow of a numeric inspector field, then checks that the whole hold undoes as one step.
TEST_F(DocumentWindowTest, HoldingANumberArrowInTheInspectorIsOneStepToUndo)
{
    QTest::mouseClick(toolbarButton("add"), Qt::LeftButton);
    ASSERT_NE(picker(), nullptr);
    // The first item of the picker's collection, at index {0, 0}, is the template that gets added.
    templates::CollectionViewItem* first = picker()->collectionView()->item({0, 0});
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QTest::mouseClick(picker()->addButton(), Qt::LeftButton);
    // Adding from the picker inserts exactly one screenshot, which is the first in the
    // arrangement.
    ASSERT_EQ(document->arrangement().screenshots().size(), 1);
    model::Screenshot* screenshot = document->arrangement().screenshots().first();
    model::TextRect* caption = nullptr;
    // The first TextRect among the screenshot's drawables is used as its caption; later ones are
    // skipped.
    for (model::DrawableMapping* mapping : screenshot->drawableMappings()) {
        if (auto* text = dynamic_cast<model::TextRect*>(mapping->drawable()); text && !caption)
            caption = text;
    }
    ASSERT_NE(caption, nullptr);

    // The caption, clicked on the canvas, shows in the inspector.
    canvas::CanvasView* canvasView = window->canvasView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvasView->needsRendering(); }, 30'000));
    const graphics::Rect frame = canvasView->viewRect(*caption);
    // The view rect counts y upward from the bottom while widget points count downward, so y is
    // flipped: for a height of 600 and midY 100 the click lands at y 500.
    QTest::mouseClick(canvasView, Qt::LeftButton, {},
                      QPoint(qRound(frame.midX()), qRound(canvasView->height() - frame.midY())));
    ASSERT_EQ(document->selection().drawable(), static_cast<model::Selectable*>(caption));
    ASSERT_EQ(window->inspector()->object(), static_cast<ledgerline::PropertyEditable*>(caption));

    QDoubleSpinBox* number = nullptr;
    QString keyPath;
    for (ledgerline::PropertyRowView* row : window->inspector()->rowViews()) {
        auto* cell = dynamic_cast<ledgerline::NumericPropertyTableCellView*>(row->cellView());
        // Takes the first enabled numeric field that is bound to a value, and records its key path
        // so the caption's value can be read back.
        if (cell && !number && cell->numberField()->isEnabled() && row->objectValue()) {
            number = cell->numberField();
            keyPath = row->objectValue()->valueKeyPath();
        }
    }
    ASSERT_NE(number, nullptr);
    const double before = caption->valueForKey(keyPath).toDouble();
    // The undo stack index before the hold, against which the single added step is counted.
    const int steps = document->undoStack()->index();

    // The arrow repeats over many passes of the event loop; the whole hold is one step.
    const QPoint upArrow(number->width() - 4, number->height() / 4);
    QTest::mousePress(number, Qt::LeftButton, {}, upArrow);
    // The wait lasts until the value has risen by at least three single steps, which proves the
    // arrow auto-repeated: with step 1 and a value of 10, it waits for 13.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return caption->valueForKey(keyPath).toDouble() >= before + 3 * number->singleStep(); },
        30'000))
        << keyPath.toStdString();
    QTest::mouseRelease(number, Qt::LeftButton, {}, upArrow);
    QCoreApplication::processEvents();
    // However many repeats ran, the release leaves exactly one new undo step.
    EXPECT_EQ(document->undoStack()->index(), steps + 1);

    // That one undo returns the value exactly to its starting value, and the index back to where
    // it was.
    window->documentActions()->undo()->trigger();
    EXPECT_EQ(caption->valueForKey(keyPath).toDouble(), before);
    EXPECT_EQ(document->undoStack()->index(), steps);
}

} // namespace
