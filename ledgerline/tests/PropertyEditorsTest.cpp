/*
 * Drives each inspector editor through its widgets and checks both directions: what the user does
 * reaches the bound object, and what the object stores reaches the editor. Caption and Shape
 * objects are shown in a PropertyTableViewController, whose rows cellAt() reaches by index. Record
 * objects are bound to standalone properties and cells. The writes counts of these objects tell
 * how many stores a key took, so a test can tell a real store from a redisplay. Picture files are
 * read off the main thread, so the image tests call finishReading() before they check anything.
 */
#include "TestObjects.h"
#include "appkit/widgets/Popover.h"
#include "appkit/widgets/SegmentedControl.h"
#include "graphics/ImageDecoderRegistry.h"
#include "ledgerline/core/StringProperty.h"
#include "ledgerline/widgets/ColorPropertyTableCellView.h"
#include "ledgerline/widgets/EnumerationPropertyTableCellView.h"
#include "ledgerline/widgets/FontPropertyTableCellView.h"
#include "ledgerline/widgets/ImagePropertyTableCellView.h"
#include "ledgerline/widgets/NumericPropertyTableCellView.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "ledgerline/widgets/StringPropertyTableCellView.h"
#include "tessaline/Tessaline/ColorPickerButton.h"
#include "tessaline/Tessaline/HeightForWidthTextField.h"
#include "tessaline/Tessaline/ReplaceableImageView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>

using namespace ledgerline;

namespace {

// Lets the files given so far be read and their results reach the views.
void finishReading()
{
    // Waits for every queued reading task first. Only then does it process events, so the results
    // those tasks posted to the main thread are delivered to the views.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

template <typename Cell> Cell* cellAt(const PropertyTableViewController& table, std::size_t row)
{
    // qobject_cast yields nullptr when the row holds an editor of another kind, and the
    // expectation reports that as a failure.
    Cell* cell = qobject_cast<Cell*>(table.rowViews().at(row)->cellView());
    EXPECT_NE(cell, nullptr);
    return cell;
}

struct CaptionTable
{
    CaptionTable()
    {
        table.view();
        table.setObject(&caption);
    }

    // Declared before the table, so the table is destroyed first and never outlives the object it
    // shows.
    Caption caption;
    PropertyTableViewController table;
};

struct ShapeTable
{
    ShapeTable()
    {
        table.view();
        table.setObject(&shape);
    }

    // Declared before the table for the same reason: members are destroyed in reverse order.
    Shape shape;
    PropertyTableViewController table;
};

} // namespace

TEST(LedgerlineTest, TheTextAreaShowsSeveralLinesAndHandsThemOnWhenFocusLeaves)
{
    // The caption's text has two lines, so the row shows the text area and hides the single-line
    // field.
    CaptionTable fixture;
    QPlainTextEdit* text = cellAt<StringPropertyTableCellView>(fixture.table, 0)->textView();
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(cellAt<StringPropertyTableCellView>(fixture.table, 0)->textField()->isHidden());
    EXPECT_EQ(text->toPlainText(), "First line\nSecond line");

    QTest::keyClicks(text, "!");
    // Typing alone stores nothing; the edit is handed on only when focus leaves.
    EXPECT_EQ(fixture.caption.writes["text"], 0);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(text, &focusOut);
    EXPECT_EQ(fixture.caption.writes["text"], 1);
    // Exactly one "!" arrives, the one typed, and nothing is stored twice.
    EXPECT_EQ(fixture.caption.value("text").toString().count('!'), 1);
    QApplication::sendEvent(text, &focusOut); // nothing new to hand on
    EXPECT_EQ(fixture.caption.writes["text"], 1);

    // A store made on the object side replaces the text area's contents.
    fixture.caption.setValueForKey(QStringLiteral("Undone"), "text");
    EXPECT_EQ(text->toPlainText(), "Undone");
}

// The text area takes no more than the property's maximum length, and says so; a longer value from the
// object is shown whole and can be shortened.
TEST(LedgerlineTest, TheTextAreaRefusesTextBeyondTheMaximumAndSaysSo)
{
    CaptionTable fixture;
    appkit::LengthLimitedTextEdit* text = cellAt<StringPropertyTableCellView>(fixture.table, 0)->textView();
    EXPECT_EQ(text->maximumLength(), 100);
    text->moveCursor(QTextCursor::End);
    // The text is "First line\nSecond line", 22 characters. Pasting 90 more at the end would give
    // 112, above the maximum of 100, so the paste must leave the text untouched.
    QApplication::clipboard()->setText(QString(90, u'x'));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), "First line\nSecond line");
    QStringList messages;
    // The refusal is shown in a popover, found among the visible top-level widgets. Each popover
    // is closed so that it cannot be seen by later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popover = qobject_cast<appkit::Popover*>(widget); popover && popover->isVisible()) {
            for (auto* field : popover->findChildren<tessaline::HeightForWidthTextField*>())
                messages.append(field->stringValue());
            popover->close();
        }
    }
    EXPECT_EQ(messages, QStringList{"The text takes at most 100 characters; this would make it 112."});
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(text, &focusOut);
    // The refused paste left nothing to hand on, so leaving the area stores nothing.
    EXPECT_EQ(fixture.caption.writes["text"], 0);
}

