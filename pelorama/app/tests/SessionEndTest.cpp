// The program ended by the desktop session (a signal, the session manager's request) keeps what Quit keeps
// without asking, and nothing keeps it waiting: the program itself, driven from inside as a user drives it
// (driver/SessionDriverPlugin.cpp), then signalled from outside.
#include "TestContext.h"
#include "TestSessionManager.h"
#include "document/package/DocumentPackage.h"
#include "store/ManagedObjectContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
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

// What folder holds, hidden entries included, in the order of their names.
std::string entriesOf(const QDir& folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .join(", ")
        .toStdString();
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

// What the program needs of its environment to run on the X11 display given.
QList<std::pair<QString, QString>> onDisplay(const QString& display)
{
    return {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}};
}

// The program with documents, going through the driver's steps: on the offscreen platform, or on the display
// that variables name.
class DrivenProgram
{
public:
    // Variables of environment, when given, replace those of the test's (a display, a session manager).
    // Before the program starts, prepare may put packages into its documents folder, and answers those
    // of them to open as well.
    using Preparation = std::function<QStringList(const QDir& documentsFolder)>;
    DrivenProgram(const QString& steps, const QStringList& documents,
                  const QList<std::pair<QString, QString>>& variables = {}, const Preparation& prepare = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_PLUGIN_PATH", PELORAMA_TEST_PLUGINS);
        environment.insert("XDG_RUNTIME_DIR", m_home.path());
        environment.insert("XDG_CONFIG_HOME", m_home.path());
        for (const auto& [name, value] : variables)
            environment.insert(name, value);
        // The user's documents folder, where Save As starts the first time.
        QDir(m_home.path()).mkdir("Documents");
        QFile userDirectories(m_home.filePath("user-dirs.dirs"));
        if (userDirectories.open(QIODevice::WriteOnly))
            userDirectories.write("XDG_DOCUMENTS_DIR=\"" + documentsFolder().toUtf8() + "\"\n");
        userDirectories.close();
        const QStringList prepared = prepare ? prepare(QDir(documentsFolder())) : QStringList();
        m_process.setProcessEnvironment(environment);
        m_process.start(PELORAMA_EXECUTABLE,
                        QStringList{"-plugin", "PeloramaSessionDriver:" + steps} + documents + prepared);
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
    bool isRunning() const { return m_process.state() == QProcess::Running; }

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
    QString documentsFolder() const { return m_home.filePath("Documents"); }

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

// A document that has no place to be saved in, never saved or its package gone while it was open, is saved as
// a new package in the documents folder, under its own name made unique, and a note names it; nothing there
// is written over, and a document without changes leaves nothing behind.
TEST(SessionEndTest, ADocumentWithoutAPlaceIsSavedInTheDocumentsFolder)
{
    enum class Kind
    {
        untitled,
        moved,
        deleted,
        // Deleted from the documents folder, where it is saved again.
        deletedFromDocuments,
    };
    const struct
    {
        const char* name;
        Kind kind;
        int signal;
        const char* steps;
        const char* ready;
        // Packages the documents folder holds before.
        QStringList taken;
        // The package made, if any, and its screenshots.
        QString made;
        qsizetype screenshots;
    } cases[] = {
        {"new", Kind::untitled, SIGTERM, "add", "edited", {}, "Untitled.pelorama", 1},
        {"new, its name taken",
         Kind::untitled,
         SIGHUP,
         "add",
         "edited",
         {"Untitled.pelorama"},
         "Untitled 2.pelorama",
         1},
        // While Quit asks whether to keep it, which nobody answers.
        {"new, Quit asking", Kind::untitled, SIGTERM, "add,quit", "asking", {}, "Untitled.pelorama", 1},
        {"new, unedited", Kind::untitled, SIGTERM, "", "shown", {}, "", 0},
        {"moved away", Kind::moved, SIGTERM, "duplicate", "edited", {}, "App.pelorama", 3},
        {"deleted", Kind::deleted, SIGINT, "duplicate", "edited", {"App.pelorama"}, "App 2.pelorama", 3},
        {"deleted from the documents folder",
         Kind::deletedFromDocuments,
         SIGTERM,
         "duplicate",
         "edited",
         {},
         "App.pelorama",
         3},
    };
    for (const auto& expected : cases) {
        const QTemporaryDir folder;
        QString package = folder.filePath("App.pelorama");
        DrivenProgram program(expected.steps, {}, {}, [&](const QDir& documentsFolder) {
            for (const QString& taken : expected.taken)
                makePackage(documentsFolder.filePath(taken), {"Taken"});
            if (expected.kind == Kind::untitled)
                return QStringList();
            if (expected.kind == Kind::deletedFromDocuments)
                package = documentsFolder.filePath("App.pelorama");
            makePackage(package, {"Home", "Detail"});
            return QStringList{package};
        });
        const QDir documentsFolder(program.documentsFolder());
        ASSERT_TRUE(program.waitFor(expected.ready)) << expected.name << program.out().toStdString();
        if (expected.kind == Kind::moved) {
            ASSERT_TRUE(QDir().rename(package, folder.filePath("Elsewhere.pelorama")));
        }
        if (expected.kind == Kind::deleted || expected.kind == Kind::deletedFromDocuments) {
            ASSERT_TRUE(QDir(package).removeRecursively());
        }
        program.send(expected.signal);

        EXPECT_EQ(program.exitCode(), 0) << expected.name << program.err().toStdString();
        QStringList present = expected.taken;
        if (!expected.made.isEmpty())
            present.append(expected.made);
        present.sort();
        EXPECT_EQ(entriesOf(documentsFolder), present.join(", ").toStdString()) << expected.name;
        for (const QString& taken : expected.taken) {
            EXPECT_EQ(screenshotCount(documentsFolder.filePath(taken)), 1) << expected.name;
        }
        if (expected.made.isEmpty()) {
            EXPECT_FALSE(program.out().contains("Note: The document")) << expected.name;
            continue;
        }
        const QString made = documentsFolder.filePath(expected.made);
        EXPECT_EQ(screenshotCount(made), expected.screenshots) << expected.name;
        QString line =
            "Note: The document “App” is no longer at “" + package + "”; it was saved as “" + made + "”.\n";
        if (expected.kind == Kind::untitled)
            line = "Note: The document “Untitled” had never been saved; it was saved as “" + made + "”.\n";
        if (expected.kind == Kind::deletedFromDocuments)
            line = "Note: The document “App” was no longer at “" + made + "”; it was saved there again.\n";
        EXPECT_TRUE(program.out().contains(line)) << expected.name << program.out().toStdString();
        if (expected.kind == Kind::moved) {
            EXPECT_EQ(screenshotCount(folder.filePath("Elsewhere.pelorama")), 2) << expected.name;
        }
    }
}

// Export All in the window, stopped by a signal, stops as the command line's export does: only whole
// files, none left beside its name, and a line saying how far it came; then the documents are saved.
TEST(SessionEndTest, ASignalStopsTheWindowsExportWithOnlyWholeFilesAndSavesTheDocuments)
{
    const QTemporaryDir folder;
    const QTemporaryDir out;
    const QString package = folder.filePath("Large.pelorama");
    {
        document::DocumentPackage large;
        large.initializeNewDocument(document::DocumentPackage::typeName());
        QStringList names;
        for (int i = 0; i < 200; ++i)
            names.append(QStringLiteral("Large %1").arg(i, 3, 10, QChar(u'0')));
        for (model::Screenshot* screenshot : insertScreenshots(*large.managedObjectContext(), names))
            screenshot->setSize({2000, 2000});
        ASSERT_TRUE(large.saveAs(package));
    }
    DrivenProgram program("duplicate,export=" + out.path(), {package});
    const QDir written(out.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !written.entryList({"*.png"}, QDir::Files).isEmpty(); }, 60'000))
        << program.out().toStdString();
    program.send(SIGTERM);

    EXPECT_EQ(program.exitCode(), 0);
    const QString err = program.err();
    static const QRegularExpression stopped(
        "^pelorama: Stopped by SIGTERM: (\\d+) of 201 files were written.$",
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch line = stopped.match(err);
    ASSERT_TRUE(line.hasMatch()) << err.toStdString();
    EXPECT_EQ(err.count("Stopped by"), 1) << err.toStdString();
    const QStringList files = written.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.size(), line.captured(1).toInt()) << files.join(' ').toStdString();
    EXPECT_LT(files.size(), 201);
    for (const QString& file : files) {
        EXPECT_EQ(QImage(written.filePath(file)).size(), QSize(2000, 2000)) << file.toStdString();
    }
    EXPECT_EQ(screenshotCount(package), 201);
}

// The session manager's request to save before a logout saves every document without asking, a new one in
// the documents folder; the program goes on, since the logout may yet be cancelled, and ends with the
// session.
TEST(SessionEndTest, TheSessionManagersRequestSavesEveryDocumentAndTheProgramGoesOn)
{
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start: " << server.log();
    TestSessionManager manager;
    ASSERT_FALSE(manager.address().isEmpty());
    DrivenProgram program("add", {},
                          {{"DISPLAY", server.display()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           // Drawing without OpenGL, which the session has nothing to do with.
                           {"QT_XCB_GL_INTEGRATION", "none"},
                           {"SESSION_MANAGER", manager.address()}});
    ASSERT_TRUE(program.waitFor("edited")) << program.out().toStdString();
    // Registered, and through the save every session manager asks of a new client.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.savesDone() >= 1 || !program.isRunning(); }, 60'000));
    ASSERT_TRUE(program.isRunning());
    const int before = manager.savesDone();

    manager.askToSave(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manager.savesDone() > before || !program.isRunning(); }, 60'000));
    EXPECT_TRUE(manager.lastSaveSucceeded());
    const QString made = QDir(program.documentsFolder()).filePath("Untitled.pelorama");
    EXPECT_EQ(screenshotCount(made), 1);

    // The logout is cancelled: the program is still there, and answers the next request.
    manager.cancelShutdown();
    manager.askToSave(false);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return manager.savesDone() > before + 1 || !program.isRunning(); }, 60'000));
    EXPECT_TRUE(program.isRunning());

    program.send(SIGTERM);
    EXPECT_EQ(program.exitCode(), 0) << program.err().toStdString();
    EXPECT_EQ(entriesOf(QDir(program.documentsFolder())), "Untitled.pelorama");
    EXPECT_TRUE(program.out().contains(
        "Note: The document “Untitled” had never been saved; it was saved as “" + made + "”.\n"))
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
        DrivenProgram program(expected.steps, {package}, onDisplay(server.display()));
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
        DrivenProgram program(expected.steps, {package}, onDisplay(server.display()));
        ASSERT_TRUE(program.waitFor(expected.ready))
            << context << program.out().toStdString() << program.err().toStdString() << server.log();
        server.send(SIGSTOP);
        program.send(SIGTERM);
        EXPECT_EQ(program.exitCode(), 0) << context << program.err().toStdString();
        EXPECT_EQ(screenshotCount(package), 3) << context;
    }

#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer runs a signal's handler once the thread the signal came to reaches a call it
    // watches, which a main thread waiting on the display may never do: the watchdog is never told.
    GTEST_SKIP() << "The program under ThreadSanitizer may never run the handler of a signal that finds its "
                    "main thread waiting on the display.";
#endif
    const QTemporaryDir folder;
    const QString package = folder.filePath("App.pelorama");
    makePackage(package, {"Home", "Detail"});
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    DrivenProgram program("duplicate,ask", {package}, onDisplay(server.display()));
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
