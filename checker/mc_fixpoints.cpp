// Fixpoints of EG, EF and EU and of their context-restricted forms. Each
// iterates one step from a start value until the value stops changing; the
// first comparison value only decides whether a first step runs at all. The
// loops are held as values, so that an evaluation can take their steps one
// at a time.
//
// Every step computes one preimage, and only as much of it as the step
// keeps: the preimage is taken within the states that the step can still
// add (EF, EU) or keep (EG). The least fixpoints also take the preimage of
// the states added by the last step only: the preimage of the rest was taken
// one step earlier and its states are in the value already.
#include "checker/mc.h"

ModelChecker::Fixpoint ModelChecker::leastFixpoint(const BDD& start, const BDD& bound, const BDD& within,
                                                   const BDD* contexts) const
{
    return Fixpoint{true, start, within, bound, contexts};
}

// Greatest: the sequence only shrinks, so it never leaves its start.
ModelChecker::Fixpoint ModelChecker::greatestFixpoint(const BDD& start, const BDD* contexts) const
{
    return Fixpoint{false, start, cuddMgr->bddZero(), cuddMgr->bddZero(), contexts};
}

void ModelChecker::fixpointStep(Fixpoint& fp)
{
    if (!fp.least) {
        fp.prev = fp.value;
        fp.value = preimageWithin(fp.value, fp.value, fp.contexts);
        return;
    }
    const BDD from = fp.first ? fp.value : addedSince(fp.value, fp.prev);
    fp.first = false;
    fp.prev = fp.value;
    fp.value += preimageWithin(from, fp.bound - fp.value, fp.contexts);
}

BDD ModelChecker::fixpointValue(Fixpoint fp)
{
    while (!fp.done())
        fixpointStep(fp);
    return fp.value;
}

BDD ModelChecker::statesEG(const BDD& phi) { return fixpointValue(greatestFixpoint(phi, nullptr)); }

// Kept inside the reachable states.
BDD ModelChecker::statesEF(const BDD& phi) { return fixpointValue(leastFixpoint(phi, *reach, *reach, nullptr)); }

// psi, and the states of phi with a successor in the value.
BDD ModelChecker::statesEU(const BDD& phi, const BDD& psi)
{
    return fixpointValue(leastFixpoint(psi, phi, *reach, nullptr));
}

BDD ModelChecker::statesEGctx(const BDD* contexts, const BDD& phi)
{
    return fixpointValue(greatestFixpoint(phi, contexts));
}

BDD ModelChecker::statesEFctx(const BDD* contexts, const BDD& phi)
{
    return fixpointValue(leastFixpoint(phi, *reach, *reach, contexts));
}

BDD ModelChecker::statesEUctx(const BDD* contexts, const BDD& phi, const BDD& psi)
{
    return fixpointValue(leastFixpoint(psi, phi, *reach, contexts));
}
