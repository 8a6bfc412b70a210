/*
 * Writes diagnostic lines, with an optional prefix, to standard output or to the handler of the
 * innermost live DiagnosticsRedirection. Printing and switching handlers take the same mutex, so
 * the destination can't change in the middle of a line.
 */
#include "foundation/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace foundation {
namespace {

// One lock keeps lines from different threads whole and guards where they go.
std::mutex& lineMutex()
{
    // Function-local statics are made on first use, so even lines printed during static
    // initialisation find the mutex ready.
    static std::mutex mutex;
    return mutex;
}

// Empty while lines go to standard output.
DiagnosticsRedirection::Handler& redirectedTo()
{
    static DiagnosticsRedirection::Handler handler;
    return handler;
}

void printPrefixed(const char* prefix, const QString& message)
{
    const std::lock_guard lock(lineMutex());
    // The handler runs under the lock. A diagnostic printed from inside it would lock this
    // non-recursive mutex again and deadlock.
    if (const DiagnosticsRedirection::Handler& handler = redirectedTo()) {
        handler(QLatin1StringView(prefix) + message);
        return;
    }
    const QByteArray text = message.toUtf8();
    std::fprintf(stdout, "%s%s\n", prefix, text.constData());
    // Each line is flushed so it shows at once, even when standard output is a pipe.
    std::fflush(stdout);
}

} // namespace

void warning(const QString& message)
{
    printPrefixed("Warning: ", message);
}

void note(const QString& message)
{
    printPrefixed("Note: ", message);
}

void printLine(const QString& line)
{
    printPrefixed("", line);
}

DiagnosticsRedirection::DiagnosticsRedirection(Handler handler)
{
    const std::lock_guard lock(lineMutex());
    m_previous = std::exchange(redirectedTo(), std::move(handler));
}

DiagnosticsRedirection::~DiagnosticsRedirection()
{
    const std::lock_guard lock(lineMutex());
    redirectedTo() = std::move(m_previous);
}

} // namespace foundation
