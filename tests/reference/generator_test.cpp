// The generator must reach every feature the differential test is meant to
// cover, and only write files the reference accepts.

#include <gtest/gtest.h>

#include <functional>

#include "tests/reference/generator.h"
#include "tests/reference/refcheck.h"

namespace ref {
namespace {

// Sees f before its operands, and a before b. A null operand is skipped, so atoms and one-operand
// formulas need no case of their own.
void visit(const Formula& f, const std::function<void(const Formula&)>& see)
{
    see(f);
    if (f.a)
        visit(*f.a, see);
    if (f.b)
        visit(*f.b, see);
}

TEST(Generator, SameSeedSameFile)
{
    for (uint64_t seed : {1u, 2u, 77u}) {
        // Each seed is compared in two writing styles, its own number and 0, so both the generated
        // file and its text must be repeatable.
        EXPECT_EQ(writeInput(generate(seed), seed), writeInput(generate(seed), seed));
        EXPECT_EQ(writeInput(generate(seed), 0), writeInput(generate(seed), 0));
    }
    // Both sides use style 0, so a difference can only come from the generated files.
    EXPECT_NE(writeInput(generate(1), 0), writeInput(generate(2), 0));
}

TEST(Generator, ReachesEveryFeature)
{
    std::set<uint8_t> codes;
    std::set<size_t> atomCounts, entityCounts, initCounts, propertyCounts;
    bool emptyInit = false, emptyReaction = false, repeatedReaction = false, noReactants = false, productOnly = false,
         emptyList = false, longList = false, expression = false, permitsNothing = false, permitsSome = false;
    // The seeds are fixed, so the outcome is the same on every run. A change to the order or
    // number of random draws in the generator can still lose a rare feature and fail the checks at
    // the end.
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
        InputFile in = generate(seed);
        System sys;
        // Fatal, because the rest of the loop body reads sys.
        ASSERT_EQ(interpret(in, sys), "") << "seed " << seed;
        atomCounts.insert(sys.atomNames.size());
        entityCounts.insert(sys.entities.size());
        initCounts.insert(sys.initContexts.size());
        emptyInit = emptyInit || sys.initContexts.count({});
        size_t properties = 0;
        std::set<uint32_t> used;  // as a reactant or a context entity
        for (const Section& s : in.sections) {
            properties += s.kind == Section::Property;
            for (size_t i = 0; i < s.reactions.size(); ++i) {
                const std::optional<Reaction>& r = s.reactions[i];
                emptyReaction = emptyReaction || !r;
                if (!r)
                    continue;
                noReactants = noReactants || r->reactants.empty();
                // Only the direct neighbour in the same section is compared, by products and
                // reactants. An empty neighbour is tested for before it is read.
                repeatedReaction =
                    repeatedReaction || (i > 0 && s.reactions[i - 1] && s.reactions[i - 1]->products == r->products &&
                                         s.reactions[i - 1]->reactants == r->reactants);
                for (const std::string& n : r->reactants)
                    used.insert(sys.ids.at(n));
            }
        }
        used.insert(sys.entities.begin(), sys.entities.end());
        // Every id in used is one of the system's atoms, so a smaller count proves that some atom
        // is neither a reactant nor a context entity.
        productOnly = productOnly || used.size() < sys.atomNames.size();
        propertyCounts.insert(properties);
        if (!sys.formula)
            continue;
        visit(*sys.formula, [&](const Formula& f) {
            codes.insert(f.code);
            if (!isRestricted(f.code))
                return;
            // This is the restriction [{}]: one listed context that names no entity.
            emptyList = emptyList || (f.explicitList && f.contexts.size() == 1 && f.contexts[0].empty());
            longList = longList || (f.explicitList && f.contexts.size() > 1);
            expression = expression || !f.explicitList;
            // k has one entry per subset of the entities. With two entities it has 4, so 1 to 3
            // permitted contexts count as some, and 0 as nothing.
            std::vector<bool> k = permittedContexts(sys, f);
            size_t permitted = std::count(k.begin(), k.end(), true);
            permitsNothing = permitsNothing || permitted == 0;
            permitsSome = permitsSome || (permitted > 0 && permitted < k.size());
        });
    }
    // Equality also catches a code that should not occur. The codes from 31 up are the restricted
    // forms, each 20 above its plain operator.
    EXPECT_EQ(codes,
              (std::set<uint8_t>{0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44}));
    EXPECT_TRUE(atomCounts.count(0) && atomCounts.count(1) && atomCounts.count(10));
    EXPECT_EQ(entityCounts, (std::set<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(initCounts, (std::set<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(propertyCounts, (std::set<size_t>{0, 1, 2}));
    EXPECT_TRUE(emptyInit);
    EXPECT_TRUE(emptyReaction);
    EXPECT_TRUE(repeatedReaction);
    EXPECT_TRUE(noReactants);
    EXPECT_TRUE(productOnly);
    EXPECT_TRUE(emptyList);
    EXPECT_TRUE(longList);
    EXPECT_TRUE(expression);
    EXPECT_TRUE(permitsNothing);
    EXPECT_TRUE(permitsSome);
}

}  // namespace
}  // namespace ref