TEST(LedgerlineTest, TheFontEditorKeepsPostScriptNamesBothWays)
{
    CaptionTable fixture;
    auto* cell = cellAt<FontPropertyTableCellView>(fixture.table, 1);
    // currentData() reads Qt::UserRole, the role that holds the PostScript name, not the shown
    // title.
    EXPECT_EQ(cell->facePopUp()->currentData().toString(), "AvenirNext-Regular");
    EXPECT_EQ(cell->sizeField()->value(), 50);

    const int bold = cell->facePopUp()->findData("AvenirNext-Bold");
    ASSERT_GE(bold, 0);
    cell->facePopUp()->setCurrentIndex(bold);
    // setCurrentIndex() does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it. Only activated stores the face.
    emit cell->facePopUp()->activated(bold);
    EXPECT_EQ(fixture.caption.value("font").value<graphics::Font>(), graphics::Font("AvenirNext-Bold", 50));
    // The size field's valueChanged stores the font again, keeping the face chosen just before.
    cell->sizeField()->setValue(64);
    EXPECT_EQ(fixture.caption.value("font").value<graphics::Font>(), graphics::Font("AvenirNext-Bold", 64));

    // A font stored on the object moves both the pop-up and the size field.
    fixture.caption.setValueForKey(QVariant::fromValue(graphics::Font("Menlo-Regular", 12)), "font");
    EXPECT_EQ(cell->facePopUp()->currentData().toString(), "Menlo-Regular");
    EXPECT_EQ(cell->sizeField()->value(), 12);
}

TEST(LedgerlineTest, AFontTheTableDoesNotKnowIsShownWithoutBeingChanged)
{
    CaptionTable fixture;
    auto* cell = cellAt<FontPropertyTableCellView>(fixture.table, 1);
    const int faces = cell->facePopUp()->count();
    fixture.caption.setValueForKey(QVariant::fromValue(graphics::Font("Papyrus-Condensed", 30)), "font");
    // The unknown face is offered as one extra item, so the count grows by one.
    EXPECT_EQ(cell->facePopUp()->count(), faces + 1);
    // The extra item sits at the top, at index 0.
    EXPECT_EQ(cell->facePopUp()->currentIndex(), 0);
    EXPECT_EQ(cell->facePopUp()->currentText(), "Papyrus-Condensed");
    // The single write is the test's own store; showing the font wrote nothing back.
    EXPECT_EQ(fixture.caption.writes["font"], 1);

    fixture.caption.setValueForKey(QVariant::fromValue(graphics::Font("Menlo-Bold", 30)), "font");
    // Showing a known face removes the extra item again, so the count is back to the table's own.
    EXPECT_EQ(cell->facePopUp()->count(), faces);
    EXPECT_EQ(cell->facePopUp()->currentData().toString(), "Menlo-Bold");
}

