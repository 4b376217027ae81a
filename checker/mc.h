#ifndef KORVANE_CHECKER_MC_H
#define KORVANE_CHECKER_MC_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dd/cudd.h"
#include "model/rs.h"

struct FormRSCTL;
struct Options;
class RelationalProduct;
class SymRS;

// The symbolic model checker of a run. It borrows every handle of the
// encoding and owns only the reachable-state set of the running task.
//
// State sets are BDDs over the present-state variables, context sets BDDs
// over the context variables. The images and preimages take the form of the
// transition relation from Options::partTrans at every call.
class ModelChecker {
public:
    SymRS* srs = nullptr;
    Options* opts = nullptr;
    Cudd* cuddMgr = nullptr;
    BDD* initStates = nullptr;
    std::vector<BDD>* pv = nullptr;
    std::vector<BDD>* pv_succ = nullptr;
    BDD* pv_E = nullptr;
    BDD* pv_succ_E = nullptr;
    BDD* pv_act_E = nullptr;
    BDD* reach = nullptr;  // owned; null between tasks
    std::vector<BDD>* trp = nullptr;
    std::vector<BDD>* trm = nullptr;  // the monolithic relation as the conjunction of its parts
    uint32_t trpSize = 0;

    // The way a check takes to its verdict where no printed line shows which
    // one it took. race: the two ways in turn, the first verdict decides;
    // reachable: the reachable states only (the full check: all of them,
    // then one evaluation; the bounded check: depth by depth); superset: one
    // evaluation on a successor-closed superset of them. The last two are
    // for tests, which compare each way with the explicit verdict; a test
    // driver of the whole program sets defaultRoute before the run.
    enum class Route { race, reachable, superset };
    inline static Route defaultRoute = Route::race;
    Route route = defaultRoute;

    // Takes the handles of a finished encoding (pointers only, nothing is
    // copied) and the same options; reach is null.
    void borrow(SymRS* encoding);
    void cleanup();
    // The successors of a set of states under any context.
    BDD getSucc(const BDD& states);
    // The states with a successor in the set under at least one context.
    BDD getPreE(const BDD& states);
    // The same, with the context drawn from the given context set.
    BDD getPreEctx(const BDD& states, const BDD* contexts);
    // The relational products that getSucc runs on the given set and that
    // the preimages run; read only, for the tests of their schedules.
    const RelationalProduct& imageProduct(const BDD& states);
    const RelationalProduct& preimageProduct();

    void printReach();
    void printReachWithSucc();
    bool checkReach(AtomSet state);

    // Fixpoints of the existential operators. EF and EU (and their context
    // forms) read the reachable set held in reach.
    BDD statesEG(const BDD& phi);
    BDD statesEF(const BDD& phi);
    BDD statesEU(const BDD& phi, const BDD& psi);
    BDD statesEGctx(const BDD* contexts, const BDD& phi);
    BDD statesEFctx(const BDD* contexts, const BDD& phi);
    BDD statesEUctx(const BDD* contexts, const BDD& phi, const BDD& psi);

    // The states of reach that satisfy the encoded formula.
    BDD getStatesRSCTL(const FormRSCTL* f);
    bool checkRSCTL(FormRSCTL* f);
    bool checkRSCTLfull(FormRSCTL* f);
    bool checkRSCTLbmc(FormRSCTL* f);

private:
    // The relation prepared for images and preimages, built on first use
    // from the fields above (the relational products and the swap pairing).
    struct Products;
    std::shared_ptr<Products> products_;
    Products& products();

    // The states of within that have a successor in states, under any
    // context or (contexts not null) under one of the given contexts: the
    // preimage met with within, with the diagnostic line of getPreE or
    // getPreEctx.
    BDD preimageWithin(const BDD& states, const BDD& within, const BDD* contexts);

    // A fixpoint loop, one preimage per step. Least: value := value OR
    // (bound AND pre(value)) from start, with the evaluation's state set as
    // the first comparison value. Greatest: value := value AND pre(value)
    // from start, with false as the first comparison value.
    struct Fixpoint {
        bool least;
        BDD value, prev, bound;
        const BDD* contexts;
        bool first = true;
        bool done() const { return value == prev; }
    };
    Fixpoint leastFixpoint(const BDD& start, const BDD& bound, const BDD& within, const BDD* contexts) const;
    Fixpoint greatestFixpoint(const BDD& start, const BDD* contexts) const;
    void fixpointStep(Fixpoint& fp);
    BDD fixpointValue(Fixpoint fp);

