// Encoding of formula atoms and context restrictions, and the fatal errors
// of names the model does not declare, in their order of detection.
#include <gtest/gtest.h>

#include "tests/unit/mc_support.h"

namespace {

using namespace mctest;

// Atoms a, p, q, b and the context entities x and y.
SystemText encodingModel() { return {{"a,p,q//b", "x,y//a"}, {"x", "y"}, {{}}}; }

// Two entities give four possible contexts: {}, {x}, {y} and {x, y}. A list names its contexts
// exactly, so {{"x"}} permits {x} alone. An expression constrains just the entities it mentions,
// so entity("x") leaves y free and permits {x} and {x, y}.
TEST(FormulaEncoding, ContextSetsOfListsAndExpressions)
{
    Model m(encodingModel());
    // A context is a bit mask, and none is the empty context. A set holding none still permits one
    // context, whereas the empty set {} expected for the contradictory expression permits no
    // context at all.
    const Mask x = m.atom("x"), y = m.atom("y"), none = 0;
    BoolContexts* nothing = ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x")));
    const struct {
        FormRSCTL* f;
        MaskSet permitted;
    } rows[] = {
        {listed(RSCTL_EX_ACT, {{}}, atom("a")), {none}},
        {listed(RSCTL_EX_ACT, {{"x"}}, atom("a")), {x}},
        {expr(RSCTL_EX_ACT, entity("x"), atom("a")), {x, x | y}},
        {listed(RSCTL_EX_ACT, {{"x"}, {"y"}}, atom("a")), {x, y}},
        {expr(RSCTL_EX_ACT, ctx(BCTX_NOT, entity("x")), atom("a")), {none, y}},
        {expr(RSCTL_EX_ACT, ctx(BCTX_OR, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("a")), {none, x, y, x | y}},
        {expr(RSCTL_EX_ACT, nothing, atom("a")), {}},
        {listed(RSCTL_EX_ACT, {{"x"}, {"x"}}, atom("a")), {x}},
        {expr(RSCTL_AU_ACT, ctx(BCTX_XOR, entity("x"), entity("y")), atom("a"), atom("b")), {x, y}},
        {expr(RSCTL_AG_ACT, ctx(BCTX_AND, entity("x"), entity("y")), atom("a")), {x | y}},
        {listed(RSCTL_EF_ACT, {{"y", "x"}, {}}, atom("a")), {x | y, none}},
    };
    for (const auto& row : rows) {
        // Atoms and contexts are encoded in separate passes over the same formula; the check below
        // reads just the result of the second.
        row.f->encodeAtoms(&m.srs);
        row.f->encodeActions(&m.srs);
        // A null handle has to end the test here because the next line dereferences it; a wrong
        // set merely fails its own row and the loop goes on.
        ASSERT_NE(row.f->actionsBDD, nullptr) << row.f->toStr();
        EXPECT_EQ(m.decodeContexts(*row.f->actionsBDD), row.permitted) << row.f->toStr();
    }
}

TEST(FormulaEncoding, AtomsGetTheirPresentStateVariable)
{
    Model m(encodingModel());
    // x as an atom of the formula is the state's atom, not the context entity.
    FormRSCTL* f = node(RSCTL_AND, node(RSCTL_EX, atom("x")),
                        listed(RSCTL_EU_ACT, {{"y"}}, atom("a"), node(RSCTL_NOT, atom("a"))));
    f->encodeAtoms(&m.srs);
    FormRSCTL* x = f->arg[0]->arg[0];
    FormRSCTL* a1 = f->arg[1]->arg[0];
    // The second operand of the until is the negation, so its atom lies one level deeper.
    FormRSCTL* a2 = f->arg[1]->arg[1]->arg[0];
    ASSERT_NE(x->atomBDD, nullptr);
    // Dereferencing compares the Boolean functions themselves, and the atom's ID is the index of
    // its variable in pv.
    EXPECT_TRUE(*x->atomBDD == (*m.srs.pv)[m.rs.getAtomID("x")]);
    ASSERT_NE(a1->atomBDD, nullptr);
    ASSERT_NE(a2->atomBDD, nullptr);
    // Here the pointers are compared, not the functions: both nodes stand for the same variable a,
    // yet neither may share the other's BDD object.
    EXPECT_NE(a1->atomBDD, a2->atomBDD);  // one handle per node
    EXPECT_TRUE(*a1->atomBDD == (*m.srs.pv)[m.rs.getAtomID("a")]);
    EXPECT_EQ(f->arg[1]->actionsBDD, nullptr);  // atoms only
    f->encodeActions(&m.srs);
    EXPECT_NE(f->arg[1]->actionsBDD, nullptr);
    // only restricted quantifiers receive a context set
    for (const FormRSCTL* n : {f, f->arg[0], x, a1, a2, f->arg[1]->arg[1]})
        EXPECT_EQ(n->actionsBDD, nullptr);
}

TEST(FormulaEncoding, EncodingAgainReplacesTheContextSet)
{
    Model m(encodingModel());
    FormRSCTL* f = listed(RSCTL_EX_ACT, {{"x"}}, atom("a"));
    // encodeAtoms is not called first, since building the context set does not depend on encoded
    // atoms.
    f->encodeActions(&m.srs);
    f->encodeActions(&m.srs);
    EXPECT_EQ(m.decodeContexts(*f->actionsBDD), MaskSet{m.atom("x")});
}

// Restricted quantifiers built without a list or an expression permit nothing.
TEST(FormulaEncoding, NoRestrictionGivenPermitsNothing)
{
    Model m(encodingModel());
    FormRSCTL* f = node(RSCTL_EG_ACT, atom("a"));
    f->encodeActions(&m.srs);
    ASSERT_NE(f->actionsBDD, nullptr);
    // The result is a real BDD for constant false, not a null handle. It differs from the list
    // {{}}, which permits the empty context.
    EXPECT_TRUE(f->actionsBDD->IsZero());
}

// Runs as the statement of a death test, in the child process. Reaching the end exits with 0,
// which the expected code 1 rejects, so a formula that encodes without an error fails its row.
void encode(const SystemText& sys, FormRSCTL* f)
{
    Model m(sys);
    f->encodeAtoms(&m.srs);
    f->encodeActions(&m.srs);
    std::exit(0);
}

// The patterns are regular expressions matched against stderr, hence the escaped parentheses. They
// include the reported function and line number, so a change in either breaks these rows. Where a
// row contains two bad names, the message shows which was looked up first: {"q", "p"} within one
// context reports p, while separate contexts {"q"}, {"p"} are taken as listed and report q.
TEST(FormulaEncodingDeathTest, FirstFailingNameInTraversalOrder)
{
    const std::string noAtom = "^EE: rs \\(function getAtomID\\), line 47: No such atom: ";
    // A context name has to pass two checks: an undeclared name such as nope already fails in
    // getAtomID, while p is a known atom and fails later for not being a context entity.
    const std::string noEntity = "^EE: symrs \\(function encActStrAtom\\), line 406: Entity \"";
    const struct {
        const char* what;
        FormRSCTL* f;
        std::string message;
    } rows[] = {
        {"unknown atom", node(RSCTL_EX, atom("zz")), noAtom + "zz\n$"},
        {"first operand first", node(RSCTL_AND, atom("u"), atom("v")), noAtom + "u\n$"},
        {"atoms before contexts", listed(RSCTL_EX_ACT, {{"nope"}}, atom("zz")), noAtom + "zz\n$"},
        {"unknown context name", listed(RSCTL_EX_ACT, {{"nope"}}, atom("a")), noAtom + "nope\n$"},
        {"atom that is no entity", listed(RSCTL_EX_ACT, {{"x", "p"}}, atom("a")),
         noEntity + "p\" not defined as context entity\n$"},
        {"set order in a context", listed(RSCTL_EX_ACT, {{"q", "p"}}, atom("a")), noEntity + "p\""},
        {"list order", listed(RSCTL_EX_ACT, {{"x"}, {"q"}, {"p"}}, atom("a")), noEntity + "q\""},
        {"second operand of an expression first",
         expr(RSCTL_EX_ACT, ctx(BCTX_AND, entity("p"), entity("q")), atom("a")), noEntity + "q\""},
        {"outer context first", listed(RSCTL_EX_ACT, {{"p"}}, listed(RSCTL_EX_ACT, {{"q"}}, atom("a"))),
         noEntity + "p\""},
        {"unknown expression kind", expr(RSCTL_EX_ACT, ctx(99), atom("a")),
         "^EE: formrsctl \\(function getBDD\\), line 77: Undefined operator used in Boolean context definition. "
         "This should not happen.\n$"},
    };
    // Each row encodes in its own child process with a new model, so one fatal error does not stop
    // the rows after it.
    for (const auto& row : rows)
        EXPECT_EXIT(encode(encodingModel(), row.f), ::testing::ExitedWithCode(1), row.message) << row.what;
}

TEST(FormulaEncodingDeathTest, ModelWithoutAtoms)
{
    // With no reactions and no context entities, even a, which the other tests can use, is unknown
    // and must end in the ordinary lookup error.
    EXPECT_EXIT(encode({{}, {}, {{}}}, atom("a")), ::testing::ExitedWithCode(1),
                "^EE: rs \\(function getAtomID\\), line 47: No such atom: a\n$");
}

}  // namespace
