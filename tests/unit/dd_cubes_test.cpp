// Cubes and bottom-up combinations against the plain operators. The store is
// shared with the other tests, so the variables may be in any order here:
// the results must not depend on it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dd/cubes.h"

namespace {

struct CubeCase {
    const char* what;
    std::vector<Literal> literals;
};

// Conjoined one by one in the given order, as the definition reads.
BDD plainCube(Cudd& mgr, const std::vector<Literal>& literals)
{
    BDD cube = mgr.bddOne();
    for (const Literal& l : literals)
        cube *= l.positive ? mgr.bddVar(l.index) : !mgr.bddVar(l.index);
    return cube;
}

TEST(Cubes, EqualTheConjunctionOfTheirLiterals)
{
    Cudd mgr;
    const CubeCase cases[] = {
        {"none", {}},
        {"one positive", {{3, true}}},
        {"one negative", {{3, false}}},
        {"given bottom first", {{9, true}, {5, false}, {1, true}}},
        {"given top first", {{1, true}, {5, false}, {9, true}}},
        {"the same literal twice", {{4, true}, {2, false}, {4, true}}},
        {"both phases of one variable", {{4, true}, {2, false}, {4, false}}},
    };
    for (const CubeCase& c : cases)
        EXPECT_TRUE(cubeOf(mgr, c.literals) == plainCube(mgr, c.literals)) << c.what;
    EXPECT_TRUE(cubeOf(mgr, std::vector<int>{}).IsOne());
    EXPECT_TRUE(cubeOf(mgr, std::vector<int>{7, 0, 3}) == mgr.bddVar(0) * mgr.bddVar(3) * mgr.bddVar(7));
}

// Terms with levels that are right, wrong or all the same: the level only
// steers the order of the work, never the result.
TEST(Cubes, CombinationsDoNotDependOnTheLevelsGiven)
{
    Cudd mgr;
    std::mt19937 gen(11);
    auto var = [&](int i) { return mgr.bddVar(i); };
    for (int round = 0; round < 30; ++round) {
        std::vector<LeveledTerm> terms;
        BDD conj = mgr.bddOne(), disj = mgr.bddZero();
        const int count = static_cast<int>(gen() % 6);
        for (int t = 0; t < count; ++t) {
            const int a = static_cast<int>(gen() % 8), b = static_cast<int>(gen() % 8);
            BDD term = gen() % 2 ? var(a) + !var(b) : var(a) * var(b);
            if (gen() % 5 == 0)
                term = gen() % 2 ? mgr.bddOne() : mgr.bddZero();
            const int level = round % 3 == 0 ? mgr.ReadPerm(a) : round % 3 == 1 ? static_cast<int>(gen() % 8) : 0;
            terms.push_back({level, term});
            conj *= term;
            disj += term;
        }
        const std::string where = "round " + std::to_string(round);
        EXPECT_TRUE(conjoinFromBottom(mgr, terms) == conj) << where;
        EXPECT_TRUE(disjoinFromBottom(mgr, terms) == disj) << where;
    }
    EXPECT_TRUE(conjoinFromBottom(mgr, {}).IsOne());
    EXPECT_TRUE(disjoinFromBottom(mgr, {}).IsZero());
}

}  // namespace
