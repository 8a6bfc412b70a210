// Which platform the windows are shown on, chosen before Qt starts: only a display that answers counts,
// and a Wayland display only where Qt has a Wayland platform.
#include "app/launch/WindowPlatform.h"

#include "app/QtArguments.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <vector>

using pelorama::app::QtArguments;
using pelorama::app::WindowPlatform;
using namespace std::chrono_literals;

namespace {

// A Wayland display's socket that answers every request with a reply of 12 bytes, or never answers.
class FakeWaylandDisplay
{
public:
    FakeWaylandDisplay(const QString& path, bool answers)
    {
        QObject::connect(&m_server, &QLocalServer::newConnection, [this, answers] {
            while (QLocalSocket* client = m_server.nextPendingConnection()) {
                QObject::connect(client, &QLocalSocket::readyRead, client, [client, answers] {
                    client->readAll();
                    if (answers)
                        client->write(QByteArray(12, '\0'));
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
                                                     const WindowPlatform::Environment& environment)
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
                             [&] { return WindowPlatform::choose(qtArguments, environment, 200ms); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen.wait_for(0s) == std::future_status::ready; }));
    return chosen.get();
}

TEST(WindowPlatformTest, OnlyADisplayThatAnswersCounts)
{
    const QTemporaryDir runtime;
    const QTemporaryDir withWayland;
    const QTemporaryDir withoutWayland;
    QFile(withWayland.filePath("libqwayland-generic.so")).open(QIODevice::WriteOnly);
    const FakeWaylandDisplay answering(runtime.filePath("wayland-answers"), true);
    const FakeWaylandDisplay silent(runtime.filePath("wayland-silent"), false);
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

} // namespace
