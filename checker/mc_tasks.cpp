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
    {
        HeldReach held(*this, *initStates);
        growReachable(*reach, [&](uint32_t pass) {
            printProgress(pass);
            return true;
        });
        // No end of line after the counter: the first state follows on its line.
        srs->printDecodedStates(*reach);
    }
    endMeasure();
}

void ModelChecker::printReachWithSucc()
{
    HeldReach held(*this, *initStates);
    growReachable(*reach, [](uint32_t) { return true; });
    BDD left = *reach;
    while (!left.IsZero()) {
        BDD state = left.PickOneMinterm(*pv);
        std::cout << "Successors of " << srs->decodedStateToStr(state) << ":" << std::endl;
        srs->printDecodedStates(getSucc(state));
        left -= state;
    }
}

bool ModelChecker::checkReach(AtomSet state)
{
    startMeasure();
    BDD target = srs->getEncState(state);
    BDD set = *initStates;
    // The test comes before each image step, so the search stops at the first
    // depth whose reached set meets the target; the last pass tests the
    // complete set.
    const bool found = !growReachable(set, [&](uint32_t) { return (set * target).IsZero(); });
    cleanup();
    endMeasure();
    return found;
}
