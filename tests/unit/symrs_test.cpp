// The symbolic encoding of small systems built through the RctSys builders,
// checked against the result function evaluated by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/memtime.h"
#include "frontend/options.h"
#include "model/rs.h"
#include "symbolic/symrs.h"

namespace {

using Names = std::vector<std::string>;

// One parsed system and its encoding, set up as the run does. Not movable:
// the encoding points into it.
struct System {
    // rs and srs work through this object's address, so a change such as a new verbosity reaches
    // them even after encode().
    Options opts;
    RctSys rs;
    SymRS srs;

    System() { rs.opts = &opts; }
    // Declaring the copy constructor also keeps the compiler from generating a move constructor.
    System(const System&) = delete;

    // Names are numbered at their first mention, so the order of arguments and of chained calls
    // decides which variables an atom gets.
    System& reaction(const Names& rctt, const Names& inhib, const Names& prod)
    {
        for (auto& n : rctt)
            rs.pushReactant(n);
        for (auto& n : inhib)
            rs.pushInhibitor(n);
        for (auto& n : prod)
            rs.pushProduct(n);
        rs.commitReaction();
        return *this;
    }
    // A name not seen before becomes an atom as well, so an entity has a present-state and a
    // successor variable besides its context variable.
    System& contextEntities(const Names& names)
    {
        for (auto& n : names)
            rs.addActionAtom(n);
        return *this;
    }
    // The names must be atoms already, or pushStateAtom ends the process. An empty list still
    // commits a context, the empty one, which is not the same as making no call.
    System& initialContext(const Names& names)
    {
        for (auto& n : names)
            rs.pushStateAtom(n);
        rs.commitInitState();
        return *this;
    }
    // Call it once the system is built and the options that shape the encoding, such as partTrans
    // and reorderTrans, are set. The number of atoms and entities at this moment fixes the
    // variables.
    SymRS& encode()
    {
        srs.setUp(&rs, &opts);
        srs.encode();
        return srs;
    }
    uint32_t atoms() const { return static_cast<uint32_t>(rs.atomNames.size()); }
    // Variables by atom name.
    const BDD& state(const std::string& name) const { return (*srs.pv)[rs.getAtomID(name)]; }
    const BDD& succ(const std::string& name) const { return (*srs.pv_succ)[rs.getAtomID(name)]; }
    // The name must be a context entity: stateToAct holds -1 for other atoms, which is no index
    // into pv_act.
    const BDD& context(const std::string& name) const
    {
        return (*srs.pv_act)[static_cast<size_t>(srs.stateToAct[rs.getAtomID(name)])];
    }
};

// The result of a set of present atoms: the products of every reaction whose
// reactants are all present and whose inhibitors are all absent.
AtomSet resultOf(const RctSys& rs, const AtomSet& present)
{
    AtomSet result;
    for (const RctSys::Reaction& r : rs.reactions) {
        // std::includes needs both ranges sorted, which the ordered sets provide. With no
        // reactants it is true, so such a reaction depends on its inhibitors alone.
        const bool reactants = std::includes(present.begin(), present.end(), r.rctt.begin(), r.rctt.end());
        bool inhibited = false;
        for (AtomID b : r.inhib)
            inhibited = inhibited || present.count(b) != 0;
        // Several reactions may add the same product. An atom that no enabled reaction produces is
        // absent from the result, even if it was present before.
        if (reactants && !inhibited)
            result.insert(r.prod.begin(), r.prod.end());
    }
    return result;
}

// Bit i of the mask selects universe[i], so counting the mask from 0 to 2^n - 1 gives each subset
// once: mask 5 over {0, 1, 2} is {0, 2}. Bits beyond the universe are ignored, so ~0u selects all
// of it. The universe must have no more entries than unsigned has bits.
AtomSet fromMask(unsigned mask, const std::vector<AtomID>& universe)
{
    AtomSet set;
    for (size_t i = 0; i < universe.size(); ++i)
        if ((mask >> i) & 1u)
            set.insert(universe[i]);
    return set;
}

std::vector<AtomID> allAtoms(const System& s)
{
    std::vector<AtomID> ids;
    for (AtomID i = 0; i < s.atoms(); ++i)
        ids.push_back(i);
    return ids;
}

// A position in this list is not an identifier. With the entities e = 1 and f = 2, bit 0 of a
// context mask stands for atom 1.
std::vector<AtomID> contextAtoms(const System& s)
{
    return std::vector<AtomID>(s.rs.actionAtoms.begin(), s.rs.actionAtoms.end());
}

// A full assignment: state W on the present-state variables, context K on
// the context variables, state W2 on the successor variables.
std::vector<bool> assignment(const System& s, const AtomSet& w, const AtomSet& k, const AtomSet& w2)
{
    // Atom i sits at index 2i, its successor at 2i + 1, and the contexts start at 2n: with 3 atoms
    // the first one is variable 6. The vector covers the whole manager, since Eval looks up
    // variables by index and the shared store may hold more than this system uses; those stay
    // false.
    const uint32_t n = s.atoms();
    std::vector<bool> a(static_cast<size_t>(s.srs.cuddMgr->ReadSize()), false);
    for (AtomID i : w)
        a[2 * i] = true;
    for (AtomID i : w2)
        a[2 * i + 1] = true;
    for (AtomID i : k)
        a[2 * n + static_cast<size_t>(s.srs.stateToAct[i])] = true;
    return a;
}

// Writes identifiers, not names; the empty set gives "{ }".
std::string setText(const AtomSet& set)
{
    std::string text = "{";
    for (AtomID a : set)
        text += " " + std::to_string(a);
    return text + " }";
}

// The relation admits exactly (W, K, result of W joined with K).
std::string checkRelation(const System& s, const BDD& relation)
{
    // Tries every combination, 2^(2n + k) evaluations for n atoms and k entities: 4096 for 5 atoms
    // and 2 entities, so it suits small systems only. It returns the first disagreement as text
    // and "" for none, so a failed comparison with "" shows the offending case.
    const std::vector<AtomID> atoms = allAtoms(s), entities = contextAtoms(s);
    for (unsigned w = 0; w < (1u << atoms.size()); ++w)
        for (unsigned k = 0; k < (1u << entities.size()); ++k) {
            const AtomSet state = fromMask(w, atoms), context = fromMask(k, entities);
            // An entity can be in the state, in the context or in both; the union counts it as
            // present in all three cases.
            AtomSet present = state;
            present.insert(context.begin(), context.end());
            const AtomSet expected = resultOf(s.rs, present);
            for (unsigned w2 = 0; w2 < (1u << atoms.size()); ++w2) {
                const AtomSet succ = fromMask(w2, atoms);
                // Works in both directions: the expected successor must be admitted and all others
                // refused, so a relation that is too loose fails as surely as one that is too
                // tight.
                if (relation.Eval(assignment(s, state, context, succ)) != (succ == expected))
                    return "state " + setText(state) + " context " + setText(context) + " successor " + setText(succ) +
                           (succ == expected ? " missing" : " admitted");
            }
        }
    return "";
}

// The relation of either form: the conjunction of its parts.
BDD conjunction(const SymRS& srs)
{
    // Starting from true makes an empty list of parts, as in a system without atoms, the trivial
    // relation. Encoding fills just one of trp and trm and leaves the other null, which tells the
    // two forms apart.
    BDD all = srs.cuddMgr->bddOne();
    for (const BDD& part : *(srs.trp != nullptr ? srs.trp : srs.trm))
        all *= part;
    return all;
}

// The initial states are the results of the declared contexts under the
// empty context, over the present-state variables only.
std::string checkInitialStates(const System& s)
{
    // A set, because several contexts can have one result. It stays empty when no context was
    // declared, and then no state may be admitted.
    std::set<AtomSet> expected;
    for (const AtomSet& w : s.rs.initStates)
        expected.insert(resultOf(s.rs, w));
    const std::vector<AtomID> atoms = allAtoms(s), entities = contextAtoms(s);
    for (unsigned w = 0; w < (1u << atoms.size()); ++w) {
        const AtomSet state = fromMask(w, atoms);
        const bool in = expected.count(state) != 0;
        // The other variables must not matter.
        const AtomSet someContext = fromMask(~0u, entities), someSucc = fromMask(w * 5 + 3, atoms);
        // The first evaluation has all contexts and successors false; the second has all contexts
        // true and a pattern of successors that changes with w, for example w = 1 gives mask 8,
        // atom 3 alone. Both must agree with the expected answer.
        if (s.srs.initStates->Eval(assignment(s, state, {}, {})) != in ||
            s.srs.initStates->Eval(assignment(s, state, someContext, someSucc)) != in)
            return "state " + setText(state) + (in ? " missing" : " admitted");
    }
    return "";
}

using Builder = void (*)(System&);

// Lambdas without captures convert to the plain function pointer, so the table can list the
// builders in place.
struct Model {
    const char* name;
    Builder build;
};

// Hand-made systems, each holding some of the cases the relation must get right.
const Model kModels[] = {
    {"context entities as reactants and inhibitors",
     [](System& s) {
         s.reaction({"a", "e"}, {"f"}, {"b"});
         s.reaction({"b"}, {"a"}, {"a", "c"});
         s.contextEntities({"e", "f"});
         // None of the three contexts enables a reaction: {a} lacks e, {e} lacks a. All of them
         // result in the empty state, the single initial state here.
         s.initialContext({"a"}).initialContext({"e"}).initialContext({});
     }},
    {"always enabled, never enabled, never produced",
     [](System& s) {
         s.reaction({}, {}, {"a"});        // no reactants, no inhibitors
         s.reaction({"b"}, {"b"}, {"c"});  // reactant and inhibitor at once
         s.reaction({}, {"a"}, {"b"});     // no reactants, one inhibitor
         s.reaction({"c"}, {}, {"d"});     // no inhibitors
         s.rs.addAtom("z");                // produced by nothing
         // {z} gives {a b}: the first reaction is always enabled and the third runs because a is
         // absent. {b c} gives {a b d}. c is in no result, as its only reaction needs b both
         // present and absent.
         s.initialContext({"z"}).initialContext({"b", "c"});
     }},
    {"duplicated reactions and shared products",
     [](System& s) {
         s.reaction({"a"}, {"b"}, {"c", "a"});
         s.reaction({"a"}, {"b"}, {"c", "a"});
         s.reaction({"b"}, {}, {"c"});
         s.contextEntities({"b"});
         // {a} gives {a c}. With b present as well, the first two reactions are inhibited and the
         // third gives {c}.
         s.initialContext({"a"}).initialContext({"a", "b"});
     }},
    {"no reactions",
     [](System& s) {
         s.contextEntities({"x", "y"});
         s.initialContext({"x"});
     }},
    {"no context entities",
     [](System& s) {
         s.reaction({"p"}, {"q"}, {"q"});
         s.reaction({"q"}, {}, {"p"});
         // The results are {q} for {p}, {p} for {q}, and {p} again for {p q}, where q blocks the
         // first reaction; so two initial states remain from three contexts.
         s.initialContext({"p"}).initialContext({"q"}).initialContext({"p", "q"});
     }},
    {"no atoms", [](System& s) { s.initialContext({}); }},
    {"no atoms, no initial context", [](System&) {}},
};

// Random systems from a fixed seed, for combinations no one thought of.
void randomSystem(System& s, unsigned seed)
{
    // The generator is seeded here and nowhere else, so the two builds that checkBothForms makes
    // from one seed get the same system.
    std::mt19937 random(seed);
    const int atoms = 2 + static_cast<int>(random() % 4);
    auto pick = [&](int maxSize) {
        Names names;
        const int size = static_cast<int>(random() % static_cast<unsigned>(maxSize + 1));
        // A name can be drawn twice, and the pending sets then hold it once, so a reaction may
        // have fewer atoms than were drawn.
        for (int i = 0; i < size; ++i)
            names.push_back("a" + std::to_string(random() % static_cast<unsigned>(atoms)));
        return names;
    };
    const int reactions = static_cast<int>(random() % 7);
    for (int r = 0; r < reactions; ++r)
        s.reaction(pick(2), pick(1), pick(2));
    s.contextEntities(pick(2));
    // Gives zero to two contexts; the bound is drawn again at each test of the loop.
    for (int i = 0; i < static_cast<int>(random() % 3); ++i) {
        // Names that no reaction or entity has introduced are dropped, as pushStateAtom would end
        // the process on them. If none is left, the empty context is committed.
        Names known;
        for (const std::string& n : pick(2))
            if (s.rs.hasAtom(n))
                known.push_back(n);
        s.initialContext(known);
    }
}

// One system encoded in the monolithic and in the partitioned form. The pointers allow returning
// the pair by value, which System itself does not, and keep the addresses that the encodings hold
// unchanged.
struct Encoded {
    std::unique_ptr<System> mono, part;
};

// build runs twice and must give the same system both times, or the later comparisons mean
// nothing. partTrans has to be set before encode(), which chooses the form by it.
Encoded encodeBothForms(const std::function<void(System&)>& build)
{
    Encoded e{std::make_unique<System>(), std::make_unique<System>()};
    build(*e.mono);
    build(*e.part);
    e.part->opts.partTrans = true;
    e.mono->encode();
    e.part->encode();
    return e;
}

// Both forms keep one part per atom. The ASSERT lines return early on a null pointer or a wrong
// size, because the lines after them dereference the lists; ASSERT needs a function returning
// void.
void checkBothForms(const std::string& name, const std::function<void(System&)>& build)
{
    Encoded e = encodeBothForms(build);
    ASSERT_NE(e.mono->srs.trm, nullptr) << name;
    ASSERT_EQ(e.mono->srs.trm->size(), e.mono->atoms()) << name;
    EXPECT_EQ(e.mono->srs.trp, nullptr) << name;
    ASSERT_NE(e.part->srs.trp, nullptr) << name;
    EXPECT_EQ(e.part->srs.trm, nullptr) << name;
    ASSERT_EQ(e.part->srs.trp->size(), e.part->atoms()) << name;
    // Only the monolithic form is enumerated. Under one variable order a function has exactly one
    // diagram, so the equality below carries the result over to the partitioned form.
    EXPECT_EQ(checkRelation(*e.mono, conjunction(e.mono->srs)), "") << name;
    // Both systems share the one manager and the same variables, so their
    // diagrams compare directly.
    EXPECT_TRUE(conjunction(e.part->srs) == conjunction(e.mono->srs)) << name;
    EXPECT_EQ(checkInitialStates(*e.mono), "") << name;
    EXPECT_EQ(checkInitialStates(*e.part), "") << name;
    EXPECT_TRUE(*e.part->srs.initStates == *e.mono->srs.initStates) << name;
}

TEST(SymRSRelation, HandMadeSystemsInBothForms)
{
    for (const Model& m : kModels)
        checkBothForms(m.name, m.build);
}

TEST(SymRSRelation, RandomSystemsInBothForms)
{
    // The seed in the message is enough to rebuild a failing system with randomSystem.
    for (unsigned seed = 1; seed <= 40; ++seed)
        checkBothForms("seed " + std::to_string(seed), [seed](System& s) { randomSystem(s, seed); });
}

TEST(SymRSRelation, EachPartitionIsItsAtomsEquivalence)
{
    Encoded e = encodeBothForms([](System& s) {
        s.reaction({"a"}, {"e"}, {"b"});
        s.rs.addAtom("c");
        s.contextEntities({"e"});
    });
    const System& s = *e.part;
    // e is an entity, so it is present through its state or its context variable; a has the state
    // variable alone. Only one reaction produces b, so this is the whole condition for b.
    const BDD cond = s.state("a") * !(s.state("e") + s.context("e"));
    const std::vector<BDD>& trp = *s.srs.trp;
    EXPECT_TRUE(trp[s.rs.getAtomID("b")] == (cond * s.succ("b") + !cond * !s.succ("b")));
    // Nothing produces these atoms, so their condition is false, and "successor if and only if
    // false" reduces to the negated successor. That a is a reactant makes no difference.
    for (const char* unproduced : {"a", "c", "e"})
        EXPECT_TRUE(trp[s.rs.getAtomID(unproduced)] == !s.succ(unproduced)) << unproduced;
}

TEST(SymRSRelation, NoReactionsMeansEveryPartitionIsAbsence)
{
    // The two entities are the only atoms, hence two parts.
    Encoded e = encodeBothForms([](System& s) { s.contextEntities({"x", "y"}); });
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE((*e.part->srs.trp)[i] == !(*e.part->srs.pv_succ)[i]);
}

TEST(SymRSRelation, NoAtomsGivesTheTrivialRelation)
{
    Encoded e = encodeBothForms([](System&) {});
    EXPECT_TRUE(e.part->srs.trp->empty());
    EXPECT_TRUE(conjunction(e.mono->srs).IsOne());
}

TEST(SymRSRelation, DuplicateReactionsAddNothing)
{
    // Both systems mention a first and b second, so the names have the same variables in each and
    // the relations can be compared.
    System once, twice;
    once.reaction({"a"}, {"b"}, {"b"}).reaction({"b"}, {}, {"a"});
    twice.reaction({"a"}, {"b"}, {"b"}).reaction({"a"}, {"b"}, {"b"}).reaction({"b"}, {}, {"a"});
    EXPECT_TRUE(conjunction(once.encode()) == conjunction(twice.encode()));
}

// (x_i <-> x_j) over far-apart variables: enough live nodes to make the
// manager sift while the relation is built.
BDD bulk(Cudd& mgr, int base, int n)
{
    // With the variables in index order, the whole first half must be remembered until its
    // partners come: roughly 3 * 2^n nodes, some 12000 for n = 12. With partners side by side a
    // few nodes per pair are enough, so sifting shrinks the diagram sharply. The range from base
    // must stay clear of the encoded systems' variables.
    BDD f = mgr.bddOne();
    for (int i = 0; i < n; ++i)
        f *= !(mgr.bddVar(base + i) ^ mgr.bddVar(base + n + i));
    return f;
}

TEST(SymRSRelation, ReorderingWhileEncodingKeepsTheRelation)
{
    auto build = [](System& s) {
        s.reaction({"a", "e"}, {"f"}, {"b"});
        s.reaction({"b"}, {"a"}, {"a", "c"});
        s.reaction({"c"}, {"e"}, {"d", "a"});
        s.contextEntities({"e", "f"});
        s.initialContext({"a", "c"});
    };
    // Encoded before any reordering is asked for, to serve as the reference.
    Encoded plain = encodeBothForms(build);
    Cudd mgr;
    // The system has 6 atoms and 2 entities, so it uses variables 0 to 13, far below 500. Although
    // this is a separate manager object, its nodes are in the store that the encoding uses too.
    const BDD held = bulk(mgr, 500, 12);
    ASSERT_GT(held.nodeCount(), 10000);
    const int before = held.nodeCount();
    System sifted;
    build(sifted);
    sifted.opts.reorderTrans = true;
    sifted.encode();
    // Nothing else changes the held diagram, so a smaller size proves that the variables moved.
    // Without this check the test would also pass with no reordering at all.
    EXPECT_LT(held.nodeCount(), before) << "no reordering happened";
    // Sifting changes the shape of the diagrams but not the functions they stand for, so the
    // reference made earlier must still be equal.
    EXPECT_TRUE(conjunction(sifted.srs) == conjunction(plain.mono->srs));
    EXPECT_EQ(checkRelation(sifted, conjunction(sifted.srs)), "");
    EXPECT_TRUE(*sifted.srs.initStates == *plain.mono->srs.initStates);
}

// --- variables and the atom-to-context map ---

TEST(SymRSVariables, FollowTheInterleavedOrderWithContextsLast)
{
    System s;
    s.contextEntities({"p"});
    s.rs.addAtom("q");
    s.contextEntities({"r"});
    const SymRS& srs = s.encode();
    Cudd& mgr = *srs.cuddMgr;
    // The entities are numbered among themselves in identifier order: p (0) is context 0, q (1) is
    // no entity and gets -1, r (2) is context 1.
    EXPECT_EQ(srs.stateToAct, (std::vector<int32_t>{0, -1, 1}));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE((*srs.pv)[i] == mgr.bddVar(static_cast<int>(2 * i)));
        EXPECT_TRUE((*srs.pv_succ)[i] == mgr.bddVar(static_cast<int>(2 * i + 1)));
    }
    // Three atoms use variables 0 to 5, so the contexts begin at 2 * 3 = 6.
    ASSERT_EQ(srs.pv_act->size(), 2u);
    EXPECT_TRUE((*srs.pv_act)[0] == mgr.bddVar(6));
    EXPECT_TRUE((*srs.pv_act)[1] == mgr.bddVar(7));
    EXPECT_TRUE(*srs.pv_E == mgr.bddVar(0) * mgr.bddVar(2) * mgr.bddVar(4));
    EXPECT_TRUE(*srs.pv_succ_E == mgr.bddVar(1) * mgr.bddVar(3) * mgr.bddVar(5));
    EXPECT_TRUE(*srs.pv_act_E == mgr.bddVar(6) * mgr.bddVar(7));
}

