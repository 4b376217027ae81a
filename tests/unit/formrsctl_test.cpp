// Formula text and the existential-fragment test, on trees built directly.
#include <gtest/gtest.h>

#include "formula/formrsctl.h"

namespace {

// Small builders; the nodes are never released, as in the program.
FormRSCTL* node(uint8_t oper, FormRSCTL* a = nullptr, FormRSCTL* b = nullptr)
{
    // Operands that are left out stay null: an atom has none and a unary operator fills only
    // arg[0]. The code is stored as given, so node(99) builds a node of no known kind for the
    // unknown-code rows.
    FormRSCTL* f = new FormRSCTL();
    f->oper = oper;
    f->arg[0] = a;
    f->arg[1] = b;
    return f;
}
FormRSCTL* atom(const char* name)
{
    FormRSCTL* f = node(RSCTL_ATOM);
    // The name is free text: atom("true") is an atom that happens to be called true, and the table
    // expects it to print and classify like any other.
    f->atomName = name;
    return f;
}
FormRSCTL* listed(uint8_t oper, ContextList contexts, FormRSCTL* a, FormRSCTL* b = nullptr)
{
    FormRSCTL* f = node(oper, a, b);
    // The node holds a pointer, so the list is copied to the heap; the parameter itself dies when
    // this function returns. An argument of {{}} is a list with one empty context, which prints as
    // "{}".
    f->actionSets = new ContextList(contexts);
    return f;
}
BoolContexts* ctx(uint8_t oper, BoolContexts* a = nullptr, BoolContexts* b = nullptr)
{
    // Context expressions are trees of their own type with their own operator codes, so BCTX_ and
    // RSCTL_ values must not be mixed between ctx() and node().
    BoolContexts* c = new BoolContexts();
    c->oper = oper;
    c->arg[0] = a;
    c->arg[1] = b;
    return c;
}
BoolContexts* entity(const char* name)
{
    BoolContexts* c = ctx(BCTX_ENTITY);
    c->entityName = name;
    return c;
}
// Takes the same _ACT codes as listed(), but fills boolContexts instead of actionSets. Which field
// is filled decides the text: RSCTL_EX_ACT prints "E[ {x} ]X(a)" from a list and "E< x >X(a)" from
// an expression.
FormRSCTL* expr(uint8_t oper, BoolContexts* e, FormRSCTL* a, FormRSCTL* b = nullptr)
{
    FormRSCTL* f = node(oper, a, b);
    f->boolContexts = e;
    return f;
}

// One case of the table below: a tree with the exact text expected from toStr() and the answer
// expected from isERSCTL(). The label what is used only in failure messages.
struct Row {
    const char* what;
    FormRSCTL* tree;
    const char* text;
    bool inFragment;
};

TEST(FormRSCTL, TextAndFragment)
{
    // The two expectations are independent, so a tree outside the fragment must still print. In
    // the fragment column, a negation counts only directly on an atom: "~a" is inside, while "~~a"
    // and "~(a AND b)" are outside although they hold no temporal operator. One universal
    // quantifier at any depth is enough to leave the fragment, as in "EX(AG(a))". A context
    // expression does not affect the answer: "E< ~(x OR y) >F(z)" negates a compound and stays
    // inside.
    const Row rows[] = {
        // every operator code
        {"atom", atom("p"), "p", true},
        {"atom named true", atom("true"), "true", true},
        {"and", node(RSCTL_AND, atom("a"), atom("b")), "(a AND b)", true},
        {"or", node(RSCTL_OR, atom("a"), atom("b")), "(a OR b)", true},
        {"xor", node(RSCTL_XOR, atom("a"), atom("b")), "(a XOR b)", true},
        {"not atom", node(RSCTL_NOT, atom("a")), "~a", true},
        {"implies", node(RSCTL_IMPLIES, atom("a"), atom("b")), "(a IMPLIES b)", true},
        {"EG", node(RSCTL_EG, atom("a")), "EG(a)", true},
        {"EU", node(RSCTL_EU, atom("a"), node(RSCTL_OR, atom("b"), atom("c"))), "EU(a,(b OR c))", true},
        {"EX", node(RSCTL_EX, node(RSCTL_NOT, atom("a"))), "EX(~a)", true},
        {"EF", node(RSCTL_EF, atom("a")), "EF(a)", true},
        {"AG", node(RSCTL_AG, atom("a")), "AG(a)", false},
        {"AU", node(RSCTL_AU, atom("a"), atom("b")), "AU(a,b)", false},
        {"AX", node(RSCTL_AX, atom("a")), "AX(a)", false},
        {"AF", node(RSCTL_AF, atom("a")), "AF(a)", false},
        {"E[]G", listed(RSCTL_EG_ACT, {{"x"}}, atom("a")), "E[ {x} ]G(a)", true},
        {"E[]U", listed(RSCTL_EU_ACT, {{"x"}}, atom("a"), node(RSCTL_EF, atom("b"))), "E[ {x} ]U(a,EF(b))", true},
        {"E[]X", listed(RSCTL_EX_ACT, {{}}, atom("a")), "E[ {} ]X(a)", true},
        {"E[]F", listed(RSCTL_EF_ACT, {{"a"}, {"a"}}, atom("b")), "E[ {a},{a} ]F(b)", true},
        {"A[]G", listed(RSCTL_AG_ACT, {{"e"}, {"e", "c"}}, node(RSCTL_NOT, atom("a"))), "A[ {e},{c,e} ]G(~a)", false},
        {"A[]U", listed(RSCTL_AU_ACT, {{"b", "a"}, {}}, atom("p"), node(RSCTL_NOT, atom("q"))), "A[ {a,b},{} ]U(p,~q)",
         false},
        {"A[]X", listed(RSCTL_AX_ACT, {{"x"}}, atom("a")), "A[ {x} ]X(a)", false},
        {"A[]F", listed(RSCTL_AF_ACT, {{"x"}}, atom("a")), "A[ {x} ]F(a)", false},
        {"E<>X entity", expr(RSCTL_EX_ACT, entity("x"), atom("a")), "E< x >X(a)", true},
        {"E<>F not or", expr(RSCTL_EF_ACT, ctx(BCTX_NOT, ctx(BCTX_OR, entity("x"), entity("y"))), atom("z")),
         "E< ~(x OR y) >F(z)", true},
        {"A<>U xor", expr(RSCTL_AU_ACT, ctx(BCTX_XOR, entity("x"), entity("y")), atom("a"), atom("b")),
         "A< (x XOR y) >U(a,b)", false},
        {"unknown code", node(99), "??", false},
        {"unknown context kind", expr(RSCTL_EX_ACT, ctx(99), atom("a")), "E< ?? >X(a)", true},
        // worked examples
        {"mixed",
         node(RSCTL_AND, expr(RSCTL_EX_ACT, ctx(BCTX_AND, entity("e"), ctx(BCTX_NOT, entity("c"))), atom("d")),
              listed(RSCTL_AG_ACT, {{"e"}, {"e", "c"}}, node(RSCTL_NOT, atom("a")))),
         "(E< (e AND ~c) >X(d) AND A[ {e},{c,e} ]G(~a))", false},
        {"not EX", node(RSCTL_NOT, node(RSCTL_EX, atom("a"))), "~EX(a)", false},
        {"double negation", node(RSCTL_NOT, node(RSCTL_NOT, atom("a"))), "~~a", false},
        {"negated and", node(RSCTL_NOT, node(RSCTL_AND, atom("a"), atom("b"))), "~(a AND b)", false},
        {"EX AG", node(RSCTL_EX, node(RSCTL_AG, atom("a"))), "EX(AG(a))", false},
        {"E<x>X(a AND ~AF b)",
         expr(RSCTL_EX_ACT, entity("x"), node(RSCTL_AND, atom("a"), node(RSCTL_NOT, node(RSCTL_AF, atom("b"))))),
         "E< x >X((a AND ~AF(b)))", false},
        {"a IMPLIES EX b", node(RSCTL_IMPLIES, atom("a"), node(RSCTL_EX, atom("b"))), "(a IMPLIES EX(b))", true},
        // names in a context print in byte order
        {"byte order", listed(RSCTL_EX_ACT, {{"b", "B"}, {"ab", "a"}, {"a_1", "a1", "a-1"}}, atom("p")),
         "E[ {B,b},{a,ab},{a-1,a1,a_1} ]X(p)", true},
        // an implication or exclusive or over a temporal operator complements it:
        // evaluated on part of the state space it could hold too early
        {"EX a IMPLIES b", node(RSCTL_IMPLIES, node(RSCTL_EX, atom("a")), atom("b")), "(EX(a) IMPLIES b)", false},
        {"EF a XOR b", node(RSCTL_XOR, node(RSCTL_EF, atom("a")), atom("b")), "(EF(a) XOR b)", false},
        {"a XOR EX b", node(RSCTL_XOR, atom("a"), node(RSCTL_EX, atom("b"))), "(a XOR EX(b))", false},
        {"restricted under implies", node(RSCTL_IMPLIES, listed(RSCTL_EX_ACT, {{}}, atom("a")), atom("b")),
         "(E[ {} ]X(a) IMPLIES b)", false},
        {"propositional first operand",
         node(RSCTL_IMPLIES, node(RSCTL_OR, atom("a"), node(RSCTL_NOT, atom("c"))), node(RSCTL_EF, atom("b"))),
         "((a OR ~c) IMPLIES EF(b))", true},
        {"implies with A in second", node(RSCTL_IMPLIES, atom("a"), node(RSCTL_AF, atom("b"))), "(a IMPLIES AF(b))",
         false},
        {"xor of propositions", node(RSCTL_XOR, node(RSCTL_AND, atom("a"), atom("b")), node(RSCTL_NOT, atom("c"))),
         "((a AND b) XOR ~c)", true},
        {"xor under EF", node(RSCTL_EF, node(RSCTL_XOR, atom("a"), atom("b"))), "EF((a XOR b))", true},
        // inside IMPLIES and XOR, negation still stands only on atoms
        {"negated atom in xor", node(RSCTL_XOR, node(RSCTL_NOT, atom("a")), atom("b")), "(~a XOR b)", true},
        {"negated atom implied", node(RSCTL_IMPLIES, atom("a"), node(RSCTL_NOT, atom("b"))), "(a IMPLIES ~b)", true},
        {"double negation in xor", node(RSCTL_XOR, node(RSCTL_NOT, node(RSCTL_NOT, atom("a"))), atom("b")),
         "(~~a XOR b)", false},
        {"negated and implying",
         node(RSCTL_IMPLIES, node(RSCTL_NOT, node(RSCTL_AND, atom("a"), atom("b"))), node(RSCTL_EX, atom("c"))),
         "(~(a AND b) IMPLIES EX(c))", false},
        {"negated or in xor under or",
         node(RSCTL_OR, node(RSCTL_XOR, atom("a"), node(RSCTL_NOT, node(RSCTL_OR, atom("b"), atom("c")))),
              node(RSCTL_EF, atom("d"))),
         "((a XOR ~(b OR c)) OR EF(d))", false},
        {"negated and implied", node(RSCTL_IMPLIES, atom("a"), node(RSCTL_NOT, node(RSCTL_AND, atom("b"), atom("c")))),
         "(a IMPLIES ~(b AND c))", false},
    };
    // EXPECT macros let the loop go on after a mismatch, so one run reports every failing row,
    // each under its label.
    for (const Row& row : rows) {
        EXPECT_EQ(row.tree->toStr(), row.text) << row.what;
        EXPECT_EQ(row.tree->isERSCTL(), row.inFragment) << row.what;
    }
}

TEST(FormRSCTL, FragmentTestStopsAtFailingFirstOperand)
{
    // The second operand is an unknown node without operands: looking at it
    // is harmless, but the answer must come from the first one.
    FormRSCTL* f = node(RSCTL_AND, node(RSCTL_AX, atom("a")), node(99));
    // AX quantifies over all paths, which alone puts the conjunction outside the fragment,
    // whatever the second operand is.
    EXPECT_FALSE(f->isERSCTL());
}

TEST(FormRSCTL, HasOper)
{
    // The two trees differ only in the negation, so the RSCTL_NOT checks below must give opposite
    // answers for them.
    FormRSCTL* exNotA = node(RSCTL_EX, node(RSCTL_NOT, atom("a")));
    FormRSCTL* exA = node(RSCTL_EX, atom("a"));
    // Atoms count as operators here: the leaf's own code is found at the bottom of the tree, below
    // EX and NOT.
    EXPECT_TRUE(exNotA->hasOper(RSCTL_ATOM));
    EXPECT_TRUE(exA->hasOper(RSCTL_ATOM));
    EXPECT_TRUE(exNotA->hasOper(RSCTL_NOT));
    EXPECT_FALSE(exA->hasOper(RSCTL_NOT));
    // The AG sits two levels down, each time in the second operand, so a search that followed only
    // arg[0] would miss it.
    FormRSCTL* deep = node(RSCTL_OR, atom("a"), node(RSCTL_AND, atom("b"), node(RSCTL_AG, atom("c"))));
    EXPECT_TRUE(deep->hasOper(RSCTL_AG));
    // A negative answer needs the whole tree: EG must be absent from both sides of the OR and of
    // the AND. The code must also match exactly, since the AG that is present does not count as
    // EG.
    EXPECT_FALSE(deep->hasOper(RSCTL_EG));
}

TEST(FormRSCTLDeathTest, RestrictedQuantifierWithoutContext)
{
    // Built with node() on purpose: neither actionSets nor boolContexts is filled, so there is no
    // context to print between the quantifier and X.
    FormRSCTL* f = node(RSCTL_EX_ACT, atom("a"));
    // toStr() ends the process here, so gtest runs it in a child and checks the exit code and
    // standard error there. The pattern is anchored at both ends and includes the reported line
    // number, so it has to follow when that line moves in the formula code.
    EXPECT_EXIT(f->toStr(), ::testing::ExitedWithCode(1),
                "^EE: formrsctl \\(function getActionsStr\\), line 280: Context not specified. This should not "
                "happen.\n$");
}

// The program calls hasOper nowhere, so no command-line row reaches it: a
// deep chain here must be searched to its bottom without exhausting the
// call stack, and the text and the fragment test must walk it too.
TEST(FormRSCTL, DeepChains)
{
    FormRSCTL* f = atom("a");
    // Even steps add NOT and odd steps add EX, starting with NOT on the atom: "~a", "EX(~a)",
    // "~EX(~a)" and so on. The last step, 199999, is odd, so the root is an EX and the chain holds
    // 100000 of each.
    for (int i = 0; i < 200000; ++i)
        f = node(i % 2 == 0 ? RSCTL_NOT : RSCTL_EX, f);
    EXPECT_TRUE(f->hasOper(RSCTL_ATOM));
    // No node matches, so this search cannot end early and passes all 200001 nodes.
    EXPECT_FALSE(f->hasOper(RSCTL_AG));
    // The innermost "~a" would be allowed, but from the third step on each NOT stands on an EX,
    // which is outside the fragment.
    EXPECT_FALSE(f->isERSCTL());
    // Each NOT and EX pair adds the five characters of "EX(~)" around what it encloses, and the
    // atom adds one: 100000 * 5 + 1 = 500001. Only the size is compared, which keeps a failure
    // message short.
    EXPECT_EQ(f->toStr().size(), 100000 * std::string("EX(~)").size() + 1);
}

}  // namespace
