// The EG, EF and EU fixpoints and their context-restricted forms, against
// explicit graph search inside the reachable states.
#include <gtest/gtest.h>

#include <random>

#include "tests/unit/mc_systems.h"

namespace {

using namespace mctest;

// Holds the reachable set in reach for the fixpoints that read it.
struct Reached {
    // Declared before r because r is initialised by calling m.reachable(), and members are built
    // in declaration order.
    Model m;
    MaskSet r;
    explicit Reached(const SystemText& sys, bool partitioned = false) : m(sys, partitioned), r(m.reachable())
    {
        // The fixpoints read R through this pointer, so it is set before any test body runs and
        // released by cleanup() in the destructor.
        m.mc.reach = new BDD(m.states(r));
    }
    ~Reached() { m.mc.cleanup(); }
    MaskSet all() const
    {
        const std::vector<Mask> cs = m.contexts();
        return {cs.begin(), cs.end()};
    }
};

// Returns ten sets: the empty set, r itself and eight random subsets that take each state with
// even odds. The same seed gives the same subsets, so callers pass different seeds for phi and psi
// to keep the two families from being identical.
std::vector<MaskSet> subsets(const MaskSet& r, unsigned seed)
{
    std::vector<MaskSet> out = {{}, r};
    std::mt19937 gen(seed);
    for (int i = 0; i < 8; ++i) {
        MaskSet s;
        for (Mask w : r)
            if (gen() % 2 == 0)
                s.insert(w);
        out.push_back(s);
    }
    return out;
}

struct FixpointsTest : ::testing::TestWithParam<bool> {};

// For every system, 10 choices of phi meet 10 choices of psi, so EU is compared on 100 pairs, each
// one unrestricted and then under every context set.
TEST_P(FixpointsTest, MatchExplicitSearch)
{
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint()}) {
        Reached t(sys, GetParam());
        const Explicit x(t.m, t.r);
        // Covers no permitted context, every context, the empty context alone, and each context
        // paired with the empty one. For c equal to 0 the pair collapses to {0}, which merely
        // repeats an earlier case.
        std::vector<MaskSet> contextSets = {{}, t.all(), {0}};
        for (Mask c : t.all())
            contextSets.push_back({c, 0});
        for (const MaskSet& phi : subsets(t.r, 1)) {
            for (const MaskSet& psi : subsets(t.r, 2)) {
                EXPECT_EQ(t.m.decode(t.m.mc.statesEU(t.m.states(phi), t.m.states(psi))), x.eu(t.all(), phi, psi));
                for (const MaskSet& k : contextSets) {
                    // The restricted fixpoints take the context set by address, so it needs a
                    // named object that lives through the call.
                    const BDD kb = t.m.contextSet(k);
                    EXPECT_EQ(t.m.decode(t.m.mc.statesEUctx(&kb, t.m.states(phi), t.m.states(psi))), x.eu(k, phi, psi));
                }
            }
            EXPECT_EQ(t.m.decode(t.m.mc.statesEG(t.m.states(phi))), x.eg(t.all(), phi));
            // EF phi is E[true U phi], and inside the reachable states "true" is R. The explicit
            // EU with t.r as its first operand therefore serves as the reference for EF.
            EXPECT_EQ(t.m.decode(t.m.mc.statesEF(t.m.states(phi))), x.eu(t.all(), t.r, phi));
            for (const MaskSet& k : contextSets) {
                const BDD kb = t.m.contextSet(k);
                EXPECT_EQ(t.m.decode(t.m.mc.statesEGctx(&kb, t.m.states(phi))), x.eg(k, phi));
                EXPECT_EQ(t.m.decode(t.m.mc.statesEFctx(&kb, t.m.states(phi))), x.eu(k, t.r, phi));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRelationForms, FixpointsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "partitioned" : "monolithic";
                         });

// Each step computes one preimage, so at verbosity 2 the preimage lines count
// the steps; a start value equal to the first comparison value takes none.
TEST(Fixpoints, StartValueEqualToFirstComparisonComputesNoPreimage)
{
    Reached t(handWorked());
    t.m.opts.verbose = 2;
    const BDD empty = t.m.srs.cuddMgr->bddZero();
    const BDD r = *t.m.mc.reach;
    const BDD none = empty;
    const struct {
        const char* what;
        // The calls are stored rather than their results, so that each fixpoint runs only after
        // stderr capture has begun.
        std::function<BDD()> call;
        BDD expected;
    } rows[] = {
        {"EG of the empty set", [&] { return t.m.mc.statesEG(empty); }, empty},
        {"EF of R", [&] { return t.m.mc.statesEF(r); }, r},
        {"EU with psi = R", [&] { return t.m.mc.statesEU(empty, r); }, r},
        {"restricted EG of the empty set", [&] { return t.m.mc.statesEGctx(&none, empty); }, empty},
        {"restricted EF of R", [&] { return t.m.mc.statesEFctx(&none, r); }, r},
        {"restricted EU with psi = R", [&] { return t.m.mc.statesEUctx(&none, empty, r); }, r},
    };
    for (const auto& row : rows) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(row.call() == row.expected) << row.what;
        // Empty output is the proof that no step was taken; the value check above would also pass
        // if a needless preimage were computed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << row.what;
    }
}

