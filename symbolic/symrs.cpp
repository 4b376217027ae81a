// The encoding run, the atom-to-context map and the BDD variables.
#include "symbolic/symrs.h"

#include <iostream>

#include "frontend/memtime.h"
#include "frontend/messages.h"
#include "frontend/options.h"

namespace {
const char* const kUnit = "symrs";
}

void SymRS::encode()
{
    diagnostic(opts, 1, kUnit, "encode", 379, "Encoding...");
    // The statistics cover the four stages only: start values first,
    // replaced by the growth at the end.
    if (opts->measure) {
        opts->encTime = userCpuSeconds();
        opts->encMem = processSizeMB();
    }
    mapStateToAct();
    initBDDvars();
    encodeTransitions();
    encodeInitStates();
    if (opts->measure) {
        opts->encTime = userCpuSeconds() - opts->encTime;
        opts->encMem = processSizeMB() - opts->encMem;
    }
    diagnostic(opts, 1, kUnit, "encode", 399, "Encoding done");
}

void SymRS::mapStateToAct()
{
    diagnostic(opts, 1, kUnit, "mapStateToAct", 356, "Mapping state variables to action variables");
    int32_t next = 0;
    for (AtomID i = 0; i < totalAtoms; ++i)
        stateToAct.push_back(rs->isActionAtom(i) ? next++ : -1);
    // The dump keeps its historical label at every level from 10 up.
    if (verboseAt(opts, 10))
        for (size_t i = 0; i < stateToAct.size(); ++i)
            std::cout << "ii VERBOSE(9): stateToAct[" << i << "] = " << stateToAct[i] << std::endl;
}

void SymRS::initBDDvars()
{
    cuddMgr = new Cudd(0, 0, CUDD_UNIQUE_SLOTS, CUDD_CACHE_SLOTS, 0);
    diagnostic(opts, 1, kUnit, "initBDDvars", 142, "Preparing BDD variables");

    pv = new std::vector<BDD>(totalAtoms);
    pv_succ = new std::vector<BDD>(totalAtoms);
    pv_act = new std::vector<BDD>(totalActions);
    pv_E = new BDD(cuddMgr->bddOne());
    pv_succ_E = new BDD(cuddMgr->bddOne());
    pv_act_E = new BDD(cuddMgr->bddOne());

    // Both variables of an atom are neighbours; the context variables follow
    // all of them.
    for (uint32_t i = 0; i < totalAtoms; ++i) {
        (*pv)[i] = cuddMgr->bddVar(static_cast<int>(2 * i));
        (*pv_succ)[i] = cuddMgr->bddVar(static_cast<int>(2 * i + 1));
        *pv_E *= (*pv)[i];
        *pv_succ_E *= (*pv_succ)[i];
    }
    for (uint32_t j = 0; j < totalActions; ++j) {
        (*pv_act)[j] = cuddMgr->bddVar(static_cast<int>(2 * totalAtoms + j));
        *pv_act_E *= (*pv_act)[j];
    }
    diagnostic(opts, 1, kUnit, "initBDDvars", 171, "Variables ready");
}
