// The document's screenshots in list order: following the context's changes, keeping the selection on
// them, and moving them.
#include "document/editing/ScreenshotArrangement.h"

#include "DocumentStack.h"
#include "model/entities/Screenshot.h"
#include "model/selection/DocumentSelection.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace pelorama;

namespace {

// Screenshots A to E at orders 0 to 4 and their arrangement.
struct Scene
{
    // Builds five screenshots, processes their pending changes, and only then makes the
    // arrangement over the context and selection; the counter is connected last, so it sees only
    // later selection changes.
    Scene()
    {
        // Each order is the count added so far: A gets 0, B 1, and so on up to E at 4.
        for (const char* name : {"A", "B", "C", "D", "E"})
            screenshots.append(&add(QString::fromLatin1(name), double(screenshots.size())));
        stack.context->processPendingChanges();
        arrangement = std::make_unique<document::ScreenshotArrangement>(*stack.context, selection);
        QObject::connect(&selection, &model::DocumentSelection::screenshotsChanged,
                         [this] { ++assignments; });
    }

    // The tests' undo stacks are locals of the test body, which are destroyed before this base;
    // detaching here keeps the context from holding a stack that is already gone.
    ~Scene() { stack.context->setUndoStack(nullptr); }

    // Inserts without processing pending changes, so the arrangement sees the screenshot only once
    // the caller processes them.
    model::Screenshot& add(const QString& name, double order)
    {
        model::Screenshot& screenshot = *model::Screenshot::insertInto(*stack.context);
        screenshot.setName(name);
        screenshot.setOrder(order);
        return screenshot;
    }

    // Names in the arrangement's order, which may differ from the order in which screenshots were
    // created.
    QStringList names() const
    {
        QStringList names;
        for (const model::Screenshot* screenshot : arrangement->screenshots())
            names.append(screenshot->name());
        return names;
    }

