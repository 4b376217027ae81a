// Collections inside deep operations. The library's store is process-wide,
// so the case runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dd/cubes.h"
#include "dd/cudd.h"

namespace {

// A product whose recursion goes deeper than any operation before it, with a
// collection on the way, right after the variables were created on memory
// that held stale bytes: a collection must not take anything the library
// left uninitialised for a node. Exits 0 when the product is built.
[[noreturn]] void deepProductOnStaleMemory()
{
    Cudd mgr;
    mgr.bddVar(10);
    const int chain = 1000, half = 14;
    const int base = mgr.ReadSize();
    const int total = base + chain + 2 * half + 1;
    // Freed blocks full of bytes that are no node, for the arrays that the
    // library allocates for the new variables to reuse.
    const size_t bytes = sizeof(int) * (2 * static_cast<size_t>(total) + 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(std::malloc(bytes));
        std::memset(blocks.back(), 0x7F, bytes);
    }
    for (void* b : blocks)
        std::free(b);
    mgr.bddVar(total - 1);

    // OR_i (u_i AND v_i), all u above all v: 2^half nodes.
    BDD wide = mgr.bddZero();
    for (int i = 0; i < half; ++i)
        wide += mgr.bddVar(base + chain + i) * mgr.bddVar(base + chain + half + i);
    // A path down the chain, built without any deep operation, ending in a
    // variable below everything: the product copies wide at the bottom of
    // the recursion, which needs more nodes than the table has free.
    std::vector<int> path;
    for (int i = 0; i < chain; ++i)
        path.push_back(base + i);
    path.push_back(total - 1);
    const BDD product = cubeOf(mgr, path) * wide;
    std::exit(product.nodeCount() > (1 << half) ? 0 : 2);
}

TEST(DdCollectionDeathTest, CollectionInsideTheFirstDeepProductAfterNewVariables)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(deepProductOnStaleMemory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