TEST(LedgerlineTest, SegmentedOptionsFollowAndSetTheRawValue)
{
    CaptionTable fixture;
    auto* cell = cellAt<EnumerationPropertyTableCellView>(fixture.table, 2);
    appkit::SegmentedControl* segments = cell->segmentedControl();
    EXPECT_FALSE(segments->isHidden());
    EXPECT_TRUE(cell->popUp()->isHidden());
    ASSERT_EQ(segments->segmentCount(), 3);
    EXPECT_EQ(segments->label(2), "Right");
    // Segments follow the options' raw values, not their positions.
    EXPECT_EQ(segments->selectedSegment(), 1); // Center holds 2

    // Sized to its hint so the segment rectangles, and with them the click point, have real
    // geometry.
    segments->resize(segments->sizeHint());
    QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRect(2).center().toPoint());
    // Clicking "Right", segment 2, stores that option's raw value, 1.
    EXPECT_EQ(fixture.caption.value("alignment"), 1u);

    fixture.caption.setValueForKey(0, "alignment");
    EXPECT_EQ(segments->selectedSegment(), 0);
    fixture.caption.setValueForKey(9, "alignment");
    // A raw value no option has, such as 9, leaves no segment selected.
    EXPECT_EQ(segments->selectedSegment(), -1);
}

TEST(LedgerlineTest, TheNumberFieldKeepsEditsInRangeButNeverClampsTheObject)
{
    CaptionTable fixture;
    QDoubleSpinBox* number = cellAt<NumericPropertyTableCellView>(fixture.table, 3)->numberField();
    EXPECT_EQ(number->minimum(), 0);
    EXPECT_EQ(number->maximum(), 100);
    EXPECT_EQ(number->value(), 20);

    number->stepUp();
    // One step up from 20 stores 21.
    EXPECT_EQ(fixture.caption.value("size"), 21.0);
    number->selectAll();
    QTest::keyClicks(number, "250");
    QTest::keyClick(number, Qt::Key_Return);
    // The field keeps typed text within its range, so the stored value cannot be 250.
    EXPECT_LE(fixture.caption.value("size").toDouble(), 100.0);

    const int writes = fixture.caption.writes["size"];
    // The object takes 150, which is above the field's maximum. The field shows 100, but the write
    // count rises only by this store, so the clamp was never written back.
    fixture.caption.setValueForKey(150.0, "size");
    EXPECT_EQ(number->value(), 100);
    EXPECT_EQ(fixture.caption.value("size"), 150.0);
    EXPECT_EQ(fixture.caption.writes["size"], writes + 1);
}

// Holding the number field's arrow, by mouse or key, steps the value again and again; the steps are one
// gesture of the table, which ends at the latest when the table shows another object.
TEST(LedgerlineTest, HoldingANumberArrowIsOneGesture)
{
    CaptionTable fixture;
    QDoubleSpinBox* number = cellAt<NumericPropertyTableCellView>(fixture.table, 3)->numberField();
    // Shown so the field has real geometry and can take keyboard focus.
    fixture.table.view()->show();
    QSignalSpy started(&fixture.table, &PropertyTableViewController::gestureStarted);
    QSignalSpy finished(&fixture.table, &PropertyTableViewController::gestureFinished);
    // A point near the right edge in the upper quarter, where the spin box's up button is.
    const QPoint upArrow(number->width() - 4, number->height() / 4);

    QTest::mousePress(number, Qt::LeftButton, {}, upArrow);
    EXPECT_EQ(started.size(), 1);
    // From 20, the press steps once to 21. Reaching 23 takes at least two repeats while the button
    // stays down, all within one gesture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.caption.value("size").toDouble() >= 23; }, 30'000))
        << "the held arrow repeats";
    EXPECT_EQ(finished.size(), 0);
    QTest::mouseRelease(number, Qt::LeftButton, {}, upArrow);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(started.size(), 1);

    number->setFocus();
    QTest::keyPress(number, Qt::Key_Up);
    // The last argument marks the event as a key repeat. Repeats neither start nor end a gesture,
    // so the start count stays at 2.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(number, &repeated);
    EXPECT_EQ(started.size(), 2);
    QTest::keyRelease(number, Qt::Key_Up);
    EXPECT_EQ(finished.size(), 2);

    // Another object while the arrow is held: the gesture ends with the row's property.
    QTest::mousePress(number, Qt::LeftButton, {}, upArrow);
    EXPECT_EQ(started.size(), 3);
    Caption other;
    // Showing another object ends the gesture at once, while the button is still held.
    fixture.table.setObject(&other);
    EXPECT_EQ(finished.size(), 3);
    QTest::mouseRelease(number, Qt::LeftButton, {}, upArrow);
    // The later release brings no second finish for the gesture that already ended.
    EXPECT_EQ(finished.size(), 3);
}

