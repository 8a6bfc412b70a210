// The program ended by the desktop session (a signal, the session manager's request) keeps what Quit keeps
// without asking, and nothing keeps it waiting: the program itself, driven from inside as a user drives it
// (driver/SessionDriverPlugin.cpp), then signalled from outside.
#include "TestContext.h"
#include "document/package/DocumentPackage.h"
#include "store/ManagedObjectContext.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace pelorama;

namespace {

// A package at path holding screenshots of those names.
void makePackage(const QString& path, const QStringList& names)
{
    document::DocumentPackage package;
    package.initializeNewDocument(document::DocumentPackage::typeName());
    insertScreenshots(*package.managedObjectContext(), names);
    ASSERT_TRUE(package.saveAs(path));
}

qsizetype screenshotCount(const QString& path)
{
    auto package = document::DocumentPackage::openForReading(path);
    if (!package)
        return -1;
    return (*package)->managedObjectContext()->execute(model::Screenshot::fetchRequest())->size();
}

// An X11 server of the test's own (Xvfb), on a display number it picks itself, which the test can stop,
// let go on and end.
class XServer
{
public:
    XServer()
    {
        // The server writes the number of the display it took to standard output once it accepts clients.
        m_process.start(QStringLiteral("Xvfb"),
                        {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QString number;
        [[maybe_unused]] const bool told = QTest::qWaitFor(
            [&] {
                number += QString::fromLatin1(m_process.readAllStandardOutput());
                return number.endsWith('\n') || m_process.state() == QProcess::NotRunning;
            },
            60'000);
        if (!number.endsWith('\n'))
            return;
        // Taken as ready once a client gets through, which may come a moment after the number.
        const QByteArray display = ':' + number.trimmed().toLatin1();
        if (QTest::qWaitFor([&] { return answers(display); }, 60'000))
            m_display = QString::fromLatin1(display);
    }

    ~XServer()
    {
        send(SIGCONT);
        m_process.terminate();
        m_process.waitForFinished(60'000);
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server did not start (scripts/setup installs it: the package xvfb).
    const QString& display() const { return m_display; }
    void send(int signal) const
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(pid_t(m_process.processId()), signal);
    }
    bool waitForEnd() { return m_process.waitForFinished(60'000); }
    // What the server said about itself.
    std::string log() { return m_process.readAllStandardError().toStdString(); }

private:
    static bool answers(const QByteArray& display)
    {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return connected;
    }

    QProcess m_process;
    QString m_display;
};

// The program with documents, going through the driver's steps: on the offscreen platform, or on the X11
// display given.
class DrivenProgram
{
public:
    DrivenProgram(const QString& steps, const QStringList& documents, const QString& display = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        if (display.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.insert("DISPLAY", display);
        }
        environment.insert("QT_PLUGIN_PATH", PELORAMA_TEST_PLUGINS);
        environment.insert("XDG_RUNTIME_DIR", m_home.path());
        environment.insert("XDG_CONFIG_HOME", m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(PELORAMA_EXECUTABLE,
                        QStringList{"-plugin", "PeloramaSessionDriver:" + steps} + documents);
    }

    // Whether the driver said line on standard output before the program ended.
    bool waitFor(const QString& line)
    {
        const auto said = [&] {
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
            return m_out.contains(line + '\n');
        };
        return QTest::qWaitFor([&] { return said() || m_process.state() == QProcess::NotRunning; }, 60'000) &&
               said();
    }

    void send(int signal) const { ::kill(pid_t(m_process.processId()), signal); }

    // The exit status once the program has ended by itself, -1 when it did not.
    int exitCode()
    {
        if (!m_process.waitForFinished(60'000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_process.exitCode();
    }

    // The signal that ended the program, 0 when it ended by itself or has not ended.
    int endingSignal()
    {
        if (!m_process.waitForFinished(60'000) || m_process.exitStatus() != QProcess::CrashExit)
            return 0;
        return m_process.exitCode();
    }

    const QString& out() const { return m_out; }
    QString err() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_out;
};

TEST(SessionEndTest, ASignalEndsTheProgramAsQuitDoesAndTheStoreKeepsTheEdit)
{
    const struct
    {
        int signal;
        const char* steps;
        // What the driver says once the program is in the state to end.
        const char* ready;
    } cases[] = {
        {SIGTERM, "duplicate", "edited"},
        {SIGHUP, "duplicate", "edited"},
        // Also while a modal dialog waits for an answer.
        {SIGINT, "duplicate,open", "asking"},
        {SIGTERM, "duplicate,open", "asking"},
    };
    for (const auto& expected : cases) {
        const std::string context = std::to_string(expected.signal) + " " + expected.steps;
        const QTemporaryDir folder;
        const QString package = folder.filePath("App.pelorama");
        makePackage(package, {"Home", "Detail"});
        DrivenProgram program(expected.steps, {package});
        ASSERT_TRUE(program.waitFor(expected.ready)) << context << program.out().toStdString();
        program.send(expected.signal);
        EXPECT_EQ(program.exitCode(), 0) << context << program.err().toStdString();
        EXPECT_EQ(screenshotCount(package), 3) << context;
    }
}

// Quit asks about a document that was never saved; when the session ends nobody answers, so the question
// goes, and the document with it, named in a warning.
TEST(SessionEndTest, ADocumentQuitAsksAboutIsNamedAndNothingWaits)
{
    DrivenProgram program("add,quit", {});
    ASSERT_TRUE(program.waitFor("asking")) << program.out().toStdString();
    program.send(SIGTERM);
    EXPECT_EQ(program.exitCode(), 1) << program.err().toStdString();
    EXPECT_TRUE(
        program.out().contains("Warning: The document “Untitled” has never been saved, and nobody was "
                               "there to say where to save it: its changes are not kept.\n"))
        << program.out().toStdString();
}

// The display gone (its server ended, as Xwayland ends with a Wayland session) ends the session too: the
// documents are saved as Quit saves them before the process ends, whichever of Qt's roads finds the break:
// its event processing, or Xlib, which Qt sets window titles through.
TEST(SessionEndTest, TheDisplayGoneSavesTheDocumentsBeforeTheProgramEnds)
{
    const struct
    {
        const char* steps;
        const char* ready;
    } cases[] = {
        {"duplicate", "edited"},
        {"duplicate,xlib", "watching the display"},
        // Also while a modal dialog waits for an answer.
        {"duplicate,open", "asking"},
    };
    for (const auto& expected : cases) {
        const std::string context = expected.steps;
        const QTemporaryDir folder;
        const QString package = folder.filePath("App.pelorama");
        makePackage(package, {"Home", "Detail"});
        XServer server;
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
        DrivenProgram program(expected.steps, {package}, server.display());
        ASSERT_TRUE(program.waitFor(expected.ready))
            << context << program.out().toStdString() << program.err().toStdString() << server.log();
        server.send(SIGTERM);
        ASSERT_TRUE(server.waitForEnd());
        EXPECT_EQ(program.exitCode(), 0) << context << program.err().toStdString();
        EXPECT_EQ(screenshotCount(package), 3) << context;
    }
}

// A display that stops answering (its server stopped) holds nothing up once the session ends: a signal
// saves and ends the program as ever, nothing on the way out asking the display anything; where the
// program already waits on the display when the signal comes (any painting does), and cannot save, the
// signal still ends it.
TEST(SessionEndTest, ADisplayThatStopsAnsweringHoldsNothingUp)
{
    const struct
    {
        const char* steps;
        const char* ready;
    } cases[] = {
        {"duplicate,still", "edited"},
        {"duplicate,still,open", "asking"},
    };
    for (const auto& expected : cases) {
        const std::string context = expected.steps;
        const QTemporaryDir folder;
        const QString package = folder.filePath("App.pelorama");
        makePackage(package, {"Home", "Detail"});
        XServer server;
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
        DrivenProgram program(expected.steps, {package}, server.display());
        ASSERT_TRUE(program.waitFor(expected.ready))
            << context << program.out().toStdString() << program.err().toStdString() << server.log();
        server.send(SIGSTOP);
        program.send(SIGTERM);
        EXPECT_EQ(program.exitCode(), 0) << context << program.err().toStdString();
        EXPECT_EQ(screenshotCount(package), 3) << context;
    }

    const QTemporaryDir folder;
    const QString package = folder.filePath("App.pelorama");
    makePackage(package, {"Home", "Detail"});
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    DrivenProgram program("duplicate,ask", {package}, server.display());
    ASSERT_TRUE(program.waitFor("asking the display")) << program.out().toStdString();
    server.send(SIGSTOP);
    ASSERT_TRUE(program.waitFor("waiting on the display")) << program.out().toStdString();
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    program.send(SIGTERM);
    EXPECT_EQ(program.endingSignal(), SIGTERM) << program.err().toStdString();
    EXPECT_LT(sinceSignal.elapsed(), 30'000);
}

} // namespace
