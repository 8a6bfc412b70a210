// Which platform the windows are shown on, chosen before Qt starts: only a display that answers counts,
// and a Wayland display only where Qt has a Wayland platform.
#include "app/launch/WindowPlatform.h"

#include "FakeX11Display.h"
#include "app/QtArguments.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdint>
#include <future>
#include <gtest/gtest.h>
#include <vector>

using pelorama::app::QtArguments;
using pelorama::app::WindowPlatform;
using pelorama::app::testing::FakeX11Display;
using namespace std::chrono_literals;

namespace {

// A Wayland display's socket that answers every request as a display answers a sync (with the callback's
// done event), never answers, or answers with what no Wayland display says.
enum class WaylandBehaviour
{
    answers,
    silent,
    garbage,
};

class FakeWaylandDisplay
{
public:
    FakeWaylandDisplay(const QString& path, WaylandBehaviour behaviour)
    {
        QObject::connect(&m_server, &QLocalServer::newConnection, [this, behaviour] {
            while (QLocalSocket* client = m_server.nextPendingConnection()) {
                QObject::connect(client, &QLocalSocket::readyRead, client, [client, behaviour] {
                    client->readAll();
                    if (behaviour == WaylandBehaviour::answers) {
                        const std::array<std::uint32_t, 3> done{2, 12U << 16U, 1};
                        client->write(reinterpret_cast<const char*>(done.data()), sizeof done);
                    } else if (behaviour == WaylandBehaviour::garbage) {
                        client->write("HTTP/1.1 400 Bad Request\r\n\r\n");
                    }
                });
            }
        });
        m_server.listen(path);
    }

private:
    QLocalServer m_server;
};

// Chooses on a thread of its own, while this one serves the fake display.
foundation::Expected<WindowPlatform, QString> choose(const QStringList& arguments,
                                                     const WindowPlatform::Environment& environment,
                                                     std::chrono::milliseconds limit = 200ms)
{
    std::vector<QByteArray> bytes{"pelorama"};
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> pointers;
    pointers.reserve(bytes.size());
    for (QByteArray& argument : bytes)
        pointers.push_back(argument.data());
    const QtArguments qtArguments(pointers);
    auto chosen = std::async(std::launch::async,
                             [&] { return WindowPlatform::choose(qtArguments, environment, limit); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen.wait_for(0s) == std::future_status::ready; }));
    return chosen.get();
}

TEST(WindowPlatformTest, OnlyADisplayThatAnswersCounts)
{
    const QTemporaryDir runtime;
    const QTemporaryDir withWayland;
    const QTemporaryDir withoutWayland;
    QFile(withWayland.filePath("libqwayland-generic.so")).open(QIODevice::WriteOnly);
    const FakeWaylandDisplay answering(runtime.filePath("wayland-answers"), WaylandBehaviour::answers);
    const FakeWaylandDisplay silent(runtime.filePath("wayland-silent"), WaylandBehaviour::silent);
    const QString none = "The windows need a display, and none answers: ";
    const QString exportHint = "; --export works without one.";

    const struct
    {
        const char* name;
        QStringList arguments;
        QByteArray qpaPlatform;
        QByteArray display;
        QByteArray waylandDisplay;
        bool qtHasWayland;
        QString platform;
        bool named;
        QString error;
    } cases[] = {
        {"Wayland answers", {}, "", "", "wayland-answers", true, "wayland", false, ""},
        {"by its path",
         {},
         "",
         "",
         runtime.filePath("wayland-answers").toLocal8Bit(),
         true,
         "wayland",
         false,
         ""},
        {"Wayland is silent",
         {},
         "",
         "",
         "wayland-silent",
         true,
         "",
         false,
         none + "WAYLAND_DISPLAY=wayland-silent (no answer within 0.2 seconds)" + exportHint},
        {"Qt has no Wayland",
         {},
         "",
         ":187",
         "wayland-answers",
         false,
         "",
         false,
         none +
             "WAYLAND_DISPLAY=wayland-answers (Qt has no Wayland platform), DISPLAY=:187 (not there, or it "
             "refused the connection)" +
             exportHint},
        // Of a list named, the first that works; a platform without a display is taken as named.
        {"named list", {}, "xcb;wayland", ":187", "wayland-answers", true, "wayland", true, ""},
        {"named beyond",
         {"-platform", "wayland:option;offscreen"},
         "",
         "",
         "wayland-silent",
         true,
         "offscreen",
         true,
         ""},
        {"named silent",
         {"-platform", "wayland"},
         "",
         "",
         "wayland-silent",
         true,
         "",
         true,
         none + "WAYLAND_DISPLAY=wayland-silent (no answer within 0.2 seconds)" + exportHint},
    };
    for (const auto& expected : cases) {
        WindowPlatform::Environment environment{
            expected.qpaPlatform,         expected.display,
            expected.waylandDisplay,      "",
            runtime.path().toLocal8Bit(), {(expected.qtHasWayland ? withWayland : withoutWayland).path()}};
        const auto chosen = choose(expected.arguments, environment);
        if (expected.error.isEmpty()) {
            ASSERT_TRUE(chosen.hasValue()) << expected.name << ": " << chosen.error().toStdString();
            EXPECT_EQ(chosen->platform, expected.platform.toLatin1()) << expected.name;
            EXPECT_EQ(chosen->named, expected.named) << expected.name;
        } else {
            ASSERT_FALSE(chosen.hasValue()) << expected.name;
            EXPECT_EQ(chosen.error(), expected.error) << expected.name;
        }
    }
}