TEST(SymRSVariables, NoContextEntitiesAndNoAtoms)
{
    System plain;
    plain.reaction({"a"}, {}, {"b"});
    const SymRS& p = plain.encode();
    EXPECT_EQ(p.stateToAct, (std::vector<int32_t>{-1, -1}));
    EXPECT_TRUE(p.pv_act->empty());
    // A conjunction over no variables is the constant true.
    EXPECT_TRUE(p.pv_act_E->IsOne());

    System empty;
    const SymRS& e = empty.encode();
    EXPECT_TRUE(e.stateToAct.empty());
    EXPECT_TRUE(e.pv->empty() && e.pv_succ->empty() && e.pv_act->empty());
    EXPECT_TRUE(e.pv_E->IsOne() && e.pv_succ_E->IsOne() && e.pv_act_E->IsOne());
    // With no declared context there is no initial state at all: the set is false, not the set
    // holding the empty state.
    EXPECT_TRUE(e.initStates->IsZero());
}

struct Output {
    std::string out, err;
};

// Takes both streams, because the diagnostics go to standard error and the map dump to standard
// output. A capture must be fetched before the same stream can be captured again, so both are read
// here.
Output encodeCapturing(System& s)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    s.encode();
    Output o;
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    return o;
}

TEST(SymRSDiagnostics, LinesInTheirOrderAtEachLevel)
{
    const std::string d1 = "ii VERBOSE(1): symrs (", d2 = "ii VERBOSE(2): symrs (", d3 = "ii VERBOSE(3): symrs (";
    const std::string head =
        d1 + "encode:379): Encoding...\n" + d1 + "mapStateToAct:356): Mapping state variables to action variables\n" +
        d1 + "initBDDvars:142): Preparing BDD variables\n" + d1 + "initBDDvars:171): Variables ready\n" + d1 +
        "encodeTransitions:178): Decomposing reactions\n" + d1 + "encodeTransitions:192): Encoding reactions\n";
    // The line about a single state appears twice because the system below declares two contexts.
    // The text is compared letter for letter.
    const std::string tail = d1 + "encodeTransitions:289): Reactions ready\n" + d1 +
                             "encodeInitStates:317): Encoding initial states\n" + d1 +
                             "encodeInitStates:330): Encoding a single inital state\n" + d1 +
                             "encodeInitStates:330): Encoding a single inital state\n" + d1 +
                             "encodeInitStates:351): Initial states encoded\n" + d1 + "encode:399): Encoding done\n";
    const std::string mono = d1 + "encodeTransitions:201): Using monolithic transition relation encoding\n";
    const std::string part = d1 + "encodeTransitions:196): Using partitioned transition relation encoding\n";
    // Appears from level 3 on, once per atom, with the identifier as its number.
    auto succ = [&](int i) {
        return d3 + "encodeTransitions:207): Encoding for successor " + std::to_string(i) + "\n";
    };
    // Printed for each request to reorder, one per part, so the two atoms give two lines even
    // where the store is too small for the sifting to run.
    const std::string reorder = d2 + "encodeTransitions:246): Reordering\n";
    struct Case {
        const char* name;
        unsigned verbose;
        bool partitioned, reorder;
        std::string err;
    };
    const Case cases[] = {
        {"silent", 0, false, false, ""},
        {"level 1", 1, false, false, head + mono + tail},
        {"level 1 partitioned", 1, true, false, head + part + tail},
        {"level 2 reordering below the minimum", 2, false, true, head + mono + reorder + reorder + tail},
        {"level 3 partitioned reordering", 3, true, true, head + part + succ(0) + reorder + succ(1) + reorder + tail},
        {"level 9", 9, false, false, head + mono + succ(0) + succ(1) + tail},
    };
    for (const Case& c : cases) {
        System s;
        s.reaction({"a"}, {}, {"b"});
        s.initialContext({"a"}).initialContext({});
        // Set only after the system is built: rs announces new atoms from level 2 on, and those
        // lines would otherwise be part of the captured text if building were captured too.
        s.opts.verbose = c.verbose;
        s.opts.partTrans = c.partitioned;
        s.opts.reorderTrans = c.reorder;
        const Output o = encodeCapturing(s);
        EXPECT_EQ(o.err, c.err) << c.name;
        EXPECT_EQ(o.out, "") << c.name;
    }
}

