// The checks' ways to their verdict where no printed line follows their
// steps (no progress counter, no diagnostic line of a step). Two ways give
// the same verdict:
// - The reachable states. The full check computes all of them and evaluates
//   the formula on them once. The bounded check evaluates it depth by depth,
//   at a depth only while its evaluations so far have cost no more than a
//   share of its images so far, and always on the complete set; on the
//   fragment a formula can only gain states as the set grows, so a later
//   first " holds" gives the same verdict.
// - A superset: one evaluation on a set that holds the initial states and
//   every successor of each of its states. A formula's value in a state
//   depends only on the states reachable from it, so the initial states get
//   the values they get on the reachable states, for every formula; and the
//   bounded check's verdict is the formula's value on the reachable states.
// Where the reachable states are hard to compute the superset is far
// cheaper; where they keep the diagrams small, the superset's can grow
// large. So the two take turns and the first verdict decides.
#include <chrono>
#include <memory>

#include "checker/mc.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The bounded check gives the superset this share of the time of its own
// way, with room for a step kGrowth times the superset's latest one.
constexpr double kBoundedShare = 1.0 / 16;
constexpr double kGrowth = 16;
// The bounded check evaluates at a depth only while its evaluations so far
// have cost no more than this share of its images so far.
constexpr double kEvaluationShare = 1.0 / 4;

}  // namespace

// The states without atoms that no reachable state can hold (every successor
// of such a state is one), and the initial states. When every atom may be
// present that is every state; its diagrams then describe configurations
// that no run reaches, and on the models measured (token ring, mutual
// exclusion, counter) its evaluation cost more than the reachable states,
// or one of its steps did not end in the diagram library: no superset then.
bool ModelChecker::closedSuperset(BDD& superset) const
{
    const BDD possible = srs->possibleStates();
    superset = possible + *initStates;
    return !possible.IsOne() || route == Route::superset;
}

// The superset way takes the next step while its time so far, with growth
// times its latest step for the step it would take, stays within share of
// the reachable way's time; otherwise the reachable way does. Steps cannot
// be interrupted, and costs are elapsed time: the library's work counters
// miss the work that finds its nodes already made.
bool ModelChecker::race(Way& reachable, Way& superset, double share, double growth)
{
    for (double start = now();;) {
        Way& way = reachable.withdrawn || superset.spent + growth * superset.lastStep <= share * reachable.spent
                       ? superset
                       : reachable;
        const bool done = way.step();
        const double end = now();
        way.lastStep = end - start;
        way.spent += way.lastStep;
        start = end;
        if (done)
            return way.holds;
    }
}

bool ModelChecker::runAlone(Way& way)
{
    while (!way.step()) {
    }
    return way.holds;
}

// The check's own way alone, the superset's alone, or the two in a race, as
// the route says.
bool ModelChecker::decide(Way& own, FormRSCTL* f, const BDD& superset, bool useSuperset, double share, double growth)
{
    if (!useSuperset)
        return runAlone(own);
    Evaluation onSuperset(*this, f, superset);
    Way closed;
    closed.step = [&] {
        if (!onSuperset.step())
            return false;
        closed.holds = holdsInitially(onSuperset.result());
        return true;
    };
    if (route == Route::superset)
        return runAlone(closed);
    return race(own, closed, share, growth);
}

// Neither way stops before its end, so the two share the time equally.
bool ModelChecker::fullVerdictQuietly(FormRSCTL* f)
{
    if (initStates->IsZero())
        return true;
    BDD superset;
    const bool useSuperset = closedSuperset(superset) && route != Route::reachable;
    const bool racing = useSuperset && route == Route::race;
    // The relation's products serve both ways: built before either is timed.
    if (racing)
        products();

    HeldReach held(*this, *initStates);
    BDD prev = cuddMgr->bddZero();
    std::unique_ptr<Evaluation> evaluation;
    Way reachable;
    reachable.step = [&] {
        if (!evaluation) {
            if (*reach != prev) {
                if (opts->reorderReach)
                    cuddMgr->ReduceHeap(CUDD_REORDER_SIFT, 10000);
                growOnce(*reach, prev);
                return false;
            }
            // The other way's evaluation: nothing left to gain.
            if (racing && *reach == superset) {
                reachable.withdrawn = true;
                return false;
            }
            evaluation = std::make_unique<Evaluation>(*this, f, *reach);
        }
        if (!evaluation->step())
            return false;
        reachable.holds = holdsInitially(evaluation->result());
        return true;
    };

    return decide(reachable, f, superset, useSuperset, 1, 0);
}

// The bounded check's own way stops at the first depth at which the formula
// holds, often long before the reachable states are complete; the superset
// cannot tell the holding depth, and one of its steps can cost more than
// the whole of the other way. It helps where the formula fails or holds only
// deep, and there it is usually done in few steps: it gets a small share.
// Called with at least one initial state.
bool ModelChecker::boundedVerdictQuietly(FormRSCTL* f)
{
    BDD superset;
    const bool useSuperset = closedSuperset(superset) && route != Route::reachable;
    const bool racing = useSuperset && route == Route::race;
    // Built before the first step, so that neither the first evaluation nor
    // the first image is charged with them.
    products();

    HeldReach held(*this, *initStates);
    BDD prev = cuddMgr->bddZero();
    BDD evaluatedOn = cuddMgr->bddZero();  // never the reached set, which is not empty
    Evaluation evaluation(*this, f, evaluatedOn);
    bool evaluating = false;
    double evaluations = 0, images = 0;  // the time of each so far
    Way depthByDepth;
    depthByDepth.step = [&] {
        const double start = now();
        if (!evaluating) {
            const bool complete = *reach == prev;
            if (complete && evaluatedOn == *reach)
                return true;  // failed on the complete set: holds stays false
            if (!complete && (evaluatedOn == *reach || evaluations > kEvaluationShare * images)) {
                growOnce(*reach, prev);
                images += now() - start;
                return false;
            }
            // The other way's evaluation: nothing left to gain.
            if (racing && *reach == superset) {
                depthByDepth.withdrawn = true;
                return false;
            }
            evaluation.restart(*reach);
            evaluatedOn = *reach;
            evaluating = true;
        }
        if (evaluation.step()) {
            depthByDepth.holds = holdsInitially(evaluation.result());
            evaluating = false;
        }
        evaluations += now() - start;
        return depthByDepth.holds;
    };

    return decide(depthByDepth, f, superset, useSuperset, kBoundedShare, kGrowth);
}
