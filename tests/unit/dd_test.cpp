// The decision-diagram layer against brute-force truth tables on a few
// variables. The library's store is process-wide, so every test shares one
// manager state: tests use their own variables where the order matters and
// compare sets, never node counts of shared variables across tests.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "dd/cache_policy.h"
#include "dd/cudd.h"

namespace {

constexpr int kVars = 4;  // truth tables run over variables 0..3
using Assignment = std::vector<bool>;
using Truth = std::function<bool(const Assignment&)>;

// Every assignment of variables 0..kVars-1, sized to the whole manager so
// that Eval sees all variables false beyond the first kVars.
std::vector<Assignment> allAssignments(Cudd& mgr, int vars = kVars)
{
    std::vector<Assignment> all;
    for (unsigned bits = 0; bits < (1u << vars); ++bits) {
        Assignment a(static_cast<size_t>(mgr.ReadSize()), false);
        for (int v = 0; v < vars; ++v)
            a[static_cast<size_t>(v)] = (bits >> v) & 1u;
        all.push_back(a);
    }
    return all;
}

// The failing assignment, or "" when f matches the truth function everywhere.
std::string mismatch(Cudd& mgr, const BDD& f, const Truth& truth, int vars = kVars)
{
    for (const Assignment& a : allAssignments(mgr, vars))
        if (f.Eval(a) != truth(a)) {
            std::string bits;
            for (int v = 0; v < vars; ++v)
                bits += a[static_cast<size_t>(v)] ? '1' : '0';
            return "at " + bits + ": expected " + (truth(a) ? "true" : "false");
        }
    return "";
}

struct DdTest : ::testing::Test {
    Cudd mgr;
    BDD x0 = mgr.bddVar(0), x1 = mgr.bddVar(1), x2 = mgr.bddVar(2), x3 = mgr.bddVar(3);
};

// Operands with their intended functions; built from literals so that the
// operators under test meet constants, literals and compound diagrams.
struct Operand {
    const char* name;
    BDD f;
    Truth truth;
};

std::vector<Operand> operands(DdTest& t)
{
    auto v = [](int i) { return [i](const Assignment& a) { return bool(a[static_cast<size_t>(i)]); }; };
    return {
        {"false", t.mgr.bddZero(), [](const Assignment&) { return false; }},
        {"true", t.mgr.bddOne(), [](const Assignment&) { return true; }},
        {"x0", t.x0, v(0)},
        {"x2", t.x2, v(2)},
        {"x0 and x1 or x3", t.x0 * t.x1 + t.x3, [](const Assignment& a) { return (a[0] && a[1]) || a[3]; }},
        {"x1 xor not x2", t.x1 ^ !t.x2, [](const Assignment& a) { return a[1] != !a[2]; }},
    };
}

TEST_F(DdTest, OperandsHaveTheirFunctions)
{
    for (const Operand& o : operands(*this))
        EXPECT_EQ(mismatch(mgr, o.f, o.truth), "") << o.name;
}

TEST_F(DdTest, BooleanOperatorsMatchTheirTruthTables)
{
    struct Op {
        const char* name;
        std::function<BDD(BDD, const BDD&)> apply;
        std::function<bool(bool, bool)> truth;
    };
    const Op ops[] = {
        {"*", [](BDD a, const BDD& b) { return a * b; }, [](bool a, bool b) { return a && b; }},
        {"*=", [](BDD a, const BDD& b) { return a *= b; }, [](bool a, bool b) { return a && b; }},
        {"+", [](BDD a, const BDD& b) { return a + b; }, [](bool a, bool b) { return a || b; }},
        {"+=", [](BDD a, const BDD& b) { return a += b; }, [](bool a, bool b) { return a || b; }},
        {"^", [](BDD a, const BDD& b) { return a ^ b; }, [](bool a, bool b) { return a != b; }},
        {"-", [](BDD a, const BDD& b) { return a - b; }, [](bool a, bool b) { return a && !b; }},
        {"-=", [](BDD a, const BDD& b) { return a -= b; }, [](bool a, bool b) { return a && !b; }},
    };
    const std::vector<Operand> args = operands(*this);
    for (const Op& op : ops)
        for (const Operand& a : args)
            for (const Operand& b : args) {
                const BDD r = op.apply(a.f, b.f);
                const Truth truth = [&](const Assignment& v) { return op.truth(a.truth(v), b.truth(v)); };
                EXPECT_EQ(mismatch(mgr, r, truth), "") << "(" << a.name << ") " << op.name << " (" << b.name << ")";
            }
    for (const Operand& a : args)
        EXPECT_EQ(mismatch(mgr, !a.f, [&](const Assignment& v) { return !a.truth(v); }), "") << "!" << a.name;
}

TEST_F(DdTest, CompoundAssignmentChangesOnlyTheLeftHandle)
{
    BDD a = x0;
    const BDD alias = a;
    a *= x1;
    EXPECT_EQ(alias, x0);
    EXPECT_EQ(a, x0 * x1);
    a += x2;
    a -= x1;
    EXPECT_EQ(a, x2 - x1);
}

TEST_F(DdTest, EqualityIsEqualityOfSets)
{
    EXPECT_TRUE(x0 * x1 == !(!x0 + !x1));
    EXPECT_TRUE(x0 + x1 != x0 * x1);
    EXPECT_TRUE((x0 * !x0).IsZero());
    EXPECT_FALSE(x0.IsZero());
    EXPECT_TRUE((x0 + !x0).IsOne());
    EXPECT_TRUE(BDD().IsZero());
    EXPECT_EQ(BDD(), mgr.bddZero());
}

TEST_F(DdTest, HandlesSurviveCopiesMovesAndCollections)
{
    std::vector<BDD> kept;
    for (int i = 0; i < 200; ++i)
        kept.push_back((i % 2 ? x0 : x1) * (i % 3 ? x2 : !x3));
    BDD moved = std::move(kept.back());
    kept.pop_back();
    EXPECT_TRUE(kept.back().IsZero() == false);
    // Enough garbage to force collections while the handles above are held.
    for (int round = 0; round < 50; ++round) {
        BDD junk = mgr.bddOne();
        for (int v = 10; v < 30; ++v)
            junk = junk ^ (mgr.bddVar(v) * mgr.bddVar((v * 7 + round) % 20 + 10));
    }
    EXPECT_EQ(moved, x0 * x2);  // i = 199
    EXPECT_EQ(mismatch(mgr, kept[4], [](const Assignment& a) { return a[1] && a[2]; }), "");
    EXPECT_EQ(mismatch(mgr, kept[3], [](const Assignment& a) { return a[0] && !a[3]; }), "");
}

TEST_F(DdTest, ExistAbstractMatchesTruthTable)
{
    const BDD f = x0 * x1 + (x2 ^ x3);
    const Truth truth = [](const Assignment& a) { return (a[0] && a[1]) || (a[2] != a[3]); };
    struct Case {
        const char* name;
        BDD cube;
        std::vector<int> vars;
    };
    const Case cases[] = {
        {"empty cube", mgr.bddOne(), {}},
        {"x1", x1, {1}},
        {"x2 x3", x2 * x3, {2, 3}},
        {"all", x0 * x1 * x2 * x3, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Truth exists = [&](const Assignment& a) {
            for (unsigned bits = 0; bits < (1u << c.vars.size()); ++bits) {
                Assignment b = a;
                for (size_t i = 0; i < c.vars.size(); ++i)
                    b[static_cast<size_t>(c.vars[i])] = (bits >> i) & 1u;
                if (truth(b))
                    return true;
            }
            return false;
        };
        EXPECT_EQ(mismatch(mgr, f.ExistAbstract(c.cube), exists), "") << c.name;
        EXPECT_EQ(mismatch(mgr, f.AndAbstract(!x0 + x3, c.cube),
                           [&](const Assignment& a) {
                               for (unsigned bits = 0; bits < (1u << c.vars.size()); ++bits) {
                                   Assignment b = a;
                                   for (size_t i = 0; i < c.vars.size(); ++i)
                                       b[static_cast<size_t>(c.vars[i])] = (bits >> i) & 1u;
                                   if (truth(b) && (!b[0] || b[3]))
                                       return true;
                               }
                               return false;
                           }),
                  "")
            << "and-abstract " << c.name;
    }
}

TEST_F(DdTest, SwapVariablesExchangesBothDirectionsAtOnce)
{
    // f mentions both vectors, so a one-way replacement would be caught.
    const BDD f = x0 * !x1 + x2 * x3 * !x0;
    const Truth truth = [](const Assignment& a) { return (a[0] && !a[1]) || (a[2] && a[3] && !a[0]); };
    const std::vector<BDD> from{x0, x2}, to{x1, x3};
    const Truth swapped = [&](const Assignment& a) {
        Assignment b = a;
        b[0] = a[1];
        b[1] = a[0];
        b[2] = a[3];
        b[3] = a[2];
        return truth(b);
    };
    EXPECT_EQ(mismatch(mgr, f.SwapVariables(from, to), swapped), "");
    const VarPairing pairing(from, to);
    EXPECT_EQ(f.SwapVariables(pairing), f.SwapVariables(from, to));
    EXPECT_EQ(f.SwapVariables(pairing).SwapVariables(pairing), f);
    EXPECT_EQ(f.SwapVariables({}, {}), f);
}

// A member of f over exactly vars: one assignment of vars satisfies m, m does
// not depend on any other variable, and every completion of it lies in f.
std::string checkMinterm(Cudd& mgr, const BDD& f, const BDD& m, const std::vector<int>& vars)
{
    int satisfied = 0;
    for (const Assignment& a : allAssignments(mgr)) {
        if (!m.Eval(a))
            continue;
        if (!f.Eval(a))
            return "an assignment of the pick lies outside the set";
        ++satisfied;
    }
    if (satisfied != 1 << (kVars - static_cast<int>(vars.size())))
        return "the pick fixes " + std::to_string(satisfied) + " assignments, not a single one over the variables";
    return "";
}

TEST_F(DdTest, PickOneMintermGivesMembersOverExactlyTheVariables)
{
    struct Case {
        const char* name;
        BDD f;
        std::vector<int> vars;
    };
    const Case cases[] = {
        {"true over all", mgr.bddOne(), {0, 1, 2, 3}},
        {"literal, others free", x1, {0, 1, 2, 3}},
        {"set over its own support", x0 * x1 + !x0 * !x2, {0, 1, 2}},
        {"one state", x0 * !x1 * x2 * !x3, {0, 1, 2, 3}},
        {"vars in another order", x0 ^ x3, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<BDD> vars;
        for (int v : c.vars)
            vars.push_back(mgr.bddVar(v));
        for (int round = 0; round < 8; ++round)
            EXPECT_EQ(checkMinterm(mgr, c.f, c.f.PickOneMinterm(vars), c.vars), "") << c.name;
    }
    EXPECT_TRUE(mgr.bddZero().PickOneMinterm({x0, x1}).IsZero());
}

TEST_F(DdTest, PickingAndRemovingListsEveryMemberOnce)
{
    const BDD f = x0 * x1 + !x2 * x3 + (x0 ^ x2);
    std::vector<BDD> vars{x0, x1, x2, x3};
    int expected = 0;
    for (const Assignment& a : allAssignments(mgr))
        expected += f.Eval(a);
    BDD rest = f;
    BDD seen = mgr.bddZero();
    int picks = 0;
    while (!rest.IsZero() && picks <= 16) {
        const BDD m = rest.PickOneMinterm(vars);
        EXPECT_TRUE((m * seen).IsZero());
        seen += m;
        rest -= m;
        ++picks;
    }
    EXPECT_EQ(picks, expected);
    EXPECT_EQ(seen, f);
}

TEST_F(DdTest, PickOneMintermProjectsVariablesOutsideTheList)
{
    const BDD m = (x0 * x3).PickOneMinterm({x0, x1});  // x3 not listed
    EXPECT_TRUE(m == x0 * x1 || m == x0 * !x1);
}

// The pick sequence must not depend on the run: a child process (this test
// binary again) writes the sequence it picks into a file; two children must
// agree. In the child, the environment names the file.
TEST_F(DdTest, PickSequenceIsTheSameInEveryRun)
{
    const char* out = std::getenv("KORVANE_PICK_SEQUENCE_FILE");
    if (out != nullptr) {
        std::vector<BDD> vars;
        for (int v = 40; v < 48; ++v)
            vars.push_back(mgr.bddVar(v));
        BDD rest = mgr.bddOne();
        std::ofstream file(out);
        for (int i = 0; i < 64; ++i) {
            const BDD m = rest.PickOneMinterm(vars);
            for (int v = 40; v < 48; ++v)
                file << ((m * mgr.bddVar(v)).IsZero() ? '0' : '1');
            file << '\n';
            rest -= m;
        }
        return;
    }
    std::string sequences[2];
    for (int run = 0; run < 2; ++run) {
        char name[] = "/tmp/korvane-picks-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        const std::string command = std::string("KORVANE_PICK_SEQUENCE_FILE=") + name + " /proc/" +
                                    std::to_string(getpid()) +
                                    "/exe --gtest_filter=DdTest.PickSequenceIsTheSameInEveryRun >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream file(name);
        std::stringstream text;
        text << file.rdbuf();
        sequences[run] = text.str();
        std::remove(name);
    }
    EXPECT_EQ(sequences[0].size(), 64u * 9u);
    EXPECT_EQ(sequences[0], sequences[1]);
}

// The members of f projected onto vars, as values by position in vars, in
// the walk's promised sequence: lexicographic over the values read in the
// current level order, false before true.
std::vector<Assignment> projectedMembers(Cudd& mgr, const BDD& f, const std::vector<int>& vars)
{
    std::vector<Assignment> members;
    for (const Assignment& a : allAssignments(mgr)) {
        Assignment values;
        for (int v : vars)
            values.push_back(a[static_cast<size_t>(v)]);
        if (f.Eval(a) && std::find(members.begin(), members.end(), values) == members.end())
            members.push_back(values);
    }
    std::vector<size_t> byLevel(vars.size());
    for (size_t k = 0; k < vars.size(); ++k)
        byLevel[k] = k;
    std::sort(byLevel.begin(), byLevel.end(),
              [&](size_t a, size_t b) { return mgr.ReadPerm(vars[a]) < mgr.ReadPerm(vars[b]); });
    std::sort(members.begin(), members.end(), [&](const Assignment& a, const Assignment& b) {
        for (size_t k : byLevel)
            if (a[k] != b[k])
                return b[k];
        return false;
    });
    return members;
}

TEST_F(DdTest, ForEachMintermVisitsEveryMemberOnceInLevelOrder)
{
    struct Case {
        const char* name;
        BDD f;
        std::vector<int> vars;
    };
    const Case cases[] = {
        {"false", mgr.bddZero(), {0, 1}},
        {"true over all", mgr.bddOne(), {0, 1, 2, 3}},
        {"true over none", mgr.bddOne(), {}},
        {"literal, others free", x1, {0, 1, 2, 3}},
        {"set over its own support", x0 * x1 + !x0 * !x2, {0, 1, 2}},
        {"one state", x0 * !x1 * x2 * !x3, {0, 1, 2, 3}},
        {"vars in another order", (x0 ^ x3) + x1 * !x2, {3, 2, 1, 0}},
        {"projected: x3 not listed", x0 * x3 + !x0 * !x3 * x1, {0, 1}},
        {"projected onto none", x2, {}},
    };
    for (const Case& c : cases) {
        std::vector<BDD> vars;
        for (int v : c.vars)
            vars.push_back(mgr.bddVar(v));
        std::vector<Assignment> seen;
        c.f.ForEachMinterm(vars, [&](const Assignment& values) { seen.push_back(values); });
        EXPECT_EQ(seen, projectedMembers(mgr, c.f, c.vars)) << c.name;
    }
}

TEST_F(DdTest, ForEachMintermKeepsItsDiagramThroughCollections)
{
    // The projected diagram exists only inside the walk; the visits make
    // enough garbage to collect it, were it not held.
    const BDD f = (x0 * x3 + !x1 * !x3) * (x2 + x3);
    std::vector<Assignment> seen;
    f.ForEachMinterm({x0, x1, x2}, [&](const Assignment& values) {
        seen.push_back(values);
        for (int round = 0; round < 20; ++round) {
            BDD junk = mgr.bddOne();
            for (int v = 10; v < 30; ++v)
                junk = junk ^ (mgr.bddVar(v) * mgr.bddVar((v * 7 + round) % 20 + 10));
        }
    });
    EXPECT_EQ(seen, projectedMembers(mgr, f, {0, 1, 2}));
}

TEST_F(DdTest, ComputeCubeFixesEveryListedVariable)
{
    EXPECT_EQ(mgr.bddComputeCube({}, {}), mgr.bddOne());
    EXPECT_EQ(mgr.bddComputeCube({x2}, {false}), !x2);
    EXPECT_EQ(mgr.bddComputeCube({x3, x0, x1}, {true, false, true}), x3 * !x0 * x1);
    EXPECT_EQ(mgr.bddComputeCube({x0, x1, x2, x3}, {false, false, false, false}), !x0 * !x1 * !x2 * !x3);
}

TEST_F(DdTest, PrintMintermWritesOneLinePerPathInIndexOrder)
{
    const std::string rest(static_cast<size_t>(mgr.ReadSize() - kVars), '-');
    struct Case {
        const char* name;
        BDD f;
        std::string dump;
    };
    const Case cases[] = {
        {"false", mgr.bddZero(), ""},
        {"true", mgr.bddOne(), "----" + rest + " 1\n"},
        {"one state", x0 * !x2 * x3, "1-01" + rest + " 1\n"},
        {"two paths, 0 branch first", x1 + x3, "-0-1" + rest + " 1\n-1--" + rest + " 1\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        std::cout << "before ";  // must come out first
        c.f.PrintMinterm();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "before " + c.dump) << c.name;
    }
}

TEST_F(DdTest, ManagersShareTheOneStore)
{
    Cudd* other = new Cudd();
    EXPECT_GE(other->ReadSize(), kVars);
    EXPECT_EQ(other->bddVar(2), x2);
    const BDD kept = other->bddVar(1) * x0;
    delete other;
    EXPECT_EQ(kept, x1 * x0);
    Cudd third(kVars + 60);
    EXPECT_GE(third.ReadSize(), kVars + 60);
}

// (x_i <-> y_i) for i < n with all x above all y: exponential in that order,
// linear once each y sits next to its x.
BDD badlyOrderedEquality(Cudd& mgr, int base, int n)
{
    BDD f = mgr.bddOne();
    for (int i = 0; i < n; ++i)
        f *= !(mgr.bddVar(base + i) ^ mgr.bddVar(base + n + i));
    return f;
}

std::vector<int> levels(Cudd& mgr)
{
    std::vector<int> perm;
    for (int v = 0; v < mgr.ReadSize(); ++v)
        perm.push_back(mgr.ReadPerm(v));
    return perm;
}

TEST_F(DdTest, ReorderingSiftsAboveTheMinimumAndKeepsEverySet)
{
    const int base = 100, n = 12;  // about 12000 nodes
    const BDD f = badlyOrderedEquality(mgr, base, n);
    const BDD g = mgr.bddVar(base) * !mgr.bddVar(base + 2 * n - 1) + mgr.bddVar(base + 5);
    const int before = f.nodeCount();
    ASSERT_GT(before, 10000);
    // A pairing built before the reordering must still exchange the same
    // variables after it.
    const std::vector<BDD> xs{mgr.bddVar(base), mgr.bddVar(base + 1)}, ys{mgr.bddVar(base + n), mgr.bddVar(base + 7)};
    const VarPairing pairing(xs, ys);
    const BDD swappedBefore = g.SwapVariables(pairing);

    mgr.ReduceHeap(CUDD_REORDER_SIFT, 10000);
    EXPECT_LT(f.nodeCount(), before / 10) << "sifting did not run";
    EXPECT_EQ(f, badlyOrderedEquality(mgr, base, n));
    EXPECT_EQ(g, mgr.bddVar(base) * !mgr.bddVar(base + 2 * n - 1) + mgr.bddVar(base + 5));
    EXPECT_EQ(g.SwapVariables(pairing), swappedBefore);
    EXPECT_EQ(g.SwapVariables(xs, ys), swappedBefore);
    EXPECT_EQ(swappedBefore, mgr.bddVar(base + n) * !mgr.bddVar(base + 2 * n - 1) + mgr.bddVar(base + 5));
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        Assignment a(static_cast<size_t>(mgr.ReadSize()), false);
        for (int i = 0; i < n; ++i) {
            a[static_cast<size_t>(base + i)] = random() & 1u;
            a[static_cast<size_t>(base + n + i)] =
                round % 2 ? bool(random() & 1u) : bool(a[static_cast<size_t>(base + i)]);
        }
        bool equal = true;
        for (int i = 0; i < n; ++i)
            equal = equal && a[static_cast<size_t>(base + i)] == a[static_cast<size_t>(base + n + i)];
        ASSERT_EQ(f.Eval(a), equal);
    }
}

TEST_F(DdTest, ReorderingIsSkippedBelowTheMinimum)
{
    const int base = 200, n = 5;
    const BDD f = badlyOrderedEquality(mgr, base, n);
    const int before = f.nodeCount();
    const std::vector<int> order = levels(mgr);
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 10000);
    EXPECT_EQ(levels(mgr), order);
    EXPECT_EQ(f.nodeCount(), before);
    // Variables created late can be sifted too.
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    EXPECT_LT(f.nodeCount(), before);
    EXPECT_EQ(f, badlyOrderedEquality(mgr, base, n));
}

TEST_F(DdTest, ReorderingWaitsUntilTheDiagramsHaveDoubled)
{
    const BDD f = badlyOrderedEquality(mgr, 300, 8);
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    // Badly ordered again, but small next to what the last sifting left.
    const BDD g = badlyOrderedEquality(mgr, 400, 2);
    const std::vector<int> order = levels(mgr);
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    EXPECT_EQ(levels(mgr), order);
    // Once the live nodes have doubled, it sifts again.
    const BDD h = badlyOrderedEquality(mgr, 500, 8);
    const int before = h.nodeCount();
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    EXPECT_LT(h.nodeCount(), before);
    EXPECT_EQ(h, badlyOrderedEquality(mgr, 500, 8));
    EXPECT_EQ(f, badlyOrderedEquality(mgr, 300, 8));
}

// The current order with the variables a and b exchanged.
std::vector<int> orderWithSwapped(Cudd& mgr, int a, int b)
{
    std::vector<int> order(static_cast<size_t>(mgr.ReadSize()));
    for (int v = 0; v < mgr.ReadSize(); ++v)
        order[static_cast<size_t>(mgr.ReadPerm(v))] = v;
    std::swap(order[static_cast<size_t>(mgr.ReadPerm(a))], order[static_cast<size_t>(mgr.ReadPerm(b))]);
    return order;
}

TEST_F(DdTest, VariablesAddedInOrderKeepTheirIndices)
{
    const int base = mgr.ReadSize();
    const std::vector<int> order{base + 2, base, base + 1, base + 3};
    mgr.AddVariablesInOrder(order);
    ASSERT_EQ(mgr.ReadSize(), base + 4);
    for (size_t level = 0; level < order.size(); ++level)
        EXPECT_EQ(mgr.ReadPerm(order[level]), base + static_cast<int>(level));

    // Everything that speaks of variables speaks of indices.
    const BDD a = mgr.bddVar(base), d = mgr.bddVar(base + 3);
    const BDD f = a * !d + mgr.bddVar(base + 2) * mgr.bddVar(base + 1);
    EXPECT_EQ(f.SupportIndices(), (std::vector<int>{base, base + 1, base + 2, base + 3}));
    EXPECT_EQ((a * !d).SupportIndices(), (std::vector<int>{base, base + 3}));
    Assignment values(static_cast<size_t>(base + 4), false);
    values[static_cast<size_t>(base)] = true;
    EXPECT_TRUE(f.Eval(values));
    values[static_cast<size_t>(base + 3)] = true;
    EXPECT_FALSE(f.Eval(values));
    testing::internal::CaptureStdout();
    (a * !d).PrintMinterm();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(static_cast<size_t>(base), '-') + "1--0 1\n");
    EXPECT_EQ(a.SwapVariables({a}, {d}), d);

