// Relational products against the plain computation, the whole conjunction
// first and the abstraction last: random conjunctions over the test's own
// variables and the relation parts of random reaction systems, with cluster
// limits from one node to unbounded and abstraction sets from none to all,
// and again after the variables have been reordered. Each case also checks
// that its schedule is sound (the clusters are the conjunction, no variable
// is abstracted while a later cluster still mentions it), and the tests
// count the multi-cluster schedules and early abstractions they met, so that
// they cannot pass on single clusters alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>

#include "dd/relprod.h"
#include "tests/unit/mc_random.h"
#include "tests/unit/sifting.h"

namespace {

using namespace mctest;

const int kLimits[] = {1, 2, 8, 32, 128, 1024, INT_MAX};

BDD cube(Cudd& mgr, const std::vector<int>& vars)
{
    BDD c = mgr.bddOne();
    for (int v : vars)
        c *= mgr.bddVar(v);
    return c;
}

BDD conjunction(Cudd& mgr, const std::vector<BDD>& conjuncts)
{
    BDD all = mgr.bddOne();
    for (const BDD& c : conjuncts)
        all *= c;
    return all;
}

// What a schedule met: products with more than one cluster, and variables
// abstracted with a cluster before the last one.
struct Reached {
    int multiCluster = 0;
    int earlyAbstraction = 0;
};

// The first unsound part of the schedule, or "".
std::string scheduleFault(Cudd& mgr, const RelationalProduct& p, const std::vector<BDD>& conjuncts,
                          const std::vector<int>& abstracted, Reached& reached)
{
    const std::vector<BDD>& clusters = p.clusters();
    if (p.cubes().size() != clusters.size())
        return "one cube per cluster";
    if (!(conjunction(mgr, clusters) == conjunction(mgr, conjuncts)))
        return "the clusters are not the conjunction";
    std::vector<std::vector<int>> cubes{p.leadingCube().SupportIndices()};
    for (const BDD& c : p.cubes())
        cubes.push_back(c.SupportIndices());
    std::multiset<int> goes;
    for (size_t k = 0; k < cubes.size(); ++k) {
        const BDD& c = k == 0 ? p.leadingCube() : p.cubes()[k - 1];
        if (!(c == cube(mgr, cubes[k])))
            return "cube " + std::to_string(k) + " is not a conjunction of positive literals";
        goes.insert(cubes[k].begin(), cubes[k].end());
        // Cube k goes with cluster k - 1; the leading cube before cluster 0.
        for (size_t later = k; later < clusters.size(); ++later) {
            const std::vector<int> support = clusters[later].SupportIndices();
            for (int v : cubes[k])
                if (std::count(support.begin(), support.end(), v) != 0)
                    return "variable " + std::to_string(v) + " abstracted before cluster " + std::to_string(later);
        }
        if (k >= 1 && k < clusters.size() && !cubes[k].empty())
            ++reached.earlyAbstraction;
    }
    if (goes != std::multiset<int>(abstracted.begin(), abstracted.end()))
        return "the cubes do not abstract each variable of V once";
    if (clusters.size() > 1)
        ++reached.multiCluster;
    return "";
}

// A random function of up to most variables of the pool: a random truth
// table over the chosen ones, so constants and literals come up too.
BDD randomFunction(Cudd& mgr, std::mt19937& gen, const std::vector<int>& pool, int most)
{
    std::vector<int> vars;
    for (int i = 0, n = static_cast<int>(gen() % static_cast<unsigned>(most + 1)); i < n; ++i)
        vars.push_back(pool[gen() % pool.size()]);
    BDD f = mgr.bddZero();
    for (unsigned row = 0; row < (1u << vars.size()); ++row) {
        if (gen() % 2 == 0)
            continue;
        BDD minterm = mgr.bddOne();
        for (size_t i = 0; i < vars.size(); ++i)
            minterm *= (row >> i & 1u) != 0 ? mgr.bddVar(vars[i]) : !mgr.bddVar(vars[i]);
        f += minterm;
    }
    return f;
}

std::vector<int> randomSubset(std::mt19937& gen, const std::vector<int>& pool, unsigned quarters)
{
    std::vector<int> out;
    for (int v : pool)
        if (gen() % 4 < quarters)
            out.push_back(v);
    return out;
}

std::vector<int> without(const std::vector<int>& pool, const std::vector<int>& removed)
{
    std::vector<int> out;
    for (int v : pool)
        if (std::count(removed.begin(), removed.end(), v) == 0)
            out.push_back(v);
    return out;
}

// One product: every limit, both forms of apply, against the plain result.
void checkAllLimits(Cudd& mgr, const std::vector<BDD>& conjuncts, const std::vector<int>& abstracted,
                    const std::vector<int>& present, const BDD& from, const BDD& care, const std::string& name,
                    Reached& reached)
{
    const BDD plain = (from * conjunction(mgr, conjuncts)).ExistAbstract(cube(mgr, abstracted));
    for (int limit : kLimits) {
        const RelationalProduct p(mgr, conjuncts, abstracted, present, limit);
        const std::string where = name + ", limit " + std::to_string(limit);
        ASSERT_EQ(scheduleFault(mgr, p, conjuncts, abstracted, reached), "") << where;
        EXPECT_TRUE(p.apply(from) == plain) << where;
        EXPECT_TRUE(p.apply(from, care) == plain * care) << where;
    }
    const RelationalProduct inTurn = RelationalProduct::inListOrder(mgr, conjuncts, abstracted);
    const std::string where = name + ", in list order";
    ASSERT_EQ(scheduleFault(mgr, inTurn, conjuncts, abstracted, reached), "") << where;
    EXPECT_TRUE(inTurn.clusters() == conjuncts) << where;
    EXPECT_TRUE(inTurn.apply(from) == plain) << where;
    EXPECT_TRUE(inTurn.apply(from, care) == plain * care) << where;
}

TEST(RelationalProduct, RandomConjunctionsMatchThePlainProduct)
{
    Cudd mgr;
    const int base = mgr.ReadSize();
    std::vector<int> pool;
    for (int v = base; v < base + 14; ++v)
        pool.push_back(v);
    mgr.bddVar(pool.back());
    std::mt19937 gen(11);
    Reached reached;
    for (int trial = 0; trial < 150; ++trial) {
        std::vector<BDD> conjuncts;
        for (int i = 0, n = static_cast<int>(gen() % 9); i < n; ++i)
            conjuncts.push_back(randomFunction(mgr, gen, pool, 4));
        // From none to all of the variables, some of which no conjunct
        // mentions.
        const std::vector<int> abstracted = randomSubset(gen, pool, static_cast<unsigned>(trial % 5));
        const BDD from = trial % 7 == 0 ? mgr.bddOne() : randomFunction(mgr, gen, pool, 6);
        const std::vector<int> present = trial % 2 == 0 ? from.SupportIndices() : randomSubset(gen, pool, 2);
        BDD care = mgr.bddOne();
        const std::vector<int> kept = without(pool, abstracted);
        if (!kept.empty())
            for (int attempt = 0; attempt < 3 && (care.IsOne() || care.IsZero()); ++attempt)
                care = randomFunction(mgr, gen, kept, 3);
        if (care.IsZero())
            care = mgr.bddOne();
        checkAllLimits(mgr, conjuncts, abstracted, present, from, care, "trial " + std::to_string(trial), reached);
    }
    EXPECT_GT(reached.multiCluster, 100);
    EXPECT_GT(reached.earlyAbstraction, 100);
}

TEST(RelationalProduct, EdgeCases)
{
    Cudd mgr;
    const int base = mgr.ReadSize();
    const BDD a = mgr.bddVar(base), b = mgr.bddVar(base + 1), c = mgr.bddVar(base + 2);
    const std::vector<int> ab{base, base + 1}, all{base, base + 1, base + 2};
    const struct {
        const char* name;
        std::vector<BDD> conjuncts;
        std::vector<int> abstracted;
        BDD from;
    } cases[] = {
        {"no conjuncts, nothing abstracted", {}, {}, a + c},
        {"no conjuncts, variables of from abstracted", {}, ab, a * !c},
        {"a false conjunct", {a + b, mgr.bddZero(), c}, ab, mgr.bddOne()},
        {"true conjuncts", {mgr.bddOne(), a ^ c, mgr.bddOne()}, {base}, !c},
        {"from false", {a, b}, ab, mgr.bddZero()},
        {"everything abstracted", {a ^ b, b ^ c, !a + c}, all, a},
        {"contradictory conjuncts", {a ^ b, a, b}, {base + 2}, c},
        {"one conjunct, only from mentions the abstracted variable", {b * c}, {base}, a * b},
    };
    Reached reached;
    for (const auto& t : cases)
        checkAllLimits(mgr, t.conjuncts, t.abstracted, {}, t.from, t.abstracted == all ? mgr.bddOne() : !c + b, t.name,
                       reached);
}

// One conjunct at a time in the order given, and each variable abstracted
// with the last conjunct that mentions it: b and c with the second, a with
// the third, d (in no conjunct) first.
TEST(RelationalProduct, InListOrderAbstractsEachVariableAfterItsLastConjunct)
{
    Cudd mgr;
    const int base = mgr.ReadSize();
    const BDD a = mgr.bddVar(base), b = mgr.bddVar(base + 1), c = mgr.bddVar(base + 2), d = mgr.bddVar(base + 3),
              e = mgr.bddVar(base + 4);
    const std::vector<BDD> conjuncts{a ^ e, b + !c, !a + e, mgr.bddOne()};
    const RelationalProduct p = RelationalProduct::inListOrder(mgr, conjuncts, {base + 3, base + 2, base + 1, base});
    EXPECT_TRUE(p.clusters() == conjuncts);
    EXPECT_TRUE(p.leadingCube() == d);
    ASSERT_EQ(p.cubes().size(), 4u);
    EXPECT_TRUE(p.cubes()[0] == mgr.bddOne());
    EXPECT_TRUE(p.cubes()[1] == b * c);
    EXPECT_TRUE(p.cubes()[2] == a);
    EXPECT_TRUE(p.cubes()[3] == mgr.bddOne());
    EXPECT_TRUE(p.apply(d * !c) == e);
    EXPECT_TRUE(RelationalProduct::inListOrder(mgr, {}, {base}).apply(a * e) == e);
}

// The products of the image and the preimage over the relation parts, as
// the model checker builds them, with the clusters bounded far below what it
// uses, so that the parts of even small systems fall into many clusters.
TEST(RelationalProduct, RelationPartsOfRandomSystemsMatchThePlainProduct)
{
    Reached reached;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Model m(randomSystem(seed, 3 + static_cast<int>(seed % 6)));
        Cudd& mgr = *m.srs.cuddMgr;
        const std::vector<BDD>& parts = *m.srs.trm;
        const std::vector<int> x = m.srs.pv_E->SupportIndices(), next = m.srs.pv_succ_E->SupportIndices(),
                               y = m.srs.pv_act_E->SupportIndices();
        std::vector<int> xy = x, nexty = next;
        xy.insert(xy.end(), y.begin(), y.end());
        nexty.insert(nexty.end(), y.begin(), y.end());
        std::mt19937 gen(seed);
        for (int round = 0; round < 3; ++round) {
            const std::string name = "seed " + std::to_string(seed) + ", round " + std::to_string(round);
            const BDD states = randomFunction(mgr, gen, x, 5), targets = randomFunction(mgr, gen, next, 5);
            const BDD contexts = y.empty() ? mgr.bddOne() : randomFunction(mgr, gen, y, 2);
            BDD care = randomFunction(mgr, gen, x, 3);
            if (care.IsZero())
                care = mgr.bddOne();
            checkAllLimits(mgr, parts, xy, x, states, (states + care).SwapVariables(*m.srs.pv, *m.srs.pv_succ),
                           name + ", image", reached);
            checkAllLimits(mgr, parts, nexty, nexty, targets * contexts, care, name + ", preimage", reached);
        }
    }
    EXPECT_GT(reached.multiCluster, 200);
    EXPECT_GT(reached.earlyAbstraction, 200);
}

