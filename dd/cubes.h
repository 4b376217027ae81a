#ifndef KORVANE_DD_CUBES_H
#define KORVANE_DD_CUBES_H

// Conjunctions and disjunctions of many small terms, built from the bottom of
// the variable order up. An operation whose one operand lies wholly above the
// top variable of the other only puts the first operand's nodes on top of the
// second, without walking it: m terms combined bottom first cost m steps,
// while adding each new term at the bottom walks everything built so far,
// about m^2/2 steps. Terms that are not stacked that way (after a reordering,
// say) give the same function, only with the usual cost.

#include <vector>

#include "dd/cudd.h"

// The literal x (positive) or NOT x of the variable with index index.
struct Literal {
    int index;
    bool positive;
};

// A term and the level (Cudd::ReadPerm) of its topmost variable.
struct LeveledTerm {
    int level;
    BDD term;
};

// The conjunction of the literals; the constant true for none.
BDD cubeOf(Cudd& mgr, const std::vector<Literal>& literals);
// The conjunction of the positive literals of the variables.
BDD cubeOf(Cudd& mgr, const std::vector<int>& indices);

// The conjunction of the terms (true for none) and their disjunction (false
// for none).
BDD conjoinFromBottom(Cudd& mgr, std::vector<LeveledTerm> terms);
BDD disjoinFromBottom(Cudd& mgr, std::vector<LeveledTerm> terms);

#endif