    // base + 2 and base + 3 were not created side by side, so they cannot
    // form a group even as neighbours: asking changes nothing.
    mgr.ShuffleHeap(orderWithSwapped(mgr, base + 2, base + 1));
    mgr.MakeTreeNode(base + 2, 2);
    mgr.ShuffleHeap(orderWithSwapped(mgr, base + 2, base + 1));
    // Groups of neighbours hold through a reordering; orders can change.
    mgr.MakeTreeNode(base, 2);
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    EXPECT_EQ(mgr.ReadPerm(base + 1), mgr.ReadPerm(base) + 1);
    mgr.ShuffleHeap(orderWithSwapped(mgr, base + 2, base + 3));
    EXPECT_EQ(f, a * !d + mgr.bddVar(base + 2) * mgr.bddVar(base + 1));
    EXPECT_TRUE(f.Eval(Assignment(static_cast<size_t>(base + 4), true)));
}

TEST_F(DdTest, RestrictAgreesOnTheCareSet)
{
    const std::vector<Operand> args = operands(*this);
    for (const Operand& f : args)
        for (const Operand& care : args) {
            if (care.f.IsZero())
                continue;
            const BDD r = f.f.Restrict(care.f);
            EXPECT_TRUE((r * care.f) == (f.f * care.f)) << f.name << " on " << care.name;
            EXPECT_LE(r.nodeCount(), f.f.nodeCount()) << f.name << " on " << care.name;
        }
    // Outside the care set the value is free: here it drops a variable.
    EXPECT_EQ(((x0 * x1) + (!x0 * x2)).Restrict(x0), x1);
}

