#include "app/AppDelegate.h"
#include "app/QtArguments.h"
#include "app/export/CommandLine.h"
#include "app/export/ExportCommand.h"
#include "app/export/ExportProgressPrinter.h"
#include "model/rendering/RenderResources.h"
#include "tessaline/Tessaline/Application.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using pelorama::app::AppDelegate;
using pelorama::app::CommandLine;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Whether the X11 display named by display, else by DISPLAY, answers.
bool xDisplayAnswers(const QByteArray& display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Whether windows can be shown on the platform Qt is about to use: the one named by -platform or
// QT_QPA_PLATFORM, else Wayland's or X11's. An X11 display is asked whether it answers, since Qt stops
// the program when it does not; another named platform is taken at its word.
bool hasDisplay(const pelorama::app::QtArguments& qtArguments)
{
    QByteArray platform = qtArguments.platform();
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || xDisplayAnswers(qtArguments.display());
    // "xcb", "xcb:option=value", or the first of "xcb;wayland".
    const QByteArray first = platform.split(';').constFirst().split(':').constFirst();
    return first != "xcb" || xDisplayAnswers(qtArguments.display());
}

// Qt's messages while the application object is made. Qt stops the process when it cannot start the
// platform it was told to use (-platform or QT_QPA_PLATFORM naming one it lacks, say); the program says so
// in one line instead, without Qt's lines about the plugins it tried, and ends with exit status 2.
void whileStartingPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        QString line = QStringLiteral("pelorama: Qt could not start the platform named by -platform or "
                                      "QT_QPA_PLATFORM.");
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

int openDocuments(const QStringList& documents, pelorama::model::RenderResources& renderResources)
{
    AppDelegate::initializeClass();
    AppDelegate delegate(renderResources);
    // Every document asked for failed, and was named: there is nothing to show.
    if (!delegate.openInitialDocuments(documents))
        return 1;
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    return QCoreApplication::exec();
}

int exportDocuments(const CommandLine& commandLine, pelorama::model::RenderResources& renderResources)
{
    AppDelegate::initializeClass();
    pelorama::app::ExportProgressPrinter printer(stderr, isatty(STDERR_FILENO) == 1);
    pelorama::app::ExportCommand command({commandLine.exportDirectory, commandLine.documents,
                                          commandLine.screenshotNames, commandLine.languages},
                                         renderResources, printer);
    QObject::connect(&command, &pelorama::app::ExportCommand::finished, &command,
                     [](int status) { QCoreApplication::exit(status); });
    command.start();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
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
    pelorama::app::QtArguments qtArguments(std::span<char* const>(all.begin(), separator));
    if (!qtArguments.optionWithoutValue().isEmpty()) {
        print(stderr,
              QStringLiteral("pelorama: Missing value after '%1'.\n").arg(qtArguments.optionWithoutValue()) +
                  CommandLine::usageHint());
        return 2;
    }

    // Without a display the application object is made offscreen, which is all --export, --help and
    // --version need; only the windows are refused then.
    const bool offscreenForNoDisplay = !hasDisplay(qtArguments);
    if (offscreenForNoDisplay)
        qtArguments.usePlatform("offscreen");
    // Only the windows need widgets: an export makes a plain GUI application, which draws all it writes.
    std::unique_ptr<QGuiApplication> application;
    const QtMessageHandler messageHandler = qInstallMessageHandler(whileStartingPlatform);
    if (qtArguments.asksForExport()) {
        qtArguments.removeWidgetOptions();
        application = std::make_unique<QGuiApplication>(qtArguments.count(), qtArguments.data());
    } else {
        application = std::make_unique<tessaline::Application>(qtArguments.count(), qtArguments.data());
    }
    qInstallMessageHandler(messageHandler);
    // What every render draws from, made before the first and gone before the application object: handed
    // to the windows or to the command line's export.
    const pelorama::model::RenderResources::Program renderResources;

    QStringList arguments = QCoreApplication::arguments();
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
        return exportDocuments(commandLine, renderResources.resources());
    case CommandLine::Action::openDocuments:
        break;
    }
    if (offscreenForNoDisplay) {
        print(stderr, QStringLiteral("pelorama: The windows need a display (DISPLAY or WAYLAND_DISPLAY); "
                                     "--export works without one.\n"));
        return 2;
    }
    return openDocuments(commandLine.documents, renderResources.resources());
}
