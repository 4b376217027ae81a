// The model checker's own state and the pieces that the tasks and the checks
// share: the image step of a reachability loop, the progress line and the
// task measurement.
#include <iostream>

#include "checker/mc.h"
#include "frontend/memtime.h"
#include "frontend/options.h"

void ModelChecker::cleanup()
{
    delete reach;
    reach = nullptr;
}

// Only the successors of the states that the last step added can be new:
// the rest of the set was there one step earlier, so its successors are in
// the set already (prev is the set before the caller's previous step, or
// empty before the first). Any set between the new states and the whole set
// gives the same union; restricting the set to the states outside prev
// picks a small one.
void ModelChecker::addSuccessors(BDD& set, BDD& prev)
{
    const BDD fresh = prev.IsZero() ? set : set.Restrict(!prev);
    prev = set;
    set += getSucc(fresh);
}

void ModelChecker::printProgress(uint32_t& counter) const
{
    if (!opts->showProgress)
        return;
    std::cout << "\rIteration " << ++counter << std::flush;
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
