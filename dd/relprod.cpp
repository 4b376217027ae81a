// Ordering, clustering and the abstraction schedule of a relational product.
#include "dd/relprod.h"

#include "dd/cubes.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

namespace {

// Greedy order: next comes the conjunct after which most variables of V can
// go (no remaining conjunct mentions them), among those the one that brings
// in fewest new variables, then the earliest. The two counts of every
// conjunct are kept up to date as conjuncts are taken, and the conjuncts are
// held ranked by them, so each step costs the conjuncts it changes, not a
// pass over all of them.
std::vector<size_t> chooseOrder(const std::vector<std::vector<int>>& supports, const std::vector<bool>& isAbstracted,
                                std::vector<bool> introduced)
{
    const size_t m = supports.size();
    std::vector<int> users(isAbstracted.size(), 0);
    std::vector<std::vector<size_t>> usedBy(isAbstracted.size());
    for (size_t c = 0; c < m; ++c)
        for (int v : supports[c]) {
            ++users[static_cast<size_t>(v)];
            usedBy[static_cast<size_t>(v)].push_back(c);
        }
    std::vector<long> gone(m, 0), fresh(m, 0);
    for (size_t c = 0; c < m; ++c)
        for (int v : supports[c]) {
            const size_t u = static_cast<size_t>(v);
            if (isAbstracted[u] && users[u] == 1)
                ++gone[c];
            if (!introduced[u])
                ++fresh[c];
        }
    // Best first: most gone, then fewest fresh, then the earliest.
    using Rank = std::tuple<long, long, size_t>;
    auto rank = [&](size_t c) { return Rank(-gone[c], fresh[c], c); };
    std::set<Rank> ranked;
    for (size_t c = 0; c < m; ++c)
        ranked.insert(rank(c));
    std::vector<bool> done(m, false);
    std::vector<size_t> order;
    order.reserve(m);
    while (!ranked.empty()) {
        const size_t best = std::get<2>(*ranked.begin());
        ranked.erase(ranked.begin());
        done[best] = true;
        order.push_back(best);
        for (int v : supports[best]) {
            const size_t u = static_cast<size_t>(v);
            --users[u];
            const bool lastUser = isAbstracted[u] && users[u] == 1;
            const bool nowIntroduced = !introduced[u];
            introduced[u] = true;
            if (!lastUser && !nowIntroduced)
                continue;
            for (size_t c : usedBy[u]) {
                if (done[c])
                    continue;
                ranked.erase(rank(c));
                gone[c] += lastUser ? 1 : 0;
                fresh[c] -= nowIntroduced ? 1 : 0;
                ranked.insert(rank(c));
            }
        }
    }
    return order;
}

// The clusters of consecutive conjuncts, each joined while it stays within
// the limit. Joining a conjunct at the bottom of a large cluster walks all of
// it, so a conjunct whose levels lie apart from everything in the cluster so
// far (a band of its own) is held back instead: the size of such a
// conjunction is the sum of the parts' inner nodes and the two leaves, known
// without building it, and the held conjuncts are conjoined in one pass from
// the bottom up when the cluster is closed or a conjunct sharing its levels
// joins. Every decision is taken on the same size as building each join
// would give, so the clusters are the same.
class ClusterBuilder {
public:
    ClusterBuilder(Cudd& mgr, int limit) : mgr_(mgr), limit_(limit) {}

    // Adds f, whose variables lie from level top down to level bottom
    // (ignored for a constant); returns the index of the cluster it joins.
    size_t add(const BDD& f, int top, int bottom)
    {
        const bool constant = f.IsZero() || f.IsOne();
        if (open_ && !constant && apart(top, bottom) && clusterInner() > 0) {
            const long inner = f.nodeCount() - 2;
            if (inner_ + inner + 2 <= limit_) {
                held_.push_back({top, f});
                bands_.emplace(top, bottom);
                inner_ += inner;
                return clusters_.size();
            }
        } else if (open_) {
            const BDD joined = cluster() * f;
            const int size = joined.nodeCount();
            if (size <= limit_) {
                int low = top, high = bottom;
                bool any = !constant;
                for (const auto& band : bands_) {
                    low = any ? std::min(low, band.first) : band.first;
                    high = any ? std::max(high, band.second) : band.second;
                    any = true;
                }
                start(joined, low, high);
                inner_ = joined.IsZero() || joined.IsOne() ? 0 : size - 2;
                return clusters_.size();
            }
        }
        close();
        open_ = true;
        start(f, top, bottom);
        return clusters_.size();
    }

    // The clusters, once every conjunct is added.
    std::vector<BDD> finish()
    {
        close();
        return std::move(clusters_);
    }

private:
    // The open cluster becomes f alone, held in the band [top, bottom]; its
    // size is counted when first needed.
    void start(const BDD& f, int top, int bottom)
    {
        built_ = f;
        builtTop_ = top;
        held_.clear();
        bands_.clear();
        if (!f.IsZero() && !f.IsOne())
            bands_.emplace(top, bottom);
        inner_ = -1;
    }

    // Inner nodes of the open cluster; known whenever conjuncts are held.
    long clusterInner()
    {
        if (inner_ < 0)
            inner_ = built_.IsZero() || built_.IsOne() ? 0 : built_.nodeCount() - 2;
        return inner_;
    }

    // Whether [top, bottom] meets no band of the open cluster.
    bool apart(int top, int bottom) const
    {
        const auto next = bands_.lower_bound(top);
        if (next != bands_.end() && next->first <= bottom)
            return false;
        return next == bands_.begin() || std::prev(next)->second < top;
    }

    // The whole conjunction of the open cluster; the held conjuncts and the
    // built part lie in bands apart, so one pass from the bottom builds it.
    BDD cluster()
    {
        if (!held_.empty()) {
            held_.push_back({builtTop_, built_});
            built_ = conjoinFromBottom(mgr_, std::move(held_));
            builtTop_ = bands_.begin()->first;
            held_.clear();
        }
        return built_;
    }

    void close()
    {
        if (open_)
            clusters_.push_back(cluster());
        open_ = false;
    }

    Cudd& mgr_;
    const long limit_;
    bool open_ = false;
    BDD built_;
    int builtTop_ = 0;
    std::vector<LeveledTerm> held_;
    std::map<int, int> bands_;  // top level -> bottom level, one per band
    long inner_ = -1;           // inner nodes of the open cluster, or -1 until counted
    std::vector<BDD> clusters_;
};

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
    ClusterBuilder builder(mgr, clusterLimit);
    for (size_t c : order) {
        int top = 0, bottom = 0;
        for (size_t k = 0; k < supports[c].size(); ++k) {
            const int level = mgr.ReadPerm(supports[c][k]);
            top = k == 0 ? level : std::min(top, level);
            bottom = k == 0 ? level : std::max(bottom, level);
        }
        const size_t k = builder.add(conjuncts[c], top, bottom);
        if (k == clusterSupports.size())
            clusterSupports.emplace_back();
        clusterSupports[k].insert(supports[c].begin(), supports[c].end());
    }
    clusters_ = builder.finish();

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
