// Ordering, clustering and the abstraction schedule of a relational product.
#include "dd/relprod.h"

#include <algorithm>
#include <set>

namespace {

BDD cubeOf(Cudd& mgr, const std::vector<int>& indices)
{
    BDD cube = mgr.bddOne();
    // From the bottom up, each conjunction adds one node on top.
    std::vector<std::pair<int, int>> byLevel;
    for (int v : indices)
        byLevel.emplace_back(mgr.ReadPerm(v), v);
    std::sort(byLevel.rbegin(), byLevel.rend());
    for (const auto& entry : byLevel)
        cube = mgr.bddVar(entry.second) * cube;
    return cube;
}

// Greedy order: next comes the conjunct after which most variables of V can
// go (no remaining conjunct mentions them), among those the one that brings
// in fewest new variables, then the earliest.
std::vector<size_t> chooseOrder(const std::vector<std::vector<int>>& supports, const std::vector<bool>& isAbstracted,
                                std::vector<bool> introduced)
{
    const size_t m = supports.size();
    std::vector<int> users(isAbstracted.size(), 0);
    for (const auto& s : supports)
        for (int v : s)
            ++users[static_cast<size_t>(v)];
    std::vector<bool> done(m, false);
    std::vector<size_t> order;
    for (size_t step = 0; step < m; ++step) {
        size_t best = m;
        long bestGone = -1, bestNew = 0;
        for (size_t c = 0; c < m; ++c) {
            if (done[c])
                continue;
            long gone = 0, fresh = 0;
            for (int v : supports[c]) {
                const size_t u = static_cast<size_t>(v);
                if (isAbstracted[u] && users[u] == 1)
                    ++gone;
                if (!introduced[u])
                    ++fresh;
            }
            if (best == m || gone > bestGone || (gone == bestGone && fresh < bestNew)) {
                best = c;
                bestGone = gone;
                bestNew = fresh;
            }
        }
        done[best] = true;
        order.push_back(best);
        for (int v : supports[best]) {
            --users[static_cast<size_t>(v)];
            introduced[static_cast<size_t>(v)] = true;
        }
    }
    return order;
}

}  // namespace

RelationalProduct::RelationalProduct(Cudd& mgr, const std::vector<BDD>& conjuncts, const std::vector<int>& abstracted,
                                     const std::vector<int>& present, int clusterLimit)
    : leading_(mgr.bddOne())
{
    const size_t vars = static_cast<size_t>(mgr.ReadSize());
    std::vector<bool> isAbstracted(vars, false), introduced(vars, false);
    for (int v : abstracted)
        isAbstracted[static_cast<size_t>(v)] = true;
    for (int v : present)
        introduced[static_cast<size_t>(v)] = true;

    std::vector<std::vector<int>> supports;
    for (const BDD& c : conjuncts)
        supports.push_back(c.SupportIndices());
    const std::vector<size_t> order = chooseOrder(supports, isAbstracted, introduced);

    // Consecutive conjuncts join a cluster while it stays within the limit.
    std::vector<std::set<int>> clusterSupports;
    for (size_t c : order) {
        if (!clusters_.empty()) {
            const BDD joined = clusters_.back() * conjuncts[c];
            if (joined.nodeCount() <= clusterLimit) {
                clusters_.back() = joined;
                clusterSupports.back().insert(supports[c].begin(), supports[c].end());
                continue;
            }
        }
        clusters_.push_back(conjuncts[c]);
        clusterSupports.emplace_back(supports[c].begin(), supports[c].end());
    }

    // Each variable of V goes with the last cluster that mentions it.
    std::vector<int> last(vars, -1);
    for (size_t k = 0; k < clusterSupports.size(); ++k)
        for (int v : clusterSupports[k])
            last[static_cast<size_t>(v)] = static_cast<int>(k);
    std::vector<std::vector<int>> goes(clusters_.size());
    std::vector<int> unused;
    for (int v : abstracted) {
        const int k = last[static_cast<size_t>(v)];
        if (k < 0)
            unused.push_back(v);
        else
            goes[static_cast<size_t>(k)].push_back(v);
    }
    leading_ = cubeOf(mgr, unused);
    for (const auto& g : goes)
        cubes_.push_back(cubeOf(mgr, g));
}

RelationalProduct RelationalProduct::inListOrder(Cudd& mgr, const std::vector<BDD>& conjuncts,
                                                 const std::vector<int>& abstracted)
{
    RelationalProduct p;
    p.clusters_ = conjuncts;
    std::vector<int> last(static_cast<size_t>(mgr.ReadSize()), -1);
    for (size_t k = 0; k < conjuncts.size(); ++k)
        for (int v : conjuncts[k].SupportIndices())
            last[static_cast<size_t>(v)] = static_cast<int>(k);
    std::vector<std::vector<int>> goes(conjuncts.size());
    std::vector<int> unused;
    for (int v : abstracted) {
        const int k = last[static_cast<size_t>(v)];
        (k < 0 ? unused : goes[static_cast<size_t>(k)]).push_back(v);
    }
    p.leading_ = cubeOf(mgr, unused);
    for (const auto& g : goes)
        p.cubes_.push_back(cubeOf(mgr, g));
    return p;
}

BDD RelationalProduct::apply(const BDD& from) const
{
    BDD product = leading_.IsOne() ? from : from.ExistAbstract(leading_);
    for (size_t k = 0; k < clusters_.size() && !product.IsZero(); ++k)
        product = product.AndAbstract(clusters_[k], cubes_[k]);
    return product;
}

// Every cluster may take any value outside care, since care depends only on
// variables that are kept and the result is met with care: restricted to it,
// the clusters and with them the intermediate products are often far
// smaller.
BDD RelationalProduct::apply(const BDD& from, const BDD& care) const
{
    BDD product = leading_.IsOne() ? from : from.ExistAbstract(leading_);
    for (size_t k = 0; k < clusters_.size() && !product.IsZero(); ++k)
        product = product.AndAbstract(clusters_[k].Restrict(care), cubes_[k]);
    return product * care;
}
