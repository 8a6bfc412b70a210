// What waits for a window's first frame: the template previews, and the helper behind them.
#include "app/FirstFrame.h"

#include "SilentDialogs.h"
#include "app/AppDelegate.h"
#include "app/Document.h"
#include "app/window/DocumentWindow.h"
#include "model/rendering/RenderResources.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace pelorama;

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

TEST(FirstFrameTest, ComesOnALaterPassOnceTheWindowHasPainted)
{
    QWidget window;
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.resize(200, 100);
    window.show();
    int paintsBefore = -1;
    app::afterFirstFrame(&window, &window, [&] { paintsBefore = counter.paints; });
    EXPECT_EQ(paintsBefore, -1) << "never during the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsBefore >= 0; }));
    EXPECT_GT(paintsBefore, 0);
}

TEST(FirstFrameTest, WithoutAWindowComesOnTheNextPassAndNotAfterItsContextIsGone)
{
    QObject context;
    bool called = false;
    app::afterFirstFrame(nullptr, &context, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }));

    bool late = false;
    auto gone = std::make_unique<QObject>();
    QWidget hidden;
    app::afterFirstFrame(&hidden, gone.get(), [&] { late = true; });
    gone.reset();
    // The call would come on the next pass: once the pass after it has run, it has not come.
    bool nextPass = false;
    app::afterFirstFrame(nullptr, &context, [&] { nextPass = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextPass; }));
    EXPECT_FALSE(late);
}

// The document window is painted before the previews take the processor.
TEST(FirstFrameTest, PreviewsStartOnceTheFirstDocumentWindowHasPainted)
{
    model::RenderResources resources;
    app::AppDelegate delegate(resources);
    delegate.documentController().setDialogs(std::make_shared<SilentDialogs>());
    delegate.openInitialDocuments({});
    ASSERT_EQ(delegate.documentController().documents().size(), 1);
    auto* document = static_cast<app::Document*>(delegate.documentController().documents().first());
    app::DocumentWindow* window = document->documentWindow();
    ASSERT_TRUE(window->isVisible());
    int started = 0;
    bool exposed = false;
    delegate.setPreviewRenderer([&] {
        ++started;
        exposed = window->windowHandle() && window->windowHandle()->isExposed();
        return QtFuture::makeReadyFuture();
    });
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; }));
    EXPECT_TRUE(exposed);
    document->closeWithoutAsking();
}

} // namespace
