// Images, preimages, fixpoints and whole checks with the variables reordered
// between their steps, against the explicit results. The relational products
// are built at the first image, so every later step runs on clusters, cubes
// and pairings made for an order that is gone. Each test counts the
// reorderings that moved variables and fails without them.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "tests/unit/mc_formulas.h"
#include "tests/unit/mc_random.h"
#include "tests/unit/mc_systems.h"
#include "tests/unit/sifting.h"

namespace {

using namespace mctest;

// A sifting from the order the encoding chose, as a run
// with -z sifts; or a sifting from a random order without groups, which
// moves nearly every variable.
enum class Reorder { sift, scrambleAndSift };

struct Reorderer {
    Cudd& mgr;
    Reorder how;
    std::mt19937 gen{3};
    int events = 0;
    int moved = 0;

    void operator()()
    {
        const std::vector<int> before = levels(mgr);
        if (how == Reorder::scrambleAndSift)
            scramble(mgr, gen);
        siftNow();
        ++events;
        moved += levels(mgr) != before;
    }
    // Every test must have moved variables, and with a random order first
    // at every reordering.
    void expectMoved() const
    {
        EXPECT_GT(moved, 0);
        if (how == Reorder::scrambleAndSift) {
            EXPECT_EQ(moved, events);
        }
    }
};

using Param = std::tuple<bool, Reorder>;  // partitioned relation, reordering

struct SiftingTest : ::testing::TestWithParam<Param> {
    bool partitioned() const { return std::get<0>(GetParam()); }
    Reorder how() const { return std::get<1>(GetParam()); }
};

SystemText system(unsigned seed) { return randomSystem(seed, 4 + static_cast<int>(seed % 5)); }

std::vector<MaskSet> randomSubsets(const MaskSet& from, std::mt19937& gen, int count)
{
    std::vector<MaskSet> out = {{}, from};
    for (int i = 0; i < count; ++i) {
        MaskSet s;
        for (Mask w : from)
            if (gen() % 3 == 0)
                s.insert(w);
        out.push_back(s);
    }
    return out;
}

MaskSet everyContext(const Model& m)
{
    const std::vector<Mask> cs = m.contexts();
    return {cs.begin(), cs.end()};
}

TEST_P(SiftingTest, ImagesAndPreimagesBetweenReorderings)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Model m(system(seed), partitioned());
        Reorderer reorder{*m.srs.cuddMgr, how()};
        m.mc.getSucc(*m.mc.initStates);  // builds the products
        std::mt19937 gen(seed);
        // Subsets of the reachable states take the restricted image.
        std::vector<MaskSet> sets = randomSubsets(m.allStates(), gen, 2);
        for (const MaskSet& s : randomSubsets(m.reachable(), gen, 2))
            sets.push_back(s);
        const MaskSet contexts = everyContext(m);
        for (const MaskSet& s : sets) {
            const std::string where = "seed " + std::to_string(seed);
            const BDD set = m.states(s);
            reorder();
            EXPECT_EQ(m.decode(m.mc.getSucc(set)), m.image(s)) << where;
            reorder();
            EXPECT_EQ(m.decode(m.mc.getPreE(set)), m.preimage(s, contexts)) << where;
            const MaskSet some = randomSubsets(contexts, gen, 1).back();
            const BDD k = m.contextSet(some);
            reorder();
            EXPECT_EQ(m.decode(m.mc.getPreEctx(set, &k)), m.preimage(s, some)) << where;
        }
        reorder.expectMoved();
    }
}

// A reordering before every preimage: at verbosity 2 each one prints its
// line right before it computes.
TEST_P(SiftingTest, FixpointsWithReorderingsBetweenSteps)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    int severalSteps = 0;  // fixpoints reordered between two of their steps
    for (unsigned seed = 20; seed <= 24; ++seed) {
        Model m(system(seed), partitioned());
        const MaskSet r = m.reachable();
        m.mc.reach = new BDD(m.states(r));
        const Explicit x(m, r);
        const MaskSet all = everyContext(m);
        std::mt19937 gen(seed);
        Reorderer reorder{*m.srs.cuddMgr, how()};
        m.opts.verbose = 2;
        OnEveryDiagnostic hook([&](const std::string&) { reorder(); });
        auto expect = [&](const BDD& value, const MaskSet& expected, int before, const char* what) {
            EXPECT_EQ(m.decode(value), expected) << what << ", seed " << seed;
            severalSteps += reorder.events - before >= 2;
        };
        for (const MaskSet& phi : randomSubsets(r, gen, 2)) {
            const MaskSet k = randomSubsets(all, gen, 1).back();
            const BDD kb = m.contextSet(k), phib = m.states(phi);
            for (const MaskSet& psi : randomSubsets(r, gen, 1)) {
                const BDD psib = m.states(psi);
                int before = reorder.events;
                expect(m.mc.statesEU(phib, psib), x.eu(all, phi, psi), before, "EU");
                before = reorder.events;
                expect(m.mc.statesEUctx(&kb, phib, psib), x.eu(k, phi, psi), before, "EU restricted");
            }
            int before = reorder.events;
            expect(m.mc.statesEF(phib), x.eu(all, r, phi), before, "EF");
            before = reorder.events;
            expect(m.mc.statesEG(phib), x.eg(all, phi), before, "EG");
            before = reorder.events;
            expect(m.mc.statesEFctx(&kb, phib), x.eu(k, r, phi), before, "EF restricted");
            before = reorder.events;
            expect(m.mc.statesEGctx(&kb, phib), x.eg(k, phi), before, "EG restricted");
        }
        m.mc.cleanup();
        reorder.expectMoved();
    }
    EXPECT_GT(severalSteps, 20);
}

