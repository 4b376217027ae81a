// Fixpoints of EG, EF and EU and of their context-restricted forms. Each
// iterates one step from a start value until the value stops changing; the
// first comparison value only decides whether a first step runs at all.
#include "checker/mc.h"

namespace {

template <typename Step>
BDD iterate(BDD value, BDD prev, Step step)
{
    while (value != prev) {
        prev = value;
        value = step(value);
    }
    return value;
}

}  // namespace

// Greatest fixpoint: the largest Z inside phi with every state of Z having a
// successor in Z. The sequence only shrinks, so it never leaves phi.
BDD ModelChecker::statesEG(const BDD& phi)
{
    return iterate(phi, cuddMgr->bddZero(), [this](const BDD& q) { return q * getPreE(q); });
}

// Least fixpoint, kept inside the reachable states.
BDD ModelChecker::statesEF(const BDD& phi)
{
    const BDD& r = *reach;
    return iterate(phi, r, [this, &r](const BDD& q) { return q + (r * getPreE(q)); });
}

// Least fixpoint: psi, and the states of phi with a successor in the value.
BDD ModelChecker::statesEU(const BDD& phi, const BDD& psi)
{
    return iterate(psi, *reach, [this, &phi](const BDD& q) { return q + (phi * getPreE(q)); });
}

BDD ModelChecker::statesEGctx(const BDD* contexts, const BDD& phi)
{
    return iterate(phi, cuddMgr->bddZero(), [this, contexts](const BDD& q) { return q * getPreEctx(q, contexts); });
}

BDD ModelChecker::statesEFctx(const BDD* contexts, const BDD& phi)
{
    const BDD& r = *reach;
    return iterate(phi, r, [this, contexts, &r](const BDD& q) { return q + (r * getPreEctx(q, contexts)); });
}

BDD ModelChecker::statesEUctx(const BDD* contexts, const BDD& phi, const BDD& psi)
{
    return iterate(psi, *reach, [this, contexts, &phi](const BDD& q) { return q + (phi * getPreEctx(q, contexts)); });
}