TEST(LedgerlineTest, AnUnlimitedNumberFieldOffersAWideRange)
{
    ShapeTable fixture;
    // The depth row has no finite limits, so the field offers the wide unlimited range in both
    // directions.
    QDoubleSpinBox* depth = cellAt<NumericPropertyTableCellView>(fixture.table, 3)->numberField();
    EXPECT_EQ(depth->minimum(), -NumericPropertyTableCellView::unlimited);
    EXPECT_EQ(depth->maximum(), NumericPropertyTableCellView::unlimited);
    EXPECT_EQ(depth->value(), 4);
}

TEST(LedgerlineTest, TheColorWellAndTheObjectFollowEachOther)
{
    ShapeTable fixture;
    tessaline::ColorPickerButton* well = cellAt<ColorPropertyTableCellView>(fixture.table, 4)->colorWell();
    // The shadow colour starts as half-transparent black.
    EXPECT_EQ(well->color(), (graphics::Color{0, 0, 0, 0.5}));
    const graphics::Color blue{0, 0, 1, 1};
    // Setting the well's colour stores it on the object.
    well->setColor(blue);
    EXPECT_EQ(fixture.shape.value("shadowColor").value<graphics::Color>(), blue);
    const graphics::Color red{1, 0, 0, 1};
    // A colour stored on the object reaches the well.
    fixture.shape.setValueForKey(QVariant::fromValue(red), "shadowColor");
    EXPECT_EQ(well->color(), red);
}

TEST(LedgerlineTest, APictureFileDroppedOnTheWellReachesTheObjectWithItsBytes)
{
    ShapeTable fixture;
    tessaline::ReplaceableImageView* well = cellAt<ImagePropertyTableCellView>(fixture.table, 1)->imageWell();
    EXPECT_TRUE(well->image().isEmpty());
    // What it takes is said on hover and to assistive technology.
    EXPECT_EQ(well->toolTip(), "Drop a picture here, or double-click to choose one");
    EXPECT_EQ(well->accessibleDescription(), well->toolTip());

    QTemporaryDir directory;
    const QString path = directory.filePath("picture.png");
    const QByteArray png = pngData(6, 4);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(path)});
    // The drop is accepted at once, while the file itself is read on the thread pool.
    ASSERT_TRUE(well->performDragOperation(&drop));
    finishReading();
    // The object receives the file's exact bytes, once.
    EXPECT_EQ(fixture.shape.storedImageData, QList<QByteArray>{png});
    EXPECT_EQ(fixture.shape.value("image").value<graphics::Image>().size(), (graphics::Size{6, 4}));
    EXPECT_EQ(well->image().size(), (graphics::Size{6, 4}));

    QMimeData notAPicture;
    // The path names a file that is never written. The drop is refused and no second set of bytes
    // arrives.
    notAPicture.setUrls({QUrl::fromLocalFile(directory.filePath("notes.txt"))});
    EXPECT_FALSE(well->performDragOperation(&notAPicture));
    finishReading();
    EXPECT_EQ(fixture.shape.storedImageData.size(), 1);

    // Storing nil on the object empties the well.
    fixture.shape.setValueForKey({}, "image");
    EXPECT_TRUE(well->image().isEmpty());
}

TEST(LedgerlineTest, APictureFromTheWellIsDecodedOnceAndKeptOnce)
{
    // A made-up format whose decoder counts its calls: "LLCT" and nothing else decodes to 3 by 2 pixels.
    static std::atomic<int> decodes = 0;
    // The entry gives a name, the file extensions, a check on the leading bytes and the decoder
    // itself.
    graphics::ImageDecoderRegistry::registerDecoder(
        {QStringLiteral("ledgerline-counted"),
         {QStringLiteral("llct")},
         [](const QByteArray& data) { return data.startsWith("LLCT"); },
         [](const QByteArray&) -> std::optional<graphics::BitmapImageRep> {
             ++decodes;
             QImage pixels(3, 2, graphics::BitmapImageRep::pixelFormat);
             pixels.fill(Qt::darkGreen);
             return graphics::BitmapImageRep(std::move(pixels));
         }});
    ShapeTable fixture;
    tessaline::ReplaceableImageView* well = cellAt<ImagePropertyTableCellView>(fixture.table, 1)->imageWell();
    QTemporaryDir directory;
    const QString path = directory.filePath("picture.llct");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("LLCT");
    }
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(well->performDragOperation(&drop));
    finishReading();

    // Object, row and well all show the picture, yet it was decoded once.
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(fixture.shape.storedImageData, QList<QByteArray>{"LLCT"});
    // The object, the row and the well hold one set of pixels between them.
    const graphics::Image kept = fixture.shape.value("image").value<graphics::Image>();
    ASSERT_EQ(kept.size(), (graphics::Size{3, 2}));
    // The same pixel address on both sides means one shared buffer, not copies.
    EXPECT_EQ(kept.representations().front().bitmap().constBits(),
              well->image().representations().front().bitmap().constBits());
}

