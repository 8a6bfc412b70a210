/*
 * Checks EditActions against a TestDocument, which serves as its ScreenshotList, and against the
 * process-wide clipboard. The tests cover where each insertion lands and how names and orders come
 * out, and what undo and redo restore. They also cover which pasteboard items are skipped or
 * refused and with which alert, and whether stored values, shared texts and shared asset bytes
 * survive or are counted as the paste rules require. Pasted data comes from archives of
 * screenshots built in separate TestDocuments; some are edited as dictionaries before archiving so
 * that they break a paste rule.
 */
#include "document/editing/EditActions.h"

#include "SharedArchiveData.h"
#include "TestDocument.h"
#include "document/editing/ScreenshotOrdering.h"
#include "document/pasteboard/PasteCheck.h"
#include "document/pasteboard/PasteboardArchive.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "document/pasteboard/ScreenshotPasteboard.h"
#include "foundation/KeyedArchiver.h"
#include "model/attributes/StoredTextBounds.h"
#include "model/entities/Asset.h"
#include "model/entities/Canvas.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/TextRect.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"
#include "store/ScopedUndoGroup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace pelorama;
using document::ActionAlert;
using document::EditActions;

namespace {

// Reads the orders in the order of the arranged list, so a result of {0, 1, 2, ...} shows that the
// list is both sorted and numbered again.
QList<double> orders(const TestDocument& document)
{
    QList<double> orders;
    for (model::Screenshot* screenshot : document.arrangedScreenshots())
        orders.append(screenshot->order());
    return orders;
}

// The bytes one copied screenshot becomes on the pasteboard, in the form paste(items) reads.
QByteArray archived(model::Screenshot& screenshot)
{
    return *document::PasteboardArchive::archivedData(document::pasteboardDictionary(screenshot));
}

// The archive of screenshot with value under key in its first drawable of entity, as a crafted clipboard
// may hold it.
QByteArray archivedWith(model::Screenshot& screenshot, const QString& entity, const QString& key,
                        const QVariant& value)
{
    // The dictionary is edited after pasteboardDictionary has built it, so the value reaches the
    // archive as given. Only the first mapping whose drawableType equals entity is changed,
    // because of the break; when none matches, the archive holds the screenshot unchanged.
    QVariantMap dictionary = document::pasteboardDictionary(screenshot);
    QVariantList mappings = dictionary.value("drawableMappings").toList();
    for (QVariant& mapping : mappings) {
        QVariantMap fields = mapping.toMap();
        if (fields.value("drawableType") != entity)
            continue;
        QVariantMap extras = fields.value(document::pasteboardExtrasKey).toMap();
        QVariantMap drawable = extras.value("drawable").toMap();
        drawable.insert(key, value);
        extras.insert("drawable", drawable);
        fields.insert(document::pasteboardExtrasKey, extras);
        mapping = fields;
        break;
    }
    dictionary.insert("drawableMappings", mappings);
    return *document::PasteboardArchive::archivedData(dictionary);
}

class EditActionsTest : public testing::Test
{
protected:
    // The system clipboard is shared by every test in the process, so each test starts with it
    // empty; DeleteRemovesTheSelectionAndLeavesTheClipboard relies on that.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Screenshots "S0", "S1", "S2" at orders 0, 1, 2.
    void addThree()
    {
        for (int i = 0; i < 3; ++i)
            m_document.addScreenshot("S" + QString::number(i), i);
    }

    // Reads the arranged list afresh on each call, so an index refers to the list as it stands
    // after the latest action.
    model::Screenshot& at(int index) { return *m_document.arrangedScreenshots().at(index); }

    TestDocument m_document;
    // Declared after m_document, so the document and its context already exist when the actions
    // are built with them.
    EditActions m_actions{m_document.context(), m_document};
};

} // namespace

TEST_F(EditActionsTest, ATemplateScreenshotGoesAfterTheSelectionAndTheListIsNumberedAgain)
{
    addThree();
    m_document.selectScreenshot(at(1));
    // Inserted straight into the context at its default order. insertScreenshot gives it the
    // selected order plus 0.5, here 1.5, which renumbering turns into 2, moving S2 to 3.
    model::Screenshot& added = *model::Screenshot::insertInto(m_document.context());
    added.setName("New");

    EXPECT_EQ(m_actions.insertScreenshot(added), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "New", "S2"}));
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3}));
    EXPECT_EQ(m_document.selectedScreenshot(), &added);
}

