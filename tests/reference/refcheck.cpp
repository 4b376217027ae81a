/*
 * Computes the behaviour of a reaction system by plain enumeration and decides formulas on the
 * result. States are bit masks over atom ids; explore collects the reachable ones and stores one
 * edge per context. A formula is then evaluated from its operands upwards to one truth value per
 * state, and it holds when it is true in every initial state. Context numbers tie the steps
 * together: bit j stands for the j-th atom of entityAtoms, in the edges as in the permitted
 * contexts. A StateSpace must therefore be used with the System it was built from.
 */
#include "tests/reference/refcheck.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace ref {

namespace {

// Atom id i becomes bit i, so ids 0 and 2 give 5. Every id must be below the width of Bits, as a
// larger shift is undefined.
Bits bitsOf(const AtomSet& atoms)
{
    Bits bits = 0;
    for (uint32_t id : atoms)
        bits |= Bits{1} << id;
    return bits;
}

}  // namespace

// A reaction takes part when all its reactants and none of its inhibitors are present; without
// reactants, only the inhibitors matter. Atoms do not persist by themselves: with the one reaction
// from a to b, { a b } gives { b }.
Bits result(const System& sys, Bits present)
{
    Bits out = 0;
    for (const System::Rule& r : sys.reactions) {
        Bits rctt = bitsOf(r.rctt), inhib = bitsOf(r.inhib);
        if ((present & rctt) == rctt && (present & inhib) == 0)
            out |= bitsOf(r.prod);
    }
    return out;
}

StateSpace explore(const System& sys)
{
    StateSpace space;
    std::vector<uint32_t> entities = sys.entityAtoms();
    // Runs through all subsets of the entities. Without entities it runs once, with c = 0, so each
    // state still has one successor.
    for (Bits c = 0; c < (Bits{1} << entities.size()); ++c) {
        Bits atoms = 0;
        for (size_t j = 0; j < entities.size(); ++j)
            if (c & (Bits{1} << j))
                atoms |= Bits{1} << entities[j];
        space.contextAtoms.push_back(atoms);
    }

    std::unordered_map<Bits, uint32_t> index;
    // Returns the index of a state and registers it if it is new. States and next grow together,
    // so one index serves both.
    auto add = [&](Bits state) {
        auto found = index.find(state);
        if (found != index.end())
            return found->second;
        uint32_t i = static_cast<uint32_t>(space.states.size());
        index[state] = i;
        space.states.push_back(state);
        space.next.emplace_back();
        return i;
    };

    // The initial states are the results of the declared initial contexts,
    // taken with no context entity present.
    for (const AtomSet& declared : sys.initContexts) {
        uint32_t i = add(result(sys, bitsOf(declared)));
        // Different declared contexts can give the same result, which is listed once.
        if (std::find(space.initial.begin(), space.initial.end(), i) == space.initial.end())
            space.initial.push_back(i);
    }
    // The list of states is also the work list: add appends to it while the loop runs, and the
    // loop ends when no new state turns up. Indexes are used because growth may move the elements.
    for (uint32_t s = 0; s < space.states.size(); ++s)
        for (Bits context : space.contextAtoms) {
            uint32_t t = add(result(sys, space.states[s] | context));
            // The position in next[s] is the context number, so repeated targets are kept.
            // Removing duplicates would attach the edges to the wrong contexts.
            space.next[s].push_back(t);
        }
    return space;
}

std::string stateText(const System& sys, Bits state)
{
    // Names follow the order of the atom ids, and the empty state becomes "{ }". These texts are
    // compared directly with the program's lines, so order and spacing matter.
    std::string text = "{ ";
    for (uint32_t id = 0; id < sys.atomNames.size(); ++id)
        if (state & (Bits{1} << id))
            text += sys.atomNames[id] + " ";
    return text + "}";
}

std::set<std::string> reachableTexts(const System& sys, const StateSpace& space)
{
    std::set<std::string> texts;
    for (Bits s : space.states)
        texts.insert(stateText(sys, s));
    return texts;
}

std::map<std::string, std::set<std::string>> successorTexts(const System& sys, const StateSpace& space)
{
    std::map<std::string, std::set<std::string>> blocks;
    for (size_t s = 0; s < space.states.size(); ++s) {
        // Several contexts may lead to the same state; the set keeps its text once.
        std::set<std::string>& successors = blocks[stateText(sys, space.states[s])];
        for (uint32_t t : space.next[s])
            successors.insert(stateText(sys, space.states[t]));
    }
    return blocks;
}

