#include "foundation/WorkerPool.h"

#include <QThreadPool>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sets flag as it goes: what a job captured.
struct Capture
{
    explicit Capture(bool& flag)
        : flag(&flag)
    {}
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() { *flag = true; }
    bool* flag;
};

} // namespace

// What jobs wrote, and the going of what they captured, is there once waitForPool returns: also for the
// thread sanitizer, which reports the plain reads here when the wait is hidden from it.
TEST(FoundationTest, WaitingForAPoolSeesWhatItsJobsDidAndWhatTheyLetGo)
{
    const struct
    {
        const char* name;
        bool (*start)(std::function<void()>, QThreadPool&);
    } roads[] = {
        {"startOnPool",
         [](std::function<void()> job, QThreadPool& pool) {
             foundation::startOnPool(std::move(job), 0, pool);
             return true;
         }},
        {"tryStartOnPool", &foundation::tryStartOnPool},
    };
    for (const auto& road : roads) {
        QThreadPool pool;
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        int written = 0;
        bool released = false;
        ASSERT_TRUE(road.start(
            [opened, &written, capture = std::make_shared<Capture>(released)] {
                opened.wait();
                written = 42;
            },
            pool))
            << road.name;
        gate.set_value();
        foundation::waitForPool(pool);
        EXPECT_EQ(written, 42) << road.name;
        EXPECT_TRUE(released) << road.name;
    }
}

// A job the pool would not take at once is dropped and not waited for.
TEST(FoundationTest, AJobAFullPoolRefusedIsNotWaitedFor)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    foundation::startOnPool([opened] { opened.wait(); }, 0, pool);
    bool ran = false;
    EXPECT_FALSE(foundation::tryStartOnPool([&ran] { ran = true; }, pool));
    gate.set_value();
    foundation::waitForPool(pool);
    EXPECT_FALSE(ran);
}
