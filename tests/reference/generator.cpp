#include "tests/reference/generator.h"

#include <algorithm>
#include <functional>

#include "tests/reference/refcheck.h"

namespace ref {

namespace {

// Atom names: plain ones, ones that differ only in case or by a suffix (the
// byte order of context texts), ones with the other identifier bytes, and
// ones that read like keywords or constants but are identifiers.
const Names kNamePool = {
    "a",  "b",   "c",          "d",    "p",        "q",     "r",   "s",   "x",    "y",
    "z",  "B",   "Kin",        "lacI", "cAMP",     "glu:2", "m-1", "n_9", "true", "EGG",
    "Ea", "AF2", "reactions2", "Xy",   "emptyset", "a1",    "a_1", "ab",  "Z",
};

template <typename T> void shuffle(Rng& rng, std::vector<T>& items)
{
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[rng.next() % i]);
}

// Between lo and hi names drawn from `from`, repeats allowed.
Names draw(Rng& rng, const Names& from, unsigned lo, unsigned hi)
{
    Names out;
    if (from.empty())
        return out;
    for (unsigned i = rng.range(lo, hi); i > 0; --i)
        out.push_back(rng.pick(from));
    return out;
}

BoolExprPtr randomExpr(Rng& rng, const Names& entities, unsigned depth)
{
    if (depth == 0 || rng.chance(30))
        return makeEntity(rng.pick(entities));
    static const std::vector<uint8_t> kinds = {BoolExpr::And, BoolExpr::Or, BoolExpr::Xor, BoolExpr::Not};
    uint8_t kind = rng.pick(kinds);
    if (kind == BoolExpr::Not)
        return makeExpr(kind, randomExpr(rng, entities, depth - 1));
    return makeExpr(kind, randomExpr(rng, entities, depth - 1), randomExpr(rng, entities, depth - 1));
}

// An expression no context satisfies.
BoolExprPtr contradiction(Rng& rng, const Names& entities)
{
    BoolExprPtr x = makeEntity(rng.pick(entities));
    switch (rng.range(0, 2)) {
    case 0: return makeExpr(BoolExpr::And, x, makeExpr(BoolExpr::Not, x));
    case 1: return makeExpr(BoolExpr::Not, makeExpr(BoolExpr::Or, x, makeExpr(BoolExpr::Not, x)));
    default: return makeExpr(BoolExpr::Xor, x, x);
    }
}

void restrict(Rng& rng, Formula& f, const Names& entities)
{
    unsigned choice = entities.empty() ? 0 : rng.range(0, 9);
    if (choice <= 4) {
        f.explicitList = true;
        unsigned count = choice == 0 ? 1 : rng.range(1, 3);
        for (unsigned i = 0; i < count; ++i) {
            if (!f.contexts.empty() && rng.chance(15))
                f.contexts.push_back(f.contexts.back());
            else
                f.contexts.push_back(choice == 0 ? Names() : draw(rng, entities, 0, 3));
        }
    } else if (choice <= 8) {
        f.expr = randomExpr(rng, entities, 2);
    } else {
        f.expr = contradiction(rng, entities);
    }
}

FormulaPtr atomNode(Rng& rng, const Names& atoms) { return makeAtom(rng.pick(atoms)); }

// How many parts of the formula hold in some reachable states and fail in
// others: a part that holds everywhere or nowhere hides faults beneath it.
int mixedParts(const System& sys, const StateSpace& space, const Formula& f)
{
    int count = 0;
    std::function<void(const Formula&)> visit = [&](const Formula& g) {
        std::vector<bool> sat = satisfying(sys, space, g);
        if (std::find(sat.begin(), sat.end(), true) != sat.end() &&
            std::find(sat.begin(), sat.end(), false) != sat.end())
            ++count;
        if (g.a)
            visit(*g.a);
        if (g.b)
            visit(*g.b);
    };
    visit(f);
    return count;
}

}  // namespace