// A product keeps its cubes and clusters through a reordering of the
// variables: applied afterwards, it gives the plain result in the new order.
TEST(RelationalProduct, SameResultsAfterTheVariablesMove)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    Cudd mgr;
    const int base = mgr.ReadSize();
    std::vector<int> pool;
    for (int v = base; v < base + 12; ++v)
        pool.push_back(v);
    mgr.bddVar(pool.back());
    std::mt19937 gen(5);
    int moved = 0;
    for (int trial = 0; trial < 8; ++trial) {
        std::vector<BDD> conjuncts;
        for (int i = 0; i < 6; ++i)
            conjuncts.push_back(randomFunction(mgr, gen, pool, 4));
        const std::vector<int> abstracted = randomSubset(gen, pool, 2);
        const BDD from = randomFunction(mgr, gen, pool, 6);
        const BDD plain = (from * conjunction(mgr, conjuncts)).ExistAbstract(cube(mgr, abstracted));
        const RelationalProduct clustered(mgr, conjuncts, abstracted, {}, 8);
        const RelationalProduct single(mgr, conjuncts, abstracted, {}, INT_MAX);
        const std::vector<int> before = levels(mgr);
        if (trial % 2 == 0)
            scramble(mgr, gen);
        siftNow();
        moved += levels(mgr) != before;
        const std::string where = "trial " + std::to_string(trial);
        EXPECT_TRUE(clustered.apply(from) == plain) << where;
        EXPECT_TRUE(single.apply(from) == plain) << where;
        const std::vector<int> kept = without(pool, abstracted);
        const BDD care = kept.empty() ? mgr.bddOne() : !mgr.bddVar(kept.front());
        EXPECT_TRUE(clustered.apply(from, care) == plain * care) << where;
    }
    EXPECT_GE(moved, 6);
}

}  // namespace
