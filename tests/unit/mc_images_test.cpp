// The image and the two existential preimages against brute force, for both
// forms of the transition relation and for restricted context sets.
#include <gtest/gtest.h>

#include <random>

#include "dd/relprod.h"
#include "tests/unit/mc_random.h"
#include "tests/unit/mc_systems.h"

namespace {

using namespace mctest;

// Argument sets: empty, all states, every single state and a few random ones.
std::vector<MaskSet> argumentSets(const Model& m)
{
    std::vector<MaskSet> sets = {{}, m.allStates()};
    for (Mask w : m.allStates())
        sets.push_back({w});
    std::mt19937 gen(7);
    for (int i = 0; i < 6; ++i) {
        MaskSet s;
        for (Mask w : m.allStates())
            if (gen() % 3 == 0)
                s.insert(w);
        sets.push_back(s);
    }
    return sets;
}

// Context sets: none, every context, each single context and each pair.
std::vector<MaskSet> contextSets(const Model& m)
{
    const std::vector<Mask> cs = m.contexts();
    std::vector<MaskSet> sets = {{}, MaskSet(cs.begin(), cs.end())};
    for (size_t i = 0; i < cs.size(); ++i) {
        sets.push_back({cs[i]});
        for (size_t j = i + 1; j < cs.size(); ++j)
            sets.push_back({cs[i], cs[j]});
    }
    return sets;
}

struct ImagesTest : ::testing::TestWithParam<bool> {};

TEST_P(ImagesTest, MatchBruteForce)
{
    for (const SystemText& sys :
         {handWorked(), twoEntities(), noEntities(), fixedPoint(), noInitial(), neverPresent()}) {
        Model m(sys, GetParam());
        for (const MaskSet& s : argumentSets(m)) {
            const BDD set = m.states(s);
            EXPECT_EQ(m.decode(m.mc.getSucc(set)), m.image(s));
            const std::vector<Mask> every = m.contexts();
            EXPECT_EQ(m.decode(m.mc.getPreE(set)), m.preimage(s, MaskSet(every.begin(), every.end())));
            for (const MaskSet& k : contextSets(m)) {
                const BDD contexts = m.contextSet(k);
                EXPECT_EQ(m.decode(m.mc.getPreEctx(set, &contexts)), m.preimage(s, k));
            }
        }
        // Every state has a successor under every context.
        const BDD all = m.states(m.allStates());
        EXPECT_TRUE(m.mc.getPreE(all) == all);
        const BDD one = m.srs.cuddMgr->bddOne();
        EXPECT_TRUE(m.mc.getPreEctx(all, &one) == all);
    }
}

TEST_P(ImagesTest, ImageOfOneStateWithoutContextEntitiesIsOneState)
{
    Model m(noEntities(), GetParam());
    for (Mask w : m.allStates())
        EXPECT_EQ(m.decode(m.mc.getSucc(m.state(w))), MaskSet{m.result(w)});
}

INSTANTIATE_TEST_SUITE_P(BothRelationForms, ImagesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "partitioned" : "monolithic";
                         });

// Sets without the atoms that no reachable state can hold take their image
// through the parts restricted to the possible states; it must be the image
// through the plain parts, and the one of brute force.
TEST(Images, RestrictedImageOfSetsWithoutNeverPresentAtoms)
{
    int sets = 0, restricted = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Model m(randomSystem(seed, 3 + static_cast<int>(seed % 6)));
        const BDD possible = m.srs.possibleStates();
        ASSERT_FALSE(possible.IsOne()) << "u and v are never present";
        const RelationalProduct& plain = m.mc.imageProduct(m.states(m.allStates()));
        const MaskSet within = m.decode(possible);
        std::vector<MaskSet> args = {{}, within, m.reachable()};
        std::mt19937 gen(seed);
        for (int i = 0; i < 6; ++i) {
            MaskSet s;
            for (Mask w : within)
                if (gen() % 4 == 0)
                    s.insert(w);
            args.push_back(s);
        }
        for (Mask w : m.reachable())
            args.push_back({w});
        for (const MaskSet& s : args) {
            const BDD set = m.states(s);
            const RelationalProduct& used = m.mc.imageProduct(set);
            ++sets;
            restricted += &used != &plain && used.clusters() != plain.clusters();
            EXPECT_EQ(m.decode(m.mc.getSucc(set)), m.image(s)) << "seed " << seed;
            EXPECT_TRUE(used.apply(set) == plain.apply(set)) << "seed " << seed;
        }
        // A set with a never-present atom takes the plain parts.
        EXPECT_EQ(&m.mc.imageProduct(m.state(m.atom("u"))), &plain);
        EXPECT_EQ(&m.mc.imageProduct(m.states(m.allStates())), &plain);
    }
    EXPECT_EQ(restricted, sets);
}

