// The program as a build script runs it, without a display: help, version, refusals, and the export of
// documents into a directory, which writes what Export All writes and leaves the packages as they were.
#include "app/export/CommandLine.h"

#include "CapturedDiagnostics.h"
#include "FakeX11Display.h"
#include "FolderContents.h"
#include "app/DocumentLock.h"
#include "document/export/ExportJob.h"
#include "document/export/ExportPlan.h"
#include "document/package/DocumentPackage.h"
#include "model/attributes/LanguageCode.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"
#include "tessaline/Shared/App.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

using namespace pelorama;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

using Environment = QList<std::pair<QString, QString>>;

// The built program, started with no display named (but those in environment), in a session that has its
// runtime directory (else Qt warns of it on every start), and allowed at most openFiles open files when
// given.
Outcome runProgram(const QStringList& arguments, std::optional<rlim_t> openFiles = std::nullopt,
                   const Environment& variables = {})
{
    QProcess process;
    if (openFiles) {
        process.setChildProcessModifier([limit = *openFiles] {
            const rlimit files{limit, limit};
            setrlimit(RLIMIT_NOFILE, &files);
        });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELORAMA_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(90'000)) << arguments.join(' ').toStdString();
    Outcome run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A package at path with a template screenshot for each name in templated and a plain one of the given
// size for each in plain.
void makePackage(const QString& path, const QStringList& templated,
                 const QList<std::pair<QString, QSize>>& plain)
{
    document::DocumentPackage package;
    package.initializeNewDocument(document::DocumentPackage::typeName());
    store::ManagedObjectContext& context = *package.managedObjectContext();
    double order = 0;
    for (const QString& name : templated) {
        model::Screenshot& screenshot = templates::TemplateCategory::iPhone()
                                            .templateGroups()
                                            .front()
                                            .templates()
                                            .front()
                                            ->instantiateScreenshot(context);
        screenshot.setName(name);
        screenshot.setOrder(order++);
    }
    for (const auto& [name, size] : plain) {
        model::Screenshot* screenshot = model::Screenshot::insertInto(context);
        screenshot->setName(name);
        screenshot->setOrder(order++);
        screenshot->setSize({double(size.width()), double(size.height())});
        screenshot->setBackgroundType(model::BackgroundType::solid);
        screenshot->setSolidBackgroundColor(graphics::Color{0.2, 0.4, 0.6, 1});
    }
    ASSERT_TRUE(package.saveAs(path));
}

using testsupport::contentsOf;

QStringList filesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        makePackage(m_package, {"Home"}, {{"Detail", {60, 40}}, {"Settings/Night", {20, 10}}});
        m_packageContents = contentsOf(m_package);
    }

    QTemporaryDir m_folder;
    const QString m_package = m_folder.filePath("App.pelorama");
    QStringList m_packageContents;
};

} // namespace

