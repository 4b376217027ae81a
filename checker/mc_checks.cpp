// The RSCTL checks: the full check evaluates the formula once on the whole
// reachable set; the bounded check, for the existential fragment, evaluates
// it on the states reached so far, depth by depth, and stops as soon as every
// initial state satisfies it. On the fragment a formula can only gain states
// as the set grows, so an early " holds" stays true. Where nothing printed
// follows their steps, both may reach the same verdict another way
// (mc_routes.cpp).
#include <iostream>
#include <string>

#include "checker/mc.h"
#include "formula/formrsctl.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {

const char* const kUnit = "mc";

void printVerdict(const FormRSCTL* f, bool holds)
{
    std::cout << "Formula " << f->toStr() << (holds ? " holds" : " does not hold") << std::endl;
}

}  // namespace

bool ModelChecker::checkRSCTL(FormRSCTL* f)
{
    if (f->isERSCTL())
        return checkRSCTLbmc(f);
    return checkRSCTLfull(f);
}

// Every initial state lies in the satisfying set (vacuously so with none).
bool ModelChecker::holdsInitially(const BDD& satisfying) const { return (*initStates * satisfying) == *initStates; }

bool ModelChecker::checkRSCTLfull(FormRSCTL* f)
{
    const char* fn = "checkRSCTLfull";
    startMeasure();
    diagnostic(opts, 1, kUnit, fn, 371, "Model checking for RSCTL formula: " + f->toStr());
    diagnostic(opts, 1, kUnit, fn, 373, "Processing the formula: encoding atoms");
    f->encodeAtoms(srs);
    diagnostic(opts, 1, kUnit, fn, 375, "Atoms encoded");
    diagnostic(opts, 1, kUnit, fn, 377, "Processing the formula: encoding actions/contexts");
    f->encodeActions(srs);
    diagnostic(opts, 1, kUnit, fn, 379, "Contexts encoded");

    // Without the state-space lines and the counter, nothing printed shows
    // how the verdict was reached, and a cheaper way may be taken.
    bool holds = false;
    if (!opts->showProgress && !verboseAt(opts, 1)) {
        holds = fullVerdictQuietly(f);
    } else {
        HeldReach held(*this, *initStates);
        diagnostic(opts, 1, kUnit, fn, 386, "Generating state space");
        growReachable(*reach, [&](uint32_t pass) {
            printProgress(pass);
            if (opts->reorderReach) {
                diagnostic(opts, 2, kUnit, fn, 400, "Reordering");
                cuddMgr->ReduceHeap(CUDD_REORDER_SIFT, 10000);
            }
            return true;
        });
        if (opts->showProgress)
            std::cout << std::endl;

        diagnostic(opts, 1, kUnit, fn, 410, "Checking the formula");
        holds = holdsInitially(getStatesRSCTL(f));
    }
    printVerdict(f, holds);
    endMeasure();
    return holds;
}

bool ModelChecker::checkRSCTLbmc(FormRSCTL* f)
{
    const char* fn = "checkRSCTLbmc";
    startMeasure();
    if (!f->isERSCTL())
        fatalError(kUnit, fn, 444, "Formula " + f->toStr() + " is not syntactically an ERSCTL formula");
    diagnostic(opts, 1, kUnit, fn, 449, "Bounded model checking for RSCTL formula: " + f->toStr());
    diagnostic(opts, 1, kUnit, fn, 451, "Processing the formula: encoding atoms");
    f->encodeAtoms(srs);
    diagnostic(opts, 1, kUnit, fn, 453, "Atoms encoded");
    diagnostic(opts, 1, kUnit, fn, 455, "Processing the formula: encoding actions/contexts");
    f->encodeActions(srs);
    diagnostic(opts, 1, kUnit, fn, 457, "Contexts encoded");

    // With no initial states the property holds vacuously, as in the full
    // check; nothing is evaluated and no counter is printed. Otherwise the
    // loop ends without a verdict of " holds" only once the set has stopped
    // growing, after an evaluation on the complete reachable set has failed.
    // Without the counter and the preimages' lines, nothing printed shows
    // how the verdict was reached, and a cheaper way may be taken.
    bool holds = initStates->IsZero();
    if (!holds && !opts->showProgress && !verboseAt(opts, 2)) {
        holds = boundedVerdictQuietly(f);
    } else if (!holds) {
        HeldReach held(*this, *initStates);
        growReachable(*reach, [&](uint32_t pass) {
            printProgress(pass);
            holds = holdsInitially(getStatesRSCTL(f));
            return !holds;
        });
    }
    if (opts->showProgress)
        std::cout << std::endl;
    printVerdict(f, holds);
    endMeasure();
    return holds;
}
