// Bottom-up evaluation of an encoded RSCTL formula to the states of the
// reachable set that satisfy it. Every result lies inside reach: atoms and
// complements are cut down to it explicitly, the next-step forms after their
// preimage, and the fixpoints stay inside it for operands inside it.
//
// A node with two operands evaluates its second operand first; the order
// shows in the preimages' diagnostic lines. Nothing is cached.
//
// The tree is walked with an explicit stack of values rather than by
// recursion, so a formula nested to any depth the parser accepts is
// evaluated without running out of call stack.
#include <utility>
#include <vector>

#include "checker/mc.h"
#include "formula/formrsctl.h"
#include "formula/tree_walk.h"

BDD ModelChecker::getStatesRSCTL(const FormRSCTL* root)
{
    // Each node after its operands, the second operand's subtree first; so
    // when a node comes, its first operand's value is on top of the stack
    // and the second operand's value right below it.
    const std::vector<const FormRSCTL*> nodes = preorder(root);
    std::vector<BDD> values;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const FormRSCTL* f = *it;
        BDD a, b;
        const int n = f->operands();
        if (n >= 1) {
            a = std::move(values.back());
            values.pop_back();
        }
        if (n == 2) {
            b = std::move(values.back());
            values.pop_back();
        }
        values.push_back(combine(f, a, b));
    }
    return values.back();
}

// The states of one node from the values of its operands a and b.
BDD ModelChecker::combine(const FormRSCTL* f, const BDD& a, const BDD& b)
{
    const BDD& r = *reach;
    const BDD* k = f->actionsBDD;
    switch (f->oper) {
    case RSCTL_ATOM: return *f->atomBDD * r;
    case RSCTL_AND: return a * b;
    case RSCTL_OR: return a + b;
    case RSCTL_XOR: return a ^ b;
    case RSCTL_NOT: return !a * r;
    case RSCTL_IMPLIES: return (!a * r) + b;
    case RSCTL_EG: return statesEG(a);
    case RSCTL_EU: return statesEU(a, b);
    case RSCTL_EX: return getPreE(a) * r;
    case RSCTL_EF: return statesEF(a);
    case RSCTL_AG: return !statesEF(!a * r) * r;
    case RSCTL_AU: return statesAU(f, a, b);
    case RSCTL_AX: return !getPreE(!a * r) * r;
    case RSCTL_AF: return !statesEG(!a * r) * r;
    case RSCTL_EG_ACT: return statesEGctx(k, a);
    case RSCTL_EU_ACT: return statesEUctx(k, a, b);
    case RSCTL_EX_ACT: return getPreEctx(a, k) * r;
    case RSCTL_EF_ACT: return statesEFctx(k, a);
    case RSCTL_AG_ACT: return !statesEFctx(k, !a * r) * r;
    case RSCTL_AU_ACT: return statesAU(f, a, b);
    case RSCTL_AX_ACT: return !getPreEctx(!a * r, k) * r;
    case RSCTL_AF_ACT: return !statesEGctx(k, !a * r) * r;
    default: return cuddMgr->bddZero();
    }
}

// A[a U b] = not E[not b U (not a and not b)] and not EG not b, within the
// reachable states; restricted, every fixpoint ranges over the node's
// contexts. The EG fixpoint is skipped when the first part is empty.
BDD ModelChecker::statesAU(const FormRSCTL* f, const BDD& a, const BDD& b)
{
    const BDD& r = *reach;
    const bool restricted = f->oper == RSCTL_AU_ACT;
    const BDD* contexts = f->actionsBDD;
    BDD nb = !b * r;
    BDD na = !a * r;
    BDD until = restricted ? statesEUctx(contexts, nb, nb * na) : statesEU(nb, nb * na);
    BDD result = !until * r;
    if (!result.IsZero()) {
        BDD globally = restricted ? statesEGctx(contexts, nb) : statesEG(nb);
        result = (result * !globally) * r;
    }
    return result;
}