TEST(CommandLineOptionsTest, HelpVersionAndWhatMakesNoSense)
{
    const QString noDisplay =
        "pelorama: The windows need a display (DISPLAY or WAYLAND_DISPLAY); --export works without one.\n";
    const QString noPlatform =
        "pelorama: Qt could not start the platform named by -platform or QT_QPA_PLATFORM.";
    const auto notThere = [](const QString& setting) {
        return "pelorama: The windows need a display, and none answers: " + setting +
               " (not there, or it refused the connection); --export works without one.\n";
    };
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
        Environment environment = {};
    } cases[] = {
        {{"--help"}, 0, "Usage: pelorama [DOCUMENT.pelorama ...]\n", ""},
        {{"-h", "Any.pelorama"}, 0, "  --screenshot <name>", ""},
        {{"--version"}, 0, "Pelorama " + tessaline::App::version() + '\n', ""},
        {{"--frobnicate"}, 2, "", "pelorama: Unknown option 'frobnicate'.\nTry 'pelorama --help'"},
        {{"--export"}, 2, "", "pelorama: Missing value after '--export'.\n"},
        {{"--export", "out"}, 2, "", "pelorama: --export needs at least one document.\n"},
        {{"--screenshot", "Home", "App.pelorama"}, 2, "", "pelorama: --screenshot needs --export.\n"},
        {{"--language", "de-DE", "App.pelorama"}, 2, "", "pelorama: --language needs --export.\n"},
        {{"--export", "out", "--language", "../de", "App.pelorama"},
         2,
         "",
         "pelorama: “../de” is not a language code.\n"},
        {{"--export", "a", "--export", "b", "App.pelorama"},
         2,
         "",
         "pelorama: --export may be given once.\n"},
        // Qt's own options, as a desktop or a user passes them, are Qt's.
        {{"-platform", "offscreen", "--version"}, 0, "Pelorama " + tessaline::App::version() + '\n', ""},
        {{"-style", "fusion", "--help"}, 0, "Usage: pelorama [DOCUMENT.pelorama ...]\n", ""},
        {{"-session", "1a2b3c", "--version"}, 0, "Pelorama ", ""},
        // The windows need a display; what follows "--" is documents, never an option of Qt's or ours.
        {{}, 2, "", noDisplay},
        {{"--", "-platform", "xcb", "Doc.pelorama"}, 2, "", noDisplay},
        {{"--", "--version"}, 2, "", noDisplay},
        // Qt's options that take a value, without it; what follows one of ours is its value, never Qt's.
        {{"--export", "out", "Doc.pelorama", "-platform"},
         2,
         "",
         "pelorama: Missing value after '-platform'.\n"},
        {{"-platform", ""}, 2, "", "pelorama: Missing value after '-platform'.\n"},
        {{"--platform", "--export", "out", "Doc.pelorama"},
         2,
         "",
         "pelorama: Missing value after '--platform'.\n"},
        {{"Doc.pelorama", "-session"}, 2, "", "pelorama: Missing value after '-session'.\n"},
        {{"-style", "fusion", "-qwindowtitle"}, 2, "", "pelorama: Missing value after '-qwindowtitle'.\n"},
        {{"--screenshot", "-platform", "Doc.pelorama"}, 2, "", "pelorama: --screenshot needs --export.\n"},
        {{"--export", "out", "--language", "-platform", "Doc.pelorama"},
         2,
         "",
         "pelorama: “-platform” is not a language code.\n"},
        // A platform Qt cannot start is named in one line; what needs no platform does not start one.
        {{"-platform", "Doc.pelorama"}, 2, "", noPlatform},
        {{}, 2, "", noPlatform, {{"QT_QPA_PLATFORM", "nothing"}}},
        {{"--version"}, 0, "Pelorama ", "", {{"QT_QPA_PLATFORM", "nothing"}}},
        // A display that nobody serves is no display, named as it was set; what needs none still works.
        {{"--help", "-platform", "xcb"}, 0, "Usage: pelorama [DOCUMENT.pelorama ...]\n", ""},
        {{}, 2, "", notThere("DISPLAY=:187"), {{"DISPLAY", ":187"}}},
        {{"Doc.pelorama"},
         2,
         "",
         notThere("DISPLAY=:187"),
         {{"DISPLAY", ":187"}, {"QT_QPA_PLATFORM", "xcb"}}},
        {{"--version"}, 0, "Pelorama ", "", {{"DISPLAY", ":187"}}},
        {{"-platform", "xcb"}, 2, "", noDisplay},
        // A Wayland display counts where it answers and Qt can serve it.
        {{"--version"}, 0, "Pelorama ", "", {{"WAYLAND_DISPLAY", "wayland-187"}}},
        {{"--help"}, 0, "Usage: ", "", {{"WAYLAND_DISPLAY", "/nowhere/wayland-187"}}},
        {{},
         2,
         "",
         "pelorama: The windows need a display, and none answers: WAYLAND_DISPLAY=wayland-187 (",
         {{"WAYLAND_DISPLAY", "wayland-187"}}},
        // Qt's -display is Qt's, also where no X11 platform takes it out: it names the windows' display.
        {{"-display", ":187", "--version"}, 0, "Pelorama ", ""},
        {{"--help", "-display", ":187"}, 0, "Usage: ", "", {{"DISPLAY", ":188"}}},
        {{"-display", ":187"}, 2, "", notThere("-display :187"), {{"DISPLAY", ":188"}}},
        {{"-display"}, 2, "", "pelorama: Missing value after '-display'.\n"},
    };
    for (const auto& expected : cases) {
        const Outcome run = runProgram(expected.arguments, std::nullopt, expected.environment);
        const std::string context = expected.arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, expected.exitCode) << context;
        if (expected.out.isEmpty())
            EXPECT_EQ(run.out, "") << context;
        else
            EXPECT_TRUE(run.out.contains(expected.out)) << context << "\n" << run.out.toStdString();
        if (expected.err.isEmpty())
            EXPECT_EQ(run.err, "") << context;
        else
            EXPECT_TRUE(run.err.startsWith(expected.err)) << context << "\n" << run.err.toStdString();
    }
}

