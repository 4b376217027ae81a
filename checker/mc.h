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
    // Whether the initial states fail f already on a superset of the
    // reachable states (and so on the reachable states).
    bool failsOnSuperset(FormRSCTL* f);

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
    // The fixpoints' loops: value := value OR (bound AND pre(value)) from
    // start, with reach as the first comparison value; value := value AND
    // pre(value) from start.
    BDD leastFixpoint(const BDD& start, const BDD& bound, const BDD* contexts);
    BDD greatestFixpoint(const BDD& start, const BDD* contexts);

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
    // One node of the evaluation, from the values of its operands.
    BDD combine(const FormRSCTL* f, const BDD& a, const BDD& b);
    BDD statesAU(const FormRSCTL* f, const BDD& a, const BDD& b);
};

#endif
