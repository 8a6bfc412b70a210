#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <malloc.h>

// The benchmarks' view of the process's memory, as the kernel counts it.
namespace ProcessMemory {

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
inline double statusMiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

// Gives back what earlier benchmarks freed and starts the peak (VmHWM) afresh.
inline void reset()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace ProcessMemory
