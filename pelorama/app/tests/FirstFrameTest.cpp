// What waits for a window's first frame: the template previews, and the helper behind them.
#include "app/FirstFrame.h"

#include "SilentDialogs.h"
#include "app/AppDelegate.h"
#include "app/Document.h"
#include "app/window/DocumentWindow.h"
#include "model/rendering/RenderResources.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace pelorama;
using namespace std::chrono_literals;

namespace {

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Waits until the windows of earlier tests, whose closing ends on a later pass, have gone.
bool noWindowShown()
{
    return QTest::qWaitFor([] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::none_of(windows.begin(), windows.end(),
                            [](const QWindow* window) { return window->isVisible(); });
    });
}

bool isExposed(const QWidget& widget)
{
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

TEST(FirstFrameTest, ComesOnALaterPassOnceAWindowHasPainted)
{
    QWidget window;
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.resize(200, 100);
    window.show();
    int paintsBefore = -1;
    app::afterFirstFrame(&window, 1min, [&] { paintsBefore = counter.paints; });
    EXPECT_EQ(paintsBefore, -1) << "never during the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsBefore >= 0; }));
    EXPECT_GT(paintsBefore, 0);
}

TEST(FirstFrameTest, WithoutAWindowComesOnTheNextPassAndNotAfterItsContextIsGone)
{
    QObject context;
    bool called = false;
    app::afterFirstFrame(&context, 1min, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }));

    bool late = false;
    auto gone = std::make_unique<QObject>();
    app::afterFirstFrame(gone.get(), 1min, [&] { late = true; });
    gone.reset();
    // The call would come on the next pass: once the pass after it has run, it has not come.
    bool nextPass = false;
    app::afterFirstFrame(&context, 1min, [&] { nextPass = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextPass; }));
    EXPECT_FALSE(late);
}

class PreviewStartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(noWindowShown());
        delegate.documentController().setDialogs(std::make_shared<SilentDialogs>());
        delegate.setPreviewRenderer([this] {
            ++started;
            exposedWhenStarted = anyWindowExposed();
            return QtFuture::makeReadyFuture();
        });
    }

    void TearDown() override
    {
        for (appkit::Document* document : delegate.documentController().documents())
            document->closeWithoutAsking();
    }

    app::DocumentWindow* openWindow()
    {
        delegate.documentController().newDocument();
        auto* document = static_cast<app::Document*>(delegate.documentController().documents().last());
        return document->documentWindow();
    }

    bool anyWindowExposed()
    {
        for (appkit::Document* document : delegate.documentController().documents()) {
            if (const app::DocumentWindow* window = static_cast<app::Document*>(document)->documentWindow();
                window && isExposed(*window))
                return true;
        }
        return false;
    }

    model::RenderResources resources;
    app::AppDelegate delegate{resources};
    int started = 0;
    bool exposedWhenStarted = false;
};

// The document window is painted before the previews take the processor.
TEST_F(PreviewStartTest, PreviewsStartOnceTheFirstDocumentWindowHasPainted)
{
    ASSERT_TRUE(delegate.openInitialDocuments({}));
    auto* document = static_cast<app::Document*>(delegate.documentController().documents().first());
    ASSERT_TRUE(document->documentWindow()->isVisible());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; }));
    EXPECT_TRUE(exposedWhenStarted);
}

// The first window closes before its first frame: the previews start with the next window's first frame,
// or, with no window left, once the limit has passed.
TEST_F(PreviewStartTest, PreviewsStartWhenTheFirstWindowGoesBeforeItsFirstFrame)
{
    for (const bool anotherWindow : {true, false}) {
        started = 0;
        delegate.setPreviewStartLimit(anotherWindow ? 1min : 10ms);
        ASSERT_TRUE(delegate.openInitialDocuments({}));
        delegate.applicationDidFinishLaunching();
        delegate.documentController().documents().first()->closeWithoutAsking();
        if (anotherWindow)
            QTimer::singleShot(0, &delegate, [this] { openWindow(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; })) << anotherWindow;
        EXPECT_EQ(exposedWhenStarted, anotherWindow);
        TearDown();
        ASSERT_TRUE(noWindowShown());
    }
}

} // namespace