bool explicitVerdict(const Model& m, const FormRSCTL* f)
{
    const MaskSet sat = Explicit(m, m.reachable()).eval(f);
    for (Mask w : m.initial())
        if (sat.count(w) == 0)
            return false;
    return true;
}

// Both checks, with a reordering before every image and preimage of their
// reachability loops and evaluations.
TEST_P(SiftingTest, ChecksWithReorderingsBetweenSteps)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    for (unsigned seed = 40; seed <= 43; ++seed) {
        Model m(system(seed), partitioned());
        RandomFormulas formulas(m, seed);
        Reorderer reorder{*m.srs.cuddMgr, how()};
        m.opts.verbose = 2;
        for (int i = 0; i < 4; ++i) {
            FormRSCTL* f = i % 2 == 0 ? formulas.existential(3) : formulas.formula(3);
            const bool expected = explicitVerdict(m, f);
            for (bool full : {false, true}) {
                testing::internal::CaptureStdout();
                bool holds = false;
                {
                    OnEveryDiagnostic hook([&](const std::string&) { reorder(); });
                    holds = full ? m.mc.checkRSCTLfull(f) : m.mc.checkRSCTL(f);
                }
                const std::string out = testing::internal::GetCapturedStdout();
                EXPECT_EQ(holds, expected) << f->toStr() << ", seed " << seed;
                EXPECT_EQ(out, "Formula " + f->toStr() + (expected ? " holds\n" : " does not hold\n"));
            }
        }
        reorder.expectMoved();
    }
}

// With -z the full check sifts before each step of its reachability loop,
// once the live nodes pass the minimum and have doubled since the last
// sifting. The relation and the products of these systems pass it as soon as
// the first image has built the products, so the sifting before the second
// step runs on products made for the order before it (on about a third of
// the seeds; the others stay below the minimum). The verdict must stay
// the explicit one, and that sifting must have moved variables.
TEST(Sifting, FullCheckWithReorderingSiftsBetweenItsSteps)
{
    if (storeTooLargeToSift())
        GTEST_SKIP() << kStoreTooLargeToSift;
    int midCheck = 0;
    for (unsigned seed = 60; seed < 76; ++seed) {
        for (int i = 0; i < 2; ++i) {
            Model m(randomSystem(seed, 14, 40));
            Cudd& mgr = *m.srs.cuddMgr;
            m.opts.reorderReach = true;
            m.opts.verbose = 2;
            FormRSCTL* f = RandomFormulas(m, seed + 10 * static_cast<unsigned>(i)).formula(3);
            const bool expected = explicitVerdict(m, f);
            int pass = 0;
            bool sifting = false, firstSifted = false;
            std::vector<int> before;
            testing::internal::CaptureStdout();
            bool holds = false;
            {
                // A sifting runs between the "Reordering" line and the next.
                OnEveryDiagnostic hook([&](const std::string& line) {
                    if (sifting && levels(mgr) != before) {
                        midCheck += pass >= 2;
                        firstSifted = firstSifted || pass == 1;
                    }
                    sifting = line.find("Reordering") != std::string::npos;
                    if (sifting) {
                        ++pass;
                        before = levels(mgr);
                    }
                });
                holds = m.mc.checkRSCTLfull(f);
            }
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(holds, expected) << f->toStr() << ", seed " << seed;
            // Before the first image these systems hold far fewer nodes than
            // the minimum: a sifting there means other tests' diagrams share
            // the store (as when all tests run in one process), and then the
            // thresholds are not this test's to control.
            if (firstSifted)
                GTEST_SKIP() << "the store holds more than this test's diagrams; run the test on its own";
        }
    }
    EXPECT_GT(midCheck, 8);
}

INSTANTIATE_TEST_SUITE_P(FormsAndReorderings, SiftingTest,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(Reorder::sift, Reorder::scrambleAndSift)),
                         [](const ::testing::TestParamInfo<Param>& p) {
                             return std::string(std::get<0>(p.param) ? "partitioned" : "monolithic") +
                                    (std::get<1>(p.param) == Reorder::sift ? "Sift" : "ScrambleAndSift");
                         });

}  // namespace
