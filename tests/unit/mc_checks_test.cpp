// The RSCTL checks: verdict lines, the full check against the bounded one,
// progress counters, diagnostic lines, reordering and the fragment guard.
#include <gtest/gtest.h>

#include "tests/unit/mc_formulas.h"
#include "tests/unit/mc_systems.h"

namespace {

using namespace mctest;

// Selects the entry point that run calls. The dispatch value goes through checkRSCTL, which picks
// a check by the formula's form: the diagnostic tests below see it take the bounded one for EX(a)
// and the full one for AX(a).
enum class Check { dispatch, full, bounded };

// What one check left behind: its return value and the complete text of both output streams, so
// tests can compare whole outputs and not just search them.
struct Outcome {
    bool holds;
    std::string out;
    std::string err;
};

// Runs one check with both streams captured. Any test that goes through here also requires that
// the check leave reach null afterwards, which lets several runs share one Model, as
// ProgressCounters does.
Outcome run(Model& m, FormRSCTL* f, Check check)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool holds = check == Check::full      ? m.mc.checkRSCTLfull(f)
                 : check == Check::bounded ? m.mc.checkRSCTLbmc(f)
                                           : m.mc.checkRSCTL(f);
    // Both captures end here, before the expectation below, so that a failure message of that
    // expectation reaches the console instead of being swallowed into the captured text.
    Outcome r{holds, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    EXPECT_EQ(m.mc.reach, nullptr);
    return r;
}

// Builds the exact verdict line, newline included. Callers compare it with the whole of stdout, so
// a stray character printed by a check fails the test.
std::string verdict(FormRSCTL* f, bool holds)
{
    return "Formula " + f->toStr() + (holds ? " holds\n" : " does not hold\n");
}

// The reference verdict, worked out without the checker's own evaluation: the formula is evaluated
// over the complete reachable set, and it holds when each initial state is in the result.
bool explicitVerdict(const Model& m, FormRSCTL* f)
{
    const MaskSet sat = Explicit(m, m.reachable()).eval(f);
    // With no initial states the loop body never runs and the verdict is true, which is also what
    // both checks must say for noInitial.
    for (Mask w : m.initial())
        if (sat.count(w) == 0)
            return false;
    return true;
}

// The parameter is passed on as the Model's second argument: false for the monolithic relation,
// true for the partitioned one.
struct ChecksTest : ::testing::TestWithParam<bool> {};

// Hand-worked verdicts in the initial state { } of the hand-worked model:
// every operator code, plain and restricted.
TEST_P(ChecksTest, HandWorkedVerdicts)
{
    // Each row stores a builder, not a formula, so each run gets a newly built formula together
    // with its own Model.
    const struct {
        std::function<FormRSCTL*()> f;
        bool holds;
    } rows[] = {
        {[] { return node(RSCTL_NOT, atom("a")); }, true},
        {[] { return node(RSCTL_AND, node(RSCTL_NOT, atom("a")), atom("b")); }, false},
        {[] { return node(RSCTL_OR, atom("a"), node(RSCTL_NOT, atom("b"))); }, true},
        {[] { return node(RSCTL_XOR, atom("a"), atom("b")); }, false},
        {[] { return node(RSCTL_IMPLIES, atom("a"), atom("b")); }, true},
        {[] { return node(RSCTL_EX, atom("a")); }, true},
        {[] { return node(RSCTL_AX, atom("a")); }, false},
        {[] { return node(RSCTL_EF, node(RSCTL_AND, atom("a"), atom("c"))); }, true},
        {[] { return node(RSCTL_AF, atom("c")); }, false},
        {[] { return node(RSCTL_EG, node(RSCTL_NOT, atom("c"))); }, true},
        {[] { return node(RSCTL_AG, node(RSCTL_NOT, atom("x"))); }, true},
        {[] { return node(RSCTL_EU, node(RSCTL_NOT, atom("b")), atom("b")); }, true},
        {[] { return node(RSCTL_AU, node(RSCTL_NOT, atom("c")), atom("b")); }, false},
        {[] { return node(RSCTL_AG, node(RSCTL_EF, atom("c"))); }, true},
        {[] { return listed(RSCTL_EX_ACT, {{}}, atom("a")); }, false},
        {[] {
             // The list names two permitted contexts, the empty one and { x }. Under the empty one
             // { } stays { }, so the row before this fails; adding { x } gives a step to a state
             // with a, and EX holds.
             return listed(RSCTL_EX_ACT, {{}, {"x"}}, atom("a"));
         },
         true},
        {[] { return listed(RSCTL_AX_ACT, {{"x"}}, atom("a")); }, true},
        {[] { return listed(RSCTL_EF_ACT, {{"x"}}, atom("c")); }, false},
        {[] { return listed(RSCTL_AF_ACT, {{"x"}}, atom("b")); }, true},
        {[] { return listed(RSCTL_EG_ACT, {{"x"}}, node(RSCTL_NOT, atom("c"))); }, true},
        {[] { return listed(RSCTL_AG_ACT, {{}}, node(RSCTL_NOT, atom("a"))); }, true},
        {[] { return listed(RSCTL_EU_ACT, {{}}, node(RSCTL_NOT, atom("b")), atom("b")); }, false},
        {[] { return listed(RSCTL_AU_ACT, {{"x"}}, node(RSCTL_NOT, atom("c")), atom("b")); }, true},
        {[] { return expr(RSCTL_EF_ACT, ctx(BCTX_NOT, entity("x")), atom("a")); }, false},
        {[] { return expr(RSCTL_AX_ACT, entity("x"), atom("a")); }, true},
        {[] { return expr(RSCTL_EX_ACT, ctx(BCTX_OR, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("a")); }, true},
        // permits nothing: EX fails, AX holds, EF and AG keep the present state
        {[] { return expr(RSCTL_EX_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("x")); }, false},
        {[] { return expr(RSCTL_AX_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("x")); }, true},
        {[] { return expr(RSCTL_EF_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))), atom("a")); }, false},
        {[] {
             return expr(RSCTL_AG_ACT, ctx(BCTX_AND, entity("x"), ctx(BCTX_NOT, entity("x"))),
                         node(RSCTL_NOT, atom("a")));
         },
         true},
        {[] { return expr(RSCTL_EG_ACT, ctx(BCTX_XOR, entity("x"), entity("x")), node(RSCTL_NOT, atom("a"))); }, false},
        {[] { return expr(RSCTL_AF_ACT, ctx(BCTX_XOR, entity("x"), entity("x")), atom("a")); }, true},
        {[] { return expr(RSCTL_AU_ACT, ctx(BCTX_XOR, entity("x"), entity("x")), atom("a"), atom("b")); }, false},
        {[] {
             // No context satisfies x XOR x, so no step exists and an until can only be met at
             // once. Here NOT b already holds in { }, and a is not needed; in the AU row above, b
             // is absent from { } and the formula fails.
             return expr(RSCTL_EU_ACT, ctx(BCTX_XOR, entity("x"), entity("x")), atom("a"), node(RSCTL_NOT, atom("b")));
         },
         true},
    };
    // The bounded check is not called directly, because it exits the process on formulas outside
    // its fragment and the table contains such formulas. Dispatch reaches it where it applies.
    for (const auto& row : rows) {
        for (Check check : {Check::dispatch, Check::full}) {
            Model m(handWorked(), GetParam());
            FormRSCTL* f = row.f();
            const Outcome r = run(m, f, check);
            EXPECT_EQ(r.holds, row.holds) << f->toStr();
            EXPECT_EQ(r.out, verdict(f, row.holds));
            // Holds the table itself to account: a row worked out wrongly by hand disagrees with
            // the explicit evaluation here.
            EXPECT_EQ(explicitVerdict(m, f), row.holds) << f->toStr();
        }
    }
}

