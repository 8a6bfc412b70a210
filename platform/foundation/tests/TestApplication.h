#pragma once

#include <QCoreApplication>

namespace foundation::testsupport {

// The application object of the foundation tests that need an event loop, made by the first of them and
// kept to the end of the program.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "FoundationTest";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        static QCoreApplication application(argc, argv);
    }
}

} // namespace foundation::testsupport
