/*
 * Turns the program's own arguments into a CommandLine: an action (help, version, export, refusal,
 * or the default left in place when there is no export) and what it needs. One option table feeds
 * both parse() and helpText() through setUp(), so the help lists exactly what is parsed. parse()
 * checks in a fixed order: the parser's own errors, then help, then version, then each language
 * code, then the rules binding --screenshot and --language to a single --export. Every refusal
 * carries a one-line error text.
 */
#include "app/export/CommandLine.h"

#include "model/attributes/LanguageCode.h"
#include "tessaline/Shared/App.h"

#include <QCommandLineParser>
#include <QSet>

namespace pelorama::app {

namespace {

// The options, each with its names, its description and its value's name if it takes one. Parsing and
// the help both read this table, so an option is added here and read in parse().
const QList<QCommandLineOption>& options()
{
    // Built once, on the first call, and shared by every parser; an option with a value name takes
    // a value, the others are flags.
    static const QList<QCommandLineOption> table{
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and quits.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and quits.")},
        {QStringLiteral("export"),
         QStringLiteral("Writes every screenshot of each document into <directory> as a PNG file named after "
                        "it, as Export All does, and quits. Needs no display."),
         QStringLiteral("directory")},
        {QStringLiteral("screenshot"),
         QStringLiteral("With --export: only the screenshot named <name>. May be given more than once."),
         QStringLiteral("name")},
        {QStringLiteral("language"),
         QStringLiteral("With --export: the captions in the language <code> (a BCP 47 code such as de-DE), "
                        "written into a folder <code> inside the directory. May be given more than once. "
                        "Without it, a document with several languages is written in all of them, a "
                        "folder each."),
         QStringLiteral("code")},
    };
    return table;
}

void setUp(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Lays out app-store screenshots. Opens the documents given, or a new document."));
    parser.addOptions(options());
    parser.addPositionalArgument(QStringLiteral("DOCUMENT.pelorama"),
                                 QStringLiteral("A document to open, or to export with --export."),
                                 QStringLiteral("[DOCUMENT.pelorama ...]"));
}

// Only the action and the error are set; every other field keeps its default.
CommandLine refusal(QString error)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::refuse;
    commandLine.error = std::move(error);
    return commandLine;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    setUp(parser);
    // An unknown option, or one lacking its value, ends here with Qt's own error text.
    if (!parser.parse(arguments))
        return refusal(parser.errorText());
    CommandLine commandLine;
    // Help comes before version, and both before every other check: "--help --export" shows the
    // help without asking for documents.
    if (parser.isSet(QStringLiteral("help"))) {
        commandLine.action = Action::showHelp;
        return commandLine;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        commandLine.action = Action::showVersion;
        return commandLine;
    }
    commandLine.documents = parser.positionalArguments();
    commandLine.screenshotNames = parser.values(QStringLiteral("screenshot"));
    const QStringList languages = parser.values(QStringLiteral("language"));
    QSet<QString> given;
    for (const QString& code : languages) {
        // The first code that has no canonical form refuses the whole command line.
        const std::optional<QString> canonical = model::LanguageCode::canonical(code);
        if (!canonical)
            return refusal(QStringLiteral("“%1” is not a language code.").arg(code));
        // Duplicates are compared after canonicalizing, so two spellings of one language give one
        // folder; the first occurrence keeps its place, so codes A, B, A give A, B.
        if (!given.contains(*canonical)) {
            given.insert(*canonical);
            commandLine.languages.append(*canonical);
        }
    }
    const QStringList directories = parser.values(QStringLiteral("export"));
    // A second --export is refused even when it names the same directory.
    if (directories.size() > 1)
        return refusal(QStringLiteral("--export may be given once."));
    // Without --export, a screenshot name or a language would have nothing to apply to, so either
    // one is refused rather than ignored.
    if (directories.isEmpty()) {
        if (!commandLine.screenshotNames.isEmpty())
            return refusal(QStringLiteral("--screenshot needs --export."));
        if (!commandLine.languages.isEmpty())
            return refusal(QStringLiteral("--language needs --export."));
        return commandLine;
    }
    if (commandLine.documents.isEmpty())
        return refusal(QStringLiteral("--export needs at least one document."));
    // Only here does the action become export, with the single directory given.
    commandLine.action = Action::exportDocuments;
    commandLine.exportDirectory = directories.front();
    return commandLine;
}

QString CommandLine::helpText()
{
    QCommandLineParser parser;
    setUp(parser);
    // Qt's first line names the program as it was started; ours shows both ways to call it.
    QString text = parser.helpText();
    // Drops Qt's usage line through its newline; with no newline, indexOf gives -1 and mid(0)
    // keeps the whole text.
    text = text.mid(text.indexOf('\n') + 1);
    return QStringLiteral("Usage: pelorama [DOCUMENT.pelorama ...]\n"
                          "       pelorama --export DIRECTORY [--screenshot NAME ...] [--language CODE ...]\n"
                          "                DOCUMENT.pelorama ...\n") +
           text +
           QStringLiteral("\nExit status:\n"
                          "  0  Everything asked for was done.\n"
                          "  1  A document or a file failed; the others were still written. Without\n"
                          "     --export: none of the documents given could be opened, or the session\n"
                          "     ended with changes that could not be saved.\n"
                          "  2  The arguments make no sense, or no display answers for the windows.\n"
                          "\nQt's own options (-platform, -display, -style, -session, ...) are Qt's.\n"
                          "Everything after -- is a document.\n");
}

QString CommandLine::versionText()
{
    // Ends with a newline, like the help and the usage hint.
    return QStringLiteral("Pelorama ") + tessaline::App::version() + '\n';
}

QString CommandLine::usageHint()
{
    return QStringLiteral("Try 'pelorama --help' for more information.\n");
}

} // namespace pelorama::app