// What a display did that keeps it from showing the windows is said: a display that answers with what no
// display of its kind says, or begins and does not finish, is not one that never answered; one that answers
// and has not the screen named is not taken, so that Qt never gets to fail on it.
TEST(WindowPlatformTest, WhatADisplayDidIsSaid)
{
    const QTemporaryDir runtime;
    const QTemporaryDir withWayland;
    QFile(withWayland.filePath("libqwayland-generic.so")).open(QIODevice::WriteOnly);
    const FakeWaylandDisplay garbage(runtime.filePath("wayland-garbage"), WaylandBehaviour::garbage);
    using Behaviour = FakeX11Display::Behaviour;
    const struct
    {
        Behaviour x11;
        QString screen;
        QByteArray waylandDisplay;
        // Empty where the X11 display is taken.
        QString why;
    } cases[] = {
        {Behaviour::greetsThenStalls, "", "", ""},
        {Behaviour::greetsThenStalls, ".1", "", ""},
        {Behaviour::greetsThenStalls, ".2", "", "it has no screen 2"},
        {Behaviour::garbage, "", "", "it answered, but not as an X11 display does"},
        {Behaviour::beginsThenStalls, "", "", "it began to answer, and had not finished within 0.2 seconds"},
        {Behaviour::silent, "", "", "no answer within 0.2 seconds"},
        {Behaviour::garbage, "", "wayland-garbage", "it answered, but not as an X11 display does"},
    };
    for (const auto& expected : cases) {
        const FakeX11Display display(expected.x11, 2);
        ASSERT_FALSE(display.name().isEmpty());
        const QString name = display.name() + expected.screen;
        const WindowPlatform::Environment environment{
            "", name.toLocal8Bit(),           expected.waylandDisplay,
            "", runtime.path().toLocal8Bit(), {withWayland.path()}};
        const auto chosen = choose({}, environment);
        const std::string context = name.toStdString() + " " + expected.waylandDisplay.toStdString();
        if (expected.why.isEmpty()) {
            ASSERT_TRUE(chosen.hasValue()) << context << ": " << chosen.error().toStdString();
            EXPECT_EQ(chosen->platform, "xcb") << context;
            EXPECT_EQ(chosen->displays, QStringList{"DISPLAY=" + name}) << context;
            continue;
        }
        ASSERT_FALSE(chosen.hasValue()) << context;
        QString wayland;
        if (!expected.waylandDisplay.isEmpty())
            wayland = "WAYLAND_DISPLAY=" + expected.waylandDisplay +
                      " (it answered, but not as a Wayland display does), ";
        EXPECT_EQ(chosen.error(), "The windows need a display, and none answers: " + wayland + "DISPLAY=" +
                                      name + " (" + expected.why + "); --export works without one.")
            << context;
        EXPECT_EQ(display.connections(), 1) << context;
    }
}

// Of a platform list, each display is asked once, and all of them by one deadline: a list that names a
// silent display over and over, or two silent displays, waits one limit, not one for each.
TEST(WindowPlatformTest, AListIsAskedOnceByOneDeadline)
{
    const QTemporaryDir runtime;
    const QTemporaryDir withWayland;
    QFile(withWayland.filePath("libqwayland-generic.so")).open(QIODevice::WriteOnly);
    const FakeWaylandDisplay silentWayland(runtime.filePath("wayland-silent"), WaylandBehaviour::silent);
    constexpr auto limit = 500ms;
    for (const QByteArray platforms : {"xcb;xcb;xcb;xcb", "wayland;xcb;wayland"}) {
        const FakeX11Display display(FakeX11Display::Behaviour::silent);
        ASSERT_FALSE(display.name().isEmpty());
        const WindowPlatform::Environment environment{
            platforms, display.name().toLocal8Bit(), "wayland-silent",
            "",        runtime.path().toLocal8Bit(), {withWayland.path()}};
        QElapsedTimer clock;
        clock.start();
        const auto chosen = choose({}, environment, limit);
        const auto waited = std::chrono::milliseconds(clock.elapsed());
        ASSERT_FALSE(chosen.hasValue()) << platforms.toStdString();
        const QString x11 = "DISPLAY=" + display.name() + " (no answer within 0.5 seconds)";
        EXPECT_EQ(chosen.error(),
                  "The windows need a display, and none answers: " +
                      (platforms.startsWith("wayland")
                           ? "WAYLAND_DISPLAY=wayland-silent (no answer within 0.5 seconds), " + x11
                           : x11) +
                      "; --export works without one.")
            << platforms.toStdString();
        EXPECT_EQ(display.connections(), 1) << platforms.toStdString();
        EXPECT_LT(waited, 3 * limit) << platforms.toStdString();
    }
}

} // namespace