// Only screenshots whose number changes are written, so that an insertion near the end of a long list
// touches few objects.
TEST_F(EditActionsTest, RenumberingWritesOnlyTheScreenshotsWhoseNumberChanges)
{
    addThree();
    // Saving clears the context's changes, so updatedObjects afterwards lists only what placing
    // the duplicate wrote.
    ASSERT_TRUE(m_document.context().save().hasValue());
    m_document.selectScreenshot(at(1));
    EXPECT_EQ(m_actions.duplicateSelection(), std::nullopt);
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3}));
    // The duplicate goes in at 1.5 and counts as inserted, not updated. Renumbering leaves S0 at 0
    // and S1 at 1, gives the duplicate 2 and moves S2 from 2 to 3, so S2, now at(3), is the only
    // updated object.
    EXPECT_EQ(m_document.context().updatedObjects(), QList<store::ManagedObject*>{&at(3)});
}

// Every insertion (a template's screenshot, a paste, a duplicate) stands right after the selection, or
// last without one, is selected, and leaves the orders 0, 1, 2, ... in list order: also in a document
// whose stored orders are not whole numbers (as an earlier version wrote them), where a new screenshot
// must not land behind a neighbour half a step away.
TEST_F(EditActionsTest, EveryInsertionLeavesTheOrdersConsecutiveWholeNumbers)
{
    enum class Insertion
    {
        fromTemplate,
        paste,
        duplicate
    };
    struct Case
    {
        Insertion insertion;
        QList<double> stored;
        int selected; // -1: none
        QStringList names;
    };
    // Orders that are not whole numbers are renumbered 0, 1, 2 before the new order is taken. With
    // {0, 0.5, 1} and S0 selected, the template goes to 0.5, before S1, instead of tying with S1's
    // stored 0.5 and landing after it. With {-3, 0.5, 0.75} and S1 selected, the paste lands at
    // 1.5. With {10, 20, 30} and S2 selected, the duplicate lands at 2.5, last.
    const QList<Case> cases{
        {Insertion::fromTemplate, {0, 1, 2}, 1, {"S0", "S1", "New", "S2"}},
        {Insertion::fromTemplate, {0, 1, 2}, -1, {"S0", "S1", "S2", "New"}},
        {Insertion::fromTemplate, {0, 0.5, 1}, 0, {"S0", "New", "S1", "S2"}},
        {Insertion::paste, {0, 1, 2}, 2, {"S0", "S1", "S2", "P"}},
        {Insertion::paste, {0, 1, 2}, -1, {"S0", "S1", "S2", "P"}},
        {Insertion::paste, {-3, 0.5, 0.75}, 1, {"S0", "S1", "P", "S2"}},
        {Insertion::duplicate, {0, 1, 2}, 0, {"S0", "S0 2", "S1", "S2"}},
        {Insertion::duplicate, {0, 0.5, 1}, 1, {"S0", "S1", "S1 2", "S2"}},
        {Insertion::duplicate, {10, 20, 30}, 2, {"S0", "S1", "S2", "S2 2"}},
    };
    // One archive of "P" serves every case. Each case builds a fresh document, so "P" never meets
    // a name it must avoid and keeps its name.
    TestDocument source;
    const QByteArray pasted = archived(source.addScreenshot("P", 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        TestDocument document;
        EditActions actions(document.context(), document);
        for (qsizetype i = 0; i < c.stored.size(); ++i)
            document.addScreenshot("S" + QString::number(i), c.stored[i]);
        if (c.selected >= 0)
            document.selectScreenshot(*document.arrangedScreenshots().at(c.selected));

        switch (c.insertion) {
        case Insertion::fromTemplate: {
            model::Screenshot& added = *model::Screenshot::insertInto(document.context());
            added.setName("New");
            ASSERT_EQ(actions.insertScreenshot(added), std::nullopt);
            break;
        }
        case Insertion::paste:
            // The items overload reads the given archive rather than the clipboard, so the cases
            // do not depend on what the clipboard holds.
            ASSERT_EQ(actions.paste({pasted}), std::nullopt);
            break;
        case Insertion::duplicate:
            ASSERT_EQ(actions.duplicateSelection(), std::nullopt);
            break;
        }

        EXPECT_EQ(document.names(), c.names);
        EXPECT_EQ(orders(document), (QList<double>{0, 1, 2, 3}));
        // The inserted screenshot sits right after the selected index, or at 3, the end of the
        // four-screenshot list, when nothing was selected.
        const qsizetype added = c.selected >= 0 ? c.selected + 1 : 3;
        EXPECT_EQ(document.selectedScreenshot(), document.arrangedScreenshots().at(added));
    }
}

TEST_F(EditActionsTest, WithoutASelectionANewScreenshotGoesLast)
{
    addThree();
    model::Screenshot& added = *model::Screenshot::insertInto(m_document.context());
    // A screenshot made by insertInto starts at order 0, which would sort it first.
    // insertScreenshot moves it past the three, and renumbering leaves it at 3.
    EXPECT_EQ(added.order(), 0);
    EXPECT_EQ(m_actions.insertScreenshot(added), std::nullopt);
    EXPECT_EQ(added.order(), 3);
    EXPECT_EQ(m_document.names().last(), "New Screenshot");
}

TEST_F(EditActionsTest, UndoTakesBackAPlacedScreenshotWithItsDrawablesAndRedoBringsItBackAsItWas)
{
    addThree();
    QUndoStack undo;
    // The stack is set after addThree, so the starting screenshots are not among its steps, and
    // the count of 1 checked below is the grouped insertion alone.
    m_document.context().setUndoStack(&undo);
    m_document.selectScreenshot(at(1));
    model::RenderResources resources;
    // Renders each screenshot to an export image at scale 1 and keeps its first bitmap, so the
    // states after undo and redo can be compared picture by picture.
    const auto pictures = [&] {
        QList<QImage> rendered;
        for (model::Screenshot* screenshot : m_document.arrangedScreenshots()) {
            rendered.append(
                model::DetachedCanvas(screenshot->makeCanvas())
                    .render(resources, model::CanvasRenderingMode::exportImage, screenshot->size(), 1)
                    .representations()
                    .front()
                    .bitmap());
        }
        return rendered;
    };
    // Counts the mappings, captions, images, device images and assets in the document. The filled
    // screenshot brings three mappings, one of each drawable kind, plus one asset, and undo must
    // take all of them away.
    const auto drawables = [&] {
        return QList<int>{m_document.count<model::DrawableMapping>(), m_document.count<model::TextRect>(),
                          m_document.count<model::Image>(), m_document.count<model::DeviceImage>(),
                          m_document.count<model::Asset>()};
    };
    const QList<QImage> before = pictures();

    // As a template's screenshot is placed: built in the document's context, then ordered, in one step.
    {
        store::ScopedUndoGroup step(m_document.context());
        model::Screenshot& added = m_document.addFilledScreenshot("New", 0);
        EXPECT_EQ(m_actions.insertScreenshot(added), std::nullopt);
    }
    ASSERT_EQ(undo.count(), 1);
    ASSERT_EQ(m_document.names(), (QStringList{"S0", "S1", "New", "S2"}));
    const QList<QImage> after = pictures();
    EXPECT_EQ(drawables(), (QList<int>{3, 1, 1, 1, 1}));

    // Undoing the single step deletes the screenshot with all its drawables and restores the
    // orders, so the pictures match those rendered before the insertion.
    undo.undo();
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2}));
    EXPECT_EQ(drawables(), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(pictures(), before);

    // Redo brings back the screenshot at the same place with every drawable, and it renders
    // exactly as it did right after the insertion.
    undo.redo();
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "New", "S2"}));
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3}));
    EXPECT_EQ(drawables(), (QList<int>{3, 1, 1, 1, 1}));
    EXPECT_EQ(pictures(), after);
}

