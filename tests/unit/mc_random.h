// Random reaction systems from a seed, for the tests that need more shapes
// than the hand-made systems of mc_systems.h: relational products over real
// relation parts, and images, fixpoints and checks around variable
// reorderings.
#ifndef KORVANE_TESTS_UNIT_MC_RANDOM_H
#define KORVANE_TESTS_UNIT_MC_RANDOM_H

#include <random>
#include <set>
#include <string>

#include "tests/unit/mc_support.h"

namespace mctest {

// Atoms a0, a1, ...: atoms to 2 * atoms reactions (or as many as given),
// each with up to three reactants, two inhibitors and two products (any of
// them may be empty); up to three context entities; one to three initial
// contexts over the atoms named so far. Two further atoms are never present
// in a reachable state: u is never produced, and v is produced only from u.
inline SystemText randomSystem(unsigned seed, int atoms, int reactions = -1)
{
    std::mt19937 gen(seed);
    auto pick = [&](unsigned n) { return static_cast<int>(gen() % n); };
    std::set<std::string> named;
    auto names = [&](int most) {
        std::string list;
        for (int i = 0, n = pick(static_cast<unsigned>(most + 1)); i < n; ++i) {
            const std::string a = "a" + std::to_string(pick(static_cast<unsigned>(atoms)));
            named.insert(a);
            list += (list.empty() ? "" : ",") + a;
        }
        return list;
    };
    SystemText sys;
    const int count = reactions >= 0 ? reactions : atoms + pick(static_cast<unsigned>(atoms + 1));
    for (int r = 0; r < count; ++r) {
        const std::string reactants = names(3), inhibitors = names(2), products = names(2);
        sys.reactions.push_back(reactants + "/" + inhibitors + "/" + products);
    }
    sys.reactions.push_back("u,a0//v");
    sys.reactions.push_back("v/a1/a2");
    for (int i = 0, n = pick(4); i < n; ++i) {
        const std::string e = "a" + std::to_string(pick(static_cast<unsigned>(atoms)));
        sys.entities.push_back(e);
        named.insert(e);
    }
    const std::vector<std::string> known(named.begin(), named.end());
    for (int i = 0, n = 1 + pick(3); i < n; ++i) {
        std::vector<std::string> init;
        for (const std::string& a : known)
            if (pick(3) == 0)
                init.push_back(a);
        sys.initial.push_back(init);
    }
    return sys;
}

}  // namespace mctest

#endif
