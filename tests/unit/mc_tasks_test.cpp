// The state-space tasks: reachable states (-s), reachable states with their
// successors (-t) and the reachability test of one state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/unit/mc_systems.h"

namespace {

using namespace mctest;

// A multiset drops the order of the lines but keeps repeats, so a state printed twice still
// differs from the expected set, which texts() fills with one entry per mask.
std::multiset<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> l = lines(text);
    return {l.begin(), l.end()};
}

std::multiset<std::string> texts(const Model& m, const MaskSet& set)
{
    std::multiset<std::string> out;
    for (Mask w : set)
        out.insert(m.text(w));
    return out;
}

// The largest distance, in steps, from the initial states to a reachable state.
int depth(const Model& m)
{
    // Breadth-first search: frontier holds just the states first met in the last step, so d counts
    // steps and not states. For handWorked the steps add { a }, then b alone or with a, then c
    // alone or with b, then { a c }, then all three: depth 5. An empty initial set gives 0, the
    // same as a closed one.
    MaskSet seen = m.initial(), frontier = seen;
    int d = 0;
    while (true) {
        MaskSet next;
        for (Mask w : m.image(frontier))
            if (seen.insert(w).second)
                next.insert(w);
        if (next.empty())
            return d;
        frontier = next;
        ++d;
    }
}

struct TasksTest : ::testing::TestWithParam<bool> {};

TEST_P(TasksTest, ReachableStatesAreListedOnceEach)
{
    // noInitial() belongs here too: no output splits into no lines, which equals the empty
    // expected set.
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint(), noInitial()}) {
        Model m(sys, GetParam());
        testing::internal::CaptureStdout();
        m.mc.printReach();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sortedLines(out), texts(m, m.reachable()));
        // The listing must not leave its reachable set behind in the checker.
        EXPECT_EQ(m.mc.reach, nullptr);
    }
}

// With -p the counter runs from 1 to d + 1 with no end of line after the
// last one: the first state follows on the same line.
TEST_P(TasksTest, ProgressCountsOnePassMoreThanTheDepth)
{
    // noInitial() is left out because depth() returns 0 for it, which would demand one counter,
    // while nothing at all is printed for an empty set.
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint()}) {
        Model m(sys, GetParam());
        m.opts.showProgress = true;
        testing::internal::CaptureStdout();
        m.mc.printReach();
        const std::string out = testing::internal::GetCapturedStdout();
        std::string counters;
        // The extra pass is the one that finds nothing new: handWorked, with depth 5, counts up to
        // 6.
        for (int i = 1; i <= depth(m) + 1; ++i)
            counters += "\rIteration " + std::to_string(i);
        ASSERT_EQ(out.substr(0, counters.size()), counters);
        ASSERT_EQ(out.substr(counters.size(), 1), "{");
        // The counters are cut off first; otherwise they would be part of the first state's line
        // and the comparison would fail.
        EXPECT_EQ(sortedLines(out.substr(counters.size())), texts(m, m.reachable()));
    }
}

TEST_P(TasksTest, ClosedInitialSetPrintsOneCounter)
{
    // The initial state { s } is its own successor under every context.
    Model m({{"s//s"}, {"e"}, {{"s"}}}, GetParam());
    m.opts.showProgress = true;
    testing::internal::CaptureStdout();
    m.mc.printReach();
    // With a single state there is no order to allow for, so the exact text can be compared.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\rIteration 1{ s }\n");
}

