// Variable reorderings on demand, for the tests of what the images,
// fixpoints and checks compute after the variables have moved.
#ifndef KORVANE_TESTS_UNIT_SIFTING_H
#define KORVANE_TESTS_UNIT_SIFTING_H

#include <algorithm>
#include <functional>
#include <iostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "dd/cudd.h"

namespace mctest {

// The level of every variable, by index.
inline std::vector<int> levels(const Cudd& mgr)
{
    std::vector<int> perm;
    for (int v = 0; v < mgr.ReadSize(); ++v)
        perm.push_back(mgr.ReadPerm(v));
    return perm;
}

// Sifts every diagram of the process now. Cudd::ReduceHeap declines below
// its minimum and until the live nodes have doubled since the previous
// sifting; a new manager object has no previous sifting, and no store is
// below a minimum of 0. (Models of the same process share the store, the
// variables and the order, so any manager object serves.)
inline void siftNow() { Cudd().ReduceHeap(CUDD_REORDER_SIFT, 0); }

// Every sifting moves every variable of the process through every level, so
// it slows down with the variables other tests left in the store: with the
// few hundred that the dd tests create, as when all tests run in one
// process, one sifting takes seconds. ctest runs every test in a process of
// its own. The tests that sift many times skip where the store holds more
// than a hundred variables already.
inline bool storeTooLargeToSift() { return Cudd().ReadSize() > 100; }
const char* const kStoreTooLargeToSift =
    "more than 100 variables in this process's store, and every sifting moves them all: run the test on its own";

// Puts the variables in a random order (and drops the groups), so that a
// sifting afterwards has work to do.
inline void scramble(Cudd& mgr, std::mt19937& gen)
{
    std::vector<int> order(static_cast<size_t>(mgr.ReadSize()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), gen);
    mgr.ShuffleHeap(order);
}

// While it lives, every line written to std::cerr goes to an action instead
// of the stream. At verbosity 2 every image and preimage prints its line
// right before it computes, so an action that reorders there reorders
// between any two steps of a reachability loop or a fixpoint.
class OnEveryDiagnostic : private std::streambuf {
public:
    explicit OnEveryDiagnostic(std::function<void(const std::string& line)> action)
        : action_(std::move(action)), saved_(std::cerr.rdbuf(this))
    {
    }
    ~OnEveryDiagnostic() override { std::cerr.rdbuf(saved_); }
    OnEveryDiagnostic(const OnEveryDiagnostic&) = delete;
    OnEveryDiagnostic& operator=(const OnEveryDiagnostic&) = delete;

private:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return 0;
        if (c == '\n') {
            action_(line_);
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

    std::function<void(const std::string&)> action_;
    std::streambuf* saved_;
    std::string line_;
};

}  // namespace mctest

#endif
