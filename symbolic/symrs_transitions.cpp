// The transition relation: successor atom i is present exactly when some
// reaction producing i is enabled by the state joined with the context.
//
// Every conjunction and disjunction of small terms here is built from the
// bottom of the variable order up (dd/cubes.h), so that a reaction costs
// time in proportion to its size, not to the size of all the terms before it.
#include <algorithm>
#include <map>

#include "dd/cubes.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {
const char* const kUnit = "symrs";
const char* const kFunction = "encodeTransitions";

int contextIndex(const SymRS& srs, AtomID a)
{
    return srs.stateToAct[a] < 0 ? -1 : static_cast<int>(2 * srs.totalAtoms) + srs.stateToAct[a];
}

// s(a): the atom is present in the state, or, for a context entity, supplied
// by the context.
LeveledTerm presence(const SymRS& srs, AtomID a)
{
    Cudd& mgr = *srs.cuddMgr;
    LeveledTerm term{mgr.ReadPerm(static_cast<int>(2 * a)), (*srs.pv)[a]};
    const int y = contextIndex(srs, a);
    if (y >= 0) {
        term.level = std::min(term.level, mgr.ReadPerm(y));
        term.term += mgr.bddVar(y);
    }
    return term;
}

std::vector<LeveledTerm> presences(const SymRS& srs, const AtomSet& atoms)
{
    std::vector<LeveledTerm> terms;
    terms.reserve(atoms.size());
    for (AtomID a : atoms)
        terms.push_back(presence(srs, a));
    return terms;
}

// en(r): every reactant present, every inhibitor absent (NOT s(b) is the
// conjunction of two negative literals), in one bottom-up conjunction.
BDD enabled(const SymRS& srs, const SymRS::ReactionCond& rc)
{
    Cudd& mgr = *srs.cuddMgr;
    std::vector<LeveledTerm> terms = presences(srs, rc.rctt);
    for (AtomID b : rc.inhib) {
        terms.push_back({mgr.ReadPerm(static_cast<int>(2 * b)), !(*srs.pv)[b]});
        const int y = contextIndex(srs, b);
        if (y >= 0)
            terms.push_back({mgr.ReadPerm(y), !mgr.bddVar(y)});
    }
    return conjoinFromBottom(mgr, std::move(terms));
}

// The levels of the variables a condition reads, deepest first.
std::vector<int> levelsOf(const SymRS& srs, const SymRS::ReactionCond& rc)
{
    Cudd& mgr = *srs.cuddMgr;
    std::vector<int> levels;
    for (const AtomSet* atoms : {&rc.rctt, &rc.inhib})
        for (AtomID a : *atoms) {
            levels.push_back(mgr.ReadPerm(static_cast<int>(2 * a)));
            const int y = contextIndex(srs, a);
            if (y >= 0)
                levels.push_back(mgr.ReadPerm(y));
        }
    std::sort(levels.rbegin(), levels.rend());
    return levels;
}

// cond_i, the disjunction of the enabling conditions. They are joined
// deepest first (by their variables' levels from the bottom up), so that
// each new disjunct mostly lies above what has been built and the walk
// stops early: conditions that differ only in a variable near the bottom,
// one after another down the order, would otherwise cost quadratic time.
BDD condition(const SymRS& srs, const std::vector<SymRS::ReactionCond>& conds)
{
    std::vector<std::pair<std::vector<int>, size_t>> keyed;
    keyed.reserve(conds.size());
    for (size_t k = 0; k < conds.size(); ++k)
        keyed.emplace_back(levelsOf(srs, conds[k]), k);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    BDD cond = srs.cuddMgr->bddZero();
    for (size_t k = 0; k < keyed.size() && !cond.IsOne(); ++k)
        cond = enabled(srs, conds[keyed[k].second]) + cond;
    return cond;
}

}  // namespace

BDD SymRS::encStateActAtomsConj(const AtomSet& atoms) const
{
    return conjoinFromBottom(*cuddMgr, presences(*this, atoms));
}

BDD SymRS::encStateActAtomsDisj(const AtomSet& atoms) const
{
    return disjoinFromBottom(*cuddMgr, presences(*this, atoms));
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
            const BDD cond = condition(*this, entry->second);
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