TEST(SymRSDiagnostics, MapDumpFromLevelTenOnStandardOutput)
{
    System s;
    s.contextEntities({"p"});
    s.rs.addAtom("q");
    s.contextEntities({"r"});
    s.opts.verbose = 10;
    // The dump needs level 10 although its lines are labelled 9; at level 9 standard output stays
    // empty, as the cases above require.
    const Output o = encodeCapturing(s);
    EXPECT_EQ(o.out, "ii VERBOSE(9): stateToAct[0] = 0\n"
                     "ii VERBOSE(9): stateToAct[1] = -1\n"
                     "ii VERBOSE(9): stateToAct[2] = 1\n");
    EXPECT_NE(o.err.find("ii VERBOSE(1): symrs (encode:379): Encoding...\n"), std::string::npos);

    // Without atoms the map has no entries, so even level 10 prints nothing to standard output.
    System empty;
    empty.opts.verbose = 10;
    EXPECT_EQ(encodeCapturing(empty).out, "");
}

TEST(SymRSDiagnostics, NoInitialContextMeansNoInitialStates)
{
    System s;
    // This reaction is enabled under any context, so if the empty context were assumed when none
    // is declared, {a} would show up as an initial state.
    s.reaction({}, {}, {"a"});
    s.opts.verbose = 1;
    const Output o = encodeCapturing(s);
    EXPECT_EQ(o.err.find("Encoding a single inital state"), std::string::npos);
    EXPECT_TRUE(s.srs.initStates->IsZero());
}