TEST_F(EditActionsTest, APastedCopyIsRenamedAndStandsSelectedAfterTheSelection)
{
    addThree();
    m_document.selectScreenshot(at(0));
    m_actions.copy();
    m_document.selectScreenshot(at(1));

    // The pasted S0 meets the existing S0, so it is named "S0 2". It goes in at 1.5, after S1, and
    // renumbering gives it 2.
    EXPECT_EQ(m_actions.paste(), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S0 2", "S2"}));
    EXPECT_EQ(m_document.selectedScreenshot()->name(), "S0 2");
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3}));
    // The clipboard is read, not consumed: a second paste raises the number.
    EXPECT_EQ(m_actions.paste(), std::nullopt);
    // The second paste goes after the selected "S0 2". Since both "S0" and "S0 2" are taken, the
    // trailing number is raised to 3.
    EXPECT_EQ(m_document.selectedScreenshot()->name(), "S0 3");
}

TEST_F(EditActionsTest, ACutScreenshotComesBackUnderItsOldName)
{
    addThree();
    m_document.selectScreenshot(at(0));
    m_actions.cut();
    EXPECT_EQ(m_document.names(), (QStringList{"S1", "S2"}));
    m_document.clearSelection();

    // With no selection the paste goes last. No screenshot is named S0 any more, so it keeps its
    // name.
    EXPECT_EQ(m_actions.paste(), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"S1", "S2", "S0"}));
    EXPECT_EQ(m_document.selectedScreenshot()->name(), "S0");
}