// Every option the help shows the manual page describes, and no other.
TEST(CommandLineOptionsTest, TheManualPageHasTheOptionsOfTheHelp)
{
    const auto optionsIn = [](const QString& text) {
        QStringList options;
        static const QRegularExpression option("(?<![\\w-])(--?[a-z][a-z-]*)");
        for (auto match = option.globalMatch(text); match.hasNext();)
            options.append(match.next().captured(1));
        options.removeDuplicates();
        options.sort();
        return options;
    };
    const QString help = optionsIn(app::CommandLine::helpText()).join(' ');
    EXPECT_TRUE(help.contains("--export") && help.contains("-h")) << help.toStdString();
    // Up to the examples, which run other commands too; the page's dashes are written "\\-".
    const QString page = QString::fromUtf8(bytesOf(PELORAMA_MANUAL_PAGE));
    EXPECT_EQ(optionsIn(page.left(page.indexOf(".SH EXAMPLES")).replace("\\-", "-")).join(' '), help);
}

// An X11 display whose socket accepts connections and never answers, as a hung server or a stalled
// forwarded display: over TCP on 127.0.0.1 (DISPLAY=127.0.0.1:N listens on port 6000 + N), or on the
// abstract UNIX socket the X11 library tries first for DISPLAY=:N.
class SilentDisplay
{
public:
    explicit SilentDisplay(bool overTcp)
    {
        for (int number = 150; number < 400 && m_name.isEmpty(); ++number) {
            if (overTcp ? m_tcp.listen(QHostAddress::LocalHost, quint16(6000 + number))
                        : listenAbstract(number))
                m_name =
                    (overTcp ? QStringLiteral("127.0.0.1:") : QStringLiteral(":")) + QString::number(number);
        }
    }

    // What DISPLAY says; empty when no socket could be had.
    const QString& name() const { return m_name; }

private:
    bool listenAbstract(int number)
    {
        m_local.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        return !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
               m_local.listen(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
    }

    QTcpServer m_tcp;
    QLocalServer m_local;
    QString m_name;
};

TEST_F(CommandLineTest, ADisplayThatNeverAnswersHoldsNothingUp)
{
    for (const bool overTcp : {true, false}) {
        const SilentDisplay display(overTcp);
        ASSERT_FALSE(display.name().isEmpty());
        const Environment environment{{"DISPLAY", display.name()}};
        const std::string context = display.name().toStdString();
        for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"--version"}}) {
            const Outcome run = runProgram(arguments, std::nullopt, environment);
            EXPECT_EQ(run.exitCode, 0) << context << run.err.toStdString();
        }
        const Outcome named = runProgram({"-display", display.name(), "--version"});
        EXPECT_EQ(named.exitCode, 0) << context << named.err.toStdString();
        const QTemporaryDir out;
        const Outcome exported = runProgram({"--export", out.path(), m_package}, std::nullopt, environment);
        EXPECT_EQ(exported.exitCode, 0) << context << exported.err.toStdString();
        EXPECT_EQ(filesIn(out.path()).size(), 3) << context;
        // The windows wait for it no longer than the program's own limit, then say so.
        const Outcome windows = runProgram({m_package}, std::nullopt, environment);
        EXPECT_EQ(windows.exitCode, 2) << context << windows.err.toStdString();
        EXPECT_EQ(windows.err,
                  "pelorama: The windows need a display, and none answers: DISPLAY=" + display.name() +
                      " (no answer within 5 seconds); --export works without one.\n")
            << context;
    }
}

