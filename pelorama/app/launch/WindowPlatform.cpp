#include "app/launch/WindowPlatform.h"

#include "app/QtArguments.h"
#include "app/launch/WaylandDisplayProbe.h"
#include "app/launch/X11DisplayProbe.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <memory>
#include <optional>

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

QString reason(DisplayAnswer answer, std::chrono::milliseconds limit)
{
    if (answer == DisplayAnswer::silent)
        return QStringLiteral("no answer within %1 seconds").arg(double(limit.count()) / 1000.0);
    return QStringLiteral("not there, or it refused the connection");
}

// The displays the arguments and the environment name, each asked when it is needed.
class Displays
{
public:
    Displays(const QtArguments& arguments, const WindowPlatform::Environment& environment,
             std::chrono::milliseconds limit)
        : m_environment(environment)
        , m_x11Name(arguments.display().isEmpty() ? environment.display : arguments.display())
        , m_x11Setting(arguments.display().isEmpty() ? QStringLiteral("DISPLAY=")
                                                     : QStringLiteral("-display "))
        , m_pluginFolders(environment.platformPluginFolders)
        , m_limit(limit)
    {
        if (!arguments.platformPluginPath().isEmpty())
            m_pluginFolders.prepend(QFile::decodeName(arguments.platformPluginPath()));
    }

    // Whether Qt, left to itself, tries Wayland first: where a Wayland display or session is named.
    bool waylandNamed() const
    {
        return !m_environment.waylandDisplay.isEmpty() || m_environment.sessionType == "wayland";
    }

    // Starts asking the X11 display named, if any; the answer is had with x11().
    std::unique_ptr<X11DisplayProbe> askX11() const
    {
        return m_x11Name.isEmpty() ? nullptr : std::make_unique<X11DisplayProbe>(m_x11Name);
    }

    Candidate x11(X11DisplayProbe* asking, Clock::time_point deadline) const
    {
        if (!asking)
            return {QStringLiteral("DISPLAY"), QStringLiteral("not set"), false};
        Candidate candidate{m_x11Setting + QString::fromLocal8Bit(m_x11Name), std::nullopt};
        if (const DisplayAnswer answer = asking->answer(deadline); answer != DisplayAnswer::answers)
            candidate.why = reason(answer, m_limit);
        return candidate;
    }

    Candidate x11() const
    {
        const std::unique_ptr<X11DisplayProbe> asking = askX11();
        return x11(asking.get(), Clock::now() + m_limit);
    }

    Candidate wayland() const
    {
        // libwayland's own default, where only the session type or the platform names Wayland.
        const QByteArray name = m_environment.waylandDisplay.isEmpty() ? QByteArrayLiteral("wayland-0")
                                                                       : m_environment.waylandDisplay;
        Candidate candidate{m_environment.waylandDisplay.isEmpty()
                                ? QStringLiteral("wayland-0")
                                : QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(name),
                            std::nullopt};
        const QString path = name.startsWith('/') ? QFile::decodeName(name)
                             : m_environment.runtimeFolder.isEmpty()
                                 ? QString()
                                 : QFile::decodeName(m_environment.runtimeFolder + '/' + name);
        if (!qtHasWayland())
            candidate.why = QStringLiteral("Qt has no Wayland platform");
        else if (path.isEmpty())
            candidate.why = QStringLiteral("XDG_RUNTIME_DIR is not set");
        else if (const DisplayAnswer answer = WaylandDisplayProbe::ask(path, m_limit);
                 answer != DisplayAnswer::answers)
            candidate.why = reason(answer, m_limit);
        return candidate;
    }

private:
    bool qtHasWayland() const
    {
        for (const QString& folder : m_pluginFolders) {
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
};

foundation::Unexpected<QString> noneAnswers(const QList<Candidate>& candidates)
{
    QStringList named;
    for (const Candidate& candidate : candidates) {
        if (candidate.set)
            named.append(candidate.setting + QStringLiteral(" (") + candidate.why.value_or(QString()) + u')');
    }
    if (named.isEmpty())
        return foundation::Unexpected(QStringLiteral(
            "The windows need a display (DISPLAY or WAYLAND_DISPLAY); --export works without one."));
    return foundation::Unexpected(QStringLiteral("The windows need a display, and none answers: ") +
                                  named.join(QStringLiteral(", ")) +
                                  QStringLiteral("; --export works without one."));
}

} // namespace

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

foundation::Expected<WindowPlatform, QString> WindowPlatform::choose(const QtArguments& arguments,
                                                                     const Environment& environment,
                                                                     std::chrono::milliseconds limit)
{
    const Displays displays(arguments, environment, limit);
    const QByteArray named = arguments.platform().isEmpty() ? environment.qpaPlatform : arguments.platform();
    if (!named.isEmpty()) {
        QList<Candidate> tried;
        for (const QByteArray& entry : named.split(';')) {
            const QByteArray base = entry.split(':').constFirst();
            if (base != "xcb" && !base.startsWith("wayland"))
                return WindowPlatform{entry, true};
            Candidate candidate = base == "xcb" ? displays.x11() : displays.wayland();
            if (!candidate.why)
                return WindowPlatform{entry, true};
            tried.append(std::move(candidate));
        }
        return noneAnswers(tried);
    }
    // Both asked at once, so that the wait is one limit at most.
    const Clock::time_point deadline = Clock::now() + limit;
    const std::unique_ptr<X11DisplayProbe> askingX11 = displays.askX11();
    const Candidate waylandCandidate =
        displays.waylandNamed() ? displays.wayland() : Candidate{QString(), QStringLiteral("not set"), false};
    const Candidate x11 = displays.x11(askingX11.get(), deadline);
    if (!x11.why && !waylandCandidate.why)
        return WindowPlatform{};
    if (!waylandCandidate.why)
        return WindowPlatform{QByteArrayLiteral("wayland"), false};
    if (!x11.why)
        return WindowPlatform{QByteArrayLiteral("xcb"), false};
    return noneAnswers({waylandCandidate, x11});
}

} // namespace pelorama::app