TEST(SymRSStatistics, MeasuredOnlyWhenAskedAndOnlyOverTheEncoding)
{
    System unmeasured;
    unmeasured.reaction({"a"}, {}, {"b"});
    unmeasured.encode();
    EXPECT_EQ(unmeasured.opts.encTime, 0);
    EXPECT_EQ(unmeasured.opts.encMem, 0);

    // Spend CPU time before the encoding: it must not be counted.
    volatile double sink = 0;
    // userCpuSeconds counts for the whole process, so after this loop a figure taken from the
    // start of the process would be at least 0.3 and break the limit of 0.2 below. The volatile
    // sink keeps the compiler from dropping the additions.
    for (long i = 0; userCpuSeconds() < 0.3; ++i)
        sink = sink + static_cast<double>(i);
    System measured;
    measured.reaction({"a"}, {}, {"b"});
    measured.opts.measure = true;
    measured.encode();
    EXPECT_GE(measured.opts.encTime, 0);
    EXPECT_LT(measured.opts.encTime, 0.2);
    // The memory figure may be negative, so it is bounded on both sides instead of being compared
    // with 0.
    EXPECT_LT(measured.opts.encMem, 64);
    EXPECT_GT(measured.opts.encMem, -64);
}

// --- state and context encodings ---

struct Encodings : ::testing::Test {
    // The atoms are numbered a = 0, x = 1, b = 2, c = 3, y = 4. The members a, b and c hold state
    // variables, x and y context variables; the state variable of the entity x is s.state("x").
    System s;
    SymRS* srs = nullptr;
    BDD a, b, c, x, y;
    AtomID ida = 0, idc = 0, idx = 0;
    void SetUp() override
    {
        s.reaction({"a"}, {"x"}, {"b"});
        s.rs.addAtom("c");
        s.contextEntities({"x", "y"});
        srs = &s.encode();
        a = s.state("a");
        b = s.state("b");
        c = s.state("c");
        x = s.context("x");
        y = s.context("y");
        ida = s.rs.getAtomID("a");
        idc = s.rs.getAtomID("c");
        idx = s.rs.getAtomID("x");
    }
    // The one state holding exactly the given atoms, built literal by literal.
    BDD exactly(const AtomSet& atoms) const
    {
        // Goes through all atoms, so the absent ones are negated and not left open. It does
        // without compState, which makes it an independent reference for that method.
        BDD state = srs->cuddMgr->bddOne();
        for (AtomID i = 0; i < srs->totalAtoms; ++i)
            state *= atoms.count(i) ? (*srs->pv)[i] : !(*srs->pv)[i];
        return state;
    }
};

