// The reference checker on small systems worked out by hand: its verdicts are
// only worth something if these hold.

#include <gtest/gtest.h>

#include "tests/reference/generator.h"
#include "tests/reference/refcheck.h"

namespace ref {
namespace {

FormulaPtr atom(const std::string& name) { return makeAtom(name); }

// b stays null for a one-operand code; the caller matches the number of operands to the code.
FormulaPtr op(uint8_t code, FormulaPtr a, FormulaPtr b = nullptr) { return makeFormula(code, a, b); }

// A restricted formula whose contexts are listed one by one. The node from op is copied into a new
// object so that the list fields can be set on it; its operands stay shared with the copy. An
// empty list is legal and permits no context, and explicitList is what tells it from a node that
// lacks an expression.
FormulaPtr listed(uint8_t code, std::vector<Names> contexts, FormulaPtr a, FormulaPtr b = nullptr)
{
    auto f = std::make_shared<Formula>(*op(code, std::move(a), std::move(b)));
    f->explicitList = true;
    f->contexts = std::move(contexts);
    return f;
}

BoolExprPtr ent(const std::string& name) { return makeEntity(name); }

BoolExprPtr bx(uint8_t kind, BoolExprPtr a, BoolExprPtr b = nullptr) { return makeExpr(kind, a, b); }

// The counterpart of listed for a restriction written as a Boolean expression over context
// entities. explicitList keeps its default, which sends restrictionText and checkFormula to expr.
FormulaPtr guarded(uint8_t code, BoolExprPtr expr, FormulaPtr a, FormulaPtr b = nullptr)
{
    auto f = std::make_shared<Formula>(*op(code, std::move(a), std::move(b)));
    f->expr = std::move(expr);
    return f;
}

Reaction rule(Names reactants, Names inhibitors, Names products) { return {reactants, inhibitors, products}; }

// Reactions, context entities, initial contexts and a property, in this order.
InputFile file(std::vector<Reaction> reactions, Names entities, std::vector<Names> init, FormulaPtr f = nullptr)
{
    // The section order matters to interpret: atoms are numbered as the reactions and then the
    // context entities name them, and an initial context may use only names already met. A test
    // that starts from {a} therefore needs a in a reaction or among the entities.
    InputFile in;
    Section r;
    r.kind = Section::Reactions;
    for (Reaction& x : reactions)
        r.reactions.emplace_back(x);
    in.sections.push_back(r);
    Section e;
    e.kind = Section::ContextEntities;
    e.entities = entities;
    in.sections.push_back(e);
    // An empty init leaves the section out, because interpret refuses one without contexts. {{}}
    // is different: it is one context with no entities and does give the system an initial state.
    if (!init.empty()) {
        Section i;
        i.kind = Section::InitialContexts;
        i.initContexts = init;
        in.sections.push_back(i);
    }
    // Left out when there is no formula, since interpret refuses a property section whose formula
    // is null.
    if (f) {
        Section p;
        p.kind = Section::Property;
        p.formula = f;
        in.sections.push_back(p);
    }
    return in;
}

// Interprets a file that is expected to be well formed. The check is an EXPECT because gtest's
// ASSERT macros need a function returning void, so after an error the caller goes on with whatever
// interpret had filled in.
System systemOf(const InputFile& in)
{
    System sys;
    std::string error = interpret(in, sys);
    EXPECT_EQ(error, "");
    return sys;
}

// {a} fires the first reaction and gives { b z }; {a, c} is inhibited and the empty context lacks
// a, so both give { z }. Three contexts thus yield two initial states. With no context entity
// there is a single, empty context, under which both states step to { z }, so nothing new is
// reached.
TEST(ReferenceStateSpace, InitialStatesAreResultsOfTheDeclaredContexts)
{
    // b needs a without c; z is made from nothing, so it is in every result
    System sys = systemOf(file({rule({"a"}, {"c"}, {"b"}), rule({}, {}, {"z"})}, {}, {{"a"}, {"a", "c"}, {}}));
    StateSpace space = explore(sys);
    std::set<std::string> initial;
    for (uint32_t i : space.initial)
        initial.insert(stateText(sys, space.states[i]));
    EXPECT_EQ(initial, (std::set<std::string>{"{ b z }", "{ z }"}));
    EXPECT_EQ(reachableTexts(sys, space), (std::set<std::string>{"{ b z }", "{ z }"}));
}

// Neither a context entity nor a reaction without reactants creates a state by itself: exploration
// has to start from the result of an initial context.
TEST(ReferenceStateSpace, NoInitialContextMeansNoState)
{
    System sys = systemOf(file({rule({}, {}, {"z"})}, {"e"}, {}));
    StateSpace space = explore(sys);
    EXPECT_TRUE(space.states.empty());
    EXPECT_TRUE(successorTexts(sys, space).empty());
}

// An entity lasts one step unless it is made again: from { a } the next state holds b, plus a if
// the context supplies e, hence { b } and { a b }. e itself never shows up in a state because no
// reaction produces it.
TEST(ReferenceStateSpace, SuccessorsUnderEveryContext)
{
    // e from the context makes a; a makes b one step later
    System sys = systemOf(file({rule({"e"}, {}, {"a"}), rule({"a"}, {}, {"b"})}, {"e"}, {{}}));
    StateSpace space = explore(sys);
    std::map<std::string, std::set<std::string>> expected = {
        {"{ }", {"{ }", "{ a }"}},
        {"{ a }", {"{ b }", "{ a b }"}},
        {"{ b }", {"{ }", "{ a }"}},
        {"{ a b }", {"{ b }", "{ a b }"}},
    };
    EXPECT_EQ(successorTexts(sys, space), expected);
}

// Under the empty context the e already in { e a } fires the reaction again, and under {e} the
// union is the same, so the one state is its own successor both ways.
TEST(ReferenceStateSpace, ContextEntitiesPresentInTheStateAlsoCount)
{
    // a state may hold a context entity (an initial context named it, or a
    // reaction produced it); it counts whatever the context
    System sys = systemOf(file({rule({"e"}, {}, {"e", "a"})}, {"e"}, {{"e"}}));
    StateSpace space = explore(sys);
    EXPECT_EQ(reachableTexts(sys, space), (std::set<std::string>{"{ e a }"}));
}

// The entities section comes first, so z gets the lowest identifier although the reactions name x
// before it, and the reactants {x, z} print as z x. The empty optional is skipped, the repeated
// reaction is listed twice, and the repeated initial context {x} is merged.
TEST(ReferenceListings, AtomsAreNumberedByFirstAppearance)
{
    InputFile in;
    Section entities;
    entities.kind = Section::ContextEntities;
    entities.entities = {"z"};
    Section reactions;
    reactions.kind = Section::Reactions;
    reactions.reactions = {std::nullopt, rule({"x", "z"}, {}, {"y"}), rule({"x", "z"}, {}, {"y"})};
    Section init;
    init.kind = Section::InitialContexts;
    init.initContexts = {{"x"}, {"z", "y"}, {}, {"x"}};
    in.sections = {entities, reactions, init};
    System sys = systemOf(in);
    EXPECT_EQ(reactionsListing(sys), "# Reactions:\n"
                                     " * (R={ z x },I={ },P={ y })\n"
                                     " * (R={ z x },I={ },P={ y })\n");
    // identifiers: z 0, x 1, y 2; {z y} is the sequence 0 2, before {x}, 1
    EXPECT_EQ(systemListing(sys), "# Initial states:\n"
                                  " *\n"
                                  " * z y\n"
                                  " * x\n"
                                  "# Context entities: z\n" +
                                      reactionsListing(sys));
}

TEST(ReferenceListings, InitialContextsMayNameOnlyEarlierAtoms)
{
    InputFile in = file({rule({"a"}, {}, {"b"})}, {}, {{"a"}});
    // Without a formula, file builds three sections, so index 2 is the initial contexts. After the
    // swap, a is looked up before a reaction has introduced it, and interpret reports that instead
    // of numbering it.
    std::swap(in.sections[0], in.sections[2]);  // initial contexts first
    System sys;
    EXPECT_NE(interpret(in, sys), "");
}

// The rows pin down the spelling: binary connectives bring their own parentheses while ~ adds
// none, names inside a context are sorted by byte and printed once, and repeated contexts stay
// repeated. In byte order B precedes the lower-case names, and a-1, a1, a_1 follow the codes of
// their second characters.
TEST(ReferenceText, FormulaTexts)
{
    struct Row {
        FormulaPtr f;
        const char* text;
    } rows[] = {
        {op(And, guarded(EXk, bx(BoolExpr::And, ent("e"), bx(BoolExpr::Not, ent("c"))), atom("d")),
            listed(AGk, {{"e"}, {"e", "c"}}, op(Not, atom("a")))),
         "(E< (e AND ~c) >X(d) AND A[ {e},{c,e} ]G(~a))"},
        {op(EU, atom("a"), op(Or, atom("b"), atom("c"))), "EU(a,(b OR c))"},
        {op(Not, op(EX, atom("a"))), "~EX(a)"},
        {listed(AUk, {{"b", "a"}, {}}, atom("p"), op(Not, atom("q"))), "A[ {a,b},{} ]U(p,~q)"},
        {guarded(EFk, bx(BoolExpr::Not, bx(BoolExpr::Or, ent("x"), ent("y"))), atom("z")), "E< ~(x OR y) >F(z)"},
        {listed(EXk, {{"a"}, {"a"}}, atom("b")), "E[ {a},{a} ]X(b)"},
        {listed(EXk, {{"a", "a"}}, atom("b")), "E[ {a} ]X(b)"},
        {listed(EXk, {{"b", "B", "a1", "a-1", "a_1"}}, atom("b")), "E[ {B,a-1,a1,a_1,b} ]X(b)"},
        {op(Implies, op(Xor, atom("p"), atom("q")), op(AF, op(Not, op(Not, atom("r"))))),
         "((p XOR q) IMPLIES AF(~~r))"},
        {op(AX, op(EG, op(AU, atom("a"), op(EF, atom("b"))))), "AX(EG(AU(a,EF(b))))"},
        {guarded(AFk, ent("x"), atom("a")), "A< x >F(a)"},
        {guarded(EGk, bx(BoolExpr::Xor, ent("x"), ent("y")), atom("a")), "E< (x XOR y) >G(a)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(formulaText(*row.f), row.text);
}

// The four contexts by index are { }, {x}, {y} and {x, y}. The list {{x}} permits index 1 alone,
// while the expression x says nothing of y and permits 1 and 3. Naming {x} twice changes nothing.
TEST(ReferenceContexts, ListsPermitWholeContextsExpressionsLeaveOthersFree)
{
    // context bit 0 is x, bit 1 is y (ascending identifier)
    System sys = systemOf(file({rule({"x"}, {}, {"a"})}, {"x", "y"}, {{}}));
    auto permitted = [&](const FormulaPtr& f) { return permittedContexts(sys, *f); };
    using V = std::vector<bool>;
    EXPECT_EQ(permitted(listed(EXk, {{}}, atom("a"))), (V{true, false, false, false}));
    EXPECT_EQ(permitted(listed(EXk, {{"x"}}, atom("a"))), (V{false, true, false, false}));
    EXPECT_EQ(permitted(listed(EXk, {{"x"}, {"y"}, {"x"}}, atom("a"))), (V{false, true, true, false}));
    EXPECT_EQ(permitted(guarded(EXk, ent("x"), atom("a"))), (V{false, true, false, true}));
    EXPECT_EQ(permitted(guarded(EXk, bx(BoolExpr::Not, ent("x")), atom("a"))), (V{true, false, true, false}));
    EXPECT_EQ(permitted(guarded(EXk, bx(BoolExpr::And, ent("x"), bx(BoolExpr::Not, ent("x"))), atom("a"))),
              (V{false, false, false, false}));
    EXPECT_EQ(permitted(op(EX, atom("a"))), (V{true, true, true, true}));
}

// Entity e makes p in the next state, p makes q. From { }: the empty context
// keeps { } for ever, e leads to { p }, then { q } or { p q }.
InputFile signalling(FormulaPtr f) { return file({rule({"e"}, {}, {"p"}), rule({"p"}, {}, {"q"})}, {"e"}, {{}}, f); }

// Each row is judged at the one initial state { }, where neither p nor q holds. EX(p) holds
// because {e} leads to { p }; AX(p) fails because the empty context stays in { }, and listing just
// {e} removes that step. A restriction binds its own operator only: in the EG row over EF(q), the
// inner EF may again use both contexts.
TEST(ReferenceVerdicts, EveryOperatorOnAHandWorkedModel)
{
    // Unsatisfiable, so a node guarded by it permits no step. EF, EU and AG then depend on the
    // current state alone, EX and EG fail, and AX and AF hold. AU holds when either operand does:
    // with p false, ~q as first operand is enough and q is not.
    BoolExprPtr none = bx(BoolExpr::And, ent("e"), bx(BoolExpr::Not, ent("e")));
    struct Row {
        FormulaPtr f;
        bool holds;
    } rows[] = {
        {atom("p"), false},
        {op(Not, atom("p")), true},
        {op(And, op(Not, atom("p")), op(Not, atom("q"))), true},
        {op(Or, atom("p"), atom("q")), false},
        {op(Xor, atom("p"), op(Not, atom("q"))), true},
        {op(Implies, atom("p"), atom("q")), true},
        {op(EX, atom("p")), true},
        {listed(EXk, {{}}, atom("p")), false},
        {listed(AXk, {{"e"}}, atom("p")), true},
        {op(AX, atom("p")), false},
        {op(EF, op(And, atom("p"), atom("q"))), true},
        {listed(EFk, {{}}, atom("q")), false},
        {op(AF, atom("p")), false},  // { } for ever under the empty context
        {guarded(AFk, ent("e"), atom("p")), true},
        {op(EG, op(Not, atom("p"))), true},
        {listed(EGk, {{"e"}}, op(Not, atom("p"))), false},
        {listed(EGk, {{"e"}}, op(EF, atom("q"))), true},
        {op(AG, op(Implies, atom("q"), op(EX, atom("p")))), true},
        {op(AG, op(Implies, atom("q"), op(EX, op(Not, atom("q"))))), false},  // { p q } keeps q
        {op(AG, op(Not, op(And, atom("p"), atom("q")))), false},
        {guarded(AGk, bx(BoolExpr::Not, ent("e")), op(Not, atom("p"))), true},
        {op(EU, op(Not, atom("q")), atom("q")), true},
        {listed(EUk, {{}}, op(Not, atom("q")), atom("q")), false},
        {op(AU, op(Not, atom("q")), atom("p")), false},
        {listed(AUk, {{"e"}}, op(Not, atom("q")), atom("p")), true},
        {listed(AUk, {{"e"}}, atom("q"), atom("p")), false},  // q fails before p comes
        // a restriction that permits nothing: no path has a step
        {guarded(EXk, none, op(Not, atom("p"))), false},
        {guarded(AXk, none, atom("p")), true},
        {guarded(EFk, none, atom("p")), false},
        {guarded(EFk, none, op(Not, atom("p"))), true},
        {guarded(AGk, none, op(Not, atom("p"))), true},
        {guarded(AGk, none, atom("p")), false},
        {guarded(AFk, none, atom("p")), true},
        {guarded(EGk, none, op(Not, atom("p"))), false},
        {guarded(EUk, none, atom("q"), op(Not, atom("p"))), true},
        {guarded(EUk, none, op(Not, atom("q")), atom("p")), false},
        {guarded(AUk, none, atom("q"), op(Not, atom("p"))), true},
        {guarded(AUk, none, op(Not, atom("q")), atom("p")), true},
        {guarded(AUk, none, atom("q"), atom("p")), false},
    };
    for (const Row& row : rows) {
        // holds reads the formula from the System, so each row needs a system of its own although
        // the reactions are the same.
        System sys = systemOf(signalling(row.f));
        StateSpace space = explore(sys);
        EXPECT_EQ(holds(sys, space), row.holds) << formulaText(*row.f);
        EXPECT_EQ(verdictLine(sys, space),
                  "Formula " + formulaText(*row.f) + (row.holds ? " holds" : " does not hold"));
    }
}

// The initial context {a} makes { b }, where judgement starts. There are no context entities, so
// each state has one successor and the E and A operators agree. EG(b) fails at the second state, {
// a }, and AF(a) is met there.
TEST(ReferenceVerdicts, CyclesThroughSeveralStates)
{
    // a and b alternate: { b } -> { a } -> { b } ...
    auto check = [](FormulaPtr f) {
        System sys = systemOf(file({rule({"a"}, {}, {"b"}), rule({"b"}, {}, {"a"})}, {}, {{"a"}}, f));
        return holds(sys, explore(sys));
    };
    EXPECT_TRUE(check(op(EG, op(Or, atom("a"), atom("b")))));
    EXPECT_FALSE(check(op(EG, atom("b"))));
    EXPECT_TRUE(check(op(AF, atom("a"))));
    EXPECT_TRUE(check(op(AG, op(AF, atom("b")))));
    EXPECT_FALSE(check(op(EF, op(And, atom("a"), atom("b")))));
}

TEST(ReferenceVerdicts, NoInitialStateHoldsVacuously)
{
    // b is a known atom, so the formula passes interpret's check, but there is no state that could
    // refute it.
    System sys = systemOf(file({rule({"a"}, {}, {"b"})}, {}, {}, atom("b")));
    EXPECT_EQ(verdictLine(sys, explore(sys)), "Formula b holds");
}

// EG by cycle search and EF/EU by backward search, against their meaning
// over paths of bounded length on generated systems: an infinite path inside
// a set of n states exists exactly when a path of n steps does.
TEST(ReferenceVerdicts, GraphSearchesAgreeWithBoundedPaths)
{
    // The seed determines the system and also feeds the Rng that draws the formulas and the
    // restriction, so the number in a failure message identifies the case.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        System sys;
        ASSERT_EQ(interpret(generate(seed), sys), "");
        // Without atoms there is no name to put at the leaves of a formula.
        if (sys.atomNames.empty())
            continue;
        StateSpace space = explore(sys);
        const size_t n = space.states.size();
        Rng rng(seed);
        Names entityNames;
        for (uint32_t id : sys.entities)
            entityNames.push_back(sys.atomNames[id]);
        FormulaPtr f = randomFormula(rng, sys.atomNames, entityNames, 1);
        FormulaPtr g = randomFormula(rng, sys.atomNames, entityNames, 1);
        // The operands are evaluated by satisfying itself and taken as given on both sides, so the
        // comparison below tests the outer operator.
        std::vector<bool> fs = satisfying(sys, space, *f), gs = satisfying(sys, space, *g);
        // all contexts, some, one, or none
        FormulaPtr restriction;
        // Without context entities the empty context is the only one, and {{}} permits it.
        // Otherwise seed % 4 chooses: 1 permits the half of the contexts that hold a picked
        // entity, 2 a single context, 3 an empty list and so nothing, 0 a tautology and so
        // everything.
        if (entityNames.empty())
            restriction = listed(EXk, {{}}, f);
        else if (seed % 4 == 1)
            restriction = guarded(EXk, ent(rng.pick(entityNames)), f);
        else if (seed % 4 == 2)
            restriction = listed(EXk, {{rng.pick(entityNames)}}, f);
        else if (seed % 4 == 3)
            restriction = listed(EXk, {}, f);
        else
            restriction =
                guarded(EXk, bx(BoolExpr::Or, ent(entityNames[0]), bx(BoolExpr::Not, ent(entityNames[0]))), f);
        std::vector<bool> k = permittedContexts(sys, *restriction);

        // paths of i steps under k: staying in f (EG), reaching g through f (EU)
        std::vector<bool> stay = fs, until = gs;
        // After i rounds, stay[s] says whether i permitted steps from s can keep f in all i + 1
        // states, and until[s] whether g can be reached through f in at most i steps. n rounds
        // suffice: n steps visit n + 1 states, so one repeats and closes a cycle, and a shortest
        // path to g needs fewer than n steps.
        for (size_t i = 0; i < n; ++i) {
            // Fresh vectors, so that a round reads only the values of the round before; updating
            // in place would mix paths of different lengths.
            std::vector<bool> stay2(n), until2(n);
            for (size_t s = 0; s < n; ++s)
                for (size_t c = 0; c < k.size(); ++c) {
                    // If nothing is permitted, stay2 remains false everywhere and until keeps gs,
                    // as in the hand-worked rows for an empty restriction.
                    if (!k[c])
                        continue;
                    stay2[s] = stay2[s] || (fs[s] && stay[space.next[s][c]]);
                    until2[s] = until2[s] || (fs[s] && until[space.next[s][c]]);
                }
            // stay is replaced because its path must have the full length, while until accumulates
            // because g may have been reached earlier.
            for (size_t s = 0; s < n; ++s) {
                stay[s] = stay2[s];
                until[s] = until[s] || until2[s];
            }
        }
        // The copy keeps the contexts and the operand f, so the table k describes the steps of
        // both formulas; EU needs just its second operand added.
        auto eg = std::make_shared<Formula>(*restriction);
        eg->code = EGk;
        auto eu = std::make_shared<Formula>(*restriction);
        eu->code = EUk;
        eu->b = g;
        // Compared at each reachable state, which is stricter than a verdict on the initial ones.
        EXPECT_EQ(satisfying(sys, space, *eg), stay) << "seed " << seed << " " << formulaText(*eg);
        EXPECT_EQ(satisfying(sys, space, *eu), until) << "seed " << seed << " " << formulaText(*eu);
    }
}

}  // namespace
}  // namespace ref