TEST_F(EditActionsTest, SeveralItemsStandAfterTheBaseInReverseOrderAndTheLastIsSelected)
{
    for (int i = 0; i < 6; ++i)
        m_document.addScreenshot(QString::number(i), i);
    TestDocument other;
    QList<QByteArray> items;
    for (const char* name : {"A", "B", "C"})
        items.append(archived(other.addScreenshot(name, 0)));
    // With "4" selected, A, B and C go in at descending orders below 5, so sorting lists them as
    // C, B, A before "5". Renumbering gives them 5, 6 and 7 and gives "5" the number 8. C,
    // inserted last, stays selected.
    m_document.selectScreenshot(at(4));

    // The orders before numbering again are 4.5, 4.25 and 4.125.
    EXPECT_EQ(m_actions.paste(items), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"0", "1", "2", "3", "4", "C", "B", "A", "5"}));
    EXPECT_EQ(m_document.selectedScreenshot()->name(), "C");
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EditActionsTest, ADuplicateStandsRightAfterItsSourceAndSharesItsAssets)
{
    addThree();
    // Filled at 2.5 sorts after S2. The list is numbered first, putting Filled at 3, so its
    // duplicate goes in at 3.5 and ends at 4.
    model::Screenshot& filled = m_document.addFilledScreenshot("Filled", 2.5);
    m_document.selectScreenshot(filled);
    // A plain-text marker on the clipboard shows afterwards that duplicating does not pass through
    // the clipboard.
    auto* marker = new QMimeData;
    marker->setText("keep me");
    QGuiApplication::clipboard()->setMimeData(marker);

    EXPECT_EQ(m_actions.duplicateSelection(), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2", "Filled", "Filled 2"}));
    EXPECT_EQ(m_document.selectedScreenshot()->name(), "Filled 2");
    EXPECT_EQ(m_document.selectedScreenshot()->order(), 4);
    EXPECT_EQ(m_document.selectedScreenshot()->drawableMappings().size(), 3);
    // The duplicate shares its source's asset instead of bringing its own, so the document still
    // holds a single asset.
    EXPECT_EQ(m_document.count<model::Asset>(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep me");
}

TEST_F(EditActionsTest, DuplicatingTheScreenshotAtOrderTwoGivesTwoAndAHalfThenThree)
{
    addThree();
    m_document.addScreenshot("S3", 3);
    m_document.selectScreenshot(at(2));
    auto* marker = new QMimeData;
    marker->setText("keep me");
    QGuiApplication::clipboard()->setMimeData(marker);
    // S2, at 2, is duplicated at 2.5, between S2 and S3. Renumbering gives the duplicate 3 and
    // pushes S3 to 4.
    EXPECT_EQ(m_actions.duplicateSelection(), std::nullopt);
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2", "S2 2", "S3"}));
    EXPECT_EQ(m_document.selectedScreenshot()->order(), 3);
    EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep me");
}

TEST_F(EditActionsTest, DeleteRemovesTheSelectionAndLeavesTheClipboard)
{
    addThree();
    m_document.selectScreenshot(at(1));
    m_actions.remove();
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S2"}));
    // SetUp emptied the clipboard, and remove() put nothing on it, so no screenshot can be found
    // there.
    EXPECT_FALSE(document::ScreenshotPasteboard::hasScreenshots());
    // Without a selection the commands do nothing.
    m_document.clearSelection();
    m_actions.remove();
    m_actions.cut();
    m_actions.copy();
    EXPECT_EQ(m_actions.duplicateSelection(), std::nullopt);
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S2"}));
}

// Items that hold no copied screenshot are passed over without a word, and the list is numbered again
// as after any paste; a screenshot the paste refuses says why and changes nothing.
TEST_F(EditActionsTest, ItemsWithoutAScreenshotAreSkippedSilentlyAndTheListIsNumberedAgain)
{
    // The stored orders are -3, 0.5 and 7. Each skipped paste inserts nothing but still renumbers,
    // so the orders become 0, 1, 2 while the names and the selection stay.
    m_document.addScreenshot("S0", -3);
    m_document.addScreenshot("S1", 0.5);
    m_document.addScreenshot("S2", 7);
    m_document.selectScreenshot(at(1));
    const struct
    {
        const char* name;
        QByteArray data;
    } skipped[] = {
        {"no data", QByteArray()},
        {"not an archive", "not an archive"},
        {"an archive of no dictionary", *foundation::KeyedArchiver().archivedData(QVariantList{1, "two"})},
    };
    for (const auto& item : skipped) {
        SCOPED_TRACE(item.name);
        // Each item fails at a different step: it has no bytes, its bytes do not unarchive, or the
        // archive's root is a list rather than a dictionary. None of them produces an alert.
        EXPECT_EQ(m_actions.paste({item.data}), std::nullopt);
        EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));
        EXPECT_EQ(orders(m_document), (QList<double>{0, 1, 2}));
        EXPECT_EQ(m_document.selectedScreenshot(), &at(1));
    }

    // Saved so that hasChanges below shows the refused paste left nothing behind, including any
    // renumbering of a list already at 0, 1, 2.
    ASSERT_TRUE(m_document.context().save().hasValue());
    TestDocument other;
    QVariantMap refused = document::pasteboardDictionary(other.addScreenshot("Refused", 0));
    // A backgroundType the paste does not accept makes this screenshot refused as invalid.
    refused.insert("backgroundType", "gradient");
    const std::optional<ActionAlert> alert =
        m_actions.paste({"not an archive", *document::PasteboardArchive::archivedData(refused)});
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->messageText, "Error");
    EXPECT_EQ(alert->informativeText,
              "Could not paste objects. (The backgroundType of a Screenshot is not valid.)");
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));
    EXPECT_FALSE(m_document.context().hasChanges());
    EXPECT_EQ(m_document.selectedScreenshot(), &at(1));
}

