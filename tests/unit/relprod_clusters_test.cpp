// Relational products whose conjuncts lie partly in bands of levels apart
// from one another and partly across them, against conjoining everything and
// abstracting last, for cluster limits from one node (every conjunct alone)
// to far more than the whole conjunction.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dd/relprod.h"

namespace {

TEST(RelationalProductClusters, BandedAndOverlappingConjunctsGiveThePlainProduct)
{
    Cudd mgr;
    std::mt19937 gen(3);
    const int pairs = 12;
    const int base = mgr.ReadSize();
    // Variable 2i is a present-state variable, 2i+1 its successor; new
    // variables go to the bottom in index order, so each pair is a band.
    auto x = [&](int i) { return mgr.bddVar(base + 2 * i); };
    auto next = [&](int i) { return mgr.bddVar(base + 2 * i + 1); };
    std::vector<int> present, abstracted;
    for (int i = 0; i < pairs; ++i) {
        present.push_back(base + 2 * i);
        abstracted.push_back(base + 2 * i);
    }
    for (int round = 0; round < 12; ++round) {
        std::vector<BDD> conjuncts;
        BDD all = mgr.bddOne();
        for (int i = 0; i < pairs; ++i) {
            BDD part;
            switch (gen() % 4) {
            case 0: part = !(next(i) ^ x(i)); break;                                         // own band
            case 1: part = !next(i); break;                                                  // own band, one variable
            case 2: part = !(next(i) ^ (x(i) + x(static_cast<int>(gen() % pairs)))); break;  // across bands
            default: part = !(next(i) ^ (x((i + 1) % pairs) * !x((i + pairs - 1) % pairs))); break;
            }
            conjuncts.push_back(part);
            all *= part;
        }
        for (int limit : {1, 3, 8, 40, 5000}) {
            const RelationalProduct product(mgr, conjuncts, abstracted, present, limit);
            for (int trial = 0; trial < 6; ++trial) {
                BDD from = mgr.bddZero();
                for (int k = 0; k < 4; ++k) {
                    BDD state = mgr.bddOne();
                    for (int i = 0; i < pairs; ++i)
                        if (gen() % 3 != 0)
                            state *= gen() % 2 ? x(i) : !x(i);
                    from += state;
                }
                const BDD cube = [&] {
                    BDD c = mgr.bddOne();
                    for (int v : abstracted)
                        c *= mgr.bddVar(v);
                    return c;
                }();
                EXPECT_TRUE(product.apply(from) == (from * all).ExistAbstract(cube))
                    << "round " << round << ", limit " << limit << ", trial " << trial;
            }
        }
    }
}

}  // namespace
