// The model checker's own state and the pieces that the tasks and the checks
// share: the image step of a reachability loop, the progress line and the
// task measurement.
#include <iostream>

#include "checker/mc.h"
#include "frontend/memtime.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

void ModelChecker::borrow(SymRS* encoding)
{
    srs = encoding;
    opts = srs->opts;
    cuddMgr = srs->cuddMgr;
    initStates = srs->initStates;
    pv = srs->pv;
    pv_succ = srs->pv_succ;
    pv_E = srs->pv_E;
    pv_succ_E = srs->pv_succ_E;
    pv_act_E = srs->pv_act_E;
    reach = nullptr;
    trp = srs->trp;
    trm = srs->trm;
    trpSize = srs->trp == nullptr ? 0 : static_cast<uint32_t>(srs->trp->size());
}

void ModelChecker::cleanup()
{
    delete reach;
    reach = nullptr;
}

ModelChecker::HeldReach::HeldReach(ModelChecker& mc, const BDD& start) : mc_(mc)
{
    mc_.cleanup();
    mc_.reach = new BDD(start);
}

BDD ModelChecker::addedSince(const BDD& set, const BDD& prev) { return set.Restrict(!prev); }

// Only the successors of the states that the last pass added can be new:
// the rest of the set was there one pass earlier, so its successors are in
// the set already. Any set between the new states and the whole set gives
// the same union.
bool ModelChecker::growReachable(BDD& set, const std::function<bool(uint32_t pass)>& beforeStep)
{
    BDD prev = cuddMgr->bddZero();
    for (uint32_t pass = 1; set != prev; ++pass) {
        if (!beforeStep(pass))
            return false;
        growOnce(set, prev);
    }
    return true;
}

bool ModelChecker::growOnce(BDD& set, BDD& prev)
{
    if (set == prev)
        return false;
    const BDD fresh = prev.IsZero() ? set : addedSince(set, prev);
    prev = set;
    set += getSucc(fresh);
    return true;
}

void ModelChecker::printProgress(uint32_t pass) const
{
    if (opts->showProgress)
        std::cout << "\rIteration " << pass << std::flush;
}

void ModelChecker::startMeasure()
{
    if (opts->measure)
        opts->verifTime = userCpuSeconds();
}

void ModelChecker::endMeasure()
{
    if (!opts->measure)
        return;
    opts->verifTime = userCpuSeconds() - opts->verifTime;
    opts->totalMem = processSizeMB();
}