TEST(Fixpoints, UntilEdgeCases)
{
    Reached t(handWorked());
    const Explicit x(t.m, t.r);
    const BDD empty = t.m.srs.cuddMgr->bddZero();
    const BDD r = *t.m.mc.reach;
    for (const MaskSet& s : subsets(t.r, 3)) {
        const BDD set = t.m.states(s);
        // An until must reach psi at some point, so an empty psi leaves no state, whatever phi is.
        EXPECT_TRUE(t.m.mc.statesEU(set, empty).IsZero());
        // With phi empty a path cannot take a step before psi holds, which leaves just the states
        // already in psi.
        EXPECT_TRUE(t.m.mc.statesEU(empty, set) == set);
        EXPECT_TRUE(t.m.mc.statesEU(r, set) == t.m.mc.statesEF(set));
    }
}

// With no context permitted, no path leaves its first state.
TEST(Fixpoints, ContextSetsTrueAndFalse)
{
    Reached t(twoEntities());
    const BDD none = t.m.srs.cuddMgr->bddZero();
    // As a context set, the constant one permits every context, so the restricted operators must
    // agree with the plain ones.
    const BDD every = t.m.srs.cuddMgr->bddOne();
    for (const MaskSet& phi : subsets(t.r, 4)) {
        for (const MaskSet& psi : subsets(t.r, 5)) {
            const BDD a = t.m.states(phi), b = t.m.states(psi);
            EXPECT_TRUE(t.m.mc.statesEUctx(&every, a, b) == t.m.mc.statesEU(a, b));
            EXPECT_TRUE(t.m.mc.statesEUctx(&none, a, b) == b);
        }
        const BDD a = t.m.states(phi);
        EXPECT_TRUE(t.m.mc.statesEGctx(&every, a) == t.m.mc.statesEG(a));
        EXPECT_TRUE(t.m.mc.statesEFctx(&every, a) == t.m.mc.statesEF(a));
        // EG needs an infinite path, which no state has without a permitted context, so the result
        // is empty even for phi = R. EF keeps its argument because a path of length zero suffices.
        EXPECT_TRUE(t.m.mc.statesEGctx(&none, a).IsZero());
        EXPECT_TRUE(t.m.mc.statesEFctx(&none, a) == a);
    }
}

TEST(Fixpoints, EGOfAClosedSetTakesOneStep)
{
    // Every state of R has a successor in R: one step, then the value stays.
    Reached t(handWorked());
    t.m.opts.verbose = 2;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(t.m.mc.statesEG(*t.m.mc.reach) == *t.m.mc.reach);
    // The comparison is exact: a second preimage would print the line twice and fail, and so would
    // a change to the message, function name or number in that diagnostic.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ii VERBOSE(2): mc (getPreE:28): Computing preE\n");
}

}  // namespace
