/*
 * Checks, through the shared test application's event loop, three things about a CoalescedPerform:
 * requests made before the next pass, even from another thread, run its action once on that pass;
 * a request made while the action runs waits for the following pass; and a pending run goes away
 * with the object.
 */
#include "foundation/CoalescedPerform.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

using foundation::testsupport::ensureApplication;

TEST(FoundationTest, RequestsBeforeTheNextPassRunTheActionOnce)
{
    ensureApplication();
    int runs = 0;
    foundation::CoalescedPerform perform([&] { ++runs; });
    perform.request();
    perform.request();
    // The join makes the other thread's request finish before the checks, so that pass merges it
    // with the two above.
    std::thread([&] { perform.request(); }).join();
    EXPECT_EQ(runs, 0); // never inside request()
    EXPECT_TRUE(perform.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(perform.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FoundationTest, ARequestFromTheActionRunsOnTheFollowingPass)
{
    ensureApplication();
    int runs = 0;
    std::function<void()> action;
    foundation::CoalescedPerform perform([&] {
        if (++runs == 1) {
            action();
        }
    });
    action = [&] {
        perform.request();
    };
    perform.request();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST(FoundationTest, DestroyingThePerformDropsAPendingRun)
{
    ensureApplication();
    int runs = 0;
    {
        foundation::CoalescedPerform perform([&] { ++runs; });
        perform.request();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}
