#include "foundation/WorkerPool.h"

#include "foundation/ProcessorCount.h"
#include "foundation/ThreadHeaps.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace foundation {

namespace {

// The jobs handed to each pool that have not ended yet, for waitForPool. Its lock hands each job over
// both ways, where race checkers see it (Qt's own locks and waits are hidden from them): taken by the
// thread that hands a job over, after everything the job reads was made, and by the pool thread before
// the job reads anything; and taken by the pool thread once the job, its captures included, is gone, and
// by whoever waits for the pool before going on. It is held only for those moments.
class PoolLedger
{
public:
    void jobStarts(const QThreadPool& pool)
    {
        const std::lock_guard lock(m_mutex);
        ++m_unfinished[&pool];
    }

    void jobRuns() const { const std::lock_guard lock(m_mutex); }

    void jobEnded(const QThreadPool& pool)
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_unfinished.find(&pool);
        if (--entry->second == 0) {
            m_unfinished.erase(entry);
            m_ended.notify_all();
        }
    }

    void waitForJobs(const QThreadPool& pool)
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait(lock, [&] { return !m_unfinished.contains(&pool); });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    std::unordered_map<const QThreadPool*, int> m_unfinished;
};

// Never destroyed: the threads of Qt's global pool, which may outlive main (a late helper of a loop),
// end their jobs here.
PoolLedger& ledger()
{
    static PoolLedger* const jobs = new PoolLedger;
    return *jobs;
}

// Jobs handed to the worker pool by startOnPool that have not ended yet, waiting or running: what holds
// its threads for longer than a loop's helpers.
std::atomic<int>& unfinishedJobs()
{
    static std::atomic<int> count = 0;
    return count;
}

class JobEnd
{
public:
    explicit JobEnd(bool counted)
        : m_counted(counted)
    {}
    JobEnd(const JobEnd&) = delete;
    JobEnd& operator=(const JobEnd&) = delete;
    ~JobEnd()
    {
        if (m_counted)
            --unfinishedJobs();
    }

private:
    bool m_counted;
};

// The job, to be run on a thread of pool once handed over (ledger().jobStarts(pool)); counted, it was
// counted among the unfinished jobs and is taken off when it ends. It ends in the ledger once what it
// captured has gone, so that whoever waits for the pool sees that go too.
std::function<void()> runOnPool(std::function<void()> job, bool counted, const QThreadPool& pool)
{
    return [job = std::move(job), counted, &pool]() mutable {
        ledger().jobRuns();
        {
            const JobEnd end(counted);
            std::function<void()> running = std::move(job);
            running();
        }
        ledger().jobEnded(pool);
    };
}

// Only the jobs of the worker pool are counted, the pool the loops' helpers run on.
bool counts(const QThreadPool& pool)
{
    return &pool == QThreadPool::globalInstance();
}

} // namespace

QThreadPool& workerPool()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    static const bool sized = [&pool] {
        const int threads = usableProcessorCount();
        pool.setMaxThreadCount(threads);
        // The threads make and free whole pictures, each its own. The C library would keep a heap per
        // thread, up to eight per processor, and what the pictures left in them came back to the system
        // only in part: the window held hundreds of megabytes more after an export.
        boundThreadHeaps(threads);
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

void startOnPool(std::function<void()> job, int priority, QThreadPool& pool)
{
    const bool counted = counts(pool);
    if (counted)
        ++unfinishedJobs();
    std::function<void()> run = runOnPool(std::move(job), counted, pool);
    ledger().jobStarts(pool);
    pool.start(std::move(run), priority);
}

bool tryStartOnPool(std::function<void()> job, QThreadPool& pool)
{
    std::function<void()> run = runOnPool(std::move(job), false, pool);
    // The pool drops what it cannot start at once: it is given a copy, made before the hand-over.
    std::function<void()> attempt = run;
    ledger().jobStarts(pool);
    if (pool.tryStart(std::move(attempt)))
        return true;
    // The pool counts a thread as busy from the moment a job is handed to it until, the job done, it
    // has looked for the next one. A loop that follows another at once (the search for transparency
    // that ends at the first clear pixel, then the encoding) finds the threads that were to help the
    // first still busy so, and would run alone. While fewer jobs hold threads than the pool has, the
    // others are such threads, or helpers of loops that end soon: the job goes ahead of every other
    // and is taken up as soon as one of them looks.
    if (counts(pool) && unfinishedJobs() < pool.maxThreadCount()) {
        pool.start(std::move(run), std::numeric_limits<int>::max());
        return true;
    }
    ledger().jobEnded(pool);
    return false;
}

void waitForPool(QThreadPool& pool)
{
    ledger().waitForJobs(pool);
    // What else runs there, Qt's own parts of its image work, which their callers waited for already.
    pool.waitForDone();
}

} // namespace foundation