TEST_P(TasksTest, NoInitialStatesPrintNothing)
{
    Model m(noInitial(), GetParam());
    // Progress is switched on so that a stray counter would show up as well as a stray state.
    m.opts.showProgress = true;
    testing::internal::CaptureStdout();
    m.mc.printReach();
    m.mc.printReachWithSucc();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Every reachable state gets one header, followed by its successors; -p
// prints no counter here.
TEST_P(TasksTest, SuccessorListingMatchesBruteForce)
{
    for (const SystemText& sys : {handWorked(), twoEntities(), noEntities(), fixedPoint()}) {
        Model m(sys, GetParam());
        m.opts.showProgress = true;
        testing::internal::CaptureStdout();
        m.mc.printReachWithSucc();
        const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
        std::map<std::string, std::multiset<std::string>> blocks;
        std::string current;
        for (const std::string& line : out) {
            const std::string header = "Successors of ";
            if (line.compare(0, header.size(), header) == 0) {
                ASSERT_EQ(line.back(), ':');
                // Drops the prefix and the final colon: "Successors of { s }:" has 20 characters,
                // 20 - 14 - 1 leaves the 5 of "{ s }", the same form that text() gives.
                current = line.substr(header.size(), line.size() - header.size() - 1);
                ASSERT_EQ(blocks.count(current), 0u) << "second header for " << current;
                // Indexing creates the block even if no state line follows, so a header without
                // successors still takes part in the comparison.
                blocks[current];
            } else {
                ASSERT_FALSE(current.empty()) << "state line before the first header: " << line;
                blocks[current].insert(line);
            }
        }
        std::map<std::string, std::multiset<std::string>> expected;
        // image() merges contexts that lead to the same successor, so a successor listed once per
        // context would fail. In fixedPoint, { s } leads to { s } with and without e, and one line
        // is expected.
        for (Mask w : m.reachable())
            expected[m.text(w)] = texts(m, m.image({w}));
        EXPECT_EQ(blocks, expected);
        EXPECT_EQ(m.mc.reach, nullptr);
    }
}

// Runs the parameterized tests once per value; the flag reaches opts.partTrans through the Model
// constructor, before the system is encoded.
INSTANTIATE_TEST_SUITE_P(BothRelationForms, TasksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "partitioned" : "monolithic";
                         });

TEST(Tasks, StateThatIsItsOwnSuccessorListsItself)
{
    Model m({{"s//s"}, {}, {{"s"}}});
    testing::internal::CaptureStdout();
    m.mc.printReachWithSucc();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Successors of { s }:\n{ s }\n");
}

TEST(Tasks, OnlyTheReachableStatesListingMeasures)
{
    Model m(handWorked());
    m.opts.measure = true;
    testing::internal::CaptureStdout();
    // This listing has to run before printReach(), which fills the two fields that are expected to
    // be still zero here.
    m.mc.printReachWithSucc();
    EXPECT_EQ(m.opts.verifTime, 0);
    EXPECT_EQ(m.opts.totalMem, 0);
    m.mc.printReach();
    testing::internal::GetCapturedStdout();
    // A run this short may measure as zero time, so the memory figure is what shows that a
    // measurement took place.
    EXPECT_GE(m.opts.verifTime, 0);
    EXPECT_GT(m.opts.totalMem, 0);
}

TEST(Tasks, ListingsComputeOneImagePerPassAndPerListedState)
{
    Model m(handWorked());
    // At this level an image computation writes one line to stderr, which lets the test count
    // images by counting lines.
    m.opts.verbose = 2;
    const size_t passes = static_cast<size_t>(depth(m)) + 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.mc.printReach();
    std::vector<std::string> err = lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(err, std::vector<std::string>(passes, "ii VERBOSE(2): mc (getSucc:7): Computing successors"));
    testing::internal::CaptureStderr();
    m.mc.printReachWithSucc();
    err = lines(testing::internal::GetCapturedStderr());
    testing::internal::GetCapturedStdout();
    // For handWorked that is 6 passes plus 8 listed states, 14 lines.
    EXPECT_EQ(err.size(), passes + m.reachable().size());
}

// Both listings of a system, as printed.
std::string listings(const SystemText& sys)
{
    Model m(sys);
    testing::internal::CaptureStdout();
    m.mc.printReach();
    m.mc.printReachWithSucc();
    return testing::internal::GetCapturedStdout();
}

