// Cubes and combinations of terms, bottom first.
#include "dd/cubes.h"

#include <algorithm>

namespace {

// The deepest terms first; ties keep their given order.
void sortBottomFirst(std::vector<LeveledTerm>& terms)
{
    std::stable_sort(terms.begin(), terms.end(),
                     [](const LeveledTerm& a, const LeveledTerm& b) { return a.level > b.level; });
}

}  // namespace

BDD cubeOf(Cudd& mgr, const std::vector<Literal>& literals)
{
    std::vector<LeveledTerm> terms;
    terms.reserve(literals.size());
    for (const Literal& l : literals) {
        // bddVar must come before ReadPerm: it creates the variable when the index is new, and
        // only then is there a level to read.
        const BDD var = mgr.bddVar(l.index);
        terms.push_back({mgr.ReadPerm(l.index), l.positive ? var : !var});
    }
    return conjoinFromBottom(mgr, std::move(terms));
}

BDD cubeOf(Cudd& mgr, const std::vector<int>& indices)
{
    std::vector<Literal> literals;
    literals.reserve(indices.size());
    for (int v : indices)
        literals.push_back({v, true});
    return cubeOf(mgr, literals);
}

// Terms at levels 2, 9 and 5 are joined in the order 9, 5, 2, so that each step adds its term
// above the result so far.
BDD conjoinFromBottom(Cudd& mgr, std::vector<LeveledTerm> terms)
{
    sortBottomFirst(terms);
    BDD result = mgr.bddOne();
    // False absorbs whatever terms remain, as after x and NOT x in one cube, so the loop ends
    // there.
    for (size_t k = 0; k < terms.size() && !result.IsZero(); ++k)
        result = terms[k].term * result;
    return result;
}

BDD disjoinFromBottom(Cudd& mgr, std::vector<LeveledTerm> terms)
{
    sortBottomFirst(terms);
    BDD result = mgr.bddZero();
    // Here true is the absorbing value, and no later term can change it.
    for (size_t k = 0; k < terms.size() && !result.IsOne(); ++k)
        result = terms[k].term + result;
    return result;
}
