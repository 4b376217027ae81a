#ifndef KORVANE_MODEL_RS_H
#define KORVANE_MODEL_RS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Options;

// Atom identifiers are dense from 0 in order of first appearance; every
// listing of atoms follows ascending identifier.
using AtomID = uint32_t;
using AtomSet = std::set<AtomID>;

// The reaction system as parsed. The parser fills it through the builders in
// input order; afterwards it is only read.
class RctSys {
public:
    struct Reaction {
        AtomSet rctt;   // reactants
        AtomSet inhib;  // inhibitors
        AtomSet prod;   // products
    };

    std::vector<Reaction> reactions;        // input order, duplicates kept
    std::set<AtomSet> initStates;           // declared initial contexts, lexicographic order
    AtomSet actionAtoms;                    // the context entities
    std::vector<std::string> atomNames;     // by identifier
    std::map<std::string, AtomID> atomIDs;  // by name
    AtomSet tmpReactants;
    AtomSet tmpInhibitors;
    AtomSet tmpProducts;
    AtomSet tmpState;
    Options* opts = nullptr;  // not owned; only verbose is read

    void pushReactant(std::string name);
    void pushInhibitor(std::string name);
    void pushProduct(std::string name);
    void commitReaction();
    void pushStateAtom(std::string name);
    void commitInitState();
    void addActionAtom(std::string name);
    void addAtom(std::string name);

    AtomID getAtomID(std::string name) const;
    std::string getAtomName(AtomID id) const;
    bool isActionAtom(AtomID id) const;
    bool hasAtom(std::string name) const;

    std::string atomsToStr(const AtomSet& atoms) const;
    void showReactions() const;
    void showActionAtoms() const;
    void showInitialStates() const;
    void printSystem() const;

private:
    void addToSet(AtomSet& set, std::string name);
};

#endif