// A caption as a store holds it, however it came there (an earlier version, another program following
// the document's rules), leaves and comes back by every road, as it is stored: duplicate, copy and paste,
// cut and paste.
TEST_F(EditActionsTest, ACaptionAsTheStoreHoldsItIsDuplicatedCopiedCutAndPastedAsItIs)
{
    const struct
    {
        const char* name;
        QString text;
        QVariant translations;
    } cases[] = {
        {"a carriage return", "One\rTwo", {}},
        {"a carriage return and line feed", "One\r\nTwo", {}},
        {"an escape", "Esc\x1b[0m", {}},
        {"a NUL", QString("Cut") + QChar(0) + "here", {}},
        {"a leading U+FEFF", QChar(0xFEFF) + QString("Hello"), QString(QChar(0xFEFF))},
        {"other control characters", QString("\x01\x02\x0b\x0c\x7f"), {}},
        {"more than an editor takes", QString(model::TextRect::maximumTextLength + 1000, u'x'), {}},
        {"the longest a store opens, of pairs",
         QString::fromUcs4(U"\U0001F600", 1).repeated(model::StoredTextBounds::maximumLength),
         {}},
        {"half of a character in a translation", "Fast", QString(R"({"de-DE":"Schn\ud800ell"})")},
        {"an empty language key", "Fast", QString(R"({"":"x","de-DE":"Schnell"})")},
        {"markup a translation file refuses", "**Fast**", QString(R"({"de-DE":"**Schnell"})")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case copies and cuts, so the clipboard is emptied first; otherwise one case's
        // screenshot could be pasted in the next.
        QGuiApplication::clipboard()->clear();
        TestDocument document;
        EditActions actions(document.context(), document);
        model::Screenshot& stored = document.addFilledScreenshot("Stored", 0);
        auto* caption = dynamic_cast<model::TextRect*>(stored.drawableMappings().front()->drawable());
        ASSERT_NE(caption, nullptr);
        caption->storeValue(test.text, "text");
        caption->storeValue(test.translations, "translations");

        document.selectScreenshot(stored);
        // Duplicating makes "Stored 2". Copying and pasting Stored makes "Stored 3", both lower
        // names being taken. Cutting then deletes Stored, so the last paste takes "Stored" back.
        // Where each one stands depends on the selection at each step, hence the sorted names
        // below.
        ASSERT_EQ(actions.duplicateSelection(), std::nullopt);
        document.selectScreenshot(stored);
        ASSERT_EQ(actions.copy(), std::nullopt);
        ASSERT_EQ(actions.paste(), std::nullopt);
        document.selectScreenshot(stored);
        ASSERT_EQ(actions.cut(), std::nullopt);
        ASSERT_EQ(actions.paste(), std::nullopt);

        QStringList names = document.names();
        names.sort();
        EXPECT_EQ(names, (QStringList{"Stored", "Stored 2", "Stored 3"}));
        for (model::Screenshot* screenshot : document.arrangedScreenshots()) {
            auto* copy = dynamic_cast<model::TextRect*>(screenshot->drawableMappings().front()->drawable());
            ASSERT_NE(copy, nullptr);
            // The duplicate, the pasted copy and the cut-and-pasted screenshot must each hold the
            // text and translations exactly as they were stored.
            EXPECT_TRUE(copy->primitiveValue("text") == test.text) << screenshot->name().toStdString();
            EXPECT_EQ(copy->primitiveValue("translations"), test.translations)
                << screenshot->name().toStdString();
        }
    }
}

// The bound a store is opened with is the bound a paste takes (the longest text it opens with pastes, see
// above); a longer text refuses the screenshot, saying why.
TEST_F(EditActionsTest, ATextLongerThanAStoreOpensWithIsRefusedAndSaysSo)
{
    addThree();
    // Saved first, so hasChanges afterwards reflects only what the paste did.
    ASSERT_TRUE(m_document.context().save().hasValue());
    TestDocument other;
    model::Screenshot& source = other.addFilledScreenshot("Long", 0);
    // One character past the length a store opens with, written by archivedWith into the first
    // TextRect mapping.
    const QString tooLong(model::StoredTextBounds::maximumLength + 1, u'x');

    const std::optional<ActionAlert> alert =
        m_actions.paste({archivedWith(source, "TextRect", "text", tooLong)});
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->informativeText, "Could not paste objects. (A Screenshot is not valid: The text of a "
                                      "TextRect is 1048577 characters long; a text takes at most 1048576.)");
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));
    EXPECT_FALSE(m_document.context().hasChanges());
}

