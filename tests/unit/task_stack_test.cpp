// runOnStack when the main thread's limit is below the stack asked for: the
// work gets that stack on a thread of its own, and every way it can end the
// process ends it as on the main thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "frontend/task_stack.h"

namespace {

const size_t kMainLimit = size_t(1) << 20;
const size_t kAsked = size_t(64) << 20;
// More than the stack a thread gets when no size is set (8 MB from the usual
// limit, at most 32 MB when it is unlimited).
const size_t kUsed = size_t(40) << 20;

// Lowers the main thread's soft limit for the life of the object.
struct LowMainLimit {
    rlimit saved{};
    LowMainLimit()
    {
        getrlimit(RLIMIT_STACK, &saved);
        rlimit low = saved;
        low.rlim_cur = kMainLimit;
        setrlimit(RLIMIT_STACK, &low);
    }
    ~LowMainLimit() { setrlimit(RLIMIT_STACK, &saved); }
};

// Recursion that keeps each frame alive below the next one.
__attribute__((noinline)) size_t descend(size_t levels, volatile char* above)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(levels);
    size_t below = levels == 0 ? 0 : descend(levels - 1, frame);
    return below + static_cast<size_t>(frame[0] == above[0]);
}

TEST(TaskStack, WorkGetsTheStackAskedForOnAThreadOfItsOwn)
{
    LowMainLimit low;
    ASSERT_FALSE(mainStackAllows(kAsked));
    pthread_t caller = pthread_self();
    bool ranElsewhere = false;
    size_t depth = 0;
    auto work = [&] {
        ranElsewhere = !pthread_equal(pthread_self(), caller);
        volatile char top[1] = {0};
        depth = descend(kUsed / 1024, top);
    };
    EXPECT_EQ(runOnStack(kAsked, work), 0);
    EXPECT_TRUE(ranElsewhere);
    EXPECT_GT(depth, size_t(0));
}

TEST(TaskStack, WorkRunsInPlaceWhenTheMainLimitAllows)
{
    if (!mainStackAllows(64 * 1024))
        GTEST_SKIP() << "run under a stack or address-space limit";
    pthread_t caller = pthread_self();
    bool ranHere = false;
    auto work = [&] { ranHere = pthread_equal(pthread_self(), caller); };
    EXPECT_EQ(runOnStack(64 * 1024, work), 0);
    EXPECT_TRUE(ranHere);
}

TEST(TaskStack, ThreadThatCannotBeStartedIsReportedAndTheWorkDoesNotRun)
{
    LowMainLimit low;
    bool ran = false;
    auto work = [&] { ran = true; };
    EXPECT_NE(runOnStack(size_t(1) << 50, work), 0);  // more than the address space
    EXPECT_FALSE(ran);
}

TEST(TaskStackDeathTest, WorkOnItsOwnThreadEndsTheProcessAsOnTheMainThread)
{
    struct Row {
        const char* what;
        void (*end)();
        std::function<bool(int)> status;
        const char* stderrText;
    };
    const Row rows[] = {
        {"exit", [] { std::exit(3); }, ::testing::ExitedWithCode(3), ""},
        {"abort", [] { std::abort(); }, ::testing::KilledBySignal(SIGABRT), ""},
        {"uncaught exception", [] { throw std::bad_alloc(); }, ::testing::KilledBySignal(SIGABRT), "bad_alloc"},
    };
    for (const Row& row : rows) {
        auto run = [&] {
            LowMainLimit low;
            runOnStack(kAsked, row.end);
        };
        EXPECT_EXIT(run(), row.status, row.stderrText) << row.what;
    }
}

}  // namespace