// A display that answers the check and then stops answering, as Qt connects, holds the windows up no longer
// than one that never answered; one that answers with garbage, or has not the screen named, is told of as
// what it did; and the line is the program's alone, with nothing of Qt's beside it.
TEST_F(CommandLineTest, WhatADisplayDidIsToldInOneLine)
{
    using Behaviour = app::testing::FakeX11Display::Behaviour;
    const struct
    {
        Behaviour behaviour;
        QString screen;
        QString why;
    } cases[] = {
        {Behaviour::greetsThenStalls, "", "no answer within 5 seconds"},
        {Behaviour::garbage, "", "it answered, but not as an X11 display does"},
        {Behaviour::greetsThenStalls, ".99", "it has no screen 99"},
    };
    // Every display is made, with its thread, before the first program starts: ThreadSanitizer takes a
    // thread started after a process was started this way for one started in a forked child.
    std::vector<std::unique_ptr<app::testing::FakeX11Display>> displays;
    for (const auto& expected : cases)
        displays.push_back(std::make_unique<app::testing::FakeX11Display>(expected.behaviour));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& expected = cases[index];
        const app::testing::FakeX11Display& display = *displays[index];
        ASSERT_FALSE(display.name().isEmpty());
        const QString name = display.name() + expected.screen;
        const Outcome run = runProgram({m_package}, std::nullopt, {{"DISPLAY", name}});
        EXPECT_EQ(run.exitCode, 2) << name.toStdString();
        EXPECT_EQ(run.err.toStdString(), ("pelorama: The windows need a display, and none answers: DISPLAY=" +
                                          name + " (" + expected.why + "); --export works without one.\n")
                                             .toStdString());
    }
}

// A program ended while it waits for a display leaves nothing behind: what asks the display for it ends
// with it.
TEST_F(CommandLineTest, AProgramEndedDuringTheDisplayCheckLeavesNothingAsking)
{
    const app::testing::FakeX11Display display(app::testing::FakeX11Display::Behaviour::silent);
    ASSERT_FALSE(display.name().isEmpty());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PELORAMA_EXECUTABLE), {m_package});
    ASSERT_TRUE(display.waitForConnections(1, std::chrono::seconds(60)));
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_TRUE(display.waitUntilClientsLeft(std::chrono::seconds(30)));
}

TEST_F(CommandLineTest, ExportWritesWhatExportAllWritesAndLeavesThePackageAsItWas)
{
    // What the window's Export All writes, in this process.
    const QTemporaryDir exportAll;
    {
        auto package = document::DocumentPackage::openForReading(m_package);
        ASSERT_TRUE(package.hasValue());
        model::RenderResources resources;
        document::ExportJob job(
            document::ExportPlan::ofDocument(*(*package)->managedObjectContext(), exportAll.path()),
            resources);
        QEventLoop loop;
        QObject::connect(&job, &document::ExportJob::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        ASSERT_EQ(job.alert(), std::nullopt);
    }
    const QStringList files{"Detail.png", "Home.png", "Settings-Night.png"};
    ASSERT_EQ(filesIn(exportAll.path()), files);

    const QTemporaryDir out;
    const Outcome run = runProgram({"--export", out.path(), m_package});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* line : {"[1/3] Home.png\n", "[2/3] Detail.png\n", "[3/3] Settings-Night.png\n"})
        EXPECT_TRUE(run.err.contains(line)) << run.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), files);
    for (const QString& file : files) {
        const QByteArray written = bytesOf(QDir(out.path()).filePath(file));
        EXPECT_FALSE(written.isEmpty()) << file.toStdString();
        EXPECT_EQ(written, bytesOf(QDir(exportAll.path()).filePath(file))) << file.toStdString();
    }
    EXPECT_EQ(QImage(QDir(out.path()).filePath("Home.png")).size(), QSize(1242, 2208));
    EXPECT_EQ(QImage(QDir(out.path()).filePath("Detail.png")).size(), QSize(60, 40));
    EXPECT_EQ(QImage(QDir(out.path()).filePath("Settings-Night.png")).size(), QSize(20, 10));

    // Only the screenshots named.
    const QTemporaryDir some;
    const Outcome chosen = runProgram(
        {"--export", some.path(), "--screenshot", "Settings/Night", m_package, "--screenshot", "Detail"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    EXPECT_EQ(filesIn(some.path()), (QStringList{"Detail.png", "Settings-Night.png"}));
    EXPECT_TRUE(chosen.err.contains("[2/2] Settings-Night.png\n")) << chosen.err.toStdString();

    // An export makes no widgets, yet the widgets' own options of Qt mean to it what they mean to the
    // windows: nothing that is the program's.
    const QTemporaryDir styled;
    const Outcome withStyle =
        runProgram({"-style", "fusion", "--stylesheet=none.qss", "--export=" + styled.path(), m_package});
    EXPECT_EQ(withStyle.exitCode, 0) << withStyle.err.toStdString();
    EXPECT_EQ(filesIn(styled.path()), files);

    EXPECT_EQ(contentsOf(m_package), m_packageContents);
}

// A signal stops an export: what was written stays, whole, nothing is left half-written (no file staged
// beside its name), the line says how far it came, and the program ends by the signal, as a shell expects.
TEST_F(CommandLineTest, ASignalStopsAnExportAndLeavesOnlyWholeFiles)
{
    QList<std::pair<QString, QSize>> many;
    for (int i = 0; i < 200; ++i)
        many.append({QStringLiteral("Large %1").arg(i, 3, 10, QChar(u'0')), QSize(2000, 2000)});
    const QString large = m_folder.filePath("Large.pelorama");
    makePackage(large, {}, many);
    for (const int signal : {SIGTERM, SIGINT}) {
        const QTemporaryDir out;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(PELORAMA_EXECUTABLE, {"--export", out.path(), large});
        QString err;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += QString::fromUtf8(process.readAllStandardError());
                return err.contains("[1/200] ");
            },
            60'000));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60'000));
        err += QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << signal;
        EXPECT_EQ(process.exitCode(), signal);
        static const QRegularExpression stopped(
            "pelorama: Stopped by SIG[A-Z]+: (\\d+) of 200 files were written.\n$");
        const QRegularExpressionMatch line = stopped.match(err);
        ASSERT_TRUE(line.hasMatch()) << err.toStdString();
        const QStringList written =
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(written.size(), line.captured(1).toInt());
        EXPECT_LT(written.size(), 200);
        for (const QString& file : written)
            EXPECT_EQ(QImage(QDir(out.path()).filePath(file)).size(), QSize(2000, 2000))
                << file.toStdString();
    }
}

