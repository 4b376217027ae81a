#ifndef KORVANE_DD_CACHE_POLICY_H
#define KORVANE_DD_CACHE_POLICY_H

// How the decision-diagram layer sizes BuDDy's node table and operation
// caches while a run goes on (internal to dd/; cache_policy.cpp says why).
//
// The layer starts the policy once, right after the library, and puts an
// OperationWatch around every call of a recursive operation of the library.
// A watch times every operation that can take long on small diagrams
// (quantifications, the relational product, restrict, renaming) and one in
// kConnectiveEvery of the Boolean connectives, which are many and mostly
// short: an operation that does not fit the caches rarely comes alone.
// (Timing one in four of the others too missed the start of the token
// ring's slowdown: each image step there cost several times the one before.)

namespace cache_policy {

void start();

// The entries of each operation cache and the nodes of the table, each
// rounded to a power of two (BuDDy's sizes are primes next to them).
long cacheEntries();
long tableNodes();
// The garbage collections so far, and the nodes the table has free before
// the next one.
long collections();
long freeNodes();

// What a long operation asks for: caches of twice the entries, now or, when
// the table is too small for them, after the next collection has grown it.
// False when the policy declines (collections too costly, or the caches at
// the most that long operations may grow them to).
bool growCaches();

namespace detail {
constexpr unsigned kConnectiveEvery = 32;
extern unsigned connectiveCount;
// False: no operation is timed, so none asks for growth of its own. For the
// tests that drive the policy by hand, where an operation slowed down by a
// loaded machine would otherwise ask for growth in their midst.
extern bool timeOperations;
extern bool tableResized;
// When a timed operation started: the coarse clock, and the nodes the
// library had made so far.
struct Start {
    long nanoseconds = -1;  // -1: not timed
    long produced = 0;
};
Start startOperation();
void finishOperation(const Start& start);
}  // namespace detail

}  // namespace cache_policy

class OperationWatch {
public:
    enum Kind { Connective, Costly };
    explicit OperationWatch(Kind kind)
    {
        using namespace cache_policy::detail;
        if ((kind == Costly || ++connectiveCount % kConnectiveEvery == 0) && timeOperations)
            start_ = startOperation();
    }
    ~OperationWatch()
    {
        if (start_.nanoseconds >= 0 || cache_policy::detail::tableResized)
            cache_policy::detail::finishOperation(start_);
    }
    OperationWatch(const OperationWatch&) = delete;
    OperationWatch& operator=(const OperationWatch&) = delete;

private:
    cache_policy::detail::Start start_;
};

#endif
