#include "app/export/AnimatableProgressIndicator.h"
#include "app/export/ProgressIndicatorAnimation.h"
#include "app/export/ProgressWindowController.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>

using pelorama::app::AnimatableProgressIndicator;
using pelorama::app::ProgressIndicatorAnimation;
using pelorama::app::ProgressWindowController;

namespace {

// A backup that never looks within a test: only the bar's animation can end the session.
constexpr std::chrono::hours noBackup{1};
// How long a test waits for what an animation of 0.15 s brings, however busy the machine.
constexpr int patience = 10000;

// The bar's value each time the progress window leaves the screen.
class BarWhenHidden : public QObject
{
public:
    explicit BarWhenHidden(ProgressWindowController& window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            if (auto* window = qobject_cast<ProgressWindowController*>(watched))
                values.append(window->progressIndicator()->doubleValue());
        }
        return false;
    }

    QList<double> values;
};

} // namespace

TEST(ProgressWindowTest, AWorkWithoutProgressStillShowsTheWindowAndEndsAtAHundred)
{
    ProgressWindowController controller;
    controller.setBackupInterval(noBackup);
    BarWhenHidden seen(controller);
    QSignalSpy ended(&controller, &ProgressWindowController::sessionEnded);

    controller.beginSession();
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &controller);
    controller.finish();
    QSignalSpy reachedTheEnd(controller.progressIndicator()->animation(), &QAbstractAnimation::finished);
    // The bar first moves to 100; the window stays until it is there.
    EXPECT_TRUE(controller.isVisible());

    ASSERT_TRUE(ended.wait(patience));
    EXPECT_EQ(reachedTheEnd.count(), 1);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(seen.values.size(), 1);
    EXPECT_DOUBLE_EQ(seen.values.front(), 100);
}

TEST(ProgressWindowTest, TheBarFollowsEachStepAndReachesAHundredBeforeTheWindowCloses)
{
    ProgressWindowController controller;
    controller.setBackupInterval(noBackup);
    BarWhenHidden seen(controller);
    QSignalSpy ended(&controller, &ProgressWindowController::sessionEnded);
    controller.beginSession();
    AnimatableProgressIndicator* bar = controller.progressIndicator();
    QList<double> steps;
    for (double step : {10.0, 20.0, 30.0}) {
        const double before = bar->doubleValue();
        controller.setProgress(step);
        steps.append(controller.progress());
        // Each step starts from where the bar stands; it never goes back.
        EXPECT_DOUBLE_EQ(bar->animation()->fromValue(), before);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->doubleValue() > before; }, patience));
    }
    EXPECT_EQ(steps, (QList<double>{10, 20, 30}));
    EXPECT_LE(bar->doubleValue(), 30);

    controller.finish();
    ASSERT_TRUE(ended.wait(patience));
    // The work stopped at 30; the window still went away only once its bar stood at 100.
    ASSERT_EQ(seen.values.size(), 1);
    EXPECT_DOUBLE_EQ(seen.values.front(), 100);
    EXPECT_EQ(ended.count(), 1);
}

// The session ends as the bar's last animation reaches its end. A backup looks after its interval: while
// the animation still moves the bar, it waits for it; once the animation no longer runs, it ends the
// session itself, with the bar where the animation left it.
TEST(ProgressWindowTest, TheBackupEndsTheSessionOnlyOnceTheAnimationNoLongerRuns)
{
    const struct
    {
        const char* name;
        bool stopped;
    } cases[] = {
        {"animation running", false},
        {"animation stopped", true},
    };
    for (const auto& animation : cases) {
        ProgressWindowController controller;
        // Less than the animation's duration: the backup looks while the bar still moves.
        controller.setBackupInterval(
            std::chrono::milliseconds(ProgressIndicatorAnimation::durationMilliseconds / 3));
        BarWhenHidden seen(controller);
        QSignalSpy ended(&controller, &ProgressWindowController::sessionEnded);
        controller.beginSession();
        controller.finish();
        QSignalSpy reachedTheEnd(controller.progressIndicator()->animation(), &QAbstractAnimation::finished);
        if (animation.stopped)
            controller.progressIndicator()->animation()->stop();

        ASSERT_TRUE(ended.wait(patience)) << animation.name;
        EXPECT_EQ(ended.count(), 1) << animation.name;
        ASSERT_EQ(seen.values.size(), 1) << animation.name;
        if (animation.stopped) {
            EXPECT_EQ(reachedTheEnd.count(), 0) << animation.name;
            EXPECT_LT(seen.values.front(), 100) << animation.name;
        } else {
            EXPECT_EQ(reachedTheEnd.count(), 1) << animation.name;
            EXPECT_DOUBLE_EQ(seen.values.front(), 100) << animation.name;
        }
    }
}