TEST_F(Encodings, CompleteStatesAndContexts)
{
    Cudd& mgr = *srs->cuddMgr;
    // True forces no variable, so the completion makes all of them false: the empty state.
    EXPECT_TRUE(srs->compState(mgr.bddOne()) == exactly({}));
    EXPECT_TRUE(srs->compState(mgr.bddZero()).IsZero());
    // a + b forces neither atom, since each can be false while the other is true. Both are
    // therefore negated, and (a + b) * !a * !b is false.
    EXPECT_TRUE(srs->compState(a + b).IsZero());
    EXPECT_TRUE(srs->compState(a * c) == exactly({ida, idc}));
    EXPECT_TRUE(srs->compState(a * !c) == exactly({ida}));
    EXPECT_TRUE(srs->compContext(mgr.bddOne()) == srs->encNoContext());
    EXPECT_TRUE(srs->encNoContext() == !x * !y);
    EXPECT_TRUE(srs->compContext(x) == x * !y);
    EXPECT_TRUE(srs->compContext(x + y).IsZero());
}

// The completion as defined: each variable v with s AND NOT v satisfiable,
// tested on the argument and conjoined one at a time.
BDD completedByDefinition(const BDD& s, const std::vector<BDD>& vars)
{
    BDD result = s;
    // The test must read s and not the growing result. For a + b, testing the result would add !a
    // first, then find b forced and end with {b}, where the definition gives false.
    for (const BDD& v : vars)
        if (!(s * !v).IsZero())
            result *= !v;
    return result;
}

