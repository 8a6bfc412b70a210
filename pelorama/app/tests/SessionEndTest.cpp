// The program ended by the desktop session (a signal, the session manager's request) keeps what Quit keeps
// without asking, and nothing keeps it waiting: the program itself, driven from inside as a user drives it
// (driver/SessionDriverPlugin.cpp), then signalled from outside.
#include "TestContext.h"
#include "document/package/DocumentPackage.h"
#include "store/ManagedObjectContext.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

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

// The program on the offscreen platform with documents, going through the driver's steps.
class DrivenProgram
{
public:
    DrivenProgram(const QString& steps, const QStringList& documents)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_PLUGIN_PATH", PELORAMA_TEST_PLUGINS);
        environment.insert("XDG_RUNTIME_DIR", m_home.path());
        environment.insert("XDG_CONFIG_HOME", m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(PELORAMA_EXECUTABLE,
                        QStringList{"-plugin", "PeloramaSessionDriver:" + steps} + documents);
    }

    // Whether the driver said line on standard output.
    bool waitFor(const QString& line)
    {
        return QTest::qWaitFor(
            [&] {
                m_out += QString::fromUtf8(m_process.readAllStandardOutput());
                return m_out.contains(line + '\n');
            },
            60'000);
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

} // namespace
