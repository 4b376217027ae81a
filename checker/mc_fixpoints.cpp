// Fixpoints of EG, EF and EU and of their context-restricted forms. Each
// iterates one step from a start value until the value stops changing; the
// first comparison value only decides whether a first step runs at all.
//
// Every step computes one preimage, and only as much of it as the step
// keeps: the preimage is taken within the states that the step can still
// add (EF, EU) or keep (EG). The least fixpoints also take the preimage of
// the states added by the last step only: the preimage of the rest was taken
// one step earlier and its states are in the value already.
#include "checker/mc.h"

BDD ModelChecker::leastFixpoint(const BDD& start, const BDD& bound, const BDD* contexts)
{
    BDD value = start, prev = *reach;
    bool first = true;
    while (value != prev) {
        const BDD from = first ? value : addedSince(value, prev);
        first = false;
        prev = value;
        value += preimageWithin(from, bound - value, contexts);
    }
    return value;
}

BDD ModelChecker::greatestFixpoint(const BDD& start, const BDD* contexts)
{
    BDD value = start, prev = cuddMgr->bddZero();
    while (value != prev) {
        prev = value;
        value = preimageWithin(value, value, contexts);
    }
    return value;
}

// Greatest fixpoint: the largest Z inside phi with every state of Z having a
// successor in Z. The sequence only shrinks, so it never leaves phi.
BDD ModelChecker::statesEG(const BDD& phi) { return greatestFixpoint(phi, nullptr); }

// Least fixpoint, kept inside the reachable states.
BDD ModelChecker::statesEF(const BDD& phi) { return leastFixpoint(phi, *reach, nullptr); }

// Least fixpoint: psi, and the states of phi with a successor in the value.
BDD ModelChecker::statesEU(const BDD& phi, const BDD& psi) { return leastFixpoint(psi, phi, nullptr); }

BDD ModelChecker::statesEGctx(const BDD* contexts, const BDD& phi) { return greatestFixpoint(phi, contexts); }

BDD ModelChecker::statesEFctx(const BDD* contexts, const BDD& phi) { return leastFixpoint(phi, *reach, contexts); }

BDD ModelChecker::statesEUctx(const BDD* contexts, const BDD& phi, const BDD& psi)
{
    return leastFixpoint(psi, phi, contexts);
}
