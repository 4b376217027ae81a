// The encoding run, the atom-to-context map and the BDD variables.
#include "symbolic/symrs.h"

#include <algorithm>
#include <iostream>

#include "dd/cubes.h"
#include "frontend/memtime.h"
#include "frontend/messages.h"
#include "frontend/options.h"

namespace {
const char* const kUnit = "symrs";
}

void SymRS::setUp(RctSys* system, Options* options)
{
    rs = system;
    opts = options;
    trp = nullptr;
    trm = nullptr;
    totalReactions = static_cast<uint32_t>(rs->reactions.size());
    totalAtoms = static_cast<uint32_t>(rs->atomNames.size());
    totalActions = static_cast<uint32_t>(rs->actionAtoms.size());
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

// The variables of the model in the order of variableOrder(), both variables
// of each atom kept together as a pair when the order changes later. Other
// variables of the manager keep their relative order below them.
void SymRS::arrangeVariables()
{
    std::vector<int> permutation = variableOrder();
    // A fresh manager creates the variables in that order, which costs far
    // less than moving them there.
    if (cuddMgr->ReadSize() == 0)
        cuddMgr->AddVariablesInOrder(permutation);
    else if (!permutation.empty())
        cuddMgr->bddVar(static_cast<int>(permutation.size()) - 1);  // and all below it
    std::vector<bool> placed(static_cast<size_t>(cuddMgr->ReadSize()), false);
    for (int v : permutation)
        placed[static_cast<size_t>(v)] = true;
    std::vector<std::pair<int, int>> others;
    for (int v = 0; v < cuddMgr->ReadSize(); ++v)
        if (!placed[static_cast<size_t>(v)])
            others.emplace_back(cuddMgr->ReadPerm(v), v);
    std::sort(others.begin(), others.end());
    for (const auto& entry : others)
        permutation.push_back(entry.second);
    cuddMgr->ShuffleHeap(permutation);
    for (uint32_t i = 0; i < totalAtoms; ++i)
        cuddMgr->MakeTreeNode(static_cast<int>(2 * i), 2);
}

void SymRS::initBDDvars()
{
    cuddMgr = new Cudd(0, 0, CUDD_UNIQUE_SLOTS, CUDD_CACHE_SLOTS, 0);
    diagnostic(opts, 1, kUnit, "initBDDvars", 142, "Preparing BDD variables");

    pv = new std::vector<BDD>(totalAtoms);
    pv_succ = new std::vector<BDD>(totalAtoms);
    pv_act = new std::vector<BDD>(totalActions);
    arrangeVariables();

    // The indices: both variables of each atom, then the context variables.
    std::vector<int> present, next, context;
    for (uint32_t i = 0; i < totalAtoms; ++i) {
        present.push_back(static_cast<int>(2 * i));
        next.push_back(static_cast<int>(2 * i + 1));
        (*pv)[i] = cuddMgr->bddVar(present.back());
        (*pv_succ)[i] = cuddMgr->bddVar(next.back());
    }
    for (uint32_t j = 0; j < totalActions; ++j) {
        context.push_back(static_cast<int>(2 * totalAtoms + j));
        (*pv_act)[j] = cuddMgr->bddVar(context.back());
    }
    pv_E = new BDD(cubeOf(*cuddMgr, present));
    pv_succ_E = new BDD(cubeOf(*cuddMgr, next));
    pv_act_E = new BDD(cubeOf(*cuddMgr, context));
    diagnostic(opts, 1, kUnit, "initBDDvars", 171, "Variables ready");
}
