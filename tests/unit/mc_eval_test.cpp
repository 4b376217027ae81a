// Evaluation of encoded RSCTL formulas to state sets inside the reachable
// states and inside successor-closed supersets of them, against explicit
// evaluation, and the order of its preimages.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/mc_formulas.h"
#include "tests/unit/mc_systems.h"

namespace {

using namespace mctest;

// Holds a reachable set in reach, as a check does during its evaluation.
struct Evaluating {
    Model m;
    MaskSet r;
    Evaluating(const SystemText& sys, bool partitioned) : m(sys, partitioned), r(m.reachable()) { hold(r); }
    ~Evaluating() { m.mc.cleanup(); }
    void hold(const MaskSet& set)
    {
        m.mc.cleanup();
        r = set;
        m.mc.reach = new BDD(m.states(r));
    }
    MaskSet eval(FormRSCTL* f)
    {
        f->encodeAtoms(&m.srs);
        f->encodeActions(&m.srs);
        return m.decode(m.mc.getStatesRSCTL(f));
    }
};

struct EvalTest : ::testing::TestWithParam<bool> {};

// Random formulas over every operator code, plain and restricted, on the
// complete reachable set and on a part of it (as the bounded check uses).
TEST_P(EvalTest, RandomFormulasMatchExplicitEvaluation)
{
    unsigned seed = 11;
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint()}) {
        Evaluating t(sys, GetParam());
        RandomFormulas gen(t.m, seed++);
        const MaskSet full = t.r;
        for (int i = 0; i < 150; ++i) {
            FormRSCTL* f = gen.formula(3);
            t.hold(full);
            EXPECT_EQ(t.eval(f), Explicit(t.m, t.r).eval(f)) << f->toStr();
            t.hold(t.m.initial());
            EXPECT_EQ(t.eval(f), Explicit(t.m, t.r).eval(f)) << f->toStr() << " on the initial states";
        }
    }
}