namespace {

// Entity name to its context bit.
std::map<std::string, unsigned> entityBits(const System& sys)
{
    std::map<std::string, unsigned> bits;
    std::vector<uint32_t> entities = sys.entityAtoms();
    // The bit is the position in entityAtoms, not the atom id, and must match the numbering used
    // in explore.
    for (unsigned j = 0; j < entities.size(); ++j)
        bits[sys.atomNames[entities[j]]] = j;
    return bits;
}

bool satisfiesExpr(const BoolExpr& e, const std::map<std::string, unsigned>& bits, unsigned context)
{
    switch (e.kind) {
    case BoolExpr::Entity: return (context >> bits.at(e.name)) & 1;
    case BoolExpr::And: return satisfiesExpr(*e.a, bits, context) && satisfiesExpr(*e.b, bits, context);
    case BoolExpr::Or: return satisfiesExpr(*e.a, bits, context) || satisfiesExpr(*e.b, bits, context);
    case BoolExpr::Xor: return satisfiesExpr(*e.a, bits, context) != satisfiesExpr(*e.b, bits, context);
    // The remaining kind is negation, which uses operand a alone.
    default: return !satisfiesExpr(*e.a, bits, context);
    }
}

using StateSet = std::vector<bool>;

StateSet complement(const StateSet& s)
{
    StateSet out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = !s[i];
    return out;
}

// The predecessors of every state along the edges whose context is permitted.
std::vector<std::vector<uint32_t>> predecessors(const StateSpace& space, const std::vector<bool>& permitted)
{
    // A state with two permitted contexts to the same target is listed twice there. The backward
    // search ignores the repeat, as the state is already marked.
    std::vector<std::vector<uint32_t>> preds(space.states.size());
    for (uint32_t s = 0; s < space.states.size(); ++s)
        for (size_t c = 0; c < permitted.size(); ++c)
            if (permitted[c])
                preds[space.next[s][c]].push_back(s);
    return preds;
}

// The states with a permitted path that ends in `target` and whose earlier
// states all lie in `through`: a breadth-first search backwards from target.
StateSet reachesThrough(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& target,
                        const StateSet& through)
{
    std::vector<std::vector<uint32_t>> preds = predecessors(space, permitted);
    // Target states count even when they are not in through, since a path of length zero has no
    // earlier states.
    StateSet found = target;
    std::deque<uint32_t> queue;
    for (uint32_t s = 0; s < found.size(); ++s)
        if (found[s])
            queue.push_back(s);
    while (!queue.empty()) {
        uint32_t t = queue.front();
        queue.pop_front();
        for (uint32_t s : preds[t])
            if (!found[s] && through[s]) {
                // Marked on entering the queue, not on leaving it, so each state is queued at most
                // once.
                found[s] = true;
                queue.push_back(s);
            }
    }
    return found;
}

// The states of `inside` that lie on a cycle of permitted edges within
// `inside`: members of a strongly connected component of more than one state,
// or states with a permitted edge to themselves (Tarjan's algorithm, with an
// explicit stack).
StateSet onCycle(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& inside)
{
    const size_t n = space.states.size();
    const int unvisited = -1;
    // order is the sequence number of the first visit; low is the smallest such number known to be
    // reachable within the open component.
    std::vector<int> order(n, unvisited), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<uint32_t> stack;
    StateSet cycle(n, false);
    int counter = 0;

    struct Frame {
        uint32_t state;
        size_t context;  // next context to follow
    };
    std::vector<Frame> calls;
    auto enter = [&](uint32_t v) {
        order[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
        calls.push_back({v, 0});
    };

    for (uint32_t root = 0; root < n; ++root) {
        if (!inside[root] || order[root] != unvisited)
            continue;
        enter(root);
        while (!calls.empty()) {
            uint32_t v = calls.back().state;
            size_t c = calls.back().context;
            if (c < permitted.size()) {
                // The frame is advanced before enter is called, because enter pushes onto calls
                // and may move the frames. For the same reason v and c are copies.
                calls.back().context++;
                if (!permitted[c])
                    continue;
                uint32_t w = space.next[v][c];
                if (!inside[w])
                    continue;
                // An edge to itself makes a cycle even though the component may hold this one
                // state only.
                if (w == v)
                    cycle[v] = true;
                if (order[w] == unvisited)
                    enter(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) {
                uint32_t parent = calls.back().state;
                // Passes the result up as a return from recursion would. With edges 0 to 1, 1 to 2
                // and 2 to 0, state 2 gets low 0 and hands it to 1, then to 0. Only state 0 keeps
                // low equal to order, so all three form one component.
                low[parent] = std::min(low[parent], low[v]);
            }
            if (low[v] != order[v])
                continue;
            std::vector<uint32_t> component;
            uint32_t w;
            // Everything above v on the stack belongs to its component. Clearing onStack keeps
            // later edges into this finished component from lowering other states.
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                component.push_back(w);
            } while (w != v);
            if (component.size() > 1)
                for (uint32_t m : component)
                    cycle[m] = true;
        }
    }
    return cycle;
}

StateSet statesEX(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& f)
{
    StateSet out(space.states.size(), false);
    for (size_t s = 0; s < space.states.size(); ++s)
        for (size_t c = 0; c < permitted.size(); ++c)
            if (permitted[c] && f[space.next[s][c]])
                out[s] = true;
    return out;
}

StateSet statesEF(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& f)
{
    return reachesThrough(space, permitted, f, StateSet(space.states.size(), true));
}

StateSet statesEU(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& f, const StateSet& g)
{
    return reachesThrough(space, permitted, g, f);
}

// An infinite path that stays in f reaches, through f, a cycle inside f.
StateSet statesEG(const StateSpace& space, const std::vector<bool>& permitted, const StateSet& f)
{
    // The cycle lies inside f, so target and path both stay in f. In a finite graph an endless
    // path must repeat a state, which makes the cycle necessary as well.
    return reachesThrough(space, permitted, onCycle(space, permitted, f), f);
}

StateSet both(const StateSet& x, const StateSet& y)
{
    StateSet out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = x[i] && y[i];
    return out;
}

}  // namespace

std::vector<bool> permittedContexts(const System& sys, const Formula& f)
{
    const unsigned count = 1u << sys.entities.size();
    std::vector<bool> permitted(count, !isRestricted(f.code));
    if (!isRestricted(f.code))
        return permitted;
    std::map<std::string, unsigned> bits = entityBits(sys);
    if (f.explicitList) {
        // each listed context is a whole context: the unlisted entities are absent
        for (const Names& context : f.contexts) {
            // With entities x and y at bits 0 and 1, the list [{y}] permits context 2 only, not
            // context 3, where x is present too. The empty context sets entry 0.
            unsigned c = 0;
            for (const std::string& name : context)
                c |= 1u << bits.at(name);
            permitted[c] = true;
        }
    } else {
        for (unsigned c = 0; c < count; ++c)
            permitted[c] = satisfiesExpr(*f.expr, bits, c);
    }
    return permitted;
}

std::vector<bool> satisfying(const System& sys, const StateSpace& space, const Formula& f)
{
    const size_t n = space.states.size();
    // Atoms are settled before the operands are read, because they have none.
    if (f.code == Atom) {
        uint32_t id = sys.ids.at(f.atom);
        StateSet out(n);
        for (size_t s = 0; s < n; ++s)
            out[s] = (space.states[s] >> id) & 1;
        return out;
    }
    // Operands are evaluated for all states, not just the initial ones, as the operators look at
    // successors. For one-operand formulas b stays empty and must not be indexed.
    StateSet a = satisfying(sys, space, *f.a);
    StateSet b = f.b ? satisfying(sys, space, *f.b) : StateSet();
    std::vector<bool> k = permittedContexts(sys, f);
    StateSet out(n);
    switch (f.code) {
    case Not: return complement(a);
    case And:
    case Or:
    case Xor:
    case Implies:
        for (size_t s = 0; s < n; ++s)
            out[s] = f.code == And   ? a[s] && b[s]
                     : f.code == Or  ? a[s] || b[s]
                     : f.code == Xor ? a[s] != b[s]
                                     : !a[s] || b[s];
        return out;
    case EX:
    case EXk: return statesEX(space, k, a);
    case EF:
    case EFk: return statesEF(space, k, a);
    case EU:
    case EUk: return statesEU(space, k, a, b);
    case EG:
    case EGk: return statesEG(space, k, a);
    // The universal forms as the duals of the existential ones; they differ
    // from the plain infinite-path meanings only when no context is permitted.
    case AX:
    // With no permitted context there are no steps: statesEX and statesEG are empty, so AX and AF
    // hold everywhere. AG f becomes f itself, because statesEF keeps its target states.
    case AXk: return complement(statesEX(space, k, complement(a)));
    case AG:
    case AGk: return complement(statesEF(space, k, complement(a)));
    case AF:
    case AFk: return complement(statesEG(space, k, complement(a)));
    case AU:
    case AUk: {
        // The until fails in two ways: a path meets a state with neither a nor b before any b, or
        // it avoids b for ever. The first set is stuck, the second is statesEG of notB, and the
        // result excludes both.
        StateSet notB = complement(b);
        StateSet stuck = statesEU(space, k, notB, both(notB, complement(a)));
        return both(complement(stuck), complement(statesEG(space, k, notB)));
    }
    default: return StateSet(n, false);
    }
}

bool holds(const System& sys, const StateSpace& space)
{
    // Without initial states the formula holds vacuously, and it is not evaluated at all.
    if (space.initial.empty())
        return true;
    StateSet sat = satisfying(sys, space, *sys.formula);
    for (uint32_t i : space.initial)
        if (!sat[i])
            return false;
    return true;
}

std::string verdictLine(const System& sys, const StateSpace& space)
{
    // The system must have a formula; expect tests for it before calling. The text is matched
    // exactly against the program's verdict line.
    return "Formula " + formulaText(*sys.formula) + (holds(sys, space) ? " holds" : " does not hold");
}

}  // namespace ref