// Whatever fails is named with its reason and makes the exit status 1; what can be written still is.
TEST_F(CommandLineTest, FailuresAreNamedAndTheRestIsStillWritten)
{
    const QString notes = m_folder.filePath("notes.txt");
    QFile(notes).open(QIODevice::WriteOnly);
    const QString twin = m_folder.filePath("Twin.pelorama");
    makePackage(twin, {}, {{"Detail", {10, 10}}, {"Other", {10, 10}}});
    const QString missing = m_folder.filePath("Missing.pelorama");
    const QStringList all{"Detail.png", "Home.png", "Settings-Night.png"};

    enum class Output
    {
        directory,
        file,
        nothing,
        linkAtHome,
        insidePackage
    };
    const struct
    {
        const char* name;
        Output output;
        QStringList arguments;
        QStringList messages;
        QStringList written;
    } cases[] = {
        {"missing document", Output::directory, {missing, m_package}, {missing + ": No such document"}, all},
        {"no document", Output::directory, {notes, m_package}, {notes + ": not a Pelorama document"}, all},
        {"output is a file", Output::file, {m_package}, {"” is not a directory."}, {}},
        {"output missing",
         Output::nothing,
         {m_package},
         {"pelorama: The directory “", "” does not exist."},
         {}},
        {"output inside the document",
         Output::insidePackage,
         {m_package},
         {m_package + ": The directory “", "” lies inside this document, which is only read."},
         {}},
        {"no such screenshot",
         Output::directory,
         {"--screenshot", "Nope", "--screenshot", "Detail", m_package},
         {m_package + ": No screenshot is named “Nope”."},
         {"Detail.png"}},
        {"a screenshot asked of a document that is refused",
         Output::directory,
         {"--screenshot", "Detail", missing},
         {missing + ": No such document"},
         {}},
        {"link at a target name",
         Output::linkAtHome,
         {m_package},
         {m_package + ": “Home.png”: "},
         {"Detail.png", "Home.png", "Settings-Night.png"}},
        // Both would write Detail.png: neither is written, the rest is.
        {"same file from two documents",
         Output::directory,
         {m_package, twin, missing},
         {"Duplicate names: “Detail.png” would be written for more than one screenshot of " + m_package +
              " and " + twin + ".",
          missing + ": No such document"},
         {}},
    };
    for (const auto& expected : cases) {
        const QTemporaryDir parent;
        const QString output = expected.output == Output::insidePackage ? QDir(m_package).filePath("out")
                                                                        : parent.filePath("out");
        const QString elsewhere = parent.filePath("elsewhere.png");
        switch (expected.output) {
        case Output::directory:
            QDir().mkdir(output);
            break;
        case Output::insidePackage:
            QDir().mkdir(output);
            m_packageContents.append("out");
            m_packageContents.sort();
            break;
        case Output::file:
            QFile(output).open(QIODevice::WriteOnly);
            break;
        case Output::nothing:
            break;
        case Output::linkAtHome:
            QDir().mkdir(output);
            QFile(elsewhere).open(QIODevice::WriteOnly);
            QFile::link(elsewhere, QDir(output).filePath("Home.png"));
            break;
        }
        const Outcome run = runProgram(QStringList{"--export", output} + expected.arguments);

        EXPECT_EQ(run.exitCode, 1) << expected.name;
        // Every line names what it is about.
        EXPECT_FALSE(run.err.contains("pelorama: : ")) << expected.name << "\n" << run.err.toStdString();
        for (const QString& message : expected.messages)
            EXPECT_TRUE(run.err.contains(message)) << expected.name << "\n" << run.err.toStdString();
        if (expected.output != Output::file && expected.output != Output::nothing) {
            EXPECT_EQ(filesIn(output), expected.written) << expected.name;
        }
        if (expected.output == Output::linkAtHome) {
            EXPECT_TRUE(QFileInfo(QDir(output).filePath("Home.png")).isSymLink());
            EXPECT_EQ(QFileInfo(elsewhere).size(), 0);
        }
    }
    EXPECT_EQ(contentsOf(m_package), m_packageContents);
}