// A state's value depends only on the states reachable from it. So on a set
// that holds every successor of each of its states (all states; the states
// without never-present atoms, with the initial ones), the evaluation gives
// every state of the set its explicit value there, and every reachable state
// the value it has on the reachable states alone.
TEST_P(EvalTest, ClosedSupersetsGiveTheReachableStatesTheirValues)
{
    unsigned seed = 31;
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint(), neverPresent()}) {
        Evaluating t(sys, GetParam());
        RandomFormulas gen(t.m, seed++);
        const MaskSet reachable = t.r;
        MaskSet possible = t.m.decode(t.m.srs.possibleStates());
        const MaskSet initial = t.m.initial();
        possible.insert(initial.begin(), initial.end());
        for (const MaskSet& superset : {t.m.allStates(), possible}) {
            const MaskSet image = t.m.image(superset);
            ASSERT_TRUE(std::includes(superset.begin(), superset.end(), image.begin(), image.end()));
            for (int i = 0; i < 40; ++i) {
                FormRSCTL* f = gen.formula(3);
                t.hold(superset);
                const MaskSet onSuperset = t.eval(f);
                EXPECT_EQ(onSuperset, Explicit(t.m, superset).eval(f)) << f->toStr();
                MaskSet onReachable;
                for (Mask w : reachable)
                    if (onSuperset.count(w) != 0)
                        onReachable.insert(w);
                EXPECT_EQ(onReachable, Explicit(t.m, reachable).eval(f)) << f->toStr();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRelationForms, EvalTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "partitioned" : "monolithic";
                         });

// Hand-worked sets on the hand-worked model (see mc_systems.h): its eight
// reachable states, named by their atoms.
TEST(Eval, HandWorkedSets)
{
    for (bool partitioned : {false, true}) {
        Evaluating t(handWorked(), partitioned);
        const Model& m = t.m;
        auto S = [&](std::initializer_list<const char*> atoms) {
            Mask w = 0;
            for (const char* a : atoms)
                w |= m.atom(a);
            return w;
        };
        const Mask e = 0, a = S({"a"}), b = S({"b"}), c = S({"c"}), ab = S({"a", "b"}), ac = S({"a", "c"}),
                   bc = S({"b", "c"}), abc = S({"a", "b", "c"});
        const struct {
            FormRSCTL* f;
            MaskSet expected;
        } rows[] = {
            {atom("c"), {c, ac, bc, abc}},
            {atom("x"), {}},
            {node(RSCTL_NOT, atom("x")), t.r},
            {node(RSCTL_AND, atom("a"), atom("b")), {ab, abc}},
            {node(RSCTL_OR, atom("a"), atom("b")), {a, b, ab, ac, bc, abc}},
            {node(RSCTL_XOR, atom("a"), atom("b")), {a, b, ac, bc}},
            {node(RSCTL_IMPLIES, atom("x"), atom("a")), t.r},
            {node(RSCTL_IMPLIES, atom("a"), atom("b")), {e, b, ab, c, bc, abc}},
            // without x, b leads to c; with x every state leads to a state with a
            {node(RSCTL_EX, atom("c")), {b, ab, c, bc, ac, abc}},
            {node(RSCTL_AX, atom("c")), {c, ac, bc, abc}},
            {node(RSCTL_AX, node(RSCTL_OR, atom("a"), atom("c"))), {b, ab, c, bc, ac, abc}},
            {node(RSCTL_EF, atom("c")), t.r},
            {node(RSCTL_AF, atom("c")), {c, ac, bc, abc}},  // x forever keeps { a b }
            {node(RSCTL_AG, atom("c")), {c, ac, bc, abc}},  // c persists
            {node(RSCTL_EG, atom("c")), {c, ac, bc, abc}},
            {node(RSCTL_EG, node(RSCTL_NOT, atom("c"))), {e, a, b, ab}},
            {node(RSCTL_EU, atom("a"), atom("b")), {a, b, ab, ac, bc, abc}},
            {node(RSCTL_AU, node(RSCTL_NOT, atom("c")), atom("b")), {a, b, ab, bc, abc}},
            // only the empty context: { } stays, a makes b, b makes c
            {listed(RSCTL_EX_ACT, {{}}, atom("a")), {}},
            {listed(RSCTL_EX_ACT, {{"x"}}, atom("a")), t.r},
            {listed(RSCTL_AG_ACT, {{"x"}}, atom("a")), {a, ab, ac, abc}},
            {listed(RSCTL_AF_ACT, {{}}, atom("c")), {a, b, ab, c, bc, ac, abc}},
            {listed(RSCTL_EG_ACT, {{}}, node(RSCTL_NOT, atom("c"))), {e}},
            {listed(RSCTL_EF_ACT, {{}}, atom("c")), {a, b, ab, c, bc, ac, abc}},
            {listed(RSCTL_EU_ACT, {{"x"}}, atom("a"), atom("b")), {a, b, ab, ac, bc, abc}},
            {listed(RSCTL_AU_ACT, {{}}, node(RSCTL_NOT, atom("c")), atom("b")), {a, b, ab, bc, abc}},
            {expr(RSCTL_AX_ACT, entity("x"), atom("a")), t.r},
            {expr(RSCTL_EX_ACT, ctx(BCTX_NOT, entity("x")), atom("a")), {}},
            // a restriction that permits nothing: no step at all
            {expr(RSCTL_EX_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("a")), {}},
            {expr(RSCTL_AX_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("x")), t.r},
            {expr(RSCTL_EF_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("c")), {c, ac, bc, abc}},
            {expr(RSCTL_EG_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("c")), {}},
            {expr(RSCTL_AF_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("x")), t.r},
            {expr(RSCTL_AU_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("a"), atom("c")),
             {a, ab, ac, abc, c, bc}},
        };
        for (const auto& row : rows)
            EXPECT_EQ(t.eval(row.f), row.expected) << row.f->toStr() << (partitioned ? " partitioned" : "");
    }
}

TEST(Eval, EveryFormulaIsEmptyOnAnEmptyReachableSet)
{
    Evaluating t(twoEntities(), false);
    t.hold({});
    RandomFormulas gen(t.m, 3);
    for (int i = 0; i < 40; ++i) {
        FormRSCTL* f = gen.formula(3);
        EXPECT_TRUE(t.eval(f).empty()) << f->toStr();
    }
}

TEST(Eval, UnknownCodeGivesTheEmptySetAndTheRestGoesOn)
{
    Evaluating t(handWorked(), false);
    FormRSCTL* unknown = node(99);
    EXPECT_TRUE(t.eval(unknown).empty());
    EXPECT_EQ(t.eval(node(RSCTL_NOT, node(99))), t.r);
    EXPECT_EQ(t.eval(node(RSCTL_OR, node(99), atom("c"))), t.eval(atom("c")));
}

// The preimage lines show the order: the second operand first.
std::vector<std::string> preimageLines(Evaluating& t, FormRSCTL* f)
{
    f->encodeAtoms(&t.m.srs);
    f->encodeActions(&t.m.srs);
    t.m.opts.verbose = 2;
    testing::internal::CaptureStderr();
    t.m.mc.getStatesRSCTL(f);
    std::vector<std::string> out = lines(testing::internal::GetCapturedStderr());
    t.m.opts.verbose = 0;
    for (std::string& line : out)
        line = line.find("context-restricted") != std::string::npos ? "ctx" : "plain";
    return out;
}

TEST(Eval, SecondOperandIsEvaluatedFirst)
{
    Evaluating t(handWorked(), false);
    using L = std::vector<std::string>;
    auto exA = [] { return node(RSCTL_EX, atom("a")); };
    auto exCtxA = [] { return listed(RSCTL_EX_ACT, {{"x"}}, atom("a")); };
    for (uint8_t code : {RSCTL_AND, RSCTL_OR, RSCTL_XOR, RSCTL_IMPLIES})
        EXPECT_EQ(preimageLines(t, node(code, exA(), exCtxA())), (L{"ctx", "plain"})) << int(code);
    // EU: the operands, then the fixpoint (one step per preimage)
    const std::vector<std::string> eu = preimageLines(t, node(RSCTL_EU, exCtxA(), node(RSCTL_EX, atom("c"))));
    EXPECT_EQ(eu, (L{"plain", "ctx", "plain", "plain", "plain"}));  // EX c, then three steps
    // AX: operand first, then its preimage
    EXPECT_EQ(preimageLines(t, listed(RSCTL_AX_ACT, {{"x"}}, exA())), (L{"plain", "ctx"}));
    EXPECT_EQ(preimageLines(t, node(RSCTL_EX, exCtxA())), (L{"ctx", "plain"}));
}

// A[a U b]: b, then a, then the EU fixpoint, then the EG fixpoint; the EG
// fixpoint is skipped when the first part is already empty.
TEST(Eval, UntilConstructionOrder)
{
    Evaluating t(handWorked(), false);
    FormRSCTL* f = node(RSCTL_AU, listed(RSCTL_EX_ACT, {{"x"}}, atom("a")), node(RSCTL_EX, atom("c")));
    std::vector<std::string> l = preimageLines(t, f);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "plain");
    EXPECT_EQ(l[1], "ctx");
    // ~x holds everywhere and x nowhere: E[~b U (~a and ~b)] is all of R,
    // so the first part is empty and no EG step runs. The EU fixpoint
    // starts from R and computes no preimage either.
    FormRSCTL* g = node(RSCTL_AU, atom("x"), atom("x"));
    EXPECT_TRUE(preimageLines(t, g).empty());
    EXPECT_TRUE(t.eval(g).empty());
    FormRSCTL* h = listed(RSCTL_AU_ACT, {{"x"}}, atom("x"), atom("x"));
    EXPECT_TRUE(preimageLines(t, h).empty());
}

TEST(Eval, RepeatedEvaluationGivesTheSameSet)
{
    Evaluating t(twoEntities(), true);
    RandomFormulas gen(t.m, 5);
    for (int i = 0; i < 20; ++i) {
        FormRSCTL* f = gen.formula(3);
        f->encodeAtoms(&t.m.srs);
        f->encodeActions(&t.m.srs);
        EXPECT_TRUE(t.m.mc.getStatesRSCTL(f) == t.m.mc.getStatesRSCTL(f)) << f->toStr();
    }
}

}  // namespace