// However many screenshots a paste brings, each stands right after the selection, the first pasted last.
TEST_F(EditActionsTest, EveryScreenshotOfALongPasteStandsAfterTheSelectionInReversePasteOrder)
{
    EXPECT_EQ(document::ScreenshotOrdering::pastedOrders(4, 3), (QList<double>{4.5, 4.25, 4.125}));
    for (const int count : {3, 70, 1000}) {
        SCOPED_TRACE(count);
        TestDocument document;
        EditActions actions(document.context(), document);
        document.addScreenshot("Before", 0);
        document.addScreenshot("After", 1);
        // Before, at order 0, is selected, so the base is 0. Halving then stays above 0 and
        // distinct for every count tried, and every pasted screenshot lands between Before and
        // After.
        document.selectScreenshot(*document.arrangedScreenshots().front());
        TestDocument other;
        QList<QByteArray> items;
        QStringList expected{"Before"};
        for (int i = 0; i < count; ++i) {
            const QString name = "P" + QString::number(i);
            items.append(archived(other.addScreenshot(name, i)));
            // Each name goes in right after "Before", so the expected list holds the pasted names
            // in reverse, the last pasted first.
            expected.insert(1, name);
        }
        expected.append("After");

        ASSERT_EQ(actions.paste(items), std::nullopt);

        EXPECT_EQ(document.names(), expected);
        // The last item pasted is selected, and it stands first after Before.
        EXPECT_EQ(document.selectedScreenshot()->name(), "P" + QString::number(count - 1));
        const QList<double> numbered = orders(document);
        // With up to 1002 screenshots, the whole list must come out numbered 0, 1, 2, ... with no
        // gaps or ties.
        for (qsizetype i = 0; i < numbered.size(); ++i)
            ASSERT_EQ(numbered[i], double(i));
    }
}

// A crafted clipboard whose screenshot repeats one picture's mapping: as many as a paste takes arrive,
// all sharing the one asset, and more are refused whole, saying why.
TEST_F(EditActionsTest, AScreenshotBringingMoreDrawablesThanAPasteTakesIsRefused)
{
    addThree();
    TestDocument other;
    QVariantMap crafted = document::pasteboardDictionary(other.addFilledScreenshot("Many", 0));
    // The mapping at index 1 of a filled screenshot is its picture. Repeating it makes every copy
    // name the same asset.
    const QVariant picture = crafted.value("drawableMappings").toList().at(1);
    // Captures crafted by reference and overwrites its mappings on each call, so each archive
    // holds exactly the number of mappings asked for.
    const auto archivedWith = [&](qsizetype mappings) {
        crafted.insert("drawableMappings", QVariantList(mappings, picture));
        return *document::PasteboardArchive::archivedData(crafted);
    };

    // 2000 mappings exceed the bound the message names, and the whole screenshot is refused, not
    // trimmed.
    const std::optional<ActionAlert> alert = m_actions.paste({archivedWith(2000)});
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->informativeText,
              "Could not paste objects. (A Screenshot is not valid: “drawableMappings” "
              "holds 2000 objects; a paste takes at most 1000.)");
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));

    // Exactly maximumPastedMembers mappings are taken whole, all of them sharing the one asset the
    // source brings.
    EXPECT_EQ(m_actions.paste({archivedWith(document::maximumPastedMembers)}), std::nullopt);
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2", "Many"}));
    EXPECT_EQ(at(3).drawableMappings().size(), document::maximumPastedMembers);
    EXPECT_EQ(m_document.count<model::Asset>(), 1);
}

// A keyed archive keeps a text once, however many captions name it, and a paste makes a copy for each: each
// counts towards the characters a paste takes, as if the item shared nothing.
TEST_F(EditActionsTest, ATextThatManyCaptionsShareCountsOnceForEachOfThem)
{
    addThree();
    ASSERT_TRUE(m_document.context().save().hasValue());
    TestDocument other;
    QVariantMap crafted = document::pasteboardDictionary(other.addFilledScreenshot("Shared", 0));
    // The first mapping of a filled screenshot is its caption. Its text is set a thousand
    // characters short of the store bound, so each copy is allowed on its own.
    QVariantMap caption = crafted.value("drawableMappings").toList().at(0).toMap();
    QVariantMap extras = caption.value(document::pasteboardExtrasKey).toMap();
    QVariantMap text = extras.value("drawable").toMap();
    const qint64 length = model::StoredTextBounds::maximumLength - 1000;
    text.insert("text", QString(length, u'x'));
    extras.insert("drawable", text);
    caption.insert(document::pasteboardExtrasKey, extras);
    // most copies of a full-length text fit within the paste's total. These texts are slightly
    // shorter, yet most + 1 of them still go past the total, while most stay within it.
    const qsizetype most = document::PasteCheck::maximumCharacters / model::StoredTextBounds::maximumLength;
    const auto archivedWith = [&](qsizetype captions) {
        crafted.insert("drawableMappings", QVariantList(captions, caption));
        return *document::PasteboardArchive::archivedData(crafted);
    };

    const std::optional<ActionAlert> alert = m_actions.paste({archivedWith(most + 1)});
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(
        alert->informativeText,
        "Could not paste objects. (A Screenshot is not valid: The texts and data of the copy come to more "
        "than 536870912 characters and bytes, each counted as often as it is pasted; a paste takes at most "
        "536870912.)");
    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2"}));
    EXPECT_FALSE(m_document.context().hasChanges());

    EXPECT_EQ(m_actions.paste({archivedWith(most)}), std::nullopt);
    ASSERT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2", "Shared"}));
    const QList<model::DrawableMapping*> mappings = at(3).drawableMappings();
    ASSERT_EQ(mappings.size(), most);
    // Each pasted caption holds its own full copy of the text.
    EXPECT_EQ(dynamic_cast<model::TextRect*>(mappings.back()->drawable())->text().size(), length);
}