// A document with several languages is written a folder per language, or in the languages asked for; a
// document that lacks one asked for is named and left out.
TEST_F(CommandLineTest, LanguagesAreWrittenAFolderEach)
{
    const QString translated = m_folder.filePath("Translated.pelorama");
    makePackage(translated, {}, {{"Greeting", {300, 80}}});
    {
        document::DocumentPackage package;
        ASSERT_TRUE(package.readFromPath(translated, document::DocumentPackage::typeName()));
        store::ManagedObjectContext& context = *package.managedObjectContext();
        ASSERT_TRUE(
            model::LanguageEditing::renameLanguage(context, model::LanguageCode::systemDefault(), "en-US"));
        ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "de-DE"));
        ASSERT_TRUE(model::LanguageEditing::addLanguage(context, "ja"));
        auto* screenshot =
            dynamic_cast<model::Screenshot*>(context.execute(model::Screenshot::fetchRequest())->front());
        model::TextRect& caption =
            *model::TextRect::insertInto(context, {{0, 0}, {300, 80}}, "Hello", graphics::TextAlignment::left,
                                         model::VerticalAlignment::top);
        model::DrawableMapping::insert(caption, *screenshot, context);
        ASSERT_TRUE(model::CaptionLanguages::setText(caption, "Guten Tag", "de-DE"));
        ASSERT_TRUE(package.save());
    }
    const QStringList translatedContents = contentsOf(translated);

    const QTemporaryDir all;
    const Outcome everything = runProgram({"--export", all.path(), translated});
    EXPECT_EQ(everything.exitCode, 0) << everything.err.toStdString();
    EXPECT_EQ(filesIn(all.path()), (QStringList{"de-DE", "en-US", "ja"}));
    for (const char* line :
         {"[1/3] en-US/Greeting.png\n", "[2/3] de-DE/Greeting.png\n", "[3/3] ja/Greeting.png\n"})
        EXPECT_TRUE(everything.err.contains(line)) << everything.err.toStdString();
    const auto bytesIn = [](const QTemporaryDir& directory, const QString& file) {
        return bytesOf(QDir(directory.path()).filePath(file));
    };
    EXPECT_NE(bytesIn(all, "de-DE/Greeting.png"), bytesIn(all, "en-US/Greeting.png"));
    EXPECT_EQ(bytesIn(all, "ja/Greeting.png"), bytesIn(all, "en-US/Greeting.png"));

    // The languages asked for, also of a document with one; one a document lacks leaves it out.
    const QTemporaryDir chosen;
    const Outcome some =
        runProgram({"--export", chosen.path(), "--language", "de_de", translated, m_package});
    EXPECT_EQ(some.exitCode, 1);
    EXPECT_TRUE(some.err.contains(m_package + ": The document has no language “de-DE”"))
        << some.err.toStdString();
    EXPECT_EQ(filesIn(chosen.path()), QStringList{"de-DE"});
    EXPECT_EQ(filesIn(QDir(chosen.path()).filePath("de-DE")), QStringList{"Greeting.png"});
    EXPECT_EQ(bytesIn(chosen, "de-DE/Greeting.png"), bytesIn(all, "de-DE/Greeting.png"));

    EXPECT_EQ(contentsOf(translated), translatedContents);
    EXPECT_EQ(contentsOf(m_package), m_packageContents);
}

