// The comparison must accept the program's output in any listing order and
// reject every wrong, missing or extra line; the shrinker must keep the fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/reference/harness.h"

namespace ref {
namespace {

// Entity e makes a; a makes b: four reachable states from { }.
InputFile smallFile(bool withProperty = true)
{
    InputFile in;
    Section r;
    r.kind = Section::Reactions;
    // With e present, { } leads to { a } and { a } to { a b }; without it, { a } leads to { b }
    // and { b } back to { }. No other state arises.
    r.reactions = {Reaction{{"e"}, {}, {"a"}}, Reaction{{"a"}, {}, {"b"}}};
    Section e;
    e.kind = Section::ContextEntities;
    e.entities = {"e"};
    Section i;
    i.kind = Section::InitialContexts;
    // One initial context without atoms. It enables neither reaction, so the single initial state
    // is { }.
    i.initContexts = {{}};
    in.sections = {r, e, i};
    if (withProperty) {
        Section p;
        p.kind = Section::Property;
        p.formula = makeFormula(EF, makeAtom("b"));
        in.sections.push_back(p);
    }
    return in;
}

Expectation expectationFor(const InputFile& in, const Flags& flags)
{
    // The helper also checks that the reference accepts the input, so a broken fixture shows up as
    // such.
    System sys;
    EXPECT_EQ(interpret(in, sys), "");
    return expect(sys, flags);
}

TEST(Harness, ExpectedTextsOfEachTask)
{
    Expectation e = expectationFor(smallFile(), {"-r", "-s", "-t", "-c"});
    // States appear in text order, not in the order they were found: a letter sorts before the
    // closing brace, so { a b } precedes { a } and { } comes last. EF(b) holds because { } can go
    // to { a } and then to { b }.
    EXPECT_EQ(expectedOutput(e), "# Reactions:\n"
                                 " * (R={ e },I={ },P={ a })\n"
                                 " * (R={ a },I={ },P={ b })\n"
                                 "{ a b }\n{ a }\n{ b }\n{ }\n"
                                 "Successors of { a b }:\n{ a b }\n{ b }\n"
                                 "Successors of { a }:\n{ a b }\n{ b }\n"
                                 "Successors of { b }:\n{ a }\n{ }\n"
                                 "Successors of { }:\n{ a }\n{ }\n"
                                 "Formula EF(b) holds\n");
    EXPECT_EQ(e.exitStatus, 0);
    EXPECT_EQ(e.err, "");

    // Without a property, -c asks for the error line and status 1 instead of a verdict.
    Expectation missing = expectationFor(smallFile(false), {"-s", "-c"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "EE: rsin_driver (function getFormRSCTL), line 41: RSCTL formula was not supplied!\n");
}

TEST(Harness, ListingsMatchInAnyOrder)
{
    Expectation e = expectationFor(smallFile(), {"-r", "-s", "-t", "-c"});
    // The states, the blocks and the lines within a block are shuffled. The reaction listing and
    // the verdict keep their places, because mismatch does not accept those in another order.
    Outcome run{0,
                "# Reactions:\n"
                " * (R={ e },I={ },P={ a })\n"
                " * (R={ a },I={ },P={ b })\n"
                "{ b }\n{ a b }\n{ }\n{ a }\n"
                "Successors of { a b }:\n{ b }\n{ a b }\n"
                "Successors of { }:\n{ a }\n{ }\n"
                "Successors of { b }:\n{ a }\n{ }\n"
                "Successors of { a }:\n{ b }\n{ a b }\n"
                "Formula EF(b) holds\n",
                ""};
    EXPECT_EQ(mismatch(e, run), "");
}

TEST(Harness, EveryDeviationIsReported)
{
    Expectation e = expectationFor(smallFile(), {"-r", "-s", "-t", "-c"});
    const std::string good = expectedOutput(e);
    // Changes the first occurrence only. The check that the text was found matters: without it, a
    // row whose pattern no longer occurs would not show why its report is wrong.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each row spoils one thing in otherwise correct output. Patterns made of state lines hit the
    // -s part, since it comes before the successor blocks.
    struct Row {
        Outcome run;
        const char* starts;  // the report begins with this
    } rows[] = {
        {{0, replaced("P={ b }", "P={ a }"), ""}, "the -r/-P listing differs"},
        {{0, replaced("{ a b }\n{ a }\n{ b }\n{ }\n", "{ a }\n{ b }\n{ }\n"), ""}, "-s: missing { a b }"},
        {{0, replaced("{ a }\n{ b }\n{ }\n", "{ a }\n{ a }\n{ b }\n{ }\n"), ""}, "-s lists { a } twice"},
        {{0, replaced("{ b }\n{ }\nSucc", "{ b }\n{ }\n{ e }\nSucc"), ""}, "-s: unexpected { e }"},
        {{0, replaced("Successors of { a }:\n{ a b }\n{ b }\n", ""), ""}, "-t states: missing { a }"},
        {{0, replaced("Successors of { b }:\n{ a }\n{ }\n", "Successors of { b }:\n{ }\n"), ""},
         "-t successors of { b }: missing { a }"},
        {{0, replaced("Successors of { b }:\n{ a }\n", "Successors of { b }:\n{ a }\n{ a }\n"), ""},
         "-t lists { a } twice among the successors of { b }"},
        {{0, replaced("Successors of { b }", "Successors of { a }"), ""}, "-t lists the successors of { a } twice"},
        {{0, replaced(" holds\n", " does not hold\n"), ""}, "verdict \"Formula EF(b) does not hold\""},
        {{0, replaced("Formula EF(b) holds\n", ""), ""}, "no verdict line"},
        {{0, good + "Formula EF(b) holds\n", ""}, "unexpected line"},
        {{0, good.substr(0, good.size() - 1), ""}, "the output does not end with a line end"},
        {{0, good, "ii VERBOSE(1): something\n"}, "standard error"},
        {{134, good, "Aborted\n"}, "exit status 134 instead of 0"},
    };
    for (const Row& row : rows) {
        // Only the beginning is compared, as the reports go on with details such as the expected
        // text.
        std::string report = mismatch(e, row.run);
        EXPECT_EQ(report.compare(0, std::strlen(row.starts), row.starts), 0) << report;
    }
}

// A pretend program that prints one state too many whenever -s meets a
// reaction that produces b; otherwise it answers like the reference.
Outcome pretendProgram(const InputFile& in, const Flags& flags)
{
    System sys;
    interpret(in, sys);
    Expectation e = expect(sys, flags);
    Outcome run{e.exitStatus, expectedOutput(e), e.err};
    bool producesB = false;
    // The count test comes first because shrinking can remove b from the system altogether, and at
    // would then throw.
    for (const System::Rule& r : sys.reactions)
        producesB = producesB || (sys.ids.count("b") && r.prod.count(sys.ids.at("b")));
    // The extra line has the form of a state. While -r is on it stands before the listing and
    // breaks that; with -s alone it is an unexpected state. Both count as failures, so the fault
    // survives as options are dropped.
    if (producesB && e.states)
        run.out = "{ bogus }\n" + run.out;
    return run;
}

TEST(Harness, ShrinkingKeepsTheFaultAndDropsTheRest)
{
    Failure start{smallFile(), 0, {"-r", "-P", "-s", "-t", "-c"}};
    Runner run = [](const Failure& f) { return pretendProgram(f.file, f.flags); };
    // Makes sure the starting case really fails, as shrinking assumes.
    ASSERT_NE(mismatch(expectationFor(start.file, start.flags), run(start)), "");
    Failure small = shrink(start, run, 400);
    // The options are tried from the last: -c and -t go, -s stays because the fault vanishes
    // without it, then -P and -r go.
    EXPECT_EQ(small.flags, (Flags{"-s"}));
    // The fault needs just a reaction that produces b, so the reactant and all the other sections
    // must disappear.
    EXPECT_EQ(writeInput(small.file, 0), "reactions {\n{ -> { b } } ;\n}\n");
}

TEST(Harness, RegressionCaseHoldsTheCommandTheFileAndTheExpectedOutput)
{
    Failure f{smallFile(), 0, {"-s", "-c"}};
    // This output is made up; regressionCase does not run the program but only quotes what it is
    // given.
    Outcome actual{0, "{ }\nFormula EF(b) does not hold\n", ""};
    std::string text = regressionCase(f, "seed 7 case 3", actual);
    EXPECT_NE(text.find("# Found by the differential test (seed 7 case 3)"), std::string::npos) << text;
    // The wrong verdict may appear only as a comment, while the stdout section below holds the
    // reference's own verdict.
    EXPECT_NE(text.find("#   Formula EF(b) does not hold\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nargs: -s -c model.rs\nexit: 0\n--- file model.rs\nreactions {\n"), std::string::npos)
        << text;
    // The sorted mark is there because -s is among the options.
    EXPECT_NE(text.find("--- stdout sorted\n{ a b }\n{ a }\n{ b }\n{ }\nFormula EF(b) holds\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("--- stderr"), std::string::npos) << text;
}

}  // namespace
}  // namespace ref
