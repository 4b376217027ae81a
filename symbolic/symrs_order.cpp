// The initial variable order. The relation is a conjunction of one part per
// atom, x'_i <-> cond_i, and the diagrams of the relation and of the state
// sets stay small when the variables that a part reads sit close to its atom.
//
// 1. Atoms that can never be present go to the bottom: no initial state
//    holds them and no reaction that could ever fire produces them (an
//    over-approximation that ignores inhibitors). In every reachable set
//    they are absent, which costs one node each at the bottom, but a node
//    per path crossing them anywhere else.
// 2. The identifier order is mostly a good start (atoms are numbered as the
//    reactions introduce them), with one exception: entities that no
//    reaction produces, context entities above all, are numbered where
//    they are declared, often far from the one part that reads them. Each
//    such entity that only one part reads (among the parts of about the
//    smallest size that read it) moves next to that part's atom; one that
//    many parts read alike, a global signal, stays where it is.
// 3. A few rounds of centre-of-gravity placement over the parts that could
//    ever fire pull the atoms of each part together. Parts that read more
//    than about the square root of the atoms are left out: they read
//    nearly everything, and following them would pile up the atoms they
//    share instead of keeping each with its own part.
//
// Within an atom the context variable (if any) comes first, then the
// present-state and the successor variable, which stay neighbours so that
// swapping them never reorders a diagram.
#include <algorithm>
#include <cmath>

#include "symbolic/symrs.h"

namespace {

bool allPossible(const AtomSet& atoms, const std::vector<bool>& possible)
{
    for (AtomID a : atoms)
        if (!possible[a])
            return false;
    return true;
}

// The atoms each part reads besides its own: the reactants and inhibitors of
// every reaction producing it that could ever fire.
std::vector<AtomSet> partSupports(const RctSys& rs, uint32_t n, const std::vector<bool>& possible)
{
    std::vector<AtomSet> supports(n);
    for (const RctSys::Reaction& r : rs.reactions) {
        if (!allPossible(r.rctt, possible))
            continue;
        for (AtomID p : r.prod) {
            supports[p].insert(r.rctt.begin(), r.rctt.end());
            supports[p].insert(r.inhib.begin(), r.inhib.end());
        }
    }
    for (AtomID i = 0; i < n; ++i)
        supports[i].insert(i);
    return supports;
}

// The atom whose part is the only small one reading a, or n. readers: the
// atoms whose parts read a, ascending.
AtomID homeOf(AtomID a, const std::vector<AtomID>& readers, const std::vector<AtomSet>& supports,
              const std::vector<bool>& produced)
{
    const uint32_t n = static_cast<uint32_t>(supports.size());
    size_t smallest = SIZE_MAX;
    AtomID home = n;
    for (AtomID p : readers)
        if (produced[p] && p != a && supports[p].size() < smallest) {
            smallest = supports[p].size();
            home = p;
        }
    if (home == n)
        return n;
    for (AtomID p : readers)
        if (produced[p] && p != a && p != home && supports[p].size() <= 2 * smallest)
            return n;
    return home;
}

// Identifier order with the entities of step 2 moved next to their part.
std::vector<AtomID> homeOrder(const std::vector<AtomSet>& supports, const std::vector<bool>& produced)
{
    const uint32_t n = static_cast<uint32_t>(supports.size());
    std::vector<std::vector<AtomID>> readers(n);
    for (AtomID p = 0; p < n; ++p)
        for (AtomID a : supports[p])
            if (!produced[a])
                readers[a].push_back(p);
    std::vector<std::vector<AtomID>> before(n);
    std::vector<bool> moved(n, false);
    for (AtomID a = 0; a < n; ++a) {
        if (produced[a])
            continue;
        const AtomID home = homeOf(a, readers[a], supports, produced);
        if (home < n) {
            before[home].push_back(a);
            moved[a] = true;
        }
    }
    std::vector<AtomID> order;
    for (AtomID a = 0; a < n; ++a) {
        if (moved[a])
            continue;
        order.insert(order.end(), before[a].begin(), before[a].end());
        order.push_back(a);
    }
    return order;
}

// Total span of the parts in an order: the distance between the first and
// the last atom each part reads.
double spanOf(const std::vector<std::vector<AtomID>>& parts, const std::vector<double>& position)
{
    double total = 0;
    for (const auto& part : parts) {
        double low = position[part.front()], high = low;
        for (AtomID a : part) {
            low = std::min(low, position[a]);
            high = std::max(high, position[a]);
        }
        total += high - low;
    }
    return total;
}

// Step 3: every atom moves to the mean centre of the parts it is in, the
// atoms are ranked by that, and the order with the smallest total span wins.
std::vector<AtomID> centreOfGravity(const std::vector<AtomSet>& supports, const std::vector<bool>& possible,
                                    std::vector<AtomID> order)
{
    const size_t n = order.size();
    const double largest = 0.5 * std::sqrt(static_cast<double>(n));
    std::vector<std::vector<AtomID>> parts;
    std::vector<std::vector<size_t>> partsOf(n);
    for (const AtomSet& s : supports) {
        std::vector<AtomID> part;
        for (AtomID a : s)
            if (possible[a])
                part.push_back(a);
        if (part.size() < 2 || static_cast<double>(part.size()) > largest)
            continue;
        for (AtomID a : part)
            partsOf[a].push_back(parts.size());
        parts.push_back(part);
    }
    if (parts.empty())
        return order;

    std::vector<double> position(n);
    for (size_t k = 0; k < n; ++k)
        position[order[k]] = static_cast<double>(k);
    std::vector<AtomID> best = order;
    double bestSpan = spanOf(parts, position);
    std::vector<double> centre(parts.size()), target(n);
    for (int round = 0; round < 100; ++round) {
        for (size_t p = 0; p < parts.size(); ++p) {
            double sum = 0;
            for (AtomID a : parts[p])
                sum += position[a];
            centre[p] = sum / static_cast<double>(parts[p].size());
        }
        for (AtomID a = 0; a < n; ++a) {
            double sum = 0;
            for (size_t p : partsOf[a])
                sum += centre[p];
            target[a] = partsOf[a].empty() ? position[a] : sum / static_cast<double>(partsOf[a].size());
        }
        std::stable_sort(order.begin(), order.end(), [&](AtomID a, AtomID b) {
            return target[a] < target[b] || (target[a] == target[b] && position[a] < position[b]);
        });
        for (size_t k = 0; k < n; ++k)
            position[order[k]] = static_cast<double>(k);
        const double span = spanOf(parts, position);
        if (span < bestSpan) {
            bestSpan = span;
            best = order;
        }
    }
    return best;
}

}  // namespace