TEST_F(DdTest, SupportListsTheVariablesInIndexOrder)
{
    EXPECT_EQ(mgr.bddOne().SupportIndices(), std::vector<int>{});
    EXPECT_EQ(mgr.bddZero().SupportIndices(), std::vector<int>{});
    EXPECT_EQ((x3 * x0 + !x2).SupportIndices(), (std::vector<int>{0, 2, 3}));
    // x1 cancels out.
    EXPECT_EQ((x0 * x1 + x0 * !x1).SupportIndices(), std::vector<int>{0});
}

TEST_F(DdTest, ShuffleHeapSetsTheOrderAndKeepsEverySet)
{
    const int base = 400, n = 8;
    // Sets built in the index order, then moved into the interleaved order,
    // in which the equality of the two halves is small.
    const BDD f = badlyOrderedEquality(mgr, base, n);
    const BDD g = mgr.bddVar(base) * !mgr.bddVar(base + 9) + mgr.bddVar(base + 3);
    const int before = f.nodeCount();
    std::vector<int> permutation;
    for (int v = 0; v < base; ++v)
        permutation.push_back(v);
    for (int i = 0; i < n; ++i) {
        permutation.push_back(base + i);
        permutation.push_back(base + n + i);
    }
    for (int v = base + 2 * n; v < mgr.ReadSize(); ++v)
        permutation.push_back(v);
    mgr.ShuffleHeap(permutation);
    for (size_t level = 0; level < permutation.size(); ++level)
        ASSERT_EQ(mgr.ReadPerm(permutation[level]), static_cast<int>(level));
    EXPECT_LT(f.nodeCount(), before / 4);
    EXPECT_EQ(f, badlyOrderedEquality(mgr, base, n));
    EXPECT_EQ(g, mgr.bddVar(base) * !mgr.bddVar(base + 9) + mgr.bddVar(base + 3));
}

