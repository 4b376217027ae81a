#ifndef KORVANE_SYMBOLIC_SYMRS_H
#define KORVANE_SYMBOLIC_SYMRS_H

#include <cstdint>
#include <string>
#include <vector>

#include "dd/cudd.h"
#include "model/rs.h"

struct Options;

// The symbolic model of one run: the BDD manager, the variables, the
// transition relation and the initial states. The run sets the first fields,
// encode() fills the rest; afterwards it is only read.
//
// Variable order: atom i has its present-state variable at index 2i and its
// successor variable at 2i+1; context variable j (context entities by
// ascending atom identifier) is at 2n+j.
class SymRS {
public:
    struct ReactionCond {
        AtomSet rctt;
        AtomSet inhib;
    };

    RctSys* rs = nullptr;
    Cudd* cuddMgr = nullptr;
    Options* opts = nullptr;
    std::vector<int32_t> stateToAct;  // atom -> index in pv_act, or -1
    BDD* initStates = nullptr;
    std::vector<BDD>* pv = nullptr;       // present-state variables by atom
    std::vector<BDD>* pv_act = nullptr;   // context variables
    std::vector<BDD>* pv_succ = nullptr;  // successor variables by atom
    BDD* pv_E = nullptr;
    BDD* pv_act_E = nullptr;
    BDD* pv_succ_E = nullptr;
    std::vector<BDD>* trp = nullptr;  // partitioned relation, one conjunct per atom (-x)
    // The monolithic relation (without -x), held as the conjunction of the
    // same per-atom parts: the images and preimages are relational products
    // over parts, which give the same sets as one diagram of the whole
    // relation, and that diagram can be far too large to build.
    std::vector<BDD>* trm = nullptr;
    uint32_t totalReactions = 0;
    uint32_t totalAtoms = 0;
    uint32_t totalActions = 0;

    // The fields the run sets before encode(): the system, the options, the
    // counts; the relation's pointers null.
    void setUp(RctSys* system, Options* options);
    void encode();
    void mapStateToAct();
    void initBDDvars();
    void encodeTransitions();
    void encodeInitStates();
    // The initial variable order: permutation[level] is a variable index.
    std::vector<int> variableOrder() const;
    // By atom: whether some reachable state may hold it (over-approximated).
    std::vector<bool> possibleAtoms() const;
    // The states without any atom that no reachable state can hold: a
    // superset of the reachable states.
    BDD possibleStates() const;
    void arrangeVariables();

    BDD encStateActAtomsConj(const AtomSet& atoms) const;
    BDD encStateActAtomsDisj(const AtomSet& atoms) const;
    BDD encAtom_raw(AtomID id, bool succ) const;
    BDD encAtomsConj_raw(const AtomSet& atoms, bool succ) const;
    BDD encAtomsDisj_raw(const AtomSet& atoms, bool succ) const;
    BDD compState(const BDD& s) const;
    BDD compContext(const BDD& s) const;
    BDD encNoContext() const;
    BDD encActStrAtom(std::string name) const;
    BDD getEncState(const AtomSet& atoms) const;

    std::string decodedStateToStr(const BDD& state) const;
    // The state text of the state holding exactly the atoms i with present[i].
    std::string stateText(const std::vector<bool>& present) const;
    void printDecodedStates(const BDD& states) const;
};

#endif
