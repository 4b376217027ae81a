#ifndef KORVANE_FRONTEND_TASK_STACK_H
#define KORVANE_FRONTEND_TASK_STACK_H

// The stack the tasks of a run need, and a way to give it to them.
//
// BuDDy's operations recurse once per variable level, and a garbage
// collection that starts at the bottom of such a recursion marks nodes
// recursively again, so the stack grows with the number of BDD variables:
// 5,000 self-keeping atoms (10,000 variables) overflow a stack of 512 KB.
// Measured on this library, per level: about 80 bytes for the Boolean
// operations, the quantifications and the relational product, 64 for the
// substitution, 50 for sifting, at most about 100 for the marking of a
// garbage collection; the minterm dump of dd/cudd.cpp takes under 80 even
// in the sanitizer build. Whole runs peak at 80 to 95 bytes per variable.
// 384 bytes per variable is about four times that, and twice the deepest
// nesting there can be (an operation at full depth whose last node starts a
// collection that marks at full depth again).

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>

const size_t kTaskStackBase = 256 * 1024;  // the run's own frames (about 16 KB measured)
const size_t kTaskStackPerVariable = 384;

inline size_t taskStackBytes(size_t variables) { return kTaskStackBase + kTaskStackPerVariable * variables; }

// Whether the stack of the main thread can surely grow to the given size.
// Under an address-space limit it cannot: the heap may have taken the room
// by the time the stack grows, and the growth then ends in a signal, while
// a thread's stack is reserved whole before the work starts.
inline bool mainStackAllows(size_t bytes)
{
    rlimit stack{}, space{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || getrlimit(RLIMIT_AS, &space) != 0)
        return false;
    return space.rlim_cur == RLIM_INFINITY && (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= bytes);
}

// Runs work() on a stack of at least the given size: on the calling (main)
// thread when its limit allows that, otherwise on a thread of its own while
// the calling thread only waits for it. The work may end the process
// (exit, abort) as it would on the main thread. Returns 0 once the work is
// done, or the error number when no such thread can be started (the work
// has not run then).
template <typename Work> int runOnStack(size_t bytes, Work work)
{
    if (mainStackAllows(bytes)) {
        work();
        return 0;
    }
    // One heap for both threads, as in a run without a thread: a second
    // malloc arena would reserve 64 MB of address space, which the memory
    // figures of the statistics (process size) would show.
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attr;
    int error = pthread_attr_init(&attr);
    if (error != 0)
        return error;
    error = pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    if (error == 0) {
        // An exception that escapes the work ends the process as it would on
        // the main thread.
        auto start = [](void* arg) noexcept -> void* {
            (*static_cast<Work*>(arg))();
            return nullptr;
        };
        error = pthread_create(&thread, &attr, start, &work);
    }
    pthread_attr_destroy(&attr);
    if (error == 0)
        pthread_join(thread, nullptr);
    return error;
}

#endif