TEST(ProgressWindowTest, TheUserCannotCloseTheWindowWhileTheWorkRunsAndFocusGoesBackAfterwards)
{
    QWidget before;
    before.show();
    before.activateWindow();
    QApplication::processEvents();
    QWidget* active = QApplication::activeWindow();
    ProgressWindowController controller;
    controller.setBackupInterval(noBackup);
    QSignalSpy ended(&controller, &ProgressWindowController::sessionEnded);
    controller.beginSession();

    QTest::keyClick(&controller, Qt::Key_Escape);
    EXPECT_FALSE(controller.close());
    EXPECT_TRUE(controller.isVisible());
    EXPECT_TRUE(controller.isSessionRunning());
    EXPECT_EQ(ended.count(), 0);

    controller.finish();
    ASSERT_TRUE(ended.wait(patience));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), active);
}

TEST(ProgressWindowTest, WithNoActiveWindowBeforeNoneIsMadeActiveAfterwards)
{
    QWidget bystander;
    bystander.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    ProgressWindowController controller;
    controller.setBackupInterval(noBackup);
    QSignalSpy ended(&controller, &ProgressWindowController::sessionEnded);
    controller.beginSession();
    controller.finish();
    ASSERT_TRUE(ended.wait(patience));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// The bar takes 0.15 s from where it stands to its target, easing in: slower than an even pace at first,
// faster towards the end. The animation is moved by hand through its time, so nothing waits.
TEST(ProgressWindowTest, TheBarMovesInAFifteenthOfASecondEasingIn)
{
    AnimatableProgressIndicator bar;
    bar.setDoubleValue(20);
    int completed = 0;
    bar.animateTo(60, [&] { ++completed; });
    ProgressIndicatorAnimation* animation = bar.animation();
    animation->pause();
    const int duration = ProgressIndicatorAnimation::durationMilliseconds;
    EXPECT_EQ(duration, 150);

    double last = 20;
    double lastStep = 0;
    for (const int time : {0, 30, 60, 90, 120, duration - 1}) {
        animation->setCurrentTime(time);
        const double value = bar.doubleValue();
        const double evenPace = 20 + 40.0 * time / duration;
        if (time == 0) {
            EXPECT_DOUBLE_EQ(value, 20);
            continue;
        }
        EXPECT_LT(value, evenPace) << time;
        EXPECT_GT(value - last, lastStep) << time << ": each step longer than the one before";
        lastStep = value - last;
        last = value;
    }
    EXPECT_EQ(completed, 0) << "not there yet";
    animation->setCurrentTime(duration);
    EXPECT_DOUBLE_EQ(bar.doubleValue(), 60);
    EXPECT_EQ(completed, 1);
}

TEST(ProgressWindowTest, ANewTargetStartsFromWhereTheBarStandsAndAStoppedAnimationNeverCompletes)
{
    AnimatableProgressIndicator bar;
    int firstCompleted = 0;
    int secondCompleted = 0;
    bar.animateTo(30, [&] { ++firstCompleted; });
    // Halfway through its time, held there.
    bar.animation()->pause();
    bar.animation()->setCurrentTime(ProgressIndicatorAnimation::durationMilliseconds / 2);
    const double midway = bar.doubleValue();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 30);

    bar.animateTo(50, [&] { ++secondCompleted; });
    EXPECT_DOUBLE_EQ(bar.animation()->fromValue(), midway);
    EXPECT_EQ(bar.animation()->toValue(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondCompleted > 0; }, patience));
    EXPECT_EQ(secondCompleted, 1);
    EXPECT_EQ(firstCompleted, 0);
    EXPECT_DOUBLE_EQ(bar.doubleValue(), 50);
    EXPECT_EQ(bar.value(), 500);
}
