/*
 * Checks where diagnostics go and how they look: in a separate process, they appear on standard
 * output only, each as one prefixed line, and nothing appears from a redirected one; in process,
 * the innermost CapturedDiagnostics alone takes them while it lives; lines stay whole when many
 * threads write at once; and fatal ends the process with its message.
 */
#include "foundation/Diagnostics.h"

#include "CapturedDiagnostics.h"
#include "foundation/Fatal.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(FoundationTest, DiagnosticsArePrefixedSingleLinesOnStandardOutput)
{
    QProcess printer;
    printer.setProcessChannelMode(QProcess::SeparateChannels);
    printer.start(DIAGNOSTICS_PRINTER_PATH, {});
    // A minute bounds a printer that hangs, so the test fails rather than waiting without end.
    ASSERT_TRUE(printer.waitForFinished(60'000));
    ASSERT_EQ(printer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(printer.exitCode(), 0);
    EXPECT_EQ(printer.readAllStandardOutput().toStdString(),
              "Warning: resource was modified during reading!\nNote: rendering in software\n"
              "Reduction: 200 -> 50 25.0% – ünïcode\n");
    EXPECT_EQ(printer.readAllStandardError().toStdString(), "");
}

TEST(FoundationTest, RedirectedDiagnosticsReachTheInnermostHandlerUntilItEnds)
{
    testsupport::CapturedDiagnostics outer;
    foundation::warning("first");
    {
        testsupport::CapturedDiagnostics inner;
        foundation::note("second");
        EXPECT_EQ(inner.text(), "Note: second\n");
    }
    foundation::printLine("third");
    EXPECT_EQ(outer.text(), "Warning: first\nthird\n");
}

TEST(FoundationTest, RedirectedLinesFromManyThreadsStayWhole)
{
    testsupport::CapturedDiagnostics captured;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                foundation::note(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    const QStringList lines = captured.qtext().split('\n', Qt::SkipEmptyParts);
    // Four threads of 100 notes each give 400 lines; a line cut short or run into another would
    // change the count or fail the pattern below.
    ASSERT_EQ(lines.size(), 400);
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QRegularExpression(R"(^Note: thread \d line \d+$)"))) << line.toStdString();
}

TEST(FoundationTest, FatalPrintsTheMessageAndAborts)
{
    EXPECT_DEATH(foundation::fatal("Wrong object type"), "Fatal error: Wrong object type");
}