// Systems whose parts outgrow one cluster of the checker's limit: the image
// and the preimages through products of several clusters, against brute
// force on a few states and against the whole relation, conjoined first and
// abstracted last, on large sets. The test counts such systems, so that it
// cannot pass on single clusters.
TEST(Images, ProductsOfSeveralClustersMatchBruteForce)
{
    int severalClusters = 0;
    for (unsigned seed = 60; seed < 76; ++seed) {
        Model m(randomSystem(seed, 14, 40));
        SymRS& e = m.srs;
        if (m.mc.imageProduct(e.cuddMgr->bddOne()).clusters().size() < 2 ||
            m.mc.preimageProduct().clusters().size() < 2)
            continue;
        ++severalClusters;
        BDD relation = e.cuddMgr->bddOne();
        for (const BDD& part : *e.trm)
            relation *= part;
        const std::vector<Mask> cs = m.contexts();
        const MaskSet some(cs.begin(), cs.begin() + static_cast<long>((cs.size() + 1) / 2));
        const BDD k = m.contextSet(some);
        std::mt19937 gen(seed);
        const MaskSet reachable = m.reachable();
        std::vector<MaskSet> few = {reachable};
        for (int i = 0; i < 4; ++i)
            few.push_back({static_cast<Mask>(gen()) & m.all()});
        for (const MaskSet& s : few) {
            const BDD set = m.states(s);
            EXPECT_TRUE(m.mc.getSucc(set) == m.states(m.image(s))) << "seed " << seed;
            const MaskSet image = m.image(s);
            const BDD target = m.states(image);
            MaskSet pre;
            for (Mask v : reachable)
                for (Mask c : some)
                    if (image.count(m.successor(v, c)) != 0)
                        pre.insert(v);
            EXPECT_TRUE((m.mc.getPreEctx(target, &k) * m.states(reachable)) == m.states(pre)) << "seed " << seed;
        }
        // Large sets: every state, and every state without atom a0.
        for (const BDD& set : {e.cuddMgr->bddOne(), !(*e.pv)[0]}) {
            const BDD image = (set * relation).ExistAbstract(*e.pv_E * *e.pv_act_E).SwapVariables(*e.pv_succ, *e.pv);
            EXPECT_TRUE(m.mc.getSucc(set) == image) << "seed " << seed;
            const BDD target = set.SwapVariables(*e.pv, *e.pv_succ);
            EXPECT_TRUE(m.mc.getPreE(set) == (target * relation).ExistAbstract(*e.pv_succ_E * *e.pv_act_E))
                << "seed " << seed;
            EXPECT_TRUE(m.mc.getPreEctx(set, &k) == (target * k * relation).ExistAbstract(*e.pv_succ_E * *e.pv_act_E))
                << "seed " << seed;
        }
    }
    EXPECT_GE(severalClusters, 3);
}

// The two forms hold the same parts but run different products: with -x
// the parts themselves, one at a time in atom order; by default clusters of
// them (on systems this small, a single cluster of all parts).
TEST(Images, TheTwoFormsRunDifferentProducts)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const SystemText sys = randomSystem(seed, 3 + static_cast<int>(seed % 4));
        Model part(sys, true), mono(sys);
        const std::vector<BDD>& parts = *part.srs.trp;
        ASSERT_GT(parts.size(), 1u);
        const BDD all = part.states(part.allStates()), init = *part.mc.initStates;
        for (const RelationalProduct* p :
             {&part.mc.imageProduct(all), &part.mc.imageProduct(init), &part.mc.preimageProduct()})
            EXPECT_TRUE(p->clusters() == parts) << "seed " << seed;
        for (const RelationalProduct* p :
             {&mono.mc.imageProduct(all), &mono.mc.imageProduct(init), &mono.mc.preimageProduct()})
            EXPECT_FALSE(p->clusters() == *mono.srs.trm) << "seed " << seed;
    }
}

TEST(Images, OneDiagnosticLinePerCallFromLevelTwo)
{
    Model m(twoEntities());
    const BDD s = m.states({0});
    const BDD k = m.srs.cuddMgr->bddOne();
    for (unsigned level : {0u, 1u, 2u, 3u}) {
        m.opts.verbose = level;
        testing::internal::CaptureStderr();
        m.mc.getSucc(s);
        m.mc.getPreE(s);
        m.mc.getPreEctx(s, &k);
        const std::string err = testing::internal::GetCapturedStderr();
        if (level < 2)
            EXPECT_EQ(err, "");
        else
            EXPECT_EQ(err, "ii VERBOSE(2): mc (getSucc:7): Computing successors\n"
                           "ii VERBOSE(2): mc (getPreE:28): Computing preE\n"
                           "ii VERBOSE(2): mc (getPreEctx:47): Computing (context-restricted) preE\n");
    }
}

TEST(Images, CleanupReleasesTheReachableSetAndIsHarmlessWhenRepeated)
{
    Model m(handWorked());
    m.mc.cleanup();
    EXPECT_EQ(m.mc.reach, nullptr);
    m.mc.reach = new BDD(*m.mc.initStates);
    m.mc.cleanup();
    EXPECT_EQ(m.mc.reach, nullptr);
    m.mc.cleanup();
    EXPECT_EQ(m.mc.reach, nullptr);
}

}  // namespace
