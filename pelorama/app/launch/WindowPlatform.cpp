/*
 * Picks the Qt window platform, and the display settings it will use, before Qt connects to any
 * display. Environment::ofProcess gathers the environment variables and platform plugin folders,
 * and Displays asks each X11 or Wayland display at most once, caching a Candidate that holds the
 * setting and why it cannot be used, all under one deadline. choose either walks the platform list
 * named by the -platform argument or QT_QPA_PLATFORM, or follows the default order, and returns a
 * WindowPlatform or a message naming each display tried. noAnswer builds the same kind of message
 * for displays that all stayed silent.
 */
#include "app/launch/WindowPlatform.h"

#include "app/QtArguments.h"
#include "app/launch/WaylandDisplayProbe.h"
#include "app/launch/X11DisplayProbe.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace pelorama::app {

namespace {

using Clock = std::chrono::steady_clock;

// A display that could show the windows, as the user set it, and why it cannot when it cannot.
struct Candidate
{
    // What names it, as the user set it: "DISPLAY=:0", "-display host:1", "WAYLAND_DISPLAY=wayland-1".
    QString setting;
    // None when it answers.
    std::optional<QString> why;
    // Whether anything named it at all.
    bool set = true;
};

// A limit of 2500 ms gives "2.5".
QString seconds(std::chrono::milliseconds limit)
{
    return QString::number(double(limit.count()) / 1000.0);
}

// Why a display that was asked cannot show the windows; kind names what it should have answered as.
QString reason(DisplayAnswer answer, std::chrono::milliseconds limit, const QString& kind, int screen)
{
    // An answering display has no reason, given as an empty string.
    switch (answer) {
    case DisplayAnswer::answers:
        break;
    case DisplayAnswer::unreachable:
        return QStringLiteral("not there, or it refused the connection");
    case DisplayAnswer::silent:
        return QStringLiteral("no answer within %1 seconds").arg(seconds(limit));
    case DisplayAnswer::unfinished:
        return QStringLiteral("it began to answer, and had not finished within %1 seconds")
            .arg(seconds(limit));
    case DisplayAnswer::garbled:
        return QStringLiteral("it answered, but not as %1 display does").arg(kind);
    case DisplayAnswer::noSuchScreen:
        return QStringLiteral("it has no screen %1").arg(screen);
    }
    return {};
}

// The screen an X11 display name asks for (":0.1" the second).
int screenOf(const QByteArray& name)
{
    // Fails on an unparsable name and leaves screen at 0; on success the host string allocated by
    // xcb is freed. ":0.1" gives 1.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(name.constData(), &host, &display, &screen) != 0)
        std::free(host); // NOLINT(cppcoreguidelines-no-malloc): the library's own allocation.
    return screen;
}

// The displays the arguments and the environment name, each asked once, all by one deadline.
class Displays
{
public:
    // A -display argument wins over DISPLAY, and the setting prefix records which one named it.
    // The deadline is fixed here and shared, so if X11 takes 1.5 s of a 2 s limit, Wayland gets
    // 0.5 s.
    Displays(const QtArguments& arguments, const WindowPlatform::Environment& environment,
             std::chrono::milliseconds limit)
        : m_environment(environment)
        , m_x11Name(arguments.display().isEmpty() ? environment.display : arguments.display())
        , m_x11Setting(arguments.display().isEmpty() ? QStringLiteral("DISPLAY=")
                                                     : QStringLiteral("-display "))
        , m_pluginFolders(environment.platformPluginFolders)
        , m_limit(limit)
        , m_deadline(Clock::now() + limit)
    {
        // A plugin path given as an argument is searched before the environment's folders.
        if (!arguments.platformPluginPath().isEmpty())
            m_pluginFolders.prepend(QFile::decodeName(arguments.platformPluginPath()));
    }