// The most telling of a few random formulas.
FormulaPtr telling(Rng& rng, const System& sys, const StateSpace& space, const Names& entities, unsigned depth)
{
    FormulaPtr best;
    int bestScore = -1;
    for (int tries = 0; tries < 8; ++tries) {
        FormulaPtr f = randomFormula(rng, sys.atomNames, entities, depth);
        int score = mixedParts(sys, space, *f);
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

FormulaPtr randomFormula(Rng& rng, const Names& atoms, const Names& entities, unsigned depth)
{
    if (depth == 0 || rng.chance(15))
        return atomNode(rng, atoms);
    static const std::vector<uint8_t> codes = {
        And, Or, Xor, Not, Implies, EG, EU, EX, EF, AG, AU, AX, AF, EGk, EUk, EXk, EFk, AGk, AUk, AXk, AFk,
    };
    auto f = std::make_shared<Formula>();
    f->code = rng.pick(codes);
    // negated atoms keep formulas inside the existential fragment
    if (f->code == Not && rng.chance(40))
        f->a = atomNode(rng, atoms);
    else
        f->a = randomFormula(rng, atoms, entities, depth - 1);
    if (arity(f->code) == 2)
        f->b = randomFormula(rng, atoms, entities, depth - 1);
    if (isRestricted(f->code))
        restrict(rng, *f, entities);
    return f;
}

namespace {

// The sections of a system, without a property.
std::vector<Section> systemSections(Rng& rng, const Limits& limits)
{
    Names pool = kNamePool;
    shuffle(rng, pool);
    unsigned atomCount = rng.chance(3) ? 0 : rng.range(1, std::min<unsigned>(limits.maxAtoms, pool.size()));
    Names names(pool.begin(), pool.begin() + atomCount);

    // Context entities drive the system: most files have some, and reactants
    // are often drawn from them, so that the contexts make paths branch.
    Names entities = names;
    shuffle(rng, entities);
    unsigned entityCount = 0;
    if (atomCount > 0 && !rng.chance(12))
        entityCount = rng.range(1, std::min(limits.maxEntities, atomCount));
    entities.resize(entityCount);
    auto reactant = [&] { return !entities.empty() && rng.chance(40) ? rng.pick(entities) : rng.pick(names); };
    auto some = [&](const std::vector<unsigned>& weights, const std::function<std::string()>& name) {
        unsigned total = 0, roll;
        for (unsigned w : weights)
            total += w;
        roll = rng.range(0, total - 1);
        unsigned count = 0;
        while (roll >= weights[count])
            roll -= weights[count++];
        Names out;
        for (; count > 0; --count)
            out.push_back(name());
        return out;
    };
    auto anyName = [&] { return rng.pick(names); };

    std::vector<std::optional<Reaction>> reactions;
    unsigned reactionCount =
        atomCount == 0 ? 0 : std::min(limits.maxReactions, rng.range(atomCount / 2, atomCount + 3));
    for (unsigned i = reactionCount; i > 0; --i) {
        if (rng.chance(7)) {
            reactions.emplace_back();
            continue;
        }
        if (!reactions.empty() && reactions.back() && rng.chance(10)) {
            reactions.push_back(reactions.back());
            continue;
        }
        Reaction r;
        if (!rng.chance(12)) {
            r.reactants = some({0, 6, 3, 1}, reactant);  // one to three
            r.inhibitors = some({5, 4, 1}, anyName);     // none to two
        }
        r.products = some({0, 6, 3, 1}, anyName);
        reactions.push_back(r);
    }

    // Reactions and context entities, each in one or two sections (sometimes
    // one more that is empty), in random order.
    std::vector<Section> sections;
    auto split = [&](Section::Kind kind, auto& items, auto member) {
        size_t cut = items.empty() ? 0 : rng.range(0, static_cast<unsigned>(items.size()));
        for (int part = 0; part < 2; ++part) {
            Section s;
            s.kind = kind;
            auto first = items.begin() + (part == 0 ? 0 : cut);
            auto last = part == 0 ? items.begin() + cut : items.end();
            (s.*member).assign(first, last);
            if (!(s.*member).empty() || rng.chance(5))
                sections.push_back(s);
        }
    };
    split(Section::Reactions, reactions, &Section::reactions);
    split(Section::ContextEntities, entities, &Section::entities);
    if (!entities.empty() && rng.chance(10)) {
        Section again;
        again.kind = Section::ContextEntities;
        again.entities = {rng.pick(entities)};
        sections.push_back(again);
    }
    shuffle(rng, sections);

    // Initial contexts go anywhere; each names only atoms introduced before it.
    unsigned initCount = rng.chance(7) ? 0 : rng.range(1, limits.maxInitContexts);
    for (unsigned placed = 0; placed < initCount;) {
        Section s;
        s.kind = Section::InitialContexts;
        unsigned here = rng.chance(70) ? initCount - placed : rng.range(1, initCount - placed);
        s.initContexts.resize(here);
        placed += here;
        sections.insert(sections.begin() + rng.range(0, static_cast<unsigned>(sections.size())), s);
    }
    Names introduced;
    for (Section& s : sections) {
        if (s.kind == Section::InitialContexts) {
            Names* previous = nullptr;
            for (Names& context : s.initContexts) {
                if (previous != nullptr && rng.chance(15))
                    context = *previous;
                else if (!rng.chance(25))
                    context = draw(rng, introduced, 1, 3);
                previous = &context;
            }
            continue;
        }
        for (const std::optional<Reaction>& r : s.reactions)
            if (r)
                for (const Names* part : {&r->reactants, &r->inhibitors, &r->products})
                    introduced.insert(introduced.end(), part->begin(), part->end());
        introduced.insert(introduced.end(), s.entities.begin(), s.entities.end());
    }

    return sections;
}

size_t reachableCount(const std::vector<Section>& sections)
{
    System sys;
    interpret(InputFile{sections}, sys);
    return explore(sys).states.size();
}

}  // namespace

InputFile generate(uint64_t seed, const Limits& limits)
{
    Rng rng(seed);
    // Mostly the busiest of three systems: random reactions often settle in
    // one state at once, where every temporal operator says the same.
    std::vector<Section> sections = systemSections(rng, limits);
    if (rng.chance(75))
        for (int tries = 0; tries < 2; ++tries) {
            std::vector<Section> other = systemSections(rng, limits);
            if (reachableCount(other) > reachableCount(sections))
                sections = other;
        }

    // The property, over every atom of the file; now and then a second one,
    // which the program parses but does not check.
    System sys;
    interpret(InputFile{sections}, sys);
    if (!sys.atomNames.empty() && !rng.chance(5)) {
        Names entityNames;
        for (uint32_t id : sys.entities)
            entityNames.push_back(sys.atomNames[id]);
        StateSpace space = explore(sys);
        for (int count = rng.chance(5) ? 2 : 1; count > 0; --count) {
            Section s;
            s.kind = Section::Property;
            s.formula = telling(rng, sys, space, entityNames, rng.range(1, limits.maxDepth));
            sections.insert(sections.begin() + rng.range(0, static_cast<unsigned>(sections.size())), s);
        }
    }
    return InputFile{sections};
}

}  // namespace ref
