// The initial variable order. The relation is a conjunction of one part per
// atom, x'_i <-> cond_i, and the diagrams stay small when the variables that
// a part reads sit close to its atom. The identifier order is mostly such an
// order (atoms are numbered as the reactions introduce them), with one
// exception: entities that no reaction produces, context entities above
// all, are numbered where they are declared, often far from the one part
// that reads them. Each such entity that only one part reads (among the
// parts of about the smallest size that read it) moves next to that part's
// atom; one that many parts read alike, such as a global signal, stays
// where it is.
//
// Within an atom, the context variable (if any) comes first, then the
// present-state and the successor variable, which stay neighbours so that
// swapping them never reorders a diagram.
#include <algorithm>
#include <cstdlib>

#include "symbolic/symrs.h"

namespace {

// The atoms each part of the relation reads besides its own: the reactants
// and inhibitors of every reaction producing it.
std::vector<AtomSet> partSupports(const RctSys& rs, uint32_t n)
{
    std::vector<AtomSet> supports(n);
    for (const RctSys::Reaction& r : rs.reactions)
        for (AtomID p : r.prod) {
            supports[p].insert(r.rctt.begin(), r.rctt.end());
            supports[p].insert(r.inhib.begin(), r.inhib.end());
        }
    for (AtomID i = 0; i < n; ++i)
        supports[i].insert(i);
    return supports;
}

// The atom whose part is the only small one reading a, or n.
AtomID homeOf(AtomID a, const std::vector<AtomSet>& supports, const std::vector<bool>& produced)
{
    const uint32_t n = static_cast<uint32_t>(supports.size());
    size_t smallest = SIZE_MAX;
    AtomID home = n;
    for (AtomID p = 0; p < n; ++p)
        if (produced[p] && p != a && supports[p].count(a) != 0 && supports[p].size() < smallest) {
            smallest = supports[p].size();
            home = p;
        }
    if (home == n)
        return n;
    for (AtomID p = 0; p < n; ++p)
        if (produced[p] && p != a && p != home && supports[p].count(a) != 0 && supports[p].size() <= 2 * smallest)
            return n;
    return home;
}

}  // namespace

std::vector<int> SymRS::variableOrder() const
{
    const uint32_t n = totalAtoms;
    const std::vector<AtomSet> supports = partSupports(*rs, n);
    std::vector<bool> produced(n, false);
    for (const RctSys::Reaction& r : rs->reactions)
        for (AtomID p : r.prod)
            produced[p] = true;

    std::vector<std::vector<AtomID>> before(n);
    std::vector<bool> moved(n, false);
    for (AtomID a = 0; a < n; ++a) {
        if (produced[a])
            continue;
        const AtomID home = homeOf(a, supports, produced);
        if (home < n) {
            before[home].push_back(a);
            moved[a] = true;
        }
    }

    std::vector<int> permutation;
    auto place = [&](AtomID a) {
        if (stateToAct[a] >= 0)
            permutation.push_back(static_cast<int>(2 * n) + stateToAct[a]);
        permutation.push_back(static_cast<int>(2 * a));
        permutation.push_back(static_cast<int>(2 * a + 1));
    };
    for (AtomID a = 0; a < n; ++a) {
        if (moved[a])
            continue;
        for (AtomID b : before[a])
            place(b);
        place(a);
    }
    return permutation;
}
