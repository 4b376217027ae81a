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

void ModelChecker::addSuccessors(BDD& set, BDD& prev)
{
    prev = set;
    set += getSucc(set);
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
