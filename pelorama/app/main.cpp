#include "app/AppDelegate.h"
#include "app/QtArguments.h"
#include "app/SessionEnd.h"
#include "app/export/CommandLine.h"
#include "app/export/ExportCommand.h"
#include "app/export/ExportProgressPrinter.h"
#include "app/launch/ConnectionDeadline.h"
#include "app/launch/DisplayConnectionLoss.h"
#include "app/launch/WindowPlatform.h"
#include "appkit/core/Document.h"
#include "appkit/widgets/DocumentWindows.h"
#include "appkit/widgets/WindowController.h"
#include "foundation/TerminationSignals.h"
#include "model/rendering/RenderPool.h"
#include "model/rendering/RenderResources.h"
#include "tessaline/Tessaline/Application.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unistd.h>

namespace {

using pelorama::app::AppDelegate;
using pelorama::app::CommandLine;
using pelorama::app::QtArguments;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Who chose the platform Qt starts: the user (-platform, QT_QPA_PLATFORM), the program for the display
// that answered, or the program for an export.
enum class PlatformChoice
{
    named,
    display,
    offscreen,
};

// Qt's messages while the application object is made. Qt stops the process when it cannot start its
// platform (-platform or QT_QPA_PLATFORM naming one it lacks, say); the program says so in one line
// instead, without Qt's lines about the plugins it tried, and ends with exit status 2.
template <PlatformChoice choice>
void whileStartingPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        QString line;
        switch (choice) {
        case PlatformChoice::named:
            line = QStringLiteral("pelorama: Qt could not start the platform named by -platform or "
                                  "QT_QPA_PLATFORM.");
            break;
        case PlatformChoice::display:
            line = QStringLiteral("pelorama: Qt could not start on the display, though it answered.");
            break;
        case PlatformChoice::offscreen:
            line =
                QStringLiteral("pelorama: Qt could not start its offscreen platform, which --export uses.");
            break;
        }
        static const QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^.\\n]*)"));
        if (const QRegularExpressionMatch found = available.match(message); found.hasMatch())
            line += QStringLiteral(" Qt has: ") + found.captured(1) + u'.';
        print(stderr, line + u'\n');
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (context.category && std::string_view(context.category) == "qt.qpa.plugin")
        return;
    print(stderr, qFormatLogMessage(type, context, message) + u'\n');
}

// noAnswer, when given, is said where the display stops answering while Qt connects to it.
template <typename Application, PlatformChoice choice>
std::unique_ptr<Application> makeApplication(QtArguments& arguments, const QString& noAnswer = {})
{
    const QtMessageHandler messageHandler = qInstallMessageHandler(whileStartingPlatform<choice>);
    std::optional<pelorama::app::ConnectionDeadline> connecting;
    if (!noAnswer.isEmpty())
        connecting.emplace((QStringLiteral("pelorama: ") + noAnswer + u'\n').toLocal8Bit(),
                           pelorama::app::WindowPlatform::answerLimit);
    auto application = std::make_unique<Application>(arguments.count(), arguments.data());
    connecting.reset();
    qInstallMessageHandler(messageHandler);
    return application;
}

// The end of the session, once the documents are saved: the program ends with its windows open and its
// connection to the display as it is, since taking them down asks things of a display that may be gone or
// no longer answer; nothing that is left needs the destructors (the documents are written, and their locks
// go with the process).
[[noreturn]] void endWithSession(pelorama::app::SessionEnd& sessionEnd)
{
    const int status = sessionEnd.finish();
    std::fflush(nullptr);
    std::_Exit(status);
}

// The windows, on the display that answers.
int openDocuments(QtArguments& qtArguments, const QStringList& documents)
{
    const auto platform = pelorama::app::WindowPlatform::choose(
        qtArguments, pelorama::app::WindowPlatform::Environment::ofProcess());
    if (!platform) {
        print(stderr, QStringLiteral("pelorama: ") + platform.error() + u'\n');
        return 2;
    }
    if (!platform->platform.isEmpty())
        qtArguments.usePlatform(platform->platform);
    if (!platform->platform.isEmpty() && !platform->platform.startsWith("xcb"))
        qtArguments.removeX11Options();
    const QString noAnswer = platform->displays.isEmpty() ? QString() : platform->noAnswer();
    const auto application =
        platform->named
            ? makeApplication<tessaline::Application, PlatformChoice::named>(qtArguments, noAnswer)
            : makeApplication<tessaline::Application, PlatformChoice::display>(qtArguments, noAnswer);
    // What every render draws from, made before the first and gone before the application object.
    const pelorama::model::RenderResources::Program renderResources;

    AppDelegate::initializeClass();
    AppDelegate delegate(renderResources.resources());
    // Before the first document opens, so that no signal finds a document that is not looked after; what
    // comes before is ended by the system, with nothing to lose.
    pelorama::app::SessionEnd sessionEnd(delegate.documentController(), delegate.exportsUnderWay());
    foundation::TerminationSignals termination;
    // The program ends where the signal finds it, once the documents are saved: the event loops and
    // dialogs it would leave on the way out ask things of the display.
    QObject::connect(&termination, &foundation::TerminationSignals::received, &sessionEnd,
                     [&sessionEnd](int signal) {
                         sessionEnd.begin(foundation::TerminationSignals::nameOf(signal));
                         endWithSession(sessionEnd);
                     });
    // Where the main thread cannot save (it waits on a display that no longer answers, say), also once it
    // has begun to, the signal still ends the process.
    termination.endProcessWithin(foundation::TerminationSignals::defaultEndLimit,
                                 foundation::TerminationSignals::defaultEndingLimit);
    // The display gone ends the session too, before Qt ends the process.
    const pelorama::app::DisplayConnectionLoss displayLoss([&sessionEnd, &delegate] {
        for (appkit::Document* document : delegate.documentController().documents()) {
            for (appkit::WindowController* controller :
                 appkit::DocumentWindows::of(*document).windowControllers())
                controller->stopSynchronizingWindowTitle();
        }
        sessionEnd.begin(QStringLiteral("the loss of the display"));
        endWithSession(sessionEnd);
    });
    // No dialog may hold up a logout: the session manager's request saves without asking. The program
    // goes on, since the logout may yet be cancelled; a signal or the display going ends it.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &sessionEnd,
                     [&sessionEnd](QSessionManager&) { sessionEnd.saveDocuments(); });

    // Every document asked for failed, and was named: there is nothing to show, nor to save.
    if (!delegate.openInitialDocuments(documents))
        return 1;
    if (!sessionEnd.hasBegun()) {
        QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate,
                         [&delegate] { delegate.applicationWillTerminate(); });
        const int status = QCoreApplication::exec();
        if (!sessionEnd.hasBegun())
            return status;
    }
    endWithSession(sessionEnd);
}

