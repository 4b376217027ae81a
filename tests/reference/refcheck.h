// The reference checker: the state space of a reaction system enumerated
// state by state, and RSCTL evaluated by searching that explicit graph for
// the paths each operator speaks of.
#ifndef KORVANE_TESTS_REFERENCE_REFCHECK_H
#define KORVANE_TESTS_REFERENCE_REFCHECK_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/reference/refmodel.h"

namespace ref {

// A state or a context as a bit set over atom identifiers.
using Bits = uint64_t;

// The result of the reactions on the entities present in `present`.
Bits result(const System& sys, Bits present);

// Every reachable state with its successor under each context.
struct StateSpace {
    // Context c (0 <= c < 2^k) holds context entity j when bit j of c is set;
    // contextAtoms[c] is the same context as a set of atoms.
    std::vector<Bits> contextAtoms;
    std::vector<Bits> states;                 // reachable states, in discovery order
    std::vector<std::vector<uint32_t>> next;  // next[s][c]: index of the successor of s under c
    std::vector<uint32_t> initial;            // indices of the initial states, each once
};

StateSpace explore(const System& sys);

// "{ a b }": the names of the present atoms in ascending identifier.
std::string stateText(const System& sys, Bits state);

// What -s and -t print, as sets (the program's order is the BDD library's).
std::set<std::string> reachableTexts(const System& sys, const StateSpace& space);
std::map<std::string, std::set<std::string>> successorTexts(const System& sys, const StateSpace& space);

// The contexts a quantifier node lets a path use, indexed as in StateSpace;
// all of them for an unrestricted node.
std::vector<bool> permittedContexts(const System& sys, const Formula& f);

// The reachable states (by index) that satisfy the formula.
std::vector<bool> satisfying(const System& sys, const StateSpace& space, const Formula& f);

// Whether every initial state satisfies the system's formula (true when
// there is none), and the verdict line the program prints for it.
bool holds(const System& sys, const StateSpace& space);
std::string verdictLine(const System& sys, const StateSpace& space);

}  // namespace ref

#endif