TEST_F(DdTest, GroupsStayTogetherWhenSifting)
{
    const int base = 600, n = 12;
    const BDD f = badlyOrderedEquality(mgr, base, n);
    // Pairs of neighbours that sifting would otherwise pull apart: each x_i
    // wants to sit next to y_i, far from x_i+1.
    for (int i = 0; i < n; i += 2)
        mgr.MakeTreeNode(base + i, 2);
    mgr.MakeTreeNode(base, 2);  // the same group again changes nothing
    mgr.ReduceHeap(CUDD_REORDER_SIFT, 0);
    for (int i = 0; i < n; i += 2)
        EXPECT_EQ(mgr.ReadPerm(base + i + 1), mgr.ReadPerm(base + i) + 1) << i;
    EXPECT_EQ(f, badlyOrderedEquality(mgr, base, n));
}

// A collection at the first node an operation makes after a variable was
// added. The library allocates its stack of intermediate results anew with
// every variable added, and its operations reserve a slot before filling
// it: the collection marks what the reserved slots hold, memory never
// written since. Valgrind reports such a read (make memcheck runs this
// test); before each addition the test leaves blocks of the new stack's
// size holding indices far outside the table where the allocator may hand
// out the stack, so that a plain run fails too, mostly by a crash.
TEST_F(DdTest, CollectionRightAfterAVariableIsAddedKeepsEverySet)
{
    const int n = 8;
    const BDD kept = badlyOrderedEquality(mgr, kVars, n);
    // Variables enough to fill the table with conjunctions of two of them,
    // each one node, left dead at once.
    const int first = mgr.ReadSize();
    int count = 2;
    for (int round = 0; round < 8; ++round) {
        while (static_cast<long>(count) * (count - 1) / 2 < cache_policy::freeNodes() + 1000)
            ++count;
        mgr.bddVar(first + count - 1);
        const long collections = cache_policy::collections();
        for (int a = first; a < first + count && cache_policy::freeNodes() > 2; ++a)
            for (int b = a + 1; b < first + count && cache_policy::freeNodes() > 2; ++b)
                (void)(mgr.bddVar(a) * mgr.bddVar(b));
        ASSERT_EQ(cache_policy::freeNodes(), 2) << round;
        ASSERT_EQ(cache_policy::collections(), collections) << round;
        {
            std::vector<std::vector<int>> dirt;
            for (int k = 0; k < 4; ++k)
                dirt.emplace_back(static_cast<size_t>(2 * (mgr.ReadSize() + 1) + 4), 0x3fffffff);
            volatile int sink = dirt[1][4];
            (void)sink;
        }
        // The new variable takes the two nodes; its product with kept needs
        // more.
        const BDD added = mgr.bddVar(mgr.ReadSize());
        const BDD product = kept * added;
        ASSERT_EQ(cache_policy::collections(), collections + 1) << round;
        ASSERT_EQ(product.nodeCount(), kept.nodeCount() + 1) << round;
        ASSERT_EQ(product.ExistAbstract(added), kept) << round;
    }
}