TEST(LedgerlineTest, ACellGivenAnotherPropertyFollowsOnlyTheNewOne)
{
    Record first;
    Record second;
    first.preset("title", QStringLiteral("First"));
    second.preset("title", QStringLiteral("Second"));
    StringProperty a;
    StringProperty b;
    // Binding takes the record's current title at once.
    a.bind(&first, "title");
    b.bind(&second, "title");

    StringPropertyTableCellView cell;
    cell.setObjectValue(&a);
    EXPECT_EQ(cell.textField()->text(), "First");
    cell.setObjectValue(&b);
    EXPECT_EQ(cell.textField()->text(), "Second");
    // After the switch, changes on the first property's object no longer reach the cell.
    first.setValueForKey(QStringLiteral("Elsewhere"), "title");
    EXPECT_EQ(cell.textField()->text(), "Second");
    cell.setObjectValue(nullptr);
    // Giving the cell no property empties the field.
    EXPECT_TRUE(cell.textField()->text().isEmpty());
    second.setValueForKey(QStringLiteral("Gone"), "title");
    EXPECT_TRUE(cell.textField()->text().isEmpty());
}

// A text the property's validation refuses reaches neither the property nor its object: the editor shows
// the kept text again and tells why. Either editor, ended by Return or by leaving it.
TEST(LedgerlineTest, ATextTheValidationRefusesIsNotStoredAndTheEditorShowsTheKeptText)
{
    // Both editors are checked: the single-line field and the multi-line text area.
    for (const int style : {StringProperty::singleLineText, StringProperty::multiLineText}) {
        SCOPED_TRACE(style);
        Record record;
        record.preset("title", QStringLiteral("Kept"));
        StringProperty title;
        title.setTextStyle(style);
        title.bind(&record, "title");
        // Only "Taken" is refused; every other text may be stored.
        title.setValidator([](const QVariant& value) -> std::optional<QString> {
            if (value.toString() == "Taken")
                return QStringLiteral("That one is taken.");
            return std::nullopt;
        });
        StringPropertyTableCellView cell;
        cell.setObjectValue(&title);
        QSignalSpy refused(&cell, &StringPropertyTableCellView::valueRefused);
        QWidget* editor = style == StringProperty::singleLineText ? static_cast<QWidget*>(cell.textField())
                                                                  : static_cast<QWidget*>(cell.textView());
        const auto shown = [&] {
            return style == StringProperty::singleLineText ? cell.textField()->text()
                                                           : cell.textView()->toPlainText();
        };
        const auto type = [&](const QString& text) {
            // Ctrl+A selects everything, so the typed text replaces the whole contents.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
            // The field hands its text on with Return, and the text area when focus leaves.
            if (style == StringProperty::singleLineText) {
                QTest::keyClick(editor, Qt::Key_Return);
            } else {
                QFocusEvent focusOut(QEvent::FocusOut);
                QApplication::sendEvent(editor, &focusOut);
            }
        };

        type("Taken");
        // The refusal is reported once, with the validator's sentence as its argument.
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.front().front().toString(), "That one is taken.");
        EXPECT_EQ(title.value().toString(), "Kept");
        EXPECT_EQ(record.value("title").toString(), "Kept");
        // The record takes no write at all, not even one restoring "Kept".
        EXPECT_EQ(record.writes["title"], 0);
        EXPECT_EQ(shown(), "Kept");

        type("Free");
        // An accepted text raises no further refusal.
        EXPECT_EQ(refused.size(), 1);
        EXPECT_EQ(record.value("title").toString(), "Free");
        EXPECT_EQ(shown(), "Free");
    }
}
