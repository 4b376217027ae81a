// Attaches BDDs of the run's symbolic model to a formula tree: each atom node
// gets its atom's present-state variable, each restricted quantifier the set
// of contexts it permits. Names are resolved here; the first one that fails
// ends the run, in the order of traversal (a node before its operands, the
// first operand before the second; all atoms before any context).
#include "formula/formrsctl.h"

#include "dd/cudd.h"
#include "frontend/messages.h"
#include "model/rs.h"
#include "symbolic/symrs.h"

namespace {

const char* const kUnit = "formrsctl";

bool isRestricted(uint8_t oper)
{
    return (oper >= RSCTL_EG_ACT && oper <= RSCTL_EF_ACT) || (oper >= RSCTL_AG_ACT && oper <= RSCTL_AF_ACT);
}

// The operands that the node's code takes (atoms and unknown codes take none).
int operandCount(uint8_t oper)
{
    switch (oper) {
    case RSCTL_NOT:
    case RSCTL_EG:
    case RSCTL_EX:
    case RSCTL_EF:
    case RSCTL_AG:
    case RSCTL_AX:
    case RSCTL_AF:
    case RSCTL_EG_ACT:
    case RSCTL_EX_ACT:
    case RSCTL_EF_ACT:
    case RSCTL_AG_ACT:
    case RSCTL_AX_ACT:
    case RSCTL_AF_ACT:
        return 1;
    case RSCTL_AND:
    case RSCTL_OR:
    case RSCTL_XOR:
    case RSCTL_IMPLIES:
    case RSCTL_EU:
    case RSCTL_AU:
    case RSCTL_EU_ACT:
    case RSCTL_AU_ACT:
        return 2;
    default:
        return 0;
    }
}

// An explicit list permits each listed context as a whole: the entities it
// does not name are absent. "{}" is the context with no entity present.
BDD listedContexts(const ContextList& contexts, const SymRS* srs)
{
    BDD permitted = srs->cuddMgr->bddZero();
    for (const ContextSet& context : contexts) {
        BDD one = srs->cuddMgr->bddOne();
        for (const std::string& name : context)
            one *= srs->encActStrAtom(name);
        permitted += srs->compContext(one);
    }
    return permitted;
}

}  // namespace

void FormRSCTL::encodeAtoms(const SymRS* srs)
{
    if (oper == RSCTL_ATOM) {
        atomBDD = new BDD(srs->encAtom_raw(srs->rs->getAtomID(atomName), false));
        return;
    }
    for (int i = 0; i < operandCount(oper); ++i)
        arg[i]->encodeAtoms(srs);
}

void FormRSCTL::encodeActions(const SymRS* srs)
{
    if (isRestricted(oper)) {
        delete actionsBDD;
        actionsBDD = new BDD(srs->cuddMgr->bddZero());
        // An expression leaves the entities it does not mention free: every
        // full context that satisfies it is permitted. With neither a list
        // nor an expression no context is permitted.
        if (actionSets != nullptr)
            *actionsBDD = listedContexts(*actionSets, srs);
        else if (boolContexts != nullptr)
            *actionsBDD = boolContexts->getBDD(srs);
    }
    for (int i = 0; i < operandCount(oper); ++i)
        arg[i]->encodeActions(srs);
}

BDD BoolContexts::getBDD(const SymRS* srs) const
{
    switch (oper) {
    case BCTX_ENTITY:
        return srs->encActStrAtom(entityName);
    case BCTX_AND: {
        BDD right = arg[1]->getBDD(srs);
        return arg[0]->getBDD(srs) * right;
    }
    case BCTX_OR: {
        BDD right = arg[1]->getBDD(srs);
        return arg[0]->getBDD(srs) + right;
    }
    case BCTX_XOR: {
        BDD right = arg[1]->getBDD(srs);
        return arg[0]->getBDD(srs) ^ right;
    }
    case BCTX_NOT:
        return !arg[0]->getBDD(srs);
    default:
        fatalError(kUnit, "getBDD", 77, "Undefined operator used in Boolean context definition. This should not happen.");
    }
}
