// The state-space tasks: the reachable states (-s), the reachable states with
// their successors (-t) and the reachability test of a single state. Each
// computes the reachable states afresh from the initial states.
#include <iostream>

#include "checker/mc.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

void ModelChecker::printReach()
{
    startMeasure();
    reach = new BDD(*initStates);
    BDD prev = cuddMgr->bddZero();
    uint32_t counter = 0;
    while (*reach != prev) {
        printProgress(counter);
        addSuccessors(*reach, prev);
    }
    // No end of line after the counter: the first state follows on its line.
    srs->printDecodedStates(*reach);
    cleanup();
    endMeasure();
}

void ModelChecker::printReachWithSucc()
{
    reach = new BDD(*initStates);
    BDD prev = cuddMgr->bddZero();
    while (*reach != prev)
        addSuccessors(*reach, prev);
    BDD left = *reach;
    while (!left.IsZero()) {
        BDD state = left.PickOneMinterm(*pv);
        std::cout << "Successors of " << srs->decodedStateToStr(state) << ":" << std::endl;
        srs->printDecodedStates(getSucc(state));
        left -= state;
    }
    cleanup();
}

bool ModelChecker::checkReach(AtomSet state)
{
    startMeasure();
    BDD target = srs->getEncState(state);
    BDD set = *initStates;
    BDD prev = cuddMgr->bddZero();
    bool found = false;
    // The test comes before each image step, so the search stops at the first
    // depth whose reached set meets the target.
    while (set != prev) {
        if (!(set * target).IsZero()) {
            found = true;
            break;
        }
        addSuccessors(set, prev);
    }
    cleanup();
    endMeasure();
    return found;
}
