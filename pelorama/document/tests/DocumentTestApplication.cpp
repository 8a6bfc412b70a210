// Documents use timers and the event loop, the edit actions the clipboard; a QGuiApplication is made
// before the first test (headless: the test runner sets the offscreen platform).
#include "HeadlessTests.h"

#include <QGuiApplication>

namespace {

testing::Environment* const environment = testing::AddGlobalTestEnvironment(
    new testsupport::ApplicationEnvironment<QGuiApplication>("DocumentTest"));

} // namespace