    // Whether Qt, left to itself, tries Wayland first: where a Wayland display or session is named.
    bool waylandNamed() const
    {
        return !m_environment.waylandDisplay.isEmpty() || m_environment.sessionType == "wayland";
    }

    // Starts asking the X11 display named, if any, so that it answers while others are asked.
    void askX11()
    {
        if (!m_x11Asking && !m_x11 && !m_x11Name.isEmpty())
            m_x11Asking = std::make_unique<X11DisplayProbe>(m_x11Name);
    }

    const Candidate& x11()
    {
        if (m_x11)
            return *m_x11;
        // An unset DISPLAY is a candidate with set false, so noneAnswers leaves it out of its
        // list.
        if (m_x11Name.isEmpty())
            return m_x11.emplace(Candidate{QStringLiteral("DISPLAY"), QStringLiteral("not set"), false});
        askX11();
        Candidate candidate{m_x11Setting + QString::fromLocal8Bit(m_x11Name), std::nullopt};
        // Waits at most until the shared deadline.
        if (const DisplayAnswer answer = m_x11Asking->answer(m_deadline); answer != DisplayAnswer::answers) {
            candidate.why = reason(answer, m_limit, QStringLiteral("an X11"), screenOf(m_x11Name));
        }
        m_x11Asking.reset();
        return m_x11.emplace(std::move(candidate));
    }

    const Candidate& wayland()
    {
        if (!m_wayland)
            m_wayland = askWayland();
        return *m_wayland;
    }

private:
    Candidate askWayland() const
    {
        // libwayland's own default, where only the session type or the platform names Wayland.
        const QByteArray name = m_environment.waylandDisplay.isEmpty() ? QByteArrayLiteral("wayland-0")
                                                                       : m_environment.waylandDisplay;
        Candidate candidate{m_environment.waylandDisplay.isEmpty()
                                ? QStringLiteral("wayland-0")
                                : QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(name),
                            std::nullopt};
        // An absolute name is the socket path itself; otherwise it lies in the runtime folder, and
        // without one the path stays empty.
        const QString path = name.startsWith('/') ? QFile::decodeName(name)
                             : m_environment.runtimeFolder.isEmpty()
                                 ? QString()
                                 : QFile::decodeName(m_environment.runtimeFolder + '/' + name);
        // The probe runs only when Qt has a Wayland plugin and a socket path is known.
        if (!qtHasWayland())
            candidate.why = QStringLiteral("Qt has no Wayland platform");
        else if (path.isEmpty())
            candidate.why = QStringLiteral("XDG_RUNTIME_DIR is not set");
        else if (const DisplayAnswer answer = WaylandDisplayProbe::ask(path, m_deadline);
                 answer != DisplayAnswer::answers)
            candidate.why = reason(answer, m_limit, QStringLiteral("a Wayland"), 0);
        return candidate;
    }

    bool qtHasWayland() const
    {
        for (const QString& folder : m_pluginFolders) {
            // Any file with "qwayland" in its name counts as a Wayland plugin.
            if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
                return true;
        }
        return false;
    }

    const WindowPlatform::Environment& m_environment;
    QByteArray m_x11Name;
    QString m_x11Setting;
    QStringList m_pluginFolders;
    std::chrono::milliseconds m_limit;
    Clock::time_point m_deadline;
    std::unique_ptr<X11DisplayProbe> m_x11Asking;
    std::optional<Candidate> m_x11;
    std::optional<Candidate> m_wayland;
};

QString noneAnswersLine(const QStringList& named)
{
    return QStringLiteral("The windows need a display, and none answers: ") +
           named.join(QStringLiteral(", ")) + QStringLiteral("; --export works without one.");
}

foundation::Unexpected<QString> noneAnswers(const QList<Candidate>& candidates)
{
    // Unset candidates and repeated lines are left out; when nothing was named at all, the generic
    // message names both variables.
    QStringList named;
    for (const Candidate& candidate : candidates) {
        const QString line =
            candidate.setting + QStringLiteral(" (") + candidate.why.value_or(QString()) + u')';
        if (candidate.set && !named.contains(line))
            named.append(line);
    }
    if (named.isEmpty())
        return foundation::Unexpected(QStringLiteral(
            "The windows need a display (DISPLAY or WAYLAND_DISPLAY); --export works without one."));
    return foundation::Unexpected(noneAnswersLine(named));
}

} // namespace