// Documents are opened one at a time, so their count is bounded by nothing the process holds open:
// more documents than the process may open files are all written, and every check before the first file
// still holds (two documents that would write one file are both left out).
TEST_F(CommandLineTest, MoreDocumentsThanOpenFilesAreAllWritten)
{
    constexpr int count = 120;
    QStringList documents;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("S%1").arg(i, 3, 10, QChar(u'0'));
        documents.append(m_folder.filePath(name + ".pelorama"));
        makePackage(documents.back(), {}, {{name, {4, 4}}});
        expected.append(name + ".png");
    }
    const QString twin = m_folder.filePath("Twin.pelorama");
    makePackage(twin, {}, {{"S000", {4, 4}}});

    const QTemporaryDir out;
    const Outcome run = runProgram(QStringList{"--export", out.path()} + documents, 64);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), expected);

    const QTemporaryDir checked;
    const Outcome refused = runProgram(QStringList{"--export", checked.path(), twin} + documents, 64);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Duplicate names: “S000.png” would be written for more than one "
                                     "screenshot of " +
                                     twin + " and " + documents.front() + "."))
        << refused.err.toStdString();
    expected.removeFirst();
    EXPECT_EQ(filesIn(checked.path()), expected);
}

// A directory inside any document package, not only one exported, is refused before anything is
// written: files there would change the package.
TEST_F(CommandLineTest, ADirectoryInsideAnyDocumentIsRefused)
{
    const QString other = m_folder.filePath("Other.pelorama");
    makePackage(other, {}, {{"Elsewhere", {4, 4}}});
    const QString output = QDir(other).filePath("out");
    ASSERT_TRUE(QDir().mkdir(output));

    const Outcome run = runProgram({"--export", output, m_package});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The directory “" + output + "” lies inside the document " +
                                 QFileInfo(other).canonicalFilePath() + ", which is only read."))
        << run.err.toStdString();
    EXPECT_EQ(filesIn(output), QStringList());
    EXPECT_EQ(contentsOf(m_package), m_packageContents);
}

// The package reached through a bind mount, in a mount namespace of the program's own, is the document
// itself: a directory there is refused, and nothing is written into the package.
TEST_F(CommandLineTest, TheDocumentReachedThroughABindMountIsNoDirectoryToExportInto)
{
    const QTemporaryDir mountPoint;
    const QString bind = QStringLiteral("mount --bind \"$1\" \"$2\"");
    if (QProcess::execute("unshare", {"-m", "sh", "-c", bind, "sh", m_package, mountPoint.path()}) != 0)
        GTEST_SKIP() << "This machine lets no process make a mount namespace with a bind mount in it.";
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start("unshare", {"-m", "sh", "-c", bind + " && exec \"$3\" --export \"$2\" \"$1\"", "sh",
                              m_package, mountPoint.path(), PELORAMA_EXECUTABLE});
    ASSERT_TRUE(program.waitForFinished(90'000));
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(m_package + ": The directory “" + mountPoint.path() +
                              "” lies inside this document, which is only read."))
        << said.toStdString();
    EXPECT_EQ(contentsOf(m_package), m_packageContents);
}

// A document the same name is given twice for makes every file twice: it is named once.
TEST_F(CommandLineTest, ADocumentGivenTwiceIsNamedOnceAmongTheDuplicates)
{
    const QTemporaryDir out;
    const Outcome run = runProgram({"--export", out.path(), m_package, m_package});
    EXPECT_EQ(run.exitCode, 1);
    for (const char* file : {"Home.png", "Detail.png", "Settings-Night.png"})
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("Duplicate names: “%1” would be written for more than one "
                                            "screenshot of %2. Please")
                                 .arg(file, m_package)))
            << run.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList());
}

