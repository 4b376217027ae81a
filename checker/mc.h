#ifndef KORVANE_CHECKER_MC_H
#define KORVANE_CHECKER_MC_H

#include <cstdint>
#include <vector>

#include "dd/cudd.h"
#include "model/rs.h"

struct FormRSCTL;
struct Options;
class SymRS;

// The symbolic model checker of a run. It borrows every handle of the
// encoding and owns only the reachable-state set of the running task.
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
    BDD* reach = nullptr;                 // owned; null between tasks
    std::vector<BDD>* trp = nullptr;
    BDD* trm = nullptr;
    uint32_t trpSize = 0;

    void cleanup();
    BDD getSucc(const BDD& states);
    BDD getPreE(const BDD& states);
    BDD getPreEctx(const BDD& states, const BDD* contexts);

    void printReach();
    void printReachWithSucc();
    bool checkReach(AtomSet state);

    BDD statesEG(const BDD& phi);
    BDD statesEF(const BDD& phi);
    BDD statesEU(const BDD& phi, const BDD& psi);
    BDD statesEGctx(const BDD* contexts, const BDD& phi);
    BDD statesEFctx(const BDD* contexts, const BDD& phi);
    BDD statesEUctx(const BDD* contexts, const BDD& phi, const BDD& psi);

    BDD getStatesRSCTL(const FormRSCTL* f);
    bool checkRSCTL(FormRSCTL* f);
    bool checkRSCTLfull(FormRSCTL* f);
    bool checkRSCTLbmc(FormRSCTL* f);
};

#endif
