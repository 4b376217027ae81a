// Attaches BDDs of the run's symbolic model to a formula tree: each atom node
// gets its atom's present-state variable, each restricted quantifier the set
// of contexts it permits. Names are resolved here; the first one that fails
// ends the run, in the order of traversal (a node before its operands, the
// first operand before the second; all atoms before any context).
#include "formula/formrsctl.h"

#include <utility>
#include <vector>

#include "dd/cudd.h"
#include "formula/tree_walk.h"
#include "frontend/messages.h"
#include "model/rs.h"
#include "symbolic/symrs.h"

namespace {

const char* const kUnit = "formrsctl";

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
    for (FormRSCTL* f : preorder(this))
        if (f->oper == RSCTL_ATOM)
            f->atomBDD = new BDD(srs->encAtom_raw(srs->rs->getAtomID(f->atomName), false));
}

void FormRSCTL::encodeActions(const SymRS* srs)
{
    for (FormRSCTL* f : preorder(this)) {
        if (!f->isRestricted())
            continue;
        delete f->actionsBDD;
        f->actionsBDD = new BDD(srs->cuddMgr->bddZero());
        // An expression leaves the entities it does not mention free: every
        // full context that satisfies it is permitted. With neither a list
        // nor an expression no context is permitted.
        if (f->actionSets != nullptr)
            *f->actionsBDD = listedContexts(*f->actionSets, srs);
        else if (f->boolContexts != nullptr)
            *f->actionsBDD = f->boolContexts->getBDD(srs);
    }
}

// Bottom-up over the expression, the second operand of a node before its
// first: the order shows in which name a failing lookup reports.
BDD BoolContexts::getBDD(const SymRS* srs) const
{
    const std::vector<const BoolContexts*> nodes = preorder(this);
    std::vector<BDD> values;  // the first operand's value on top of the second's
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const BoolContexts* c = *it;
        if (c->oper == BCTX_ENTITY) {
            values.push_back(srs->encActStrAtom(c->entityName));
            continue;
        }
        if (c->operands() == 0)
            fatalError(kUnit, "getBDD", 77,
                       "Undefined operator used in Boolean context definition. This should not happen.");
        BDD left = std::move(values.back());
        values.pop_back();
        if (c->oper == BCTX_NOT) {
            values.push_back(!left);
            continue;
        }
        BDD right = std::move(values.back());
        values.pop_back();
        if (c->oper == BCTX_AND)
            values.push_back(left * right);
        else if (c->oper == BCTX_OR)
            values.push_back(left + right);
        else
            values.push_back(left ^ right);
    }
    return values.back();
}
