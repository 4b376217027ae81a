// The node table and operation cache policy of the decision-diagram layer.
//
// BuDDy keeps one result per slot in each operation cache (a direct-mapped
// table of prime size), and every garbage collection empties all of them.
// Its recursive operations remember subresults only there: a subproblem
// whose slot another one took since it was solved is solved again, with all
// of its own subproblems, so an operation whose subproblems do not fit costs
// far more than the sizes of its diagrams suggest, up to exponentially.
// Measured, two ways of not fitting:
// - Too many subproblems: an image over diagrams of a few thousand nodes
//   can have hundreds of thousands (the token ring's reachability check: at
//   8192 entries each image step cost several times the one before).
// - Subproblems that share slots by the structure of the hash. The caches
//   of the quantifications and renamings are indexed by the node number
//   modulo their size, so nodes one cache size apart share a slot; those of
//   the two-operand operations by Cantor's pairing of the two node numbers,
//   which gives the same slot to pairs whose sums lie in mirror positions
//   modulo the size. Diagrams built node after node (the relation of a chain
//   of entities) have such nodes level after level, and one product of
//   diagrams of a few hundred nodes then does not end. Chains of 60 to 1000
//   entities in steps of 20, checked for reachability of the last one: at
//   8192 entries 43 of the 48 did not end in 5 s; with one entry per node,
//   1 of 48 in a table of 65536 nodes from the start, 14 of 48 in one that
//   starts at 32768 and grows. One entry per node leaves no two nodes in one
//   slot of the caches indexed by the node number; for the pairing, a
//   larger cache only makes it rarer, and no size excludes it.
//
// So:
// - Up to kFullCacheNodes nodes in the table (1.3 MB), the caches have one
//   entry per node (BuDDy's six caches take 96 bytes per entry, 6 MB at
//   that size).
//   Beyond, they have one entry per kMaxRatio nodes: each collection
//   empties them, at a cost of their size, and larger tables are collected
//   often enough that larger caches made such runs slower.
// - An operation that took longer than kNanosecondsPerEntry for each cache
//   entry (and at least kLongOperation), and longer than
//   kNanosecondsPerNewNode for each node it made, was solving subproblems
//   again: the caches double, through a lower ratio of nodes to entries or,
//   at one entry per node, through a table twice the size at the next
//   collection, up to kMaxGrownEntries. Beyond one entry per node they grow
//   so only while collections take less than kMaxCollectionShare of the
//   time; at one entry per node the growth goes through the table, which
//   makes collections rarer, so costly ones are no reason to decline. (The
//   token ring's reachability check otherwise depended on chance: in about
//   half of the runs the many collections of the small table at the start
//   declined every growth, and the check took 60 s instead of 1.3 s.) (Measured, operations
//   that fit make a node every 100 to 300 ns, those that do not every 1.5 to
//   12 us.)
// Sizes decide the speed only: every operation gives the same diagram
// whatever the sizes, and they change only between operations (BuDDy frees
// and reallocates a cache to resize it).
#define BDD buddy_node
#include <bdd.h>
#undef BDD

#include "dd/cache_policy.h"

#include <time.h>

#include <algorithm>
#include <ctime>

namespace cache_policy::detail {
unsigned connectiveCount = 0;
bool timeOperations = true;
bool tableResized = false;
}  // namespace cache_policy::detail

using cache_policy::detail::tableResized;