// Random functions of the atoms' variables, some forcing several variables
// true and leaving others free or tied, so that the completion has to tell
// the forced variables from the rest among the ones the argument reads.
TEST(SymRSCompletion, MatchesTheDefinitionOnRandomFunctions)
{
    System s;
    Names names;
    for (int i = 0; i < 9; ++i)
        names.push_back("a" + std::to_string(i));
    s.reaction(names, {}, {"a0"});
    s.contextEntities({"a1", "a3", "a4", "a6", "a8"});
    const SymRS& srs = s.encode();
    std::mt19937 gen(5);
    // The same variable can come up twice or be negated after it was forced. Then a tie becomes
    // true or f becomes false, and the completion has to handle these cases too.
    auto pick = [&](const std::vector<BDD>& vars) { return vars[gen() % vars.size()]; };
    for (int round = 0; round < 200; ++round) {
        // Each round runs the recipe once over the state variables and once over the context
        // variables; f reads one group only.
        for (const std::vector<BDD>* vars : {srs.pv, srs.pv_act}) {
            BDD f = srs.cuddMgr->bddOne();
            const int forced = static_cast<int>(gen() % 5);
            for (int k = 0; k < forced; ++k)
                f *= pick(*vars);
            // The first case forces neither variable by itself, so the completion is false unless
            // one of the two is forced otherwise. The second ties two variables, the third rules
            // one out, and the last leaves a plain conjunction.
            switch (gen() % 4) {
            case 0: f *= pick(*vars) + pick(*vars); break;
            case 1: f *= !(pick(*vars) ^ pick(*vars)); break;
            case 2: f *= !pick(*vars); break;
            default: break;
            }
            // Comparing the pointers tells which group f was built from and so which completion
            // applies.
            const bool states = vars == srs.pv;
            const BDD completed = states ? srs.compState(f) : srs.compContext(f);
            EXPECT_TRUE(completed == completedByDefinition(f, *vars))
                << "round " << round << (states ? " (states)" : " (contexts)");
        }
    }
}

TEST_F(Encodings, AtomsAndSetsOfAtoms)
{
    EXPECT_TRUE(srs->encAtom_raw(idc, false) == c);
    EXPECT_TRUE(srs->encAtom_raw(idc, true) == s.succ("c"));
    for (bool succ : {false, true}) {
        // An empty conjunction is true and an empty disjunction false, so a reaction without
        // reactants or inhibitors needs no special case.
        EXPECT_TRUE(srs->encAtomsConj_raw({}, succ).IsOne());
        EXPECT_TRUE(srs->encAtomsDisj_raw({}, succ).IsZero());
        EXPECT_TRUE(srs->encAtomsConj_raw({ida, idc}, succ) ==
                    srs->encAtom_raw(ida, succ) * srs->encAtom_raw(idc, succ));
        EXPECT_TRUE(srs->encAtomsDisj_raw({ida, idc}, succ) ==
                    srs->encAtom_raw(ida, succ) + srs->encAtom_raw(idc, succ));
    }
    // A context entity counts as present when the state or the context holds it.
    const BDD xState = s.state("x");
    EXPECT_TRUE(srs->encStateActAtomsConj({ida, idx}) == a * (xState + x));
    EXPECT_TRUE(srs->encStateActAtomsDisj({ida, idx}) == a + xState + x);
    EXPECT_TRUE(srs->encStateActAtomsConj({}).IsOne());
    EXPECT_TRUE(srs->encStateActAtomsDisj({}).IsZero());
}