int exportDocuments(QtArguments& qtArguments, const CommandLine& commandLine)
{
    // An export draws all it writes itself: a plain GUI application on the offscreen platform, whatever
    // display or platform is set, so that no display can hold it up.
    qtArguments.removeWidgetOptions();
    qtArguments.removeX11Options();
    qtArguments.usePlatform("offscreen");
    const auto application = makeApplication<QGuiApplication, PlatformChoice::offscreen>(qtArguments);
    const pelorama::model::RenderResources::Program renderResources;

    AppDelegate::initializeClass();
    pelorama::app::ExportProgressPrinter printer(stderr, isatty(STDERR_FILENO) == 1);
    pelorama::app::ExportCommand command({commandLine.exportDirectory, commandLine.documents,
                                          commandLine.screenshotNames, commandLine.languages},
                                         renderResources.resources(), printer);
    QObject::connect(&command, &pelorama::app::ExportCommand::finished, &command,
                     [](int status) { QCoreApplication::exit(status); });
    // A signal stops the export: the files written stay, and none is left half-written.
    int stoppedBy = 0;
    const foundation::TerminationSignals termination;
    QObject::connect(&termination, &foundation::TerminationSignals::received, &command,
                     [&command, &stoppedBy](int signal) {
                         if (stoppedBy != 0)
                             return;
                         stoppedBy = signal;
                         command.stop(foundation::TerminationSignals::nameOf(signal));
                         QCoreApplication::exit(1);
                     });
    command.start();
    const int status = QCoreApplication::exec();
    if (stoppedBy == 0)
        return status;
    // Renders under way end on their own, removing the files they staged; then the program ends by the
    // signal, as its caller (a shell running a script, say) expects of a program that was stopped.
    pelorama::model::renderPool().waitForDone();
    std::signal(stoppedBy, SIG_DFL);
    std::raise(stoppedBy);
    return 128 + stoppedBy;
}

int run(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quillory.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelorama"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quillory.Pelorama"));

    // Qt takes its own options (-platform, -style, -session, ...) out of the arguments as the application
    // object is made; what follows "--" is documents only, so Qt never sees it.
    const std::span<char*> all(argv, std::size_t(argc));
    const auto separator = std::find_if(
        all.begin() + 1, all.end(), [](const char* argument) { return std::string_view(argument) == "--"; });
    QtArguments qtArguments(std::span<char* const>(all.begin(), separator));
    if (!qtArguments.optionWithoutValue().isEmpty()) {
        print(stderr,
              QStringLiteral("pelorama: Missing value after '%1'.\n").arg(qtArguments.optionWithoutValue()) +
                  CommandLine::usageHint());
        return 2;
    }

    // The arguments are read before any display is asked for: help, version and export need none.
    QStringList arguments = qtArguments.programArguments();
    for (auto argument = separator; argument != all.end(); ++argument)
        arguments.append(QString::fromLocal8Bit(*argument));
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::showHelp:
        print(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Action::showVersion:
        print(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Action::refuse:
        print(stderr, QStringLiteral("pelorama: ") + commandLine.error + '\n' + CommandLine::usageHint());
        return 2;
    case CommandLine::Action::exportDocuments:
        return exportDocuments(qtArguments, commandLine);
    case CommandLine::Action::openDocuments:
        break;
    }
    return openDocuments(qtArguments, commandLine.documents);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        // What nothing below expects: no thread to be had for asking a display, say. Before any window,
        // so one line, as every failure of the command line.
        print(stderr, QStringLiteral("pelorama: ") + QString::fromLocal8Bit(error.what()) + u'\n');
        return 2;
    }
}
