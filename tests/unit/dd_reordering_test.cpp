// Reorderings keep every set, also where BuDDy's own bookkeeping goes wrong:
// it learns which variables interact from the referenced diagrams in the
// order of their node numbers, so a referenced diagram that holds another
// referenced diagram with a higher number (one built before it, after a
// collection freed lower numbers) can be taken to miss the variables below
// that one, and an exchange of two of its levels is then skipped. The cases
// build exactly that shape: r referenced first, a collection, then a
// referenced diagram above r.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/unit/sifting.h"

namespace {

using namespace mctest;

// Every variable on its own level, 0 to ReadSize() - 1.
bool levelsArePositions(const Cudd& mgr)
{
    std::vector<int> l = levels(mgr);
    std::sort(l.begin(), l.end());
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] != static_cast<int>(i))
            return false;
    return true;
}

// The current order with the variable moved to the bottom.
std::vector<int> withAtBottom(const Cudd& mgr, int var)
{
    std::vector<int> order(static_cast<size_t>(mgr.ReadSize()));
    for (int v = 0; v < mgr.ReadSize(); ++v)
        order[static_cast<size_t>(mgr.ReadPerm(v))] = v;
    order.erase(std::find(order.begin(), order.end(), var));
    order.push_back(var);
    return order;
}

TEST(Reordering, DiagramsAboveAnOlderReferencedDiagramKeepTheirSets)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    Cudd mgr;
    const int base = mgr.ReadSize();
    std::vector<BDD> v;
    for (int i = 0; i < 12; ++i)
        v.push_back(mgr.bddVar(base + i));
    const BDD &a = v[0], &b = v[1], &c = v[2], &d = v[3], &e = v[4];
    std::mt19937 gen(9);
    const struct {
        const char* name;
        std::function<BDD()> lower;            // over c, d, e: referenced first
        std::function<BDD(const BDD&)> upper;  // built on it afterwards, over a, b
        std::function<void()> reorder;
    } cases[] = {
        {"a below the lower part, by setting the order", [&] { return c * d; }, [&](const BDD& r) { return a * r; },
         [&] { mgr.ShuffleHeap(withAtBottom(mgr, base)); }},
        {"two variables above it", [&] { return c * !d + e; }, [&](const BDD& r) { return (a ^ b) * r; },
         [&] {
             mgr.ShuffleHeap(withAtBottom(mgr, base));
             mgr.ShuffleHeap(withAtBottom(mgr, base + 1));
         }},
        {"random orders", [&] { return (c + d) * e; }, [&](const BDD& r) { return (a + !b) * r; },
         [&] {
             for (int k = 0; k < 4; ++k)
                 scramble(mgr, gen);
         }},
        // a and b want to be next to their partners below the lower part.
        {"sifting", [&] { return c * d * e; }, [&](const BDD& r) { return (a ^ b) * r; },
         [&] {
             const BDD pull = (a ^ !v[10]) * (b ^ !v[11]) * (v[5] ^ !v[8]) * (v[6] ^ !v[9]);
             siftNow();
         }},
    };
    for (const auto& t : cases) {
        // Filler built first takes the lowest free numbers; once it is
        // collected, the upper diagram's nodes get numbers below the lower
        // part's.
        BDD filler = v[5];
        for (size_t i = 6; i < v.size(); ++i)
            filler = (filler ^ v[i]) + v[i - 1] * !v[i];
        const BDD lower = t.lower();
        filler = mgr.bddZero();
        siftNow();
        const BDD upper = t.upper(lower);
        t.reorder();
        EXPECT_TRUE(levelsArePositions(mgr)) << t.name;
        EXPECT_TRUE(upper == t.upper(t.lower())) << t.name;
        EXPECT_TRUE(lower == t.lower()) << t.name;
    }
}

}  // namespace