TEST_F(Encodings, EncodedStateIsExactlyTheNamedState)
{
    EXPECT_TRUE(srs->getEncState({ida, idc}) == exactly({ida, idc}));
    // a * c leaves the other three of the five atoms open and so covers 8 states; the encoded
    // state fixes them as absent.
    EXPECT_TRUE(srs->getEncState({ida, idc}) != a * c);
    EXPECT_TRUE(srs->getEncState({}) == exactly({}));
}

TEST_F(Encodings, ContextEntityByName)
{
    EXPECT_TRUE(srs->encActStrAtom("y") == y);
    // a is an atom but no entity, so encActStrAtom reports it itself. An unknown name already
    // fails in getAtomID, hence the different message below.
    EXPECT_EXIT(srs->encActStrAtom("a"), testing::ExitedWithCode(1),
                "^EE: symrs \\(function encActStrAtom\\), line 406: Entity \"a\" not defined as context entity\n$");
    EXPECT_EXIT(srs->encActStrAtom("nope"), testing::ExitedWithCode(1),
                "^EE: rs \\(function getAtomID\\), line 47: No such atom: nope\n$");
}

TEST(SymRSInitialStates, ResultsOfTheDeclaredContexts)
{
    // Two contexts with one result give one state; a context is an initial
    // state itself only when it is its own result.
    System s;
    s.reaction({"a"}, {}, {"b"});
    s.reaction({"c"}, {}, {"b"});
    s.reaction({"b"}, {}, {"b"});
    s.reaction({}, {"e"}, {"d"});  // no reactants: present under the empty context
    s.contextEntities({"e"});
    // The last context, {e}, enables no reaction and so contributes the empty state.
    s.initialContext({"a"}).initialContext({"c"}).initialContext({"b"}).initialContext({"e"});
    const SymRS& srs = s.encode();
    // {a}, {b} and {c} all give {b d}; e in the state inhibits d.
    EXPECT_TRUE(*srs.initStates == srs.compState(s.state("b") * s.state("d")) + srs.compState(srs.cuddMgr->bddOne()));
}

// A random system of the given size: reactions with up to three reactants
// and two inhibitors, many reactions per product, context entities, several
// initial contexts.
void largerSystem(System& s, unsigned seed, int atoms, int reactions)
{
    std::mt19937 gen(seed);
    auto pick = [&](int maxSize) {
        Names names;
        const int size = static_cast<int>(gen() % static_cast<unsigned>(maxSize + 1));
        for (int i = 0; i < size; ++i)
            names.push_back("a" + std::to_string(gen() % static_cast<unsigned>(atoms)));
        return names;
    };
    // All atoms are added before any reaction, so "a" followed by i has identifier i, and the
    // system has the requested number of atoms even if some are not used.
    for (int i = 0; i < atoms; ++i)
        s.rs.addAtom("a" + std::to_string(i));
    // With 30 atoms the product is one of a0 to a10, so 200 reactions give about 18 per product.
    for (int r = 0; r < reactions; ++r) {
        // Few products, so that each is produced by many reactions.
        Names prod = {"a" + std::to_string(gen() % static_cast<unsigned>(atoms / 3 + 1))};
        s.reaction(pick(3), pick(2), prod);
    }
    Names entities;
    // Every third atom is an entity: 10 of 30, or 4 of 12.
    for (int i = 0; i < atoms; i += 3)
        entities.push_back("a" + std::to_string(i));
    s.contextEntities(entities);
    for (int i = 0; i < 4; ++i)
        s.initialContext(pick(atoms / 2));
}

// Each part against x'_i <-> cond_i built in the plainest way, reaction by
// reaction in input order: on systems far too large to enumerate, the
// diagrams must still be the same ones, also when the manager sifts the
// variables between the parts (enough nodes held to make it).
TEST(SymRSRelation, LargerSystemsGiveThePlainlyBuiltParts)
{
    Cudd mgr;
    // The variables 500 to 523 may already have been sifted into pairs by the other reordering
    // test when both run in one process. A diagram over them would start small and fail the size
    // check below.
    const BDD held = bulk(mgr, 700, 12);  // variables of its own, not yet sifted
    const int heldBefore = held.nodeCount();
    ASSERT_GT(heldBefore, 10000);
    // Even seeds use the partitioned form and odd ones the monolithic; each seed runs with and
    // without reordering.
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (bool reorder : {false, true}) {
            System s;
            largerSystem(s, seed, 30, 200);
            s.opts.partTrans = seed % 2 == 0;
            s.opts.reorderTrans = reorder;
            const SymRS& srs = s.encode();
            // An entity is present through its state or its context variable, any other atom
            // through its state variable alone.
            auto presence = [&](AtomID a) {
                BDD term = (*srs.pv)[a];
                if (srs.stateToAct[a] >= 0)
                    term += (*srs.pv_act)[static_cast<size_t>(srs.stateToAct[a])];
                return term;
            };
            // Starts at false and gathers the enabling condition of each reaction that makes the
            // atom. An atom that nothing produces keeps false, so its part is the negated
            // successor.
            std::vector<BDD> cond(srs.totalAtoms, srs.cuddMgr->bddZero());
            for (const RctSys::Reaction& r : s.rs.reactions) {
                BDD enabled = srs.cuddMgr->bddOne();
                for (AtomID a : r.rctt)
                    enabled *= presence(a);
                for (AtomID b : r.inhib)
                    enabled *= !presence(b);
                for (AtomID p : r.prod)
                    cond[p] += enabled;
            }
            // In both forms part i belongs to atom i, and !(f ^ g) is the equivalence of f and g.
            // With 60 state and successor variables and 10 contexts, comparing diagrams covers all
            // assignments without listing them.
            const std::vector<BDD>& parts = *(srs.trp != nullptr ? srs.trp : srs.trm);
            for (AtomID i = 0; i < srs.totalAtoms; ++i)
                EXPECT_TRUE(parts[i] == !(cond[i] ^ (*srs.pv_succ)[i]))
                    << "seed " << seed << (reorder ? " with reordering" : "") << ", part " << i;
        }
    EXPECT_LT(held.nodeCount(), heldBefore) << "no reordering happened";
}

