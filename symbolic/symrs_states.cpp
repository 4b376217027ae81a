// Elementary encodings of atoms, states and contexts, and the initial states.
#include <algorithm>

#include "dd/cubes.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {
const char* const kUnit = "symrs";

// The index of atom a's present-state variable, or of its successor variable.
int atomVariable(AtomID a, bool succ) { return static_cast<int>(2 * a + (succ ? 1 : 0)); }

std::vector<LeveledTerm> variablesOf(Cudd& mgr, const AtomSet& atoms, bool succ)
{
    std::vector<LeveledTerm> terms;
    terms.reserve(atoms.size());
    for (AtomID a : atoms) {
        const int v = atomVariable(a, succ);
        terms.push_back({mgr.ReadPerm(v), mgr.bddVar(v)});
    }
    return terms;
}

// Collects the variables of vars[lo, hi) (sorted by level) that s does not
// force true. When s AND NOT(their cube) is empty, s forces all of them and
// one test settles the whole range; otherwise the range is halved.
void collectUnforced(Cudd& mgr, const BDD& s, const std::vector<int>& vars, size_t lo, size_t hi,
                     std::vector<Literal>& unforced)
{
    const std::vector<int> range(vars.begin() + static_cast<long>(lo), vars.begin() + static_cast<long>(hi));
    if ((s - cubeOf(mgr, range)).IsZero())
        return;
    if (hi - lo == 1) {
        unforced.push_back({vars[lo], false});
        return;
    }
    const size_t mid = lo + (hi - lo) / 2;
    collectUnforced(mgr, s, vars, lo, mid, unforced);
    collectUnforced(mgr, s, vars, mid, hi, unforced);
}

// Every variable that s does not force true is forced false: s AND the NOT
// of each variable v for which s AND NOT v is satisfiable. A variable that s
// does not depend on is such a variable whenever s is satisfiable; only the
// others need a test.
BDD complete(Cudd& mgr, const BDD& s, const std::vector<int>& vars)
{
    if (s.IsZero())
        return s;
    std::vector<bool> inSupport(static_cast<size_t>(mgr.ReadSize()), false);
    for (int v : s.SupportIndices())
        inSupport[static_cast<size_t>(v)] = true;
    std::vector<Literal> unforced;
    std::vector<int> tested;
    for (int v : vars) {
        if (inSupport[static_cast<size_t>(v)])
            tested.push_back(v);
        else
            unforced.push_back({v, false});
    }
    std::sort(tested.begin(), tested.end(), [&](int a, int b) { return mgr.ReadPerm(a) < mgr.ReadPerm(b); });
    if (!tested.empty())
        collectUnforced(mgr, s, tested, 0, tested.size(), unforced);
    return s * cubeOf(mgr, unforced);
}

}  // namespace

BDD SymRS::encAtom_raw(AtomID id, bool succ) const { return succ ? (*pv_succ)[id] : (*pv)[id]; }

BDD SymRS::encAtomsConj_raw(const AtomSet& atoms, bool succ) const
{
    return conjoinFromBottom(*cuddMgr, variablesOf(*cuddMgr, atoms, succ));
}

BDD SymRS::encAtomsDisj_raw(const AtomSet& atoms, bool succ) const
{
    return disjoinFromBottom(*cuddMgr, variablesOf(*cuddMgr, atoms, succ));
}

BDD SymRS::compState(const BDD& s) const
{
    std::vector<int> vars;
    for (uint32_t i = 0; i < totalAtoms; ++i)
        vars.push_back(atomVariable(i, false));
    return complete(*cuddMgr, s, vars);
}

BDD SymRS::compContext(const BDD& s) const
{
    std::vector<int> vars;
    for (uint32_t j = 0; j < totalActions; ++j)
        vars.push_back(static_cast<int>(2 * totalAtoms + j));
    return complete(*cuddMgr, s, vars);
}

BDD SymRS::encNoContext() const
{
    std::vector<Literal> absent;
    for (uint32_t j = 0; j < totalActions; ++j)
        absent.push_back({static_cast<int>(2 * totalAtoms + j), false});
    return cubeOf(*cuddMgr, absent);
}

BDD SymRS::encActStrAtom(std::string name) const
{
    const AtomID id = rs->getAtomID(name);
    if (stateToAct[id] < 0)
        fatalError(kUnit, "encActStrAtom", 406, "Entity \"" + name + "\" not defined as context entity");
    return (*pv_act)[static_cast<size_t>(stateToAct[id])];
}

// The one state holding exactly the given atoms.
BDD SymRS::getEncState(const AtomSet& atoms) const { return compState(encAtomsConj_raw(atoms, false)); }

// The declared atoms form the state, the context stays empty. That state and
// context are one point p of the present-state and context variables, so the
// successors are the conjunction over the parts of what each part allows at
// p; part i reads x'_i alone of the successor variables, so that is x'_i,
// NOT x'_i, either or neither, found by evaluating the part at p. The
// successors, moved onto the present-state variables, are then one cube,
// with no product of diagrams built at all.
void SymRS::encodeInitStates()
{
    diagnostic(opts, 1, kUnit, "encodeInitStates", 317, "Encoding initial states");
    initStates = new BDD(cuddMgr->bddZero());
    const std::vector<BDD>& parts = *(opts->partTrans ? trp : trm);
    std::vector<bool> point(static_cast<size_t>(cuddMgr->ReadSize()), false);
    for (const AtomSet& context : rs->initStates) {
        diagnostic(opts, 1, kUnit, "encodeInitStates", 330, "Encoding a single inital state");
        for (AtomID a : context)
            point[static_cast<size_t>(atomVariable(a, false))] = true;
        std::vector<Literal> successor;
        bool none = false;
        for (AtomID i = 0; i < parts.size() && !none; ++i) {
            std::vector<bool>::reference next = point[static_cast<size_t>(atomVariable(i, true))];
            next = true;
            const bool present = parts[i].Eval(point);
            next = false;
            const bool absent = parts[i].Eval(point);
            if (present != absent)
                successor.push_back({atomVariable(i, false), present});
            none = !present && !absent;
        }
        if (!none)
            *initStates += cubeOf(*cuddMgr, successor);
        for (AtomID a : context)
            point[static_cast<size_t>(atomVariable(a, false))] = false;
    }
    diagnostic(opts, 1, kUnit, "encodeInitStates", 351, "Initial states encoded");
}

BDD SymRS::possibleStates() const
{
    const std::vector<bool> possible = possibleAtoms();
    std::vector<Literal> absent;
    for (uint32_t i = 0; i < totalAtoms; ++i)
        if (!possible[i])
            absent.push_back({atomVariable(i, false), false});
    return cubeOf(*cuddMgr, absent);
}
