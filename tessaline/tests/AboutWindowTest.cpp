/*
 * Tests the About window controller. Its texts come from overridden bundle information, and its
 * labels follow later changes to them. The About command reuses one shared controller and window.
 * Dragging the window's background moves the window. The window opens centred over the active
 * window and closes with Escape or Ctrl+W.
 */
#include "foundation/BundleInfo.h"
#include "tessaline/Tessaline/AboutWindowController.h"
#include "tessaline/Tessaline/Application.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using foundation::BundleInfo;
using tessaline::AboutWindowController;

TEST(TessalineTest, AboutWindowShowsNameVersionAndCopyright)
{
    // The override holds only for this test's scope.
    const BundleInfo::Override bundle(
        {{QString(BundleInfo::nameKey), QStringLiteral("Pelorama")},
         {QString(BundleInfo::shortVersionKey), QStringLiteral("1.2")},
         {QString(BundleInfo::copyrightKey), QStringLiteral("Copyright 2026")}});
    AboutWindowController controller;
    EXPECT_EQ(controller.applicationName(), QStringLiteral("Pelorama"));
    // The short version comes back prefixed with "Version ".
    EXPECT_EQ(controller.applicationVersion(), QStringLiteral("Version 1.2"));
    EXPECT_EQ(controller.applicationCopyright(), QStringLiteral("Copyright 2026"));

    QWidget* window = controller.window();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("applicationVersion"))->text(),
              QStringLiteral("Version 1.2"));
    // Changing the name after the window exists updates its label at once.
    controller.setApplicationName(QStringLiteral("Other"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("applicationName"))->text(), QStringLiteral("Other"));
}

TEST(TessalineTest, AboutCommandShowsOneSharedWindow)
{
    // A fresh shared instance keeps windows from earlier tests out of the count below.
    AboutWindowController::setInstance(std::make_unique<AboutWindowController>());
    AboutWindowController& shared = AboutWindowController::instance();
    EXPECT_EQ(&AboutWindowController::instance(), &shared);

    // Showing twice must add exactly one top-level window.
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    AboutWindowController::show();
    QWidget* window = shared.window();
    EXPECT_TRUE(window->isVisible());
    // Goes through the application's About command when the running application is the
    // framework's, and otherwise shows again directly.
    if (auto* application = qobject_cast<tessaline::Application*>(QCoreApplication::instance())) {
        application->orderFrontStandardAboutPanel();
    } else {
        AboutWindowController::show();
    }
    EXPECT_EQ(shared.window(), window);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore + 1);
    window->close();
}

TEST(TessalineTest, AboutWindowMovesWhenItsBackgroundIsDragged)
{
    AboutWindowController controller;
    QWidget* window = controller.window();
    window->move(100, 100);
    controller.showWindow();
    const QPoint start = window->pos();
    // Builds each mouse event with its global position mapped from the window and delivers it
    // synchronously.
    const auto send = [window](QEvent::Type type, QPointF position, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
        QMouseEvent event(type, position, window->mapToGlobal(position), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(35, 25), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(35, 25), Qt::LeftButton, Qt::NoButton);
    // A drag of (30, 20) from the press point moves the window by the same amount.
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
}

TEST(TessalineTest, AboutOpensCentredOverTheActiveWindowAndClosesWithEscapeOrCtrlW)
{
    QWidget main;
    main.setGeometry(120, 90, 420, 300);
    main.show();
    main.activateWindow();
    // Activation happens asynchronously through the window system, hence the wait of up to 30
    // seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, 30'000));

    AboutWindowController controller;
    controller.showWindow();
    QWidget* window = controller.window();
    // Allows two pixels for rounding the centres.
    EXPECT_LE((window->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Reshown before each key, since the previous key closed it.
        controller.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30'000));
        QTest::keySequence(window, key);
        EXPECT_FALSE(window->isVisible()) << key.toString().toStdString();
    }
}
