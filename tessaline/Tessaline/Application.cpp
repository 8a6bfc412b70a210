/*
 * Builds the application object: the alert activation filters every event the application
 * receives, and About shows the shared About window.
 */
#include "tessaline/Tessaline/Application.h"

#include "tessaline/Tessaline/AboutWindowController.h"

namespace tessaline {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installEventFilter(&m_alertActivation);
}

void Application::orderFrontStandardAboutPanel(QObject*)
{
    AboutWindowController::instance().showWindow();
}

} // namespace tessaline