// The results of a few operations of each kind on diagrams of some
// thousand nodes.
std::vector<BDD> battery(Cudd& mgr, int base, int n)
{
    const BDD f = badlyOrderedEquality(mgr, base, n);
    const BDD g = mgr.bddVar(base) * !mgr.bddVar(base + n + 1) + mgr.bddVar(base + 2 * n - 1) * f;
    BDD lowHalf = mgr.bddOne();
    for (int i = 0; i < n; ++i)
        lowHalf *= mgr.bddVar(base + i);
    std::vector<BDD> xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.push_back(mgr.bddVar(base + i));
        ys.push_back(mgr.bddVar(base + n + i));
    }
    return {f * g,
            f + g,
            f ^ g,
            f - g,
            !f,
            f.ExistAbstract(lowHalf),
            f.AndAbstract(g, lowHalf),
            f.Restrict(g),
            f.SwapVariables(xs, ys)};
}

// In a process of its own, where the library starts small: the caches
// double between operations when asked to, at one entry per node through
// a table that grows at the next collection; then the table stops growing,
// and every result stays the same throughout.
TEST_F(DdTest, CachesGrowBetweenOperationsAndKeepEverySet)
{
    const auto run = [&] {
        cache_policy::detail::timeOperations = false;
        const auto check = [](bool ok, const char* what) {
            if (!ok) {
                std::cerr << "failed: " << what << std::endl;
                std::exit(1);
            }
        };
        const int base = 8, n = 10;
        const std::vector<BDD> before = battery(mgr, base, n);
        const long entries = cache_policy::cacheEntries(), table = cache_policy::tableNodes();
        check(entries == table, "one cache entry per node in a small table");
        check(cache_policy::growCaches(), "the policy grows the caches");
        // Diagrams over other variables, each dropped at once: they fill the
        // table, and the collections that brings free them.
        int round = 0;
        const auto makeGarbage = [&] { const BDD junk = badlyOrderedEquality(mgr, 40 + (round++ % 50) * 2 * n, n); };
        const long collectionsBefore = cache_policy::collections();
        while (round < 5000 && cache_policy::tableNodes() == table) {
            makeGarbage();
            if (round % 10 == 0)
                check(battery(mgr, base, n) == before, "the same results while the caches grow");
        }
        check(cache_policy::collections() > collectionsBefore, "a collection grew the table");
        check(cache_policy::tableNodes() == 2 * table, "the table doubled");
        check(battery(mgr, base, n) == before, "the same results in the grown caches");
        check(cache_policy::cacheEntries() == 2 * entries, "the caches doubled with the table");
        const long collectionsAfter = cache_policy::collections();
        while (round < 10000 && cache_policy::collections() < collectionsAfter + 3)
            makeGarbage();
        check(cache_policy::collections() >= collectionsAfter + 3, "later collections");
        check(cache_policy::tableNodes() == 2 * table, "no growth at later collections");
        check(battery(mgr, base, n) == before, "the same results after later collections");
        std::exit(0);
    };
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "^$");
}

