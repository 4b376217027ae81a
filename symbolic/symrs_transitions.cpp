// The transition relation: successor atom i is present exactly when some
// reaction producing i is enabled by the state joined with the context.
#include <map>

#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {
const char* const kUnit = "symrs";
const char* const kFunction = "encodeTransitions";
}  // namespace

// s(a): the atom is present in the state, or, for a context entity, supplied
// by the context.
static BDD presence(const SymRS& srs, AtomID a)
{
    BDD term = (*srs.pv)[a];
    if (srs.stateToAct[a] >= 0)
        term += (*srs.pv_act)[static_cast<size_t>(srs.stateToAct[a])];
    return term;
}

BDD SymRS::encStateActAtomsConj(const AtomSet& atoms) const
{
    BDD result = cuddMgr->bddOne();
    for (AtomID a : atoms)
        result *= presence(*this, a);
    return result;
}

BDD SymRS::encStateActAtomsDisj(const AtomSet& atoms) const
{
    BDD result = cuddMgr->bddZero();
    for (AtomID a : atoms)
        result += presence(*this, a);
    return result;
}

void SymRS::encodeTransitions()
{
    diagnostic(opts, 1, kUnit, kFunction, 178, "Decomposing reactions");
    // One condition per pair of reaction and product, in reaction order.
    std::map<AtomID, std::vector<ReactionCond>> prodConds;
    for (uint32_t r = 0; r < totalReactions; ++r) {
        const RctSys::Reaction& reaction = rs->reactions[r];
        const ReactionCond cond{reaction.rctt, reaction.inhib};
        for (AtomID p : reaction.prod)
            prodConds[p].push_back(cond);
    }

    diagnostic(opts, 1, kUnit, kFunction, 192, "Encoding reactions");
    if (opts->partTrans)
        diagnostic(opts, 1, kUnit, kFunction, 196, "Using partitioned transition relation encoding");
    else
        diagnostic(opts, 1, kUnit, kFunction, 201, "Using monolithic transition relation encoding");
    std::vector<BDD>* parts = new std::vector<BDD>(totalAtoms);
    (opts->partTrans ? trp : trm) = parts;

    for (AtomID i = 0; i < totalAtoms; ++i) {
        diagnostic(opts, 3, kUnit, kFunction, 207, "Encoding for successor " + std::to_string(i));
        const BDD& succ = (*pv_succ)[i];
        auto entry = prodConds.find(i);
        if (entry != prodConds.end()) {
            BDD cond = cuddMgr->bddZero();
            for (const ReactionCond& rc : entry->second) {
                const BDD notInhibited = !encStateActAtomsDisj(rc.inhib);
                cond += encStateActAtomsConj(rc.rctt) * notInhibited;
            }
            (*parts)[i] = cond * succ;
            (*parts)[i] += !cond * !succ;
        } else {
            (*parts)[i] = !succ;
        }

        if (opts->reorderTrans) {
            diagnostic(opts, 2, kUnit, kFunction, 246, "Reordering");
            cuddMgr->ReduceHeap(CUDD_REORDER_SIFT, 10000);
        }
    }
    diagnostic(opts, 1, kUnit, kFunction, 289, "Reactions ready");
}
