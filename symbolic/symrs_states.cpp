// Elementary encodings of atoms, states and contexts, and the initial states.
#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {
const char* const kUnit = "symrs";
}

BDD SymRS::encAtom_raw(AtomID id, bool succ) const { return succ ? (*pv_succ)[id] : (*pv)[id]; }

BDD SymRS::encAtomsConj_raw(const AtomSet& atoms, bool succ) const
{
    BDD result = cuddMgr->bddOne();
    for (AtomID a : atoms)
        result *= encAtom_raw(a, succ);
    return result;
}

BDD SymRS::encAtomsDisj_raw(const AtomSet& atoms, bool succ) const
{
    BDD result = cuddMgr->bddZero();
    for (AtomID a : atoms)
        result += encAtom_raw(a, succ);
    return result;
}

// Every variable that s does not force true is forced false. The test reads
// the argument, never the partly completed result.
static BDD complete(const BDD& s, const std::vector<BDD>& vars)
{
    BDD result = s;
    for (const BDD& v : vars)
        if (!(!v * s).IsZero())
            result *= !v;
    return result;
}

BDD SymRS::compState(const BDD& s) const { return complete(s, *pv); }

BDD SymRS::compContext(const BDD& s) const { return complete(s, *pv_act); }

BDD SymRS::encNoContext() const
{
    BDD result = cuddMgr->bddOne();
    for (const BDD& y : *pv_act)
        result *= !y;
    return result;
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

void SymRS::encodeInitStates()
{
    diagnostic(opts, 1, kUnit, "encodeInitStates", 317, "Encoding initial states");
    initStates = new BDD(cuddMgr->bddZero());
    const BDD noContext = encNoContext();
    for (const AtomSet& context : rs->initStates) {
        diagnostic(opts, 1, kUnit, "encodeInitStates", 330, "Encoding a single inital state");
        // The declared atoms form the state; the context stays empty.
        const BDD st = compState(encAtomsConj_raw(context, false));
        BDD succ = cuddMgr->bddOne();
        for (const BDD& part : *(opts->partTrans ? trp : trm))
            succ *= st * part * noContext;
        succ = succ.ExistAbstract(*pv_E, 0);
        succ = succ.SwapVariables(*pv_succ, *pv);
        succ = succ.ExistAbstract(*pv_act_E, 0);
        *initStates += succ;
    }
    diagnostic(opts, 1, kUnit, "encodeInitStates", 351, "Initial states encoded");
}

BDD SymRS::possibleStates() const
{
    const std::vector<bool> possible = possibleAtoms();
    BDD states = cuddMgr->bddOne();
    for (uint32_t i = 0; i < totalAtoms; ++i)
        if (!possible[i])
            states *= !(*pv)[i];
    return states;
}