// The order must not depend on the run: a child process (this test binary
// again) writes the listings into the file that the environment names; two
// children must agree.
TEST(Tasks, ListingOrderIsTheSameInEveryRun)
{
    const char* out = std::getenv("KORVANE_LISTING_FILE");
    // The child must return here: going on would make it start children of its own without end.
    if (out != nullptr) {
        std::ofstream(out) << listings(handWorked());
        return;
    }
    std::string runs[2];
    for (std::string& text : runs) {
        // A writable array, because mkstemp replaces the X characters in place.
        char name[] = "/tmp/korvane-listing-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        // The parent's process number is spelled out because /proc/self would be resolved by the
        // process that opens it, not by this one. The filter keeps the child to this one test.
        const std::string command = std::string("KORVANE_LISTING_FILE=") + name + " /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter=Tasks.ListingOrderIsTheSameInEveryRun >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream file(name);
        std::stringstream read;
        read << file.rdbuf();
        text = read.str();
        std::remove(name);
    }
    // Two empty files would also be equal, so the text must contain a listing before the
    // comparison means anything.
    EXPECT_NE(runs[0].find("Successors of "), std::string::npos);
    EXPECT_EQ(runs[0], runs[1]);
}

// Within a run the order depends on the set alone: listing it again repeats
// it, and the successor listing takes the states in the same order.
TEST(Tasks, ListingsOfOneSetShareTheirOrder)
{
    Model m(handWorked());
    testing::internal::CaptureStdout();
    m.mc.printReach();
    const std::string first = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    m.mc.printReach();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), first);
    testing::internal::CaptureStdout();
    m.mc.printReachWithSucc();
    std::vector<std::string> headers;
    for (const std::string& line : lines(testing::internal::GetCapturedStdout()))
        if (line.rfind("Successors of ", 0) == 0)
            headers.push_back(line.substr(14, line.size() - 15));
    // Compared as sequences, not multisets: here the order itself is under test.
    EXPECT_EQ(headers, lines(first));
}

// The target is the one state holding exactly the given atoms.
TEST(Tasks, CheckReachAnswersForExactlyTheGivenState)
{
    for (bool partitioned : {false, true}) {
        Model m(twoEntities(), partitioned);
        const MaskSet reachable = m.reachable();
        // Goes through all 32 masks over the five atoms, so unreachable states, including subsets
        // and supersets of reachable ones, must be answered with false.
        for (Mask w : m.allStates()) {
            AtomSet atoms;
            for (AtomID i = 0; i < m.atoms(); ++i)
                if ((w >> i & 1) != 0)
                    atoms.insert(i);
            EXPECT_EQ(m.mc.checkReach(atoms), reachable.count(w) != 0) << m.text(w);
            EXPECT_EQ(m.mc.reach, nullptr);
        }
    }
}

TEST(Tasks, CheckReachStopsAtTheFirstDepthThatMeetsTheTarget)
{
    Model m(handWorked());
    m.opts.verbose = 2;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m.mc.checkReach({}));  // the initial state itself
    // The target is met before any image is computed, hence no line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m.mc.checkReach({m.rs.getAtomID("a")}));  // one step away
    EXPECT_EQ(lines(testing::internal::GetCapturedStderr()).size(), 1u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.mc.checkReach({m.rs.getAtomID("x")}));  // never: the whole fixpoint
    // A target that is never met costs all 6 passes, the last of which finds nothing new.
    EXPECT_EQ(lines(testing::internal::GetCapturedStderr()).size(), static_cast<size_t>(depth(m)) + 1);
}

TEST(Tasks, CheckReachMeasures)
{
    Model m(handWorked());
    m.opts.measure = true;
    // The empty set names the initial state, so memory must be recorded even when the answer comes
    // without a single step.
    m.mc.checkReach({});
    EXPECT_GT(m.opts.totalMem, 0);
}

}  // namespace