// An archive may keep one asset's bytes once, however many pictures bring them, and a paste inserts an
// asset for every identifier its pictures name that the document lacks: the bytes count once for each
// asset inserted, against the item's bound, as a text's characters do. Pictures that share one asset, as
// a real copy's do, bring it once.
TEST_F(EditActionsTest, APicturesBytesCountOnceForEveryAssetThePasteInserts)
{
    addThree();
    ASSERT_TRUE(m_document.context().save().hasValue());
    TestDocument other;
    const QVariantMap source = document::pasteboardDictionary(other.addFilledScreenshot("Pictured", 0));
    const QVariantMap picture = source.value("drawableMappings").toList().at(1).toMap();
    const QByteArray marker = "one picture for all";
    // A mebibyte of bytes that sharingData brings into the archive together with the marker. The
    // size check below shows the archive keeps them only once, however many pictures there are.
    const QByteArray bytes(qsizetype(1) << 20, 'p');
    // pictures mappings of the picture, each naming identifier(i), all bringing one asset.
    const auto item = [&](qsizetype pictures, const std::function<QString(qsizetype)>& identifier) {
        QVariantList mappings;
        for (qsizetype i = 0; i < pictures; ++i) {
            QVariantMap mapping = picture;
            QVariantMap extras = mapping.value(document::pasteboardExtrasKey).toMap();
            QVariantMap image = extras.value("drawable").toMap();
            QVariantMap imageExtras = image.value(document::pasteboardExtrasKey).toMap();
            QVariantMap asset = imageExtras.value("asset").toMap();
            asset.insert("data", marker);
            asset.insert("uniqueIdentifier", "shared");
            imageExtras.insert("asset", asset);
            image.insert(document::pasteboardExtrasKey, imageExtras);
            image.insert("assetIdentifier", identifier(i));
            extras.insert("drawable", image);
            mapping.insert(document::pasteboardExtrasKey, extras);
            mappings.append(mapping);
        }
        QVariantMap crafted = source;
        crafted.insert("drawableMappings", mappings);
        return testsupport::sharingData(*document::PasteboardArchive::archivedData(crafted), marker, bytes);
    };
    const auto apart = [](qsizetype i) {
        return "apart-" + QString::number(i);
    };
    const auto shared = [](qsizetype) {
        return QStringLiteral("shared");
    };
    // How many copies of these bytes the paste's total takes: most + 1 separate assets exceed it,
    // and most - 12 do not.
    const qsizetype most = document::PasteCheck::maximumCharacters / bytes.size();
    struct Case
    {
        const char* name;
        qsizetype pictures;
        std::function<QString(qsizetype)> identifier;
        bool pasted;
        int assets;
    };
    // Naming "apart-i" gives each picture its own identifier, so the paste inserts one asset per
    // picture and counts the bytes each time. Naming "shared" yields one asset, counted once, so
    // even most + 1 pictures paste.
    const Case cases[] = {
        {"an asset for each picture, beyond the bound", most + 1, apart, false, 0},
        {"an asset for each picture, within the bound", most - 12, apart, true, int(most - 12)},
        {"one asset that every picture names", most + 1, shared, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray archive = item(test.pictures, test.identifier);
        ASSERT_FALSE(archive.isEmpty());
        // The bytes sit in the archive once: many pictures naming them still leave it under twice
        // their size.
        ASSERT_LT(archive.size(), bytes.size() * 2);
        // Saved before every case, so a refused case can show no changes and an accepted one can
        // be rolled back to the three screenshots.
        ASSERT_TRUE(m_document.context().save().hasValue());

        const std::optional<ActionAlert> alert = m_actions.paste({archive});

        if (!test.pasted) {
            ASSERT_TRUE(alert.has_value());
            EXPECT_EQ(
                alert->informativeText.toStdString(),
                "Could not paste objects. (A Screenshot is not valid: The texts and data of the copy come "
                "to more than 536870912 characters and bytes, each counted as often as it is pasted; a "
                "paste takes at most 536870912.)");
            EXPECT_FALSE(m_document.context().hasChanges());
            continue;
        }
        ASSERT_EQ(alert, std::nullopt);
        EXPECT_EQ(m_document.names().size(), 4);
        EXPECT_EQ(at(3).drawableMappings().size(), test.pictures);
        EXPECT_EQ(m_document.count<model::Asset>(), test.assets);
        for (model::DrawableMapping* mapping : at(3).drawableMappings()) {
            const auto* image = dynamic_cast<model::Image*>(mapping->drawable());
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->assetIdentifier(), "shared");
        }
        // Rollback drops the pasted screenshot and its assets, so the next case again counts from
        // the saved document.
        m_document.context().rollback();
    }
}

