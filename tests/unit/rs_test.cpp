/*
 * Drives RctSys through its builder calls and checks what they leave behind: identifiers,
 * reactions, initial states, listings, diagnostics and fatal errors. Building takes two steps,
 * pushes that collect names in pending sets and a commit that stores them, and the fixture's
 * helpers wrap one such round. Identifiers follow the first mention of a name, and the expected
 * orders rest on that.
 */
#include <gtest/gtest.h>

#include "frontend/options.h"
#include "model/rs.h"

namespace {

struct RctSysTest : ::testing::Test {
    Options opts;
    RctSys rs;
    // rs reads the options through this pointer, so a test can still change the verbosity later.
    void SetUp() override { rs.opts = &opts; }

    // New names are numbered in the order reactants, inhibitors, products: {"x"}, {"y"}, {"z"} on
    // an empty system get 0, 1, 2.
    void reaction(std::vector<std::string> rctt, std::vector<std::string> inhib, std::vector<std::string> prod)
    {
        for (auto& n : rctt)
            rs.pushReactant(n);
        for (auto& n : inhib)
            rs.pushInhibitor(n);
        for (auto& n : prod)
            rs.pushProduct(n);
        rs.commitReaction();
    }
    // The atoms must be known already, since pushStateAtom ends the process on a new name.
    void initState(std::vector<std::string> atoms)
    {
        for (auto& n : atoms)
            rs.pushStateAtom(n);
        rs.commitInitState();
    }
};

TEST_F(RctSysTest, FirstBuilderCallFixesTheIdentifierWhateverTheRole)
{
    rs.pushInhibitor("q");
    rs.pushProduct("r");
    rs.pushReactant("p");
    rs.commitReaction();
    rs.addActionAtom("e");
    EXPECT_EQ(rs.getAtomID("q"), 0u);
    EXPECT_EQ(rs.getAtomID("r"), 1u);
    EXPECT_EQ(rs.getAtomID("p"), 2u);
    EXPECT_EQ(rs.getAtomID("e"), 3u);
    EXPECT_EQ(rs.atomNames, (std::vector<std::string>{"q", "r", "p", "e"}));
    EXPECT_TRUE(rs.isActionAtom(3));
    EXPECT_FALSE(rs.isActionAtom(0));
}

TEST_F(RctSysTest, CommitEmptiesThePendingSetsAndKeepsDuplicates)
{
    reaction({"a"}, {}, {"b"});
    reaction({"a"}, {}, {"b"});
    ASSERT_EQ(rs.reactions.size(), 2u);
    EXPECT_TRUE(rs.tmpReactants.empty());
    EXPECT_TRUE(rs.tmpInhibitors.empty());
    EXPECT_TRUE(rs.tmpProducts.empty());
    EXPECT_EQ(rs.reactions[0].rctt, rs.reactions[1].rctt);
}

TEST_F(RctSysTest, ListingsFollowIdentifiersNotNames)
{
    // z is pushed first and gets identifier 0, x gets 1.
    reaction({"z", "x"}, {}, {"x"});
    EXPECT_EQ(rs.atomsToStr(rs.reactions[0].rctt), " z x ");
    EXPECT_EQ(rs.atomsToStr({}), " ");
}

TEST_F(RctSysTest, InitialStatesAreOrderedLexicographicallyAndStoredOnce)
{
    reaction({"x"}, {"y"}, {"z"});
    initState({"y"});
    initState({"x", "z"});
    initState({"y"});
    initState({});
    ASSERT_EQ(rs.initStates.size(), 3u);
    auto it = rs.initStates.begin();
    // The first differing identifier decides, not the size: {0, 2} comes before {1} because 0 < 1.
    EXPECT_EQ(*it++, AtomSet{});
    EXPECT_EQ(*it++, (AtomSet{0, 2}));
    EXPECT_EQ(*it++, (AtomSet{1}));
}

TEST_F(RctSysTest, PrintersWriteTheListings)
{
    reaction({"x", "y"}, {}, {"z"});
    reaction({"x", "y"}, {}, {"z"});
    rs.addActionAtom("e");
    // x already has identifier 0 and e has just got 3, so x is listed first although it was added
    // last.
    rs.addActionAtom("x");
    initState({"y"});
    initState({"x", "z"});
    initState({});
    testing::internal::CaptureStdout();
    rs.printSystem();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# Initial states:\n"
                                                      " *\n"
                                                      " * x z\n"
                                                      " * y\n"
                                                      "# Context entities: x e\n"
                                                      "# Reactions:\n"
                                                      " * (R={ x y },I={ },P={ z })\n"
                                                      " * (R={ x y },I={ },P={ z })\n");
}

TEST_F(RctSysTest, EmptyContextLineHasNoTrailingBlank)
{
    testing::internal::CaptureStdout();
    rs.showActionAtoms();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# Context entities:\n");
}

TEST_F(RctSysTest, DiagnosticsAtLevelsTwoAndThree)
{
    opts.verbose = 3;
    testing::internal::CaptureStderr();
    // a is both reactant and inhibitor but is announced once, because only a new name is added.
    reaction({"a"}, {"a"}, {"b"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ii VERBOSE(2): rs (addAtom:25): Adding atom: a index=0\n"
                                                      "ii VERBOSE(2): rs (addAtom:25): Adding atom: b index=1\n"
                                                      "ii VERBOSE(3): rs (commitReaction:73): Saving reaction\n");
    opts.verbose = 2;
    testing::internal::CaptureStderr();
    // a is known by now and prints nothing; at level 2 the line about saving is gone too.
    reaction({"a"}, {}, {"c"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ii VERBOSE(2): rs (addAtom:25): Adding atom: c index=2\n");
}

using RctSysDeathTest = RctSysTest;

TEST_F(RctSysDeathTest, FatalErrors)
{
    // Gives a = 0 and b = 1, so 2 is the first identifier without an atom. EXPECT_EXIT runs its
    // statement in a child process, so rs stays unchanged here.
    reaction({"a"}, {}, {"b"});
    EXPECT_EXIT(rs.pushStateAtom("nope"), ::testing::ExitedWithCode(1),
                "^EE: rs \\(function pushStateAtom\\), line 113: No such entity: nope\n$");
    EXPECT_EXIT(rs.getAtomID("nope"), ::testing::ExitedWithCode(1),
                "^EE: rs \\(function getAtomID\\), line 47: No such atom: nope\n$");
    EXPECT_EXIT(rs.getAtomName(2), ::testing::ExitedWithCode(1),
                "^EE: rs \\(function getAtomName\\), line 38: No such atom ID: 2\n$");
}

}  // namespace