    DocumentStack stack = DocumentStack::inMemory();
    QList<model::Screenshot*> screenshots;
    model::DocumentSelection selection;
    std::unique_ptr<document::ScreenshotArrangement> arrangement;
    // Counts each emission of the selection's screenshotsChanged signal.
    int assignments = 0;
};

// Inheriting Scene as protected lets test bodies use its members directly.
class ScreenshotArrangementTest : public testing::Test, protected Scene
{
};

TEST_F(ScreenshotArrangementTest, FollowsTheContextsChangesAndKeepsTheSelectionOnItsScreenshot)
{
    EXPECT_EQ(names(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(selection.screenshot(), screenshots[0]) << "a list with screenshots has a selection";
    selection.setScreenshot(screenshots[1]);
    assignments = 0;

    // B at 7 goes last, and C2 ties with C at 2 and comes after it, giving A C C2 D E B.
    screenshots[1]->setOrder(7);
    add(QStringLiteral("C2"), 2); // after those of its order
    stack.context->processPendingChanges();
    EXPECT_EQ(names(), QStringList({"A", "C", "C2", "D", "E", "B"}));
    // A is not selected, so removing it leaves the selection on B and emits nothing.
    stack.context->deleteObject(screenshots[0]);
    stack.context->processPendingChanges();
    EXPECT_EQ(names(), QStringList({"C", "C2", "D", "E", "B"}));
    EXPECT_EQ(selection.screenshot(), screenshots[1]);
    EXPECT_EQ(assignments, 0) << "a selection that stays is not assigned again";
    // A reader that follows no changes finds the same sequence.
    const auto fetched = document::ScreenshotArrangement::fetch(*stack.context);
    // The fetched value must hold a list before it is compared.
    ASSERT_TRUE(fetched.hasValue());
    EXPECT_EQ(*fetched, arrangement->screenshots());
}

// An order that reads as 0 (none stored, or one that is no number) stands where 0 does, among the
// screenshots of order 0 as the store keeps them, after every negative order: when the list is fetched,
// and when it takes in screenshots as they come.
TEST(ScreenshotArrangementOrderTest, AnOrderThatReadsAsZeroSortsAsZero)
{
    // The lowest double still sorts before -1.
    const double lowest = std::numeric_limits<double>::lowest();
    const struct
    {
        const char* name;
        QVariant order;
    } stored[] = {
        {"None", QVariant()},
        {"Lowest", lowest},
        {"Zero", 0.0},
        {"Half", 0.5},
        {"Text", QString("1")},
        {"Minus", -1.0},
        {"Null", QVariant::fromValue(nullptr)},
    };
    // Lowest and Minus are negative; None, Zero, Text and Null all read as 0 and keep the order
    // they were inserted in; Half at 0.5 comes last.
    const QStringList expected{"Lowest", "Minus", "None", "Zero", "Text", "Null", "Half"};
    DocumentStack stack = DocumentStack::inMemory();
    model::DocumentSelection selection;
    document::ScreenshotArrangement following(*stack.context, selection);
    for (const auto& screenshot : stored) {
        model::Screenshot& added = *model::Screenshot::insertInto(*stack.context);
        added.setName(screenshot.name);
        // storeValue writes the raw variant to "order", bypassing setOrder's double, so a text or
        // null value can be stored.
        added.storeValue(screenshot.order, "order");
        // One at a time, as they come.
        stack.context->processPendingChanges();
    }
    const auto names = [](const QList<model::Screenshot*>& screenshots) {
        QStringList names;
        for (const model::Screenshot* screenshot : screenshots)
            names.append(screenshot->name());
        return names;
    };
    EXPECT_EQ(names(following.screenshots()), expected);
    const auto fetched = document::ScreenshotArrangement::fetch(*stack.context);
    ASSERT_TRUE(fetched.hasValue());
    EXPECT_EQ(names(*fetched), expected);
}

TEST(ScreenshotArrangementSelectionTest, WhenTheSelectedScreenshotsGoTheOneNowInTheirPlaceIsSelected)
{
    struct Case
    {
        QList<int> selected;
        QList<int> removed;
        QStringList expected; // the selection afterwards
    };
    // In order: removing B selects C; removing E, the last, selects D; removing only B leaves D
    // selected; removing B and D leaves A C E and selects E; removing all leaves none.
    const QList<Case> cases{
        {{1}, {1}, {"C"}},       {{4}, {4}, {"D"}},          {{3, 1}, {1}, {"D"}},
        {{3, 1}, {3, 1}, {"E"}}, {{0}, {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(' ').toStdString());
        // A fresh scene for each case, so the removals of one case do not carry into the next.
        Scene scene;
        QList<model::Screenshot*> selected;
        for (int index : c.selected)
            selected.append(scene.screenshots[index]);
        scene.selection.setScreenshots(selected);
        for (int index : c.removed)
            scene.stack.context->deleteObject(scene.screenshots[index]);
        // The deletions reach the arrangement and the selection only when pending changes are
        // processed.
        scene.stack.context->processPendingChanges();
        QStringList found;
        for (const model::Screenshot* screenshot : scene.selection.screenshots())
            found.append(screenshot->name());
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(ScreenshotArrangementTest, AnUndoOrRedoThatBringsScreenshotsBackSelectsTheLastOfThem)
{
    QUndoStack undo;
    stack.context->setUndoStack(&undo);
    selection.setScreenshot(screenshots[2]);
    // Removing the selected C moves the selection to D, now in C's place.
    arrangement->removeScreenshot(*screenshots[2]);
    QCoreApplication::processEvents();
    EXPECT_EQ(selection.screenshot(), screenshots[3]);

    // Undo brings C back and selects it again, as the last screenshot the step restored.
    undo.undo();
    EXPECT_EQ(names(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(selection.screenshot(), screenshots[2]);
    // A new step leaves its own selection.
    selection.setScreenshot(screenshots[0]);
    QCoreApplication::processEvents();
    // F comes from a new change rather than an undo or redo, so the selection stays on A.
    add(QStringLiteral("F"), 9);
    stack.context->processPendingChanges();
    EXPECT_EQ(selection.screenshot(), screenshots[0]);
}

TEST_F(ScreenshotArrangementTest, AMoveNumbersEveryScreenshotAgainAsOneStepToUndo)
{
    QUndoStack undo;
    stack.context->setUndoStack(&undo);
    QCoreApplication::processEvents();
    const int steps = undo.index();
    // D and B go to index 0 in the order given, ahead of A, C and E.
    ASSERT_TRUE(arrangement->moveScreenshots({screenshots[3], screenshots[1]}, 0));
    EXPECT_EQ(names(), QStringList({"D", "B", "A", "C", "E"}));
    for (qsizetype index = 0; index < arrangement->screenshots().size(); ++index)
        EXPECT_EQ(arrangement->screenshots()[index]->order(), double(index));
    // The move's undo step is counted only after pending changes are processed.
    stack.context->processPendingChanges();
    EXPECT_EQ(undo.index(), steps + 1);
    undo.undo();
    EXPECT_EQ(names(), QStringList({"A", "B", "C", "D", "E"}));

    // A context with no screenshots: the move has nothing to work on and returns false.
    const DocumentStack other = DocumentStack::inMemory();
    model::DocumentSelection none;
    document::ScreenshotArrangement empty(*other.context, none);
    EXPECT_FALSE(empty.moveScreenshots({}, 0)) << "nothing to move among";
}

} // namespace
