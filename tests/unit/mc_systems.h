// Small reaction systems shared by the model-checker tests.
#ifndef KORVANE_TESTS_UNIT_MC_SYSTEMS_H
#define KORVANE_TESTS_UNIT_MC_SYSTEMS_H

#include "tests/unit/mc_support.h"

namespace mctest {

// Atoms a, b, x, c (identifiers 0 to 3), context entity x. Hand-worked:
// from { } the empty context stays in { } and x leads to { a }; b without x
// makes c, which persists; x never enters a state. Reachable: every state
// without x (eight); initial: { }.
inline SystemText handWorked() { return {{"a//b", "x//a", "b/x/c", "c//c"}, {"x"}, {{}}}; }

// Two context entities, one of them also produced; a reaction without
// reactants; two initial contexts with distinct results.
inline SystemText twoEntities()
{
    return {{"a/b/c", "x//a", "c//c", "/y/b", "a,y//x"}, {"x", "y"}, {{"a"}, {"c", "x"}}};
}

// No context entities: one successor per state.
inline SystemText noEntities() { return {{"p/q/q", "q//p", "p,q//r", "r/p/r"}, {}, {{"p"}}}; }

// Initial contexts whose results coincide, and a state that is its own
// successor under every context.
inline SystemText fixedPoint() { return {{"s//s", "t//s", "e/s/t"}, {"e"}, {{"s"}, {"t"}}}; }

// No initial context at all: no initial and no reachable state.
inline SystemText noInitial() { return {{"a//b", "e//a"}, {"e"}, {}}; }

// Atoms that no reachable state holds: w (z is never present) and s (only
// an initial context holds it); a holds only in the first state.
inline SystemText neverPresent() { return {{"s//a", "a//b", "z//w", "e//c", "c/c/d"}, {"e"}, {{"s"}}}; }

}  // namespace mctest

#endif
