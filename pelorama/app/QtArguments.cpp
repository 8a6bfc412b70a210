/*
 * Keeps a copy of the program's command line in the form Qt's application object reads it, and
 * answers which arguments are left for the program itself. The constructor copies argv, joins each
 * of the program's own value options to its value, and notes the first Qt option left without one.
 * usePlatform, removeWidgetOptions and removeX11Options then change the copy, and programArguments
 * and valueOf read it. Each of these walks steps over the argument after any Qt option that takes
 * a value. After every change, updatePointers rebuilds the argv-style pointers into the copied
 * strings.
 */
#include "app/QtArguments.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace pelorama::app {

namespace {

// The program's own options that take a value (see CommandLine).
constexpr std::array<std::string_view, 3> ownValueOptions{"--export", "--screenshot", "--language"};
// Qt's options that take a value, by their names without dashes: those of every GUI application, those
// only its X11 platform takes, then those only a widget application takes.
constexpr std::array<std::string_view, 9> guiValueOptions{
    "platform",    "platformpluginpath", "platformtheme", "plugin",       "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "qmljsdebugger"};
constexpr std::array<std::string_view, 6> x11ValueOptions{"display",  "name",  "visual",
                                                          "geometry", "title", "icon"};
constexpr std::array<std::string_view, 2> widgetValueOptions{"style", "stylesheet"};
// Qt's options without a value, and those written with theirs after "=".
constexpr std::array<std::string_view, 5> flagOptions{"reverse", "testability", "nograb", "dograb",
                                                      "widgetcount"};
// Matched as prefixes, so "-style=fusion" is a Qt option that stands alone, with no value argument
// after it.
constexpr std::array<std::string_view, 3> joinedValueOptions{"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t size>
bool contains(const std::array<std::string_view, size>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name of the option argument is as Qt reads it, "-platform" and "--platform" alike; empty for an
// argument that is no option.
std::string_view qtOptionName(std::string_view argument)
{
    // An argument without a leading dash gives the empty name, which matches none of the lists or
    // prefixes.
    if (!argument.starts_with('-'))
        return {};
    // "--platform" and "-platform" both give "platform"; "--" or "-" alone gives the empty name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

bool takesQtValue(std::string_view name)
{
    return contains(guiValueOptions, name) || contains(x11ValueOptions, name) ||
           contains(widgetValueOptions, name);
}

bool isQtOptionAlone(std::string_view name)
{
    return contains(flagOptions, name) ||
           std::any_of(joinedValueOptions.begin(), joinedValueOptions.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// The view borrows the array's storage, so it is valid only while that stored argument is
// unchanged.
std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

QtArguments::QtArguments(std::span<char* const> arguments)
{
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument(arguments[index]);
        const bool hasNext = index + 1 < arguments.size();
        // Index 0 is the program's name. An own value option followed by another argument becomes
        // one argument: "--export" "out.png" gives "--export=out.png", so the value no longer
        // stands as an argument of its own where Qt looks for options. Without a following
        // argument it is copied alone.
        if (index > 0 && hasNext && contains(ownValueOptions, argument)) {
            m_arguments.push_back(QByteArray(argument.data(), qsizetype(argument.size())) + '=' +
                                  arguments[++index]);
            continue;
        }
        m_arguments.emplace_back(argument.data(), qsizetype(argument.size()));
        const std::string_view name = qtOptionName(argument);
        if (index == 0 || !takesQtValue(name))
            continue;
        // Qt takes whatever follows as the value.
        const std::string_view value = hasNext ? std::string_view(arguments[index + 1]) : std::string_view();
        // The value counts as missing when no argument follows, when it is empty, or, for
        // -platform, when it starts with a dash. Only the first such option is recorded.
        const bool missing = value.empty() || (name == "platform" && value.starts_with('-'));
        if (missing && m_optionWithoutValue.isEmpty())
            m_optionWithoutValue = QString::fromLocal8Bit(argument.data(), qsizetype(argument.size()));
        // The next argument is copied as the value even when it counts as missing, keeping the
        // option and value paired as Qt pairs them.
        if (hasNext)
            m_arguments.emplace_back(arguments[++index]);
    }
    // The pointers point into m_arguments, so they are built only once the copy is complete.
    updatePointers();
}

QStringList QtArguments::programArguments() const
{
    QStringList arguments;
    for (std::size_t index = 0; index < m_arguments.size(); ++index) {
        // Index 0 gets the empty name and is kept. A Qt value option is dropped together with the
        // argument after it; flags and "name=" Qt options are dropped alone.
        const std::string_view option =
            index == 0 ? std::string_view() : qtOptionName(viewOf(m_arguments[index]));
        if (takesQtValue(option)) {
            ++index;
            continue;
        }
        if (!isQtOptionAlone(option))
            arguments.append(QString::fromLocal8Bit(m_arguments[index]));
    }
    return arguments;
}

QByteArray QtArguments::valueOf(const char* name) const
{
    QByteArray value;
    // Starts after the program name and stops before the last argument, since a value must follow.
    // A later occurrence overrides an earlier one: "-platform xcb -platform wayland" answers
    // "wayland". Empty when the option is not given.
    for (std::size_t index = 1; index + 1 < m_arguments.size(); ++index) {
        const std::string_view option = qtOptionName(viewOf(m_arguments[index]));
        if (takesQtValue(option)) {
            if (option == name)
                value = m_arguments[index + 1];
            ++index;
        }
    }
    return value;
}

void QtArguments::usePlatform(const QByteArray& platform)
{
    bool given = false;
    for (std::size_t index = 1; index + 1 < m_arguments.size(); ++index) {
        const std::string_view option = qtOptionName(viewOf(m_arguments[index]));
        if (takesQtValue(option)) {
            if (option == "platform") {
                // Every -platform that is given gets the new value, not just the first.
                m_arguments[index + 1] = platform;
                given = true;
            }
            ++index;
        }
    }
    // When no -platform is given, the option and its value are appended at the end.
    if (!given) {
        m_arguments.emplace_back("-platform");
        m_arguments.push_back(platform);
    }
    updatePointers();
}

void QtArguments::removeWidgetOptions()
{
    removeOptions([](std::string_view option) {
        return contains(widgetValueOptions, option) || option == "widgetcount" ||
               option.starts_with("style=") || option.starts_with("stylesheet=");
    });
}

void QtArguments::removeX11Options()
{
    removeOptions([](std::string_view option) {
        return contains(x11ValueOptions, option) || option == "nograb" || option == "dograb";
    });
}

void QtArguments::removeOptions(const std::function<bool(std::string_view option)>& removed)
{
    std::vector<QByteArray> kept;
    for (std::size_t index = 0; index < m_arguments.size(); ++index) {
        const std::string_view option =
            index == 0 ? std::string_view() : qtOptionName(viewOf(m_arguments[index]));
        // A removed option takes its value with it only when an argument follows. That value is
        // never tested by removed itself, because it is kept or skipped together with its option.
        const bool withValue = takesQtValue(option) && index + 1 < m_arguments.size();
        if (removed(option)) {
            index += withValue ? 1 : 0;
            continue;
        }
        kept.push_back(m_arguments[index]);
        if (withValue)
            kept.push_back(m_arguments[++index]);
    }
    m_arguments = std::move(kept);
    updatePointers();
}

void QtArguments::updatePointers()
{
    // Any change to m_arguments may move the bytes, so each method that changes them ends here.
    // The result is one pointer per argument plus a trailing null pointer, and the count excludes
    // that null.
    m_pointers.clear();
    for (QByteArray& argument : m_arguments)
        m_pointers.push_back(argument.data());
    m_pointers.push_back(nullptr);
    m_count = int(m_arguments.size());
}

} // namespace pelorama::app
