#pragma once

#include "foundation/Diagnostics.h"

#include <QString>
#include <mutex>
#include <string>
#include <utility>

namespace testsupport {

// The diagnostic lines printed, from any thread, while it lives: each with its line end, as standard
// output would have shown them. Nothing reaches standard output meanwhile.
class CapturedDiagnostics
{
public:
    CapturedDiagnostics()
        : m_redirection([this](const QString& line) {
            const std::lock_guard lock(m_mutex);
            m_text += line.toStdString();
            m_text += '\n';
        })
    {}

    std::string text() const
    {
        const std::lock_guard lock(m_mutex);
        return m_text;
    }

    QString qtext() const { return QString::fromStdString(text()); }

    // What was captured so far; the capture goes on afresh.
    std::string take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
    // Made after and ended before what it fills.
    foundation::DiagnosticsRedirection m_redirection;
};

} // namespace testsupport