// The initial states of systems with more atoms than the hand-made ones:
// every state of the atoms enumerated against the declared contexts' results.
TEST(SymRSInitialStates, LargerSystemsGiveTheResultsOfTheirContexts)
{
    // 12 atoms mean 4096 states per system, each evaluated twice. The full relation with its 4
    // entities would need 2^28 evaluations.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        System s;
        largerSystem(s, seed, 12, 60);
        s.opts.partTrans = seed % 2 == 1;
        s.encode();
        EXPECT_EQ(checkInitialStates(s), "") << "seed " << seed;
    }
}

// --- decoding and printing ---

struct Printing : ::testing::Test {
    System s;
    SymRS* srs = nullptr;
    void SetUp() override
    {
        // The identifiers become z = 0, a = 1, b = 2, e = 3, so the listings differ from
        // alphabetical order.
        s.reaction({"z"}, {}, {"a"});  // z is numbered before a
        s.rs.addAtom("b");
        s.contextEntities({"e"});
        srs = &s.encode();
    }
    // compState makes the atoms that are not named absent, so an empty list gives the empty state
    // and not all states.
    BDD state(const Names& names) const
    {
        BDD conj = srs->cuddMgr->bddOne();
        for (const std::string& n : names)
            conj *= s.state(n);
        return srs->compState(conj);
    }
    // The encoding reads the verbosity through its pointer to s.opts, so the level takes effect
    // without encoding again.
    std::string print(const BDD& states, unsigned verbose)
    {
        s.opts.verbose = verbose;
        testing::internal::CaptureStdout();
        srs->printDecodedStates(states);
        return testing::internal::GetCapturedStdout();
    }
    // The dump of one state: every variable of the manager, the state's own
    // positions fixed, the rest free.
    std::string dump(const Names& names) const
    {
        // One character per variable in the store, which may hold more than the 9 of this system.
        // With just those 9, the state {a} gives "0-1-0-0-- 1": the atoms at the even positions,
        // with successors and the context left open.
        std::string cube(static_cast<size_t>(srs->cuddMgr->ReadSize()), '-');
        for (AtomID i = 0; i < srs->totalAtoms; ++i)
            cube[2 * i] = std::find(names.begin(), names.end(), s.rs.atomNames[i]) != names.end() ? '1' : '0';
        return cube + " 1\n";
    }
};

std::vector<std::string> lines(const std::string& text)
{
    // The final line break adds no entry, but an empty line between or after others does count;
    // the test of level 10 relies on that.
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

TEST_F(Printing, StateTextFollowsIdentifiers)
{
    EXPECT_EQ(srs->decodedStateToStr(state({"a", "z"})), "{ z a }");
    EXPECT_EQ(srs->decodedStateToStr(state({})), "{ }");
    // The empty set of states reads just like the empty state here. printDecodedStates tells them
    // apart: no line for the former, "{ }" for the latter.
    EXPECT_EQ(srs->decodedStateToStr(srs->cuddMgr->bddZero()), "{ }");
    // A set of several states shows the union of their atoms.
    EXPECT_EQ(srs->decodedStateToStr(state({"a"}) + state({"b"})), "{ a b }");
}

TEST_F(Printing, ListingPrintsEveryStateOnce)
{
    const BDD three = state({"a"}) + state({"z", "b"}) + state({});
    for (unsigned verbose : {0u, 9u}) {
        std::vector<std::string> got = lines(print(three, verbose));
        // The order in which the states come out is not part of the contract tested here, so the
        // lines are sorted. "{ }" comes last because the closing brace sorts after the letters.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<std::string>{"{ a }", "{ z b }", "{ }"})) << verbose;
    }
    EXPECT_EQ(print(state({}), 0), "{ }\n");
    EXPECT_EQ(print(srs->cuddMgr->bddZero(), 0), "");
    EXPECT_EQ(print(srs->cuddMgr->bddZero(), 10), "");
}

TEST_F(Printing, LevelTenDumpsEachStateAfterItsLine)
{
    const BDD two = state({"a"}) + state({"z", "b"});
    const std::vector<std::string> got = lines(print(two, 10));
    ASSERT_EQ(got.size(), 6u);
    // Each state takes three lines: its text, its dump and an empty one. Either state may come
    // first, so the text selects which dump to expect.
    for (size_t i = 0; i < got.size(); i += 3) {
        const Names names = got[i] == "{ a }" ? Names{"a"} : Names{"z", "b"};
        EXPECT_TRUE(got[i] == "{ a }" || got[i] == "{ z b }") << got[i];
        EXPECT_EQ(got[i + 1] + "\n", dump(names));
        EXPECT_EQ(got[i + 2], "");
    }
    // Without this, printing one state twice would pass the loop.
    EXPECT_NE(got[0], got[3]);
}

}  // namespace
