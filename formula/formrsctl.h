#ifndef KORVANE_FORMULA_FORMRSCTL_H
#define KORVANE_FORMULA_FORMRSCTL_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class BDD;
class SymRS;

// Operator codes of formula nodes. The values are fixed: the evaluation and
// the encoding select their cases by these numbers.
enum RSCTLOper : uint8_t {
    RSCTL_ATOM = 0,
    RSCTL_AND = 1,
    RSCTL_OR = 2,
    RSCTL_XOR = 3,
    RSCTL_NOT = 4,
    RSCTL_IMPLIES = 5,
    RSCTL_EG = 11,
    RSCTL_EU = 12,
    RSCTL_EX = 13,
    RSCTL_EF = 14,
    RSCTL_AG = 21,
    RSCTL_AU = 22,
    RSCTL_AX = 23,
    RSCTL_AF = 24,
    RSCTL_EG_ACT = 31,
    RSCTL_EU_ACT = 32,
    RSCTL_EX_ACT = 33,
    RSCTL_EF_ACT = 34,
    RSCTL_AG_ACT = 41,
    RSCTL_AU_ACT = 42,
    RSCTL_AX_ACT = 43,
    RSCTL_AF_ACT = 44,
};

// Kinds of nodes of a Boolean expression over context entities.
enum BoolCtxOper : uint8_t {
    BCTX_ENTITY = 60,
    BCTX_AND = 61,
    BCTX_OR = 62,
    BCTX_XOR = 63,
    BCTX_NOT = 64,
};

// One context of an explicit list: entity names, ascending byte-wise.
using ContextSet = std::set<std::string>;
// An explicit context list, in input order, duplicates kept.
using ContextList = std::vector<ContextSet>;

// One node of a Boolean context expression. Built by the parser, never released.
struct BoolContexts {
    uint8_t oper = BCTX_ENTITY;
    BoolContexts* arg[2] = {nullptr, nullptr};
    std::string entityName;

    // How many elements of arg the node's kind takes (0 for an unknown kind).
    int operands() const;
    std::string toStr() const;
    // The contexts satisfying the expression: a set over the context variables.
    BDD getBDD(const SymRS* srs) const;
};

// One node of an RSCTL formula. Built by the parser, never released; after
// parsing only the two BDD slots change, filled once by the encoding.
struct FormRSCTL {
    uint8_t oper = RSCTL_ATOM;
    FormRSCTL* arg[2] = {nullptr, nullptr};
    std::string atomName;
    BDD* atomBDD = nullptr;                // atom nodes: the atom's present-state variable
    ContextList* actionSets = nullptr;     // restricted quantifiers written with [ ]
    BDD* actionsBDD = nullptr;             // restricted quantifiers: the permitted contexts
    BoolContexts* boolContexts = nullptr;  // restricted quantifiers written with < >

    // How many elements of arg the node's code takes (0 for an unknown code).
    int operands() const;
    bool isRestricted() const;

    std::string toStr() const;
    std::string getActionsStr() const;
    bool isERSCTL() const;
    bool hasOper(uint8_t op) const;

    void encodeAtoms(const SymRS* srs);
    void encodeActions(const SymRS* srs);
};

#endif