namespace {

constexpr long kFullCacheNodes = 1L << 16;
constexpr long kMaxRatio = 8;
constexpr long kMaxGrownEntries = 1L << 19;
constexpr long kNanosecondsPerEntry = 100;
constexpr long kNanosecondsPerNewNode = 1000;
// More than a tick of the coarse clock (1 to 4 ms), so that an operation
// shorter than a tick, which may read as one, never counts as long.
constexpr long kLongOperation = 8000000;
constexpr double kMaxCollectionShare = 0.1;
constexpr double kSharePeriod = 1.0;  // seconds of CPU time
// Percent of the table free after a collection, else the table grows.
constexpr int kMinFreeNodes = 20;

long ratio = 0;          // nodes per cache entry, as BuDDy has it
long wantedEntries = 0;  // cache entries that long operations asked for
bool tableGrowthAsked = false;
long collectionMicroseconds = 0;  // CPU time of the collections so far
struct Period {
    double cpu = 0, collections = 0;  // seconds at its start
} period;
double lastShare = 0;
long collectionCount = 0;

// The table's size as a power of two. BuDDy's sizes are primes next to the
// sizes asked for (just above the first one, just below the doubled ones).
long nominalNodes()
{
    const long nodes = bdd_getallocnum();
    long nominal = 1;
    while (nominal * 100 < nodes * 99)
        nominal *= 2;
    return nominal;
}

long entriesForTable(long nodes) { return nodes <= kFullCacheNodes ? nodes : nodes / kMaxRatio; }

// Gives the caches the entries the table and the long operations call for.
void applySizes()
{
    const long nodes = nominalNodes();
    const long target = std::max(entriesForTable(nodes), wantedEntries);
    long r = kMaxRatio;
    while (r > 1 && nodes / r < target)
        r /= 2;
    if (r != ratio) {
        ratio = r;
        bdd_setcacheratio(static_cast<int>(r));
    }
    if (nodes < target && !tableGrowthAsked) {
        // BuDDy grows the table after a collection that leaves fewer free
        // nodes than this percentage, so the next collection grows it.
        tableGrowthAsked = true;
        bdd_setminfreenodes(100);
    }
}

// The share of the CPU time that collections took lately: over the
// current period of kSharePeriod seconds, or the last complete one while
// the current one is young. (A share since the start would stay high long
// after the many collections of a small table early in a run.)
bool collectionsCostly()
{
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const double collections = collectionMicroseconds * 1e-6;
    if (cpu - period.cpu >= kSharePeriod) {
        lastShare = (collections - period.collections) / (cpu - period.cpu);
        period = {cpu, collections};
    }
    const double share =
        cpu - period.cpu >= 0.1 * kSharePeriod ? (collections - period.collections) / (cpu - period.cpu) : lastShare;
    return share > kMaxCollectionShare;
}

// Called inside an operation, after the sweep and before BuDDy decides
// whether the table grows.
void onCollection(int pre, bddGbcStat* stat)
{
    if (pre != 0)
        return;
    collectionMicroseconds += stat->time * 1000000L / CLOCKS_PER_SEC;
    ++collectionCount;
}

// Called inside an operation: BuDDy resizes its caches when the operation
// ends, and the layer picks the ratio then.
void onResize(int, int)
{
    tableResized = true;
    if (tableGrowthAsked) {
        tableGrowthAsked = false;
        bdd_setminfreenodes(kMinFreeNodes);
    }
}

}  // namespace

bool cache_policy::growCaches()
{
    const long entries = cacheEntries();
    if (entries >= kMaxGrownEntries || wantedEntries > entries || (ratio > 1 && collectionsCostly()))
        return false;
    wantedEntries = 2 * entries;
    applySizes();
    return true;
}

long cache_policy::cacheEntries() { return nominalNodes() / ratio; }

long cache_policy::tableNodes() { return nominalNodes(); }

long cache_policy::collections() { return collectionCount; }

long cache_policy::freeNodes() { return bdd_getallocnum() - bdd_getnodenum(); }

namespace {

long coarseNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return now.tv_sec * 1000000000L + now.tv_nsec;
}

long produced()
{
    bddStat stat{};
    bdd_stats(&stat);
    return stat.produced;
}

}  // namespace

cache_policy::detail::Start cache_policy::detail::startOperation() { return {coarseNanoseconds(), produced()}; }

void cache_policy::detail::finishOperation(const Start& start)
{
    if (tableResized) {
        tableResized = false;
        applySizes();
    }
    if (start.nanoseconds < 0)
        return;
    const long elapsed = coarseNanoseconds() - start.nanoseconds;
    if (elapsed < kLongOperation || elapsed <= cacheEntries() * kNanosecondsPerEntry)
        return;
    // Long for the cache and slow for the nodes it made: it kept solving
    // subproblems again.
    const long made = produced() - start.produced;
    if (elapsed > made * kNanosecondsPerNewNode)
        growCaches();
}

void cache_policy::start()
{
    bdd_gbc_hook(onCollection);
    bdd_resize_hook(onResize);
    bdd_setminfreenodes(kMinFreeNodes);
    applySizes();
}
