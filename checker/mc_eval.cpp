// Bottom-up evaluation of an encoded RSCTL formula to the states of the
// reachable set that satisfy it. Every result lies inside reach: atoms and
// complements are cut down to it explicitly, the next-step forms after their
// preimage, and the fixpoints stay inside it for operands inside it.
//
// A node with two operands evaluates its second operand first; the order
// shows in the preimages' diagnostic lines. Nothing is cached.
#include "checker/mc.h"
#include "formula/formrsctl.h"

BDD ModelChecker::getStatesRSCTL(const FormRSCTL* f)
{
    const BDD& r = *reach;
    const BDD* k = f->actionsBDD;
    auto first = [this, f] { return getStatesRSCTL(f->arg[0]); };
    auto second = [this, f] { return getStatesRSCTL(f->arg[1]); };
    // Not (the first operand), within the reachable states.
    auto firstFails = [&] { return !first() * r; };

    switch (f->oper) {
    case RSCTL_ATOM:
        return *f->atomBDD * r;
    case RSCTL_AND: {
        BDD b = second();
        return first() * b;
    }
    case RSCTL_OR: {
        BDD b = second();
        return first() + b;
    }
    case RSCTL_XOR: {
        BDD b = second();
        return first() ^ b;
    }
    case RSCTL_NOT:
        return firstFails();
    case RSCTL_IMPLIES: {
        BDD b = second();
        return firstFails() + b;
    }
    case RSCTL_EG:
        return statesEG(first());
    case RSCTL_EU: {
        BDD b = second();
        return statesEU(first(), b);
    }
    case RSCTL_EX:
        return getPreE(first()) * r;
    case RSCTL_EF:
        return statesEF(first());
    case RSCTL_AG:
        return !statesEF(firstFails()) * r;
    case RSCTL_AU:
        return statesAU(f, false);
    case RSCTL_AX:
        return !getPreE(firstFails()) * r;
    case RSCTL_AF:
        return !statesEG(firstFails()) * r;
    case RSCTL_EG_ACT:
        return statesEGctx(k, first());
    case RSCTL_EU_ACT: {
        BDD b = second();
        return statesEUctx(k, first(), b);
    }
    case RSCTL_EX_ACT:
        return getPreEctx(first(), k) * r;
    case RSCTL_EF_ACT:
        return statesEFctx(k, first());
    case RSCTL_AG_ACT:
        return !statesEFctx(k, firstFails()) * r;
    case RSCTL_AU_ACT:
        return statesAU(f, true);
    case RSCTL_AX_ACT:
        return !getPreEctx(firstFails(), k) * r;
    case RSCTL_AF_ACT:
        return !statesEGctx(k, firstFails()) * r;
    default:
        return cuddMgr->bddZero();
    }
}

// A[a U b] = not E[not b U (not a and not b)] and not EG not b, within the
// reachable states; restricted, every fixpoint ranges over the node's
// contexts. The EG fixpoint is skipped when the first part is empty.
BDD ModelChecker::statesAU(const FormRSCTL* f, bool restricted)
{
    const BDD& r = *reach;
    const BDD* contexts = f->actionsBDD;
    BDD nb = !getStatesRSCTL(f->arg[1]) * r;
    BDD na = !getStatesRSCTL(f->arg[0]) * r;
    BDD until = restricted ? statesEUctx(contexts, nb, nb * na) : statesEU(nb, nb * na);
    BDD result = !until * r;
    if (!result.IsZero()) {
        BDD globally = restricted ? statesEGctx(contexts, nb) : statesEG(nb);
        result = (result * !globally) * r;
    }
    return result;
}
