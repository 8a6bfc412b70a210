// On an X11 display without a compositing manager, windows cannot be see-through: a popover is cut to its
// outline, so that what lies beneath its corners and beside its arrow shows rather than black, and an alert
// takes the keyboard as it appears. Each test runs in a child of the test program, on an X server of its
// own with no window manager, where nothing else gives a window the focus.
#include "appkit/widgets/AlertActivation.h"
#include "appkit/widgets/FileErrorAlert.h"
#include "appkit/widgets/OpenPanel.h"
#include "appkit/widgets/Popover.h"
#include "appkit/widgets/ViewController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr char onBareX11[] = "PELORAMA_TEST_ON_BARE_X11";

// Runs this program's test of name on an X server of its own, picked free by the server itself, and
// expects it to pass there. False in the child, which runs the test itself.
bool ranOnBareX11(const QString& name)
{
    if (qEnvironmentVariableIsSet(onBareX11))
        return false;
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    EXPECT_TRUE(server.waitForStarted(30'000)) << "Xvfb: " << server.errorString().toStdString();
    QByteArray number;
    const QDeadlineTimer started(30'000);
    while (!number.contains('\n') && !started.hasExpired() && server.state() == QProcess::Running) {
        server.waitForReadyRead(int(started.remainingTime()));
        number += server.readAllStandardOutput();
    }
    EXPECT_TRUE(number.contains('\n'))
        << "Xvfb named no display: " << server.readAllStandardError().toStdString();
    QProcess test;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QString::fromLatin1(onBareX11), QStringLiteral("1"));
    test.setProcessEnvironment(environment);
    test.setProcessChannelMode(QProcess::MergedChannels);
    test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    EXPECT_TRUE(test.waitForFinished(120'000));
    const QString output = QString::fromLocal8Bit(test.readAll());
    EXPECT_EQ(test.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    server.terminate();
    server.waitForFinished(30'000);
    return true;
}

// The colour of the screen at point, in global coordinates, as the X server shows it.
QColor screenColourAt(QPoint point)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, point.x(), point.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

} // namespace

TEST(WithoutACompositorTest, APopoverShowsWhatLiesBesideItsArrow)
{
    if (ranOnBareX11(QStringLiteral("WithoutACompositorTest.APopoverShowsWhatLiesBesideItsArrow")))
        return;
    QWidget beneath;
    beneath.setAutoFillBackground(true);
    QPalette white = beneath.palette();
    white.setColor(QPalette::Window, Qt::white);
    beneath.setPalette(white);
    beneath.setGeometry(100, 100, 400, 300);
    QWidget anchor(&beneath);
    anchor.setGeometry(20, 130, 40, 24);
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));

    appkit::ViewController controller;
    auto content = std::make_unique<QWidget>();
    content->setFixedSize(120, 80);
    controller.setView(content.release());
    appkit::Popover popover;
    popover.setContentViewController(&controller);
    popover.showRelativeTo(QRect(), &anchor, appkit::RectEdge::right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    const QRect frame = popover.geometry();
    // Inside the frame, the popover's own colour; in the strip beside the arrow and past the rounded
    // corner, the window beneath.
    const QColor fill = popover.palette().color(QPalette::Window);
    const QPoint inside = frame.center() + QPoint(10, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screenColourAt(inside) == fill; }))
        << screenColourAt(inside).name().toStdString();
    for (const QPoint beside : {frame.topLeft() + QPoint(2, 2), frame.bottomLeft() + QPoint(2, -2),
                                frame.topRight() + QPoint(-1, 0)}) {
        EXPECT_EQ(screenColourAt(beside), QColor(Qt::white))
            << beside.x() - frame.left() << "," << beside.y() - frame.top()
            << " of the popover: " << screenColourAt(beside).name().toStdString();
    }
}

// A window-modal alert shown while its window has the keyboard, and a modal one run on its own, each
// take the keyboard: Return answers them.
TEST(WithoutACompositorTest, AnAlertTakesTheKeyboardAsItAppears)
{
    if (ranOnBareX11(QStringLiteral("WithoutACompositorTest.AnAlertTakesTheKeyboardAsItAppears")))
        return;
    appkit::AlertActivation activation;
    qApp->installEventFilter(&activation);
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QPointer<QMessageBox> sheet;
    auto* panel = new appkit::OpenPanel;
    panel->beginSheetModal(&window, [&](appkit::OpenPanel::Response) {
        QTimer::singleShot(
            200, [&] { sheet = appkit::FileErrorAlert::presentMessage(&window, QStringLiteral("No.")); });
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(panel, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet && QApplication::activeWindow() == sheet; }))
        << "the alert has not the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }));

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = QTest::qWaitFor([] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return alert && QApplication::activeWindow() == alert;
        });
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        else if (QWidget* alert = QApplication::activeModalWidget())
            alert->close();
    });
    QMessageBox::warning(&window, QString(), QStringLiteral("No, again."));
    EXPECT_TRUE(answered) << "the modal alert has not the keyboard";
}
