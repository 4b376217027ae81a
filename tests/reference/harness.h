// Comparing one run of the program with what the reference expects, shrinking
// a failing input, and writing it out as a command-line case.
#ifndef KORVANE_TESTS_REFERENCE_HARNESS_H
#define KORVANE_TESTS_REFERENCE_HARNESS_H

#include <functional>
#include <string>
#include <vector>

#include "tests/reference/refcheck.h"
#include "tests/reference/refmodel.h"

namespace ref {

// Command-line options of one run, without the file name.
using Flags = std::vector<std::string>;

struct Outcome {
    int exitStatus = 0;  // 128 + signal number when killed by a signal
    std::string out, err;
};

// What the program must print for the system with the given options: the
// -r and -P listings exactly; the -s lines and the -t blocks in any order;
// the verdict line of -c, or the error line of a missing property.
struct Expectation {
    std::string listing;  // -r, then -P
    bool states = false, successors = false, check = false;
    std::set<std::string> reachable;
    std::map<std::string, std::set<std::string>> succ;
    std::string verdict;  // empty when the system has no property
    std::string err;
    int exitStatus = 0;
};

Expectation expect(const System& sys, const Flags& flags);

// Empty when the run printed what was expected, else what differs.
std::string mismatch(const Expectation& expected, const Outcome& actual);

// The expected standard output with the listings' lines in a fixed order;
// compared as a multiset of lines when -s or -t is among the options.
std::string expectedOutput(const Expectation& expected);

// A failing case made smaller: sections, reactions, names, contexts and
// formula parts are dropped as long as the program still fails on the
// result, then options that the failure does not need. At most `budget` runs.
struct Failure {
    InputFile file;
    uint64_t style = 0;  // of the written text
    Flags flags;
};

// Runs the program on the case's file, written in its style, with its options.
using Runner = std::function<Outcome(const Failure&)>;

Failure shrink(const Failure& failure, const Runner& run, int budget);

// A case file for the command-line runner (model file model.rs) whose
// comment lines hold `origin` (where the case comes from), what differed and
// the actual output.
std::string regressionCase(const Failure& failure, const std::string& origin, const Outcome& actual);

}  // namespace ref

#endif