// Plugin folders are listed in search order: QT_QPA_PLATFORM_PLUGIN_PATH, then each QT_PLUGIN_PATH
// entry's platforms folder, then Qt's own.
WindowPlatform::Environment WindowPlatform::Environment::ofProcess()
{
    Environment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                            qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
                            qgetenv("XDG_RUNTIME_DIR"), {}};
    // Where Qt looks for platform plugins, as it looks.
    if (const QString folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !folder.isEmpty())
        environment.platformPluginFolders.append(folder);
    const QStringList pluginPaths =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& path : pluginPaths)
        environment.platformPluginFolders.append(path + QStringLiteral("/platforms"));
    environment.platformPluginFolders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                             QStringLiteral("/platforms"));
    return environment;
}

QString WindowPlatform::noAnswer(std::chrono::milliseconds limit) const
{
    QStringList named;
    for (const QString& display : displays)
        named.append(display + QStringLiteral(" (") + reason(DisplayAnswer::silent, limit, {}, 0) + u')');
    return noneAnswersLine(named);
}

foundation::Expected<WindowPlatform, QString> WindowPlatform::choose(const QtArguments& arguments,
                                                                     const Environment& environment,
                                                                     std::chrono::milliseconds limit)
{
    Displays displays(arguments, environment, limit);
    // The -platform argument wins over QT_QPA_PLATFORM; entries are split on ';', and an entry's
    // base is what precedes its first ':', so "xcb:x" has the base "xcb".
    const QByteArray named = arguments.platform().isEmpty() ? environment.qpaPlatform : arguments.platform();
    if (!named.isEmpty()) {
        const QList<QByteArray> entries = named.split(';');
        const auto baseOf = [](const QByteArray& entry) {
            return entry.split(':').constFirst();
        };
        // The X11 probe starts early so that it runs while a Wayland entry before it is asked.
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const QByteArray& entry) { return baseOf(entry) == "xcb"; }))
            displays.askX11();
        QList<Candidate> tried;
        for (const QByteArray& entry : entries) {
            const QByteArray base = baseOf(entry);
            // A platform other than xcb or wayland* is returned without asking any display.
            if (base != "xcb" && !base.startsWith("wayland"))
                return WindowPlatform{entry, true, {}};
            const Candidate& candidate = base == "xcb" ? displays.x11() : displays.wayland();
            if (!candidate.why)
                return WindowPlatform{entry, true, {candidate.setting}};
            tried.append(candidate);
        }
        return noneAnswers(tried);
    }
    displays.askX11();
    // Wayland is asked only when the environment names it; otherwise it counts as not set.
    const Candidate waylandCandidate =
        displays.waylandNamed() ? displays.wayland() : Candidate{QString(), QStringLiteral("not set"), false};
    const Candidate x11 = displays.x11();
    // When both answer, no platform is named, so Qt makes its own choice, and both settings are
    // kept.
    if (!x11.why && !waylandCandidate.why)
        return WindowPlatform{{}, false, {waylandCandidate.setting, x11.setting}};
    if (!waylandCandidate.why)
        return WindowPlatform{QByteArrayLiteral("wayland"), false, {waylandCandidate.setting}};
    if (!x11.why)
        return WindowPlatform{QByteArrayLiteral("xcb"), false, {x11.setting}};
    // Neither answers: the message lists each display that was named and why it cannot be used.
    return noneAnswers({waylandCandidate, x11});
}

} // namespace pelorama::app