// In a process of its own: a small table collected again and again (as at
// the start of a check over many variables) is a reason to grow it, not to
// decline; declining left the token ring's reachability check with its
// first small caches in about half of the runs.
TEST_F(DdTest, FrequentCollectionsOfASmallTableDoNotStopTheCachesGrowing)
{
    const auto run = [&] {
        cache_policy::detail::timeOperations = false;
        const int n = 10;
        int round = 0;
        const long table = cache_policy::tableNodes();
        while (cache_policy::collections() < 200 && round < 100000) {
            const BDD junk = badlyOrderedEquality(mgr, 40 + (round++ % 50) * 2 * n, n);
        }
        if (cache_policy::collections() < 200 || cache_policy::tableNodes() != table ||
            cache_policy::cacheEntries() != table) {
            std::cerr << "failed: many collections of the first table, one entry per node" << std::endl;
            std::exit(1);
        }
        if (!cache_policy::growCaches()) {
            std::cerr << "failed: the policy declined to grow the caches" << std::endl;
            std::exit(1);
        }
        std::exit(0);
    };
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "^$");
}

TEST_F(DdTest, LibraryPrintsNothingOnStandardOutput)
{
    testing::internal::CaptureStdout();
    {
        // Far more nodes than the initial table holds: collections and
        // resizes happen, then a reordering.
        const BDD f = badlyOrderedEquality(mgr, 300, 17);
        EXPECT_GT(f.nodeCount(), 300000);
        mgr.ReduceHeap(CUDD_REORDER_SIFT, 10000);
        EXPECT_EQ(f, badlyOrderedEquality(mgr, 300, 17));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DdTest, MisuseAbortsWithTheLibraryMessage)
{
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"swap vectors of different length",
         [&] {
             x0.SwapVariables({x0, x1}, {x2});
         },
         "Mismatch in size of variable sets"},
        {"swap with a non-variable", [&] { x0.SwapVariables({x0 * x1}, {x2}); }, "Unknown variable"},
        {"pick over a negative literal", [&] { x0.PickOneMinterm({!x1}); }, "Unknown variable"},
        {"walk over a negative literal", [&] { x0.ForEachMinterm({!x1}, [](const Assignment&) {}); },
         "Unknown variable"},
        {"cube of a non-variable", [&] { mgr.bddComputeCube({x0 * x1}, {true}); }, "Unknown variable"},
        {"cube with fewer phases than variables",
         [&] {
             mgr.bddComputeCube({x0, x1}, {true});
         },
         "Mismatch in size of variable sets"},
        {"node limit", [&] { x0.ExistAbstract(x1, 5); }, "Bad size argument"},
        {"negative variable index", [&] { mgr.bddVar(-1); }, "Unknown variable"},
        {"restrict to the empty set", [&] { x0.Restrict(mgr.bddZero()); }, "Unknown BDD - was not in node table"},
        {"order of the wrong length",
         [&] {
             mgr.ShuffleHeap({0, 1});
         },
         "Mismatch in size of variable sets"},
        {"adding a variable that exists",
         [&] {
             mgr.AddVariablesInOrder({mgr.ReadSize(), 0});
         },
         "Unknown variable"},
        {"adding with a gap", [&] { mgr.AddVariablesInOrder({mgr.ReadSize() + 1}); }, "Unknown variable"},
        // The library itself finds these two.
        {"position of a variable past the last", [&] { mgr.ReadPerm(mgr.ReadSize()); }, "Unknown variable"},
        {"position of a negative index", [&] { mgr.ReadPerm(-1); }, "Unknown variable"},
        {"group of variables that are no neighbours",
         [&] {
             std::vector<int> order;
             for (int v = 0; v < mgr.ReadSize(); ++v)
                 order.push_back(v);
             std::swap(order[1], order[2]);
             mgr.ShuffleHeap(order);
             mgr.MakeTreeNode(0, 2);
         },
         "Bad variable block operation"},
    };
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const Case& c : cases)
        EXPECT_EXIT(c.misuse(), testing::KilledBySignal(SIGABRT), c.message) << c.name;
}

// The size of the process's address space in bytes.
rlim_t addressSpace()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(DdTest, OutOfMemoryAbortsWithTheLibraryMessageAfterFlushingOutput)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer cannot run in a limited address space";
#endif
    char path[] = "/tmp/korvane-dd-test-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const auto runOutOfMemory = [&] {
        // Output still in the buffers when the library fails.
        if (std::freopen(path, "w", stdout) == nullptr)
            std::exit(3);
        std::cout << "through the stream, ";
        std::printf("through stdio");
        // 64 MB more than the process has; the function needs 2^41 nodes.
        const rlimit limit{addressSpace() + (rlim_t{64} << 20), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            std::exit(3);
        badlyOrderedEquality(mgr, kVars, 40);
        std::exit(0);
    };
    // The child must write to this test's file: a forked child shares the
    // name, a re-executed one would make a file of its own.
    testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runOutOfMemory(), testing::KilledBySignal(SIGABRT), "^Out of memory\n$");
    std::ifstream written(path);
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), "through the stream, through stdio");
    std::remove(path);
}

}  // namespace