// The bounded check must give the full check's verdict; both must give the
// explicit one.
TEST_P(ChecksTest, BoundedAndFullChecksAgree)
{
    // Fixed seeds make a failure repeatable. Each system gets its own, from 21 for handWorked to
    // 25 for noInitial, so inserting a system in the list changes the formulas of those after it.
    unsigned seed = 21;
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint(), noInitial()}) {
        Model probe(sys, GetParam());
        RandomFormulas gen(probe, seed++);
        for (int i = 0; i < 60; ++i) {
            FormRSCTL* f = i % 2 == 0 ? gen.existential(3) : gen.formula(3);
            // Each check gets a fresh Model, so nothing the first one computes can help or disturb
            // the second.
            Model full(sys, GetParam());
            Model dispatched(sys, GetParam());
            const Outcome a = run(full, f, Check::full);
            const Outcome b = run(dispatched, f, Check::dispatch);
            EXPECT_EQ(a.out, b.out) << f->toStr();
            EXPECT_EQ(a.holds, explicitVerdict(full, f)) << f->toStr();
        }
    }
}

// Each way to a verdict, held to alone or raced against the other, gives the
// explicit verdict, in both checks; with reordering every other time.
TEST_P(ChecksTest, EveryRouteGivesTheExplicitVerdict)
{
    using Route = ModelChecker::Route;
    // Each of the six systems gets 40 formulas, and each formula runs under three routes and two
    // checks, each time in a new Model: 1440 checks for each relation form.
    unsigned seed = 41;
    for (const SystemText& sys :
         {handWorked(), twoEntities(), noEntities(), fixedPoint(), noInitial(), neverPresent()}) {
        Model probe(sys, GetParam());
        RandomFormulas gen(probe, seed++);
        for (int i = 0; i < 40; ++i) {
            FormRSCTL* f = i % 2 == 0 ? gen.existential(3) : gen.formula(3);
            for (Route route : {Route::race, Route::reachable, Route::superset}) {
                for (Check check : {Check::dispatch, Check::full}) {
                    Model m(sys, GetParam());
                    m.mc.route = route;
                    // The parity of i already picks the generator, so reordering follows the next
                    // bit: i = 0 and 1 run with it, 2 and 3 without. Using i % 2 here would tie
                    // reordering to one generator and leave half of the combinations untried.
                    m.opts.reorderReach = i % 4 < 2;
                    const Outcome r = run(m, f, check);
                    const bool expected = explicitVerdict(m, f);
                    // Route is a scoped enum with no implicit conversion to a number, hence the
                    // cast to name the failing route in the message.
                    EXPECT_EQ(r.holds, expected) << f->toStr() << " route " << static_cast<int>(route);
                    EXPECT_EQ(r.out, verdict(f, expected)) << f->toStr() << " route " << static_cast<int>(route);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRelationForms, ChecksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // Becomes the suffix of the test name. GoogleTest needs these to be
                             // unique and accepts only letters, digits and underscores.
                             return p.param ? "partitioned" : "monolithic";
                         });

// Formulas that hold early but fail on the complete state space stay with
// the full check.
TEST(Checks, ComplementedTemporalOperatorsTakeTheFullCheck)
{
    // On the initial state alone EF c fails, so the implication would hold
    // there; on the complete state space it does not.
    for (FormRSCTL* f : {node(RSCTL_IMPLIES, node(RSCTL_EF, atom("c")), atom("b")),
                         node(RSCTL_XOR, node(RSCTL_EF, atom("c")), atom("b"))}) {
        Model m(handWorked());
        m.opts.verbose = 1;
        const Outcome r = run(m, f, Check::dispatch);
        // The verdict alone does not tell which check produced it, so the function name in the
        // first diagnostic line does. The number after the name is part of the matched text and
        // must agree with what the checker prints.
        EXPECT_NE(r.err.find("checkRSCTLfull:371"), std::string::npos) << f->toStr();
        EXPECT_EQ(r.out, verdict(f, explicitVerdict(m, f))) << f->toStr();
    }
}

TEST(Checks, NoInitialStatesHoldInBothChecks)
{
    for (Check check : {Check::full, Check::bounded}) {
        Model m(noInitial());
        m.opts.showProgress = true;
        m.opts.verbose = 2;
        // The formula must lie in the bounded check's fragment, since that check is called
        // directly here.
        FormRSCTL* f = node(RSCTL_EF, atom("b"));
        const Outcome r = run(m, f, check);
        EXPECT_TRUE(r.holds);
        // a newline alone (no counter), then the verdict; nothing evaluated
        EXPECT_EQ(r.out, "\n" + verdict(f, true));
        // The shared word covers the successor lines and the preimage lines alike, and level 2
        // would print them, so its absence shows that no image of either kind was computed.
        EXPECT_EQ(r.err.find("Computing"), std::string::npos);
    }
}

TEST(Checks, BoundedCheckHoldingOnTheInitialStatesComputesNoImage)
{
    Model m(handWorked());
    m.opts.showProgress = true;
    m.opts.verbose = 2;
    // NOT a is already true in { }, so the first evaluation settles the verdict: one counter, and
    // no growth of the set.
    FormRSCTL* f = node(RSCTL_NOT, atom("a"));
    const Outcome r = run(m, f, Check::dispatch);
    EXPECT_EQ(r.out, "\rIteration 1\n" + verdict(f, true));
    EXPECT_EQ(r.err.find("Computing successors"), std::string::npos);
}

// { s } is its own successor under every context.
TEST(Checks, ClosedInitialSetPrintsOneCounter)
{
    for (Check check : {Check::full, Check::dispatch}) {
        // The only reaction rebuilds s from s, and e feeds none. The first image therefore adds no
        // state: the full check stops after one pass, and the bounded one after one evaluation,
        // which was already on the complete set.
        Model m({{"s//s"}, {"e"}, {{"s"}}});
        m.opts.showProgress = true;
        FormRSCTL* f = node(RSCTL_EX, node(RSCTL_NOT, atom("s")));
        const Outcome r = run(m, f, check);
        EXPECT_EQ(r.out, "\rIteration 1\n" + verdict(f, false));
    }
}

// The counter of the full check counts its reachability passes, the one of
// the bounded check its evaluations.
TEST(Checks, ProgressCounters)
{
    Model m(handWorked());
    m.opts.showProgress = true;
    // The deepest state lies at depth 5, so five passes add states and a sixth finds nothing new,
    // which gives six counters.
    FormRSCTL* f = node(RSCTL_AG, node(RSCTL_NOT, atom("x")));
    // depth of the hand-worked model: { } -> { a } -> { b } -> { c } -> { a c } -> { a b c }
    EXPECT_EQ(run(m, f, Check::full).out,
              "\rIteration 1\rIteration 2\rIteration 3\rIteration 4\rIteration 5\rIteration 6\n" + verdict(f, true));
    // The bounded check evaluates at depths 0, 1, 2 and 3 and stops at the one that holds, hence
    // four counters where the full check needs six.
    FormRSCTL* g = node(RSCTL_EF, node(RSCTL_AND, atom("b"), atom("c")));  // { b c } first reached at depth 3
    EXPECT_EQ(run(m, g, Check::dispatch).out,
              "\rIteration 1\rIteration 2\rIteration 3\rIteration 4\n" + verdict(g, true));
    FormRSCTL* h = atom("x");  // never: evaluated once per depth, the last on the complete set
    EXPECT_EQ(run(m, h, Check::dispatch).out,
              "\rIteration 1\rIteration 2\rIteration 3\rIteration 4\rIteration 5\rIteration 6\n" + verdict(h, false));
}

// Where a line of the steps is printed (the counter, the full check's
// state-space lines, the preimages' lines), every route prints what the way
// of the reachable states prints, line for line.
TEST(Checks, PrintedStepsKeepTheWayOfTheReachableStates)
{
    using Route = ModelChecker::Route;
    // Each setting switches on at least one kind of printed line; with both options off there
    // would be no step lines to compare.
    const struct {
        bool progress;
        unsigned verbose;
    } settings[] = {{true, 0}, {false, 1}, {false, 2}, {true, 2}};
    // On neverPresent (mc_systems.h): fails on the complete set, holds at
    // depth 1, holds, fails in the initial state.
    const std::function<FormRSCTL*()> formulas[] = {
        [] { return node(RSCTL_EF, atom("d")); },
        [] { return node(RSCTL_EF, atom("b")); },
        [] { return node(RSCTL_AG, node(RSCTL_NOT, atom("w"))); },
        [] { return node(RSCTL_EX, atom("c")); },
    };
    for (const auto& setting : settings) {
        for (const auto& formula : formulas) {
            for (Check check : {Check::dispatch, Check::full}) {
                std::vector<Outcome> outcomes;
                // The reachable route has to stay first, because outcomes[0] is the reference for
                // the other two.
                for (Route route : {Route::reachable, Route::race, Route::superset}) {
                    Model m(neverPresent());
                    m.mc.route = route;
                    m.opts.showProgress = setting.progress;
                    m.opts.verbose = setting.verbose;
                    outcomes.push_back(run(m, formula(), check));
                }
                for (const Outcome& o : outcomes) {
                    EXPECT_EQ(o.out, outcomes[0].out) << formula()->toStr();
                    EXPECT_EQ(o.err, outcomes[0].err) << formula()->toStr();
                }
            }
        }
    }
}

TEST(Checks, DiagnosticLinesOfTheFullCheck)
{
    Model m(handWorked());
    m.opts.verbose = 1;
    FormRSCTL* f = node(RSCTL_AX, atom("a"));
    // The whole of stderr is compared, which fixes the order of the phases too: atoms and contexts
    // are encoded before the state space is generated, and the formula is evaluated last.
    EXPECT_EQ(run(m, f, Check::dispatch).err,
              "ii VERBOSE(1): mc (checkRSCTLfull:371): Model checking for RSCTL formula: AX(a)\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:373): Processing the formula: encoding atoms\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:375): Atoms encoded\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:377): Processing the formula: encoding actions/contexts\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:379): Contexts encoded\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:386): Generating state space\n"
              "ii VERBOSE(1): mc (checkRSCTLfull:410): Checking the formula\n");
    // -b with a formula of the fragment: still the full check
    FormRSCTL* g = node(RSCTL_EX, atom("a"));
    EXPECT_NE(run(m, g, Check::full).err.find("checkRSCTLfull:371): Model checking for RSCTL formula: EX(a)\n"),
              std::string::npos);
}

TEST(Checks, DiagnosticLinesOfTheBoundedCheck)
{
    Model m(handWorked());
    m.opts.verbose = 1;
    // EX(a) does not hold on the initial state alone, so the set has to grow once, yet level 1
    // prints only the setup lines and nothing for each depth.
    FormRSCTL* f = node(RSCTL_EX, atom("a"));
    EXPECT_EQ(run(m, f, Check::dispatch).err,
              "ii VERBOSE(1): mc (checkRSCTLbmc:449): Bounded model checking for RSCTL formula: EX(a)\n"
              "ii VERBOSE(1): mc (checkRSCTLbmc:451): Processing the formula: encoding atoms\n"
              "ii VERBOSE(1): mc (checkRSCTLbmc:453): Atoms encoded\n"
              "ii VERBOSE(1): mc (checkRSCTLbmc:455): Processing the formula: encoding actions/contexts\n"
              "ii VERBOSE(1): mc (checkRSCTLbmc:457): Contexts encoded\n");
}

// Reduces a level 2 log to the order of its costly steps, one word for each reordering, successor
// image or preimage. Other lines are dropped, so the tests using it do not depend on the remaining
// wording.
std::vector<std::string> shortLines(const std::string& err)
{
    std::vector<std::string> out;
    for (const std::string& line : lines(err)) {
        if (line.find("Reordering") != std::string::npos)
            out.push_back("reorder");
        else if (line.find("Computing successors") != std::string::npos)
            out.push_back("succ");
        else if (line.find("Computing preE") != std::string::npos)
            out.push_back("pre");
    }
    return out;
}

TEST(Checks, ReorderingOnlyInTheFullCheckBeforeEachImage)
{
    Model m({{"a//b", "b//c"}, {"a"}, {{}}});  // depth 2: three passes
    m.opts.verbose = 2;
    m.opts.reorderReach = true;
    // An atom needs no preimage, so only image steps show up. It is false in the initial state, so
    // the bounded check cannot stop early and also computes all three images, the last of which
    // adds nothing.
    FormRSCTL* f = atom("c");
    using L = std::vector<std::string>;
    EXPECT_EQ(shortLines(run(m, f, Check::full).err), (L{"reorder", "succ", "reorder", "succ", "reorder", "succ"}));
    // The same Model is used and reorderReach is still on, so the missing reorder entries come
    // from the bounded check itself.
    EXPECT_EQ(shortLines(run(m, f, Check::dispatch).err), (L{"succ", "succ", "succ"}));
}

// Each depth evaluates before it grows the set; the depth that holds grows nothing.
TEST(Checks, BoundedCheckEvaluatesBeforeEachImage)
{
    Model m({{"a//b", "b//c"}, {"a"}, {{}}});
    m.opts.verbose = 2;
    FormRSCTL* f = node(RSCTL_EX, atom("b"));  // { a } reached at depth 1
    using L = std::vector<std::string>;
    // The first evaluation, on the initial state alone, fails; one image grows the set; the second
    // evaluation holds. No further image follows, so the list ends with a preimage.
    EXPECT_EQ(shortLines(run(m, f, Check::dispatch).err), (L{"pre", "succ", "pre"}));
}

TEST(Checks, MeasurementCoversTheCheck)
{
    for (Check check : {Check::full, Check::bounded}) {
        Model m(handWorked());
        m.opts.measure = true;
        run(m, node(RSCTL_EX, atom("a")), check);
        // A short check may measure as zero time, so only a negative value fails, while the memory
        // figure must be positive.
        EXPECT_GE(m.opts.verifTime, 0);
        EXPECT_GT(m.opts.totalMem, 0);
    }
}

TEST(ChecksDeathTest, BoundedCheckRefusesFormulasOutsideTheFragment)
{
    Model m(handWorked());
    // With diagnostics on, the fully anchored pattern below also proves that the refusal comes
    // before the first diagnostic line: any such line would break the match.
    m.opts.verbose = 1;
    FormRSCTL* f = node(RSCTL_IMPLIES, node(RSCTL_EX, atom("a")), atom("b"));
    // The check ends the process with code 1, so EXPECT_EXIT runs it in a child process. It is
    // called directly because run would never get to collect its captures.
    EXPECT_EXIT(m.mc.checkRSCTLbmc(f), ::testing::ExitedWithCode(1),
                "^EE: mc \\(function checkRSCTLbmc\\), line 444: Formula \\(EX\\(a\\) IMPLIES b\\) is not "
                "syntactically an ERSCTL formula\n$");
}

}  // namespace
