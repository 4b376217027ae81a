#ifndef KORVANE_DD_RELPROD_H
#define KORVANE_DD_RELPROD_H

#include <vector>

#include "dd/cudd.h"

// A conjunction of diagrams prepared for relational products
// (exists V. from AND c_1 AND ... AND c_m): the conjuncts are put in an order
// that lets the variables of V go early, consecutive ones are joined into
// clusters of bounded size, and every variable of V is abstracted together
// with the last cluster that mentions it, in one and-abstract pass. The result
// is the same set as conjoining everything first and abstracting last.
class RelationalProduct {
public:
    RelationalProduct() = default;

    // conjuncts: the conjunction; abstracted: indices of the variables of V;
    // present: indices of the variables that the sets given to apply()
    // depend on (they count as known when the order is chosen);
    // clusterLimit: the largest cluster, in nodes (a single conjunct may be
    // larger).
    RelationalProduct(Cudd& mgr, const std::vector<BDD>& conjuncts, const std::vector<int>& abstracted,
                      const std::vector<int>& present, int clusterLimit);

    // The conjuncts one at a time, in the order given: no clusters and no
    // reordering of the conjuncts, every variable of V abstracted right after
    // the last conjunct that mentions it (or first, when none does).
    static RelationalProduct inListOrder(Cudd& mgr, const std::vector<BDD>& conjuncts,
                                         const std::vector<int>& abstracted);

    BDD apply(const BDD& from) const;
    // The product met with care, a set over variables outside V (care must
    // not be empty).
    BDD apply(const BDD& from, const BDD& care) const;

    // The schedule, read only: the clusters in the order they are applied,
    // the cube abstracted with each, and the variables of V abstracted
    // before the first.
    const std::vector<BDD>& clusters() const { return clusters_; }
    const std::vector<BDD>& cubes() const { return cubes_; }
    const BDD& leadingCube() const { return leading_; }

private:
    BDD leading_;  // variables of V that no conjunct mentions
    std::vector<BDD> clusters_;
    std::vector<BDD> cubes_;  // cubes_[k]: abstracted with clusters_[k]
};

#endif