// A document open in a window elsewhere is still exported: the export only reads it.
TEST_F(CommandLineTest, ADocumentOpenInAWindowIsExported)
{
    const auto lock = app::DocumentLock::acquire(m_package);
    ASSERT_TRUE(lock.hasValue());
    const QTemporaryDir out;
    const Outcome run = runProgram({"--export", out.path(), m_package});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"Detail.png", "Home.png", "Settings-Night.png"}));
}

// Whether the process holds a lock on the folder at path, as the kernel lists its locks.
bool holdsFolderLock(qint64 process, const QString& path)
{
    struct stat folder = {};
    if (stat(QFile::encodeName(path).constData(), &folder) != 0)
        return false;
    // "1: FLOCK  ADVISORY  WRITE 4711 fd:00:1234 0 EOF": the holder, then device and inode.
    const QString entry = QStringLiteral(" %1 %2:%3:%4 ")
                              .arg(process)
                              .arg(major(folder.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(minor(folder.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(folder.st_ino);
    return QString::fromLatin1(bytesOf(QStringLiteral("/proc/locks"))).contains(entry);
}

// Starts program with arguments, without a display, with the runtime folder runtime (none when none), to
// hold the document at path open; expects it to keep the document shut to others while it lives, and
// nothing to be held once it is killed.
void expectShutWhileTheHolderLives(const QString& path, const QString& program, const QStringList& arguments,
                                   const std::optional<QString>& runtime)
{
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (runtime)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), *runtime);
    holder.setProcessEnvironment(environment);
    holder.start(program, arguments);
    ASSERT_TRUE(holder.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return holdsFolderLock(holder.processId(), path); }, 60'000))
        << holder.readAllStandardError().toStdString();
    const auto refused = app::DocumentLock::acquire(path);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error(), "It is open in another Pelorama window.");

    holder.kill();
    EXPECT_TRUE(holder.waitForFinished(60'000));
    const auto taken = app::DocumentLock::acquire(path);
    ASSERT_TRUE(taken.hasValue()) << taken.error().toStdString();
    EXPECT_NE(*taken, nullptr);
}

// A Pelorama process that has the document open in its window keeps it shut to others while it lives,
// whatever its runtime folder (Qt makes one of its own where none is set); killed, it holds nothing.
TEST_F(CommandLineTest, OnlyALiveProcessKeepsADocumentShutWhateverItsRuntimeFolder)
{
    const QTemporaryDir otherRuntime;
    for (const std::optional<QString>& runtime :
         {std::optional<QString>(otherRuntime.path()), std::optional<QString>()}) {
        SCOPED_TRACE(runtime.value_or("no runtime folder").toStdString());
        expectShutWhileTheHolderLives(m_package, PELORAMA_EXECUTABLE, {m_package}, runtime);
    }
}

// The same package reached through a bind mount, read-only as on a medium that takes no writes, in a mount
// namespace this process does not see, is the same document.
TEST_F(CommandLineTest, ADocumentOpenThroughAReadOnlyBindMountIsShutToOthers)
{
    const QTemporaryDir mountPoint;
    const QString folder = QFileInfo(m_package).absolutePath();
    const QString bind = QStringLiteral("mount --bind \"$1\" \"$2\" && mount -o remount,bind,ro \"$2\"");
    if (QProcess::execute("unshare", {"-m", "sh", "-c", bind, "sh", folder, mountPoint.path()}) != 0)
        GTEST_SKIP() << "This machine lets no process make a mount namespace with a bind mount in it.";
    expectShutWhileTheHolderLives(m_package, "unshare",
                                  {"-m", "sh", "-c", bind + " && exec \"$3\" \"$2/$4\"", "sh", folder,
                                   mountPoint.path(), PELORAMA_EXECUTABLE, QFileInfo(m_package).fileName()},
                                  mountPoint.path());
}
