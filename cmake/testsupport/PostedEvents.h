#pragma once

#include <QObject>
#include <QTest>

namespace testsupport {

// Handles events until a marker posted now has come through the event queue: every event posted before
// the call has then been handled, and what those events posted in turn comes after the marker. A test
// that shows something does not follow from events already posted checks once this has returned true,
// rather than after some time. False only when the marker has not come within the time allowed.
[[nodiscard]] inline bool handleEventsPostedSoFar(int timeoutMilliseconds = 30'000)
{
    bool reached = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&reached] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return reached; }, timeoutMilliseconds);
}

} // namespace testsupport