// A crafted clipboard may hold numbers far beyond what the inspector makes: they paste as they are, as a
// store holds them, and the pasted screenshot draws them within the renderer's bounds.
TEST_F(EditActionsTest, AShadowFarBeyondWhatTheInspectorMakesPastesAsItIsAndDraws)
{
    addThree();
    ASSERT_TRUE(m_document.context().save().hasValue());
    TestDocument other;
    model::Screenshot& source = other.addFilledScreenshot("Shadowed", 0);
    source.setSize({300, 200});
    struct Case
    {
        const char* entity;
        const char* key;
        double value;
        qint64 shadowType;
    };
    // Values far outside what the inspector produces, each aimed at one drawable kind, with the
    // shadowType the case sets on the source's drawables.
    const Case cases[] = {
        {"TextRect", "shadowBlurRadius", 1e15, 1}, {"Image", "shadowBlurRadius", 1e9, 1},
        {"TextRect", "shadowDistance", 1e300, 1},  {"DeviceImage", "shadowDistance", -1e300, 1},
        {"DeviceImage", "shadowDepth", 1e8, 2},    {"Image", "shadowDepth", -1e10, 2},
        {"DeviceImage", "scaleFactor", 1e300, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        // Each case writes its shadowType onto every drawable of the source before archiving, so
        // the archive carries it beside the crafted value.
        for (model::DrawableMapping* mapping : source.drawableMappings()) {
            if (auto* drawable = dynamic_cast<model::Entity*>(mapping->drawable()))
                drawable->storeValue(test.shadowType, "shadowType");
        }
        const qsizetype before = m_document.arrangedScreenshots().size();
        EXPECT_EQ(m_actions.paste({archivedWith(source, test.entity, test.key, test.value)}), std::nullopt);
        ASSERT_EQ(m_document.arrangedScreenshots().size(), before + 1);
        model::Screenshot* pasted = nullptr;
        // Finds the screenshot still named with the "Shadowed" prefix. Earlier cases' pastes were
        // renamed at the end of their pass, so only this case's paste matches.
        for (model::Screenshot* screenshot : m_document.arrangedScreenshots()) {
            if (screenshot->name().startsWith("Shadowed"))
                pasted = screenshot;
        }
        ASSERT_NE(pasted, nullptr);
        for (model::DrawableMapping* mapping : pasted->drawableMappings()) {
            auto* drawable = dynamic_cast<model::Entity*>(mapping->drawable());
            if (drawable && mapping->drawableType() == test.entity) {
                // The crafted value arrives unchanged, not clamped, in the pasted drawable of the
                // chosen kind.
                EXPECT_EQ(drawable->primitiveValue(test.key), QVariant(test.value));
            }
        }
        model::RenderResources resources;
        const graphics::Image rendered =
            model::DetachedCanvas(pasted->makeCanvas())
                .render(resources, model::CanvasRenderingMode::exportImage, {300, 200}, 1);
        // Even with the extreme values, rendering must still give an image.
        EXPECT_FALSE(rendered.representations().empty());
        // Renamed so that the next case's search by prefix cannot pick this screenshot.
        pasted->setName("Done " + QString::number(before));
    }
}

TEST_F(EditActionsTest, ABadItemBesideGoodOnesIsSkippedWhole)
{
    addThree();
    TestDocument other;
    QVariantMap bad = document::pasteboardDictionary(other.addFilledScreenshot("Bad", 0));
    // The bad screenshot is a filled one, whose drawables would show in the mapping count if any
    // part of it stayed.
    bad.insert("backgroundType", "gradient");
    const QList<QByteArray> items{*document::PasteboardArchive::archivedData(bad),
                                  archived(other.addScreenshot("Good", 1))};

    // The refused screenshot beside an accepted one is skipped without an alert. Good, a plain
    // screenshot with no mappings, goes last since nothing is selected.
    EXPECT_EQ(m_actions.paste(items), std::nullopt);

    EXPECT_EQ(m_document.names(), (QStringList{"S0", "S1", "S2", "Good"}));
    EXPECT_EQ(m_document.count<model::DrawableMapping>(), 0);
}
