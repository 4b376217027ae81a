// The seeded generator of random input files for the differential tests.
#ifndef KORVANE_TESTS_REFERENCE_GENERATOR_H
#define KORVANE_TESTS_REFERENCE_GENERATOR_H

#include <cstdint>

#include "tests/reference/refmodel.h"
#include "tests/reference/rng.h"

namespace ref {

struct Limits {
    unsigned maxAtoms = 10;
    unsigned maxEntities = 4;
    unsigned maxReactions = 12;
    unsigned maxInitContexts = 4;
    unsigned maxDepth = 4;  // of the formula tree, atoms at depth 0
};

// A random input file that `interpret` accepts: a few to ten atoms, up to
// four context entities, repeated and empty reactions, atoms that appear only
// as products or inhibitors, up to four initial contexts (naming only atoms
// introduced before them), and usually a property over every operator code.
// Sections come in random order and number. The same seed gives the same file.
InputFile generate(uint64_t seed, const Limits& limits = Limits());

// A random formula over the given atoms, with restrictions over the given
// context entities (explicit lists, [{}], expressions, also ones that permit
// no context). `atoms` must not be empty.
FormulaPtr randomFormula(Rng& rng, const Names& atoms, const Names& entities, unsigned depth);

struct StateSpace;

// The formula, of a few random ones, with the most parts that hold in some
// reachable states of the system and fail in others.
FormulaPtr telling(Rng& rng, const System& sys, const StateSpace& space, const Names& entities, unsigned depth);

}  // namespace ref

#endif
