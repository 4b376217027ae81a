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

// The states stream from a walk over the reachable set, and the successors
// of each come from an image of that state alone. One product of the
// relation with the whole reachable set, cofactored per state, was no faster
// where it stayed small, and it can be far larger than the reachable set.
void ModelChecker::printReachWithSucc()
{
    HeldReach held(*this, *initStates);
    growReachable(*reach, [](uint32_t) { return true; });
    reach->ForEachMinterm(*pv, [&](const std::vector<bool>& present) {
        std::cout << "Successors of " << srs->stateText(present) << ":" << std::endl;
        srs->printDecodedStates(getSucc(cuddMgr->bddComputeCube(*pv, present)));
    });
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