// The atoms that some reachable state may hold: the products of the
// reactions that the initial contexts enable and then, with every context
// entity counted as present, of the reactions whose reactants may all be
// present. Inhibitors are ignored, so this over-approximates. The closure
// counts, for each reaction, the reactants not yet available, and follows
// each atom that becomes available to the reactions it is a reactant of.
std::vector<bool> SymRS::possibleAtoms() const
{
    const uint32_t n = totalAtoms;
    const std::vector<RctSys::Reaction>& reactions = rs->reactions;
    std::vector<bool> available(n, false), inContext(n, false);
    for (const AtomSet& w : rs->initStates) {
        for (AtomID a : w)
            inContext[a] = true;
        for (const RctSys::Reaction& r : reactions)
            if (allPossible(r.rctt, inContext))
                for (AtomID p : r.prod)
                    available[p] = true;
        for (AtomID a : w)
            inContext[a] = false;
    }
    // Context entities count as present in every step after the first.
    for (AtomID a : rs->actionAtoms)
        available[a] = true;

    std::vector<std::vector<size_t>> readers(n);
    std::vector<size_t> missing(reactions.size(), 0), ready;
    for (size_t r = 0; r < reactions.size(); ++r) {
        for (AtomID a : reactions[r].rctt) {
            readers[a].push_back(r);
            if (!available[a])
                ++missing[r];
        }
        if (missing[r] == 0)
            ready.push_back(r);
    }
    while (!ready.empty()) {
        const size_t r = ready.back();
        ready.pop_back();
        for (AtomID p : reactions[r].prod) {
            if (available[p])
                continue;
            available[p] = true;
            for (size_t reader : readers[p])
                if (--missing[reader] == 0)
                    ready.push_back(reader);
        }
    }
    return available;
}

std::vector<int> SymRS::variableOrder() const
{
    const uint32_t n = totalAtoms;
    const std::vector<bool> possible = possibleAtoms();
    const std::vector<AtomSet> supports = partSupports(*rs, n, possible);
    std::vector<bool> produced(n, false);
    for (const RctSys::Reaction& r : rs->reactions)
        for (AtomID p : r.prod)
            produced[p] = true;

    std::vector<AtomID> order = centreOfGravity(supports, possible, homeOrder(supports, produced));
    std::stable_partition(order.begin(), order.end(), [&](AtomID a) { return possible[a]; });

    std::vector<int> permutation;
    for (AtomID a : order) {
        if (stateToAct[a] >= 0)
            permutation.push_back(static_cast<int>(2 * n) + stateToAct[a]);
        permutation.push_back(static_cast<int>(2 * a));
        permutation.push_back(static_cast<int>(2 * a + 1));
    }
    return permutation;
}