    // The evaluation of a formula on a set of states W, bottom up, in steps
    // that end after a preimage: it can stop between two steps and go on
    // later, so that two evaluations can run in turn. Every value lies in W;
    // on the reachable states it is getStatesRSCTL, and on any set that
    // holds the initial states and the successors of each of its states it
    // gives the initial states the same values, since a formula's value in a
    // state depends only on the states reachable from it.
    class Evaluation {
    public:
        Evaluation(ModelChecker& mc, const FormRSCTL* root, const BDD& within);
        // Evaluates up to and including the next preimage, or to the end;
        // true once the root's value is known.
        bool step();
        const BDD& result() const { return values_.back(); }
        // Starts again from the leaves, on another set.
        void restart(const BDD& within);

    private:
        // Works on the node at next_, its operands on top of values_, until
        // it is finished (its operands replaced by its value) or a preimage
        // has been taken.
        void advance(const FormRSCTL* f);
        void finish(const FormRSCTL* f, BDD value);

        ModelChecker& mc_;
        BDD within_;
        std::vector<const FormRSCTL*> nodes_;  // each node after its operands
        // By node: built from atoms and Boolean connectives alone; and so,
        // with an operator of another kind above it (or none).
        std::vector<bool> propositional_, meetWithin_;
        size_t next_;
        std::vector<BDD> values_;
        // The node in progress: its stage (0 before it starts), its fixpoint
        // and a set kept between its fixpoints.
        int stage_ = 0;
        Fixpoint fix_{};
        BDD kept_;
        bool preimageDone_ = false;
    };

    // Holds a task's reachable set in reach, from a start value, until the
    // end of its scope or an earlier release().
    class HeldReach {
    public:
        HeldReach(ModelChecker& mc, const BDD& start);
        ~HeldReach() { release(); }
        HeldReach(const HeldReach&) = delete;
        HeldReach& operator=(const HeldReach&) = delete;
        void release() { mc_.cleanup(); }

    private:
        ModelChecker& mc_;
    };

    // The reachability loop of every task and check: grows set to the
    // states reachable from it, one image step per pass, until a pass adds
    // nothing. Before each pass, beforeStep gets the pass number (from 1)
    // and may end the loop there by returning false. Returns whether the
    // set stopped growing.
    bool growReachable(BDD& set, const std::function<bool(uint32_t pass)>& beforeStep);
    // One pass of that loop; prev is the set before the previous pass (false
    // before the first). Returns false, without a pass, once set equals prev.
    bool growOnce(BDD& set, BDD& prev);
    // A set between the states of set outside prev and the whole set, small
    // as a diagram: where a loop only needs what its last step added.
    static BDD addedSince(const BDD& set, const BDD& prev);
    // With -p: prints "\rIteration N", flushed, no end of line.
    void printProgress(uint32_t pass) const;
    // With -m: the start of a task stores the user CPU time, its end replaces
    // it by the time spent and stores the process size.
    void startMeasure();
    void endMeasure();
    // Every initial state lies in the given set.
    bool holdsInitially(const BDD& satisfying) const;
    // The verdicts of the two checks where nothing printed follows their
    // steps, by the way that route chooses.
    bool fullVerdictQuietly(FormRSCTL* f);
    bool boundedVerdictQuietly(FormRSCTL* f);
    // A set that holds the initial states and the successors of each of its
    // states, cheap to build; false when the checks had better not use it.
    bool closedSuperset(BDD& superset) const;

    // One way to a check's verdict, taken a step at a time: step() does one
    // unit of work (an image, or an evaluation up to its next preimage) and
    // returns true once the verdict is known, in holds. A way that finds
    // that it can only repeat the other way's work sets withdrawn.
    struct Way {
        std::function<bool()> step;
        bool holds = false;
        bool withdrawn = false;
        double spent = 0;     // seconds of its steps so far
        double lastStep = 0;  // seconds of its latest step
    };
    // Takes the two ways in turn until one has the verdict, and returns it:
    // the superset way gets about share of the other's time.
    static bool race(Way& reachable, Way& superset, double share, double growth);
    static bool runAlone(Way& way);
    // Decides by the check's own way, the superset's or a race of the two
    // (with race's share and growth), as route and useSuperset say.
    bool decide(Way& own, FormRSCTL* f, const BDD& superset, bool useSuperset, double share, double growth);
};

#endif
