#pragma once

#include <QString>
#include <functional>

namespace foundation {

// Diagnostics are single lines on standard output; there are no levels and no log file.
void warning(const QString& message); // "Warning: <message>"
void note(const QString& message);    // "Note: <message>"
// A line that names its own subject ("Error fetching asset: ...", "Reduction: ..."), printed as it is.
void printLine(const QString& line);

// While one lives, every diagnostic line, from any thread, goes to its handler (without the line end) in
// place of standard output; when it ends the lines go where they went before. Scopes nest and end in the
// reverse order of their making. The handler is called one line at a time and prints no diagnostics itself.
class DiagnosticsRedirection
{
public:
    using Handler = std::function<void(const QString& line)>;

    explicit DiagnosticsRedirection(Handler handler);
    ~DiagnosticsRedirection();
    DiagnosticsRedirection(const DiagnosticsRedirection&) = delete;
    DiagnosticsRedirection& operator=(const DiagnosticsRedirection&) = delete;

private:
    Handler m_previous;
};

} // namespace foundation
