// Random RSCTL formulas over a model's atoms and context entities, for the
// evaluation and check tests.
#ifndef KORVANE_TESTS_UNIT_MC_FORMULAS_H
#define KORVANE_TESTS_UNIT_MC_FORMULAS_H

#include <random>

#include "tests/unit/mc_support.h"

namespace mctest {

// Every random choice is drawn from the one generator gen_, so a formula depends on the seed and
// on all draws made before it. Adding or removing a draw changes every later formula. The model
// needs at least one atom, since leaves are picked from atoms_.
class RandomFormulas {
public:
    RandomFormulas(const Model& m, unsigned seed) : gen_(seed)
    {
        atoms_ = m.rs.atomNames;
        for (AtomID a : m.rs.actionAtoms)
            entities_.push_back(m.rs.atomNames[a]);
    }

    // The depth bounds how many temporal and Boolean operators can nest: formula(3) has at most
    // three on a path to an atom. Above depth 0, one call in four still stops at an atom, which
    // mixes in shallow formulas.
    FormRSCTL* formula(int depth)
    {
        static const uint8_t codes[] = {
            RSCTL_AND,    RSCTL_OR,     RSCTL_XOR,    RSCTL_NOT,    RSCTL_IMPLIES, RSCTL_EG,     RSCTL_EU,
            RSCTL_EX,     RSCTL_EF,     RSCTL_AG,     RSCTL_AU,     RSCTL_AX,      RSCTL_AF,     RSCTL_EG_ACT,
            RSCTL_EU_ACT, RSCTL_EX_ACT, RSCTL_EF_ACT, RSCTL_AG_ACT, RSCTL_AU_ACT,  RSCTL_AX_ACT, RSCTL_AF_ACT};
        if (depth == 0 || pick(4) == 0)
            return atom(pickName(atoms_));
        // sizeof counts the entries only because each code is one byte wide; a table with a wider
        // element type would be indexed past its end.
        const uint8_t code = codes[pick(sizeof codes)];
        FormRSCTL* f = node(code, formula(depth - 1));
        if (twoOperands(code))
            f->arg[1] = formula(depth - 1);
        // Relies on the numbering of the codes: all context-restricted operators in the table must
        // be at or above RSCTL_EG_ACT and all others below it.
        if (code >= RSCTL_EG_ACT)
            restrict(f);
        return f;
    }

    // A formula of the existential fragment: existential operators, AND, OR,
    // negation on atoms only.
    FormRSCTL* existential(int depth)
    {
        static const uint8_t codes[] = {RSCTL_AND, RSCTL_OR,     RSCTL_EG,     RSCTL_EU,     RSCTL_EX,
                                        RSCTL_EF,  RSCTL_EG_ACT, RSCTL_EU_ACT, RSCTL_EX_ACT, RSCTL_EF_ACT};
        if (depth == 0 || pick(4) == 0) {
            FormRSCTL* a = atom(pickName(atoms_));
            // Negation is applied here, directly to an atom, and is absent from the table, so it
            // can never enclose an operator.
            return pick(3) == 0 ? node(RSCTL_NOT, a) : a;
        }
        const uint8_t code = codes[pick(sizeof codes)];
        FormRSCTL* f = node(code, existential(depth - 1));
        if (twoOperands(code))
            f->arg[1] = existential(depth - 1);
        if (code >= RSCTL_EG_ACT)
            restrict(f);
        return f;
    }

private:
    // Any binary code added to either table must be listed here too, or its second operand is
    // never generated.
    static bool twoOperands(uint8_t code)
    {
        return code == RSCTL_AND || code == RSCTL_OR || code == RSCTL_XOR || code == RSCTL_IMPLIES ||
               code == RSCTL_EU || code == RSCTL_AU || code == RSCTL_EU_ACT || code == RSCTL_AU_ACT;
    }
    // Returns 0 to n - 1; n must not be zero, as it is the divisor.
    size_t pick(size_t n) { return gen_() % n; }
    const char* pickName(const std::vector<std::string>& names) { return names[pick(names.size())].c_str(); }

    // An explicit list (possibly [{}], repeated contexts) or an expression
    // (possibly one that permits nothing).
    void restrict(FormRSCTL* f)
    {
        // Without context entities an expression would have no name to pick, so the list form is
        // forced and holds one to three empty contexts. Otherwise each form is equally likely, and
        // just one of the two fields is set.
        if (entities_.empty() || pick(2) == 0) {
            ContextList list;
            for (size_t i = 0, n = 1 + pick(3); i < n; ++i) {
                ContextSet c;
                for (const std::string& e : entities_)
                    if (pick(2) == 0)
                        c.insert(e);
                list.push_back(c);
            }
            f->actionSets = new ContextList(list);
        } else {
            f->boolContexts = expression(2);
        }
    }
    // The default case adds an AND and a NOT whatever depth remains, so expression(2) can nest
    // three operators: one at depth 2, then that pair at depth 1.
    BoolContexts* expression(int depth)
    {
        if (depth == 0 || pick(3) == 0)
            return entity(pickName(entities_));
        switch (pick(5)) {
        case 0: return ctx(BCTX_AND, expression(depth - 1), expression(depth - 1));
        case 1: return ctx(BCTX_OR, expression(depth - 1), expression(depth - 1));
        case 2: return ctx(BCTX_XOR, expression(depth - 1), expression(depth - 1));
        case 3: return ctx(BCTX_NOT, expression(depth - 1));
        default: {
            BoolContexts* e = entity(pickName(entities_));
            // The name is reused from e instead of drawn again, because two different entities
            // would make the conjunction satisfiable.
            return ctx(BCTX_AND, e, ctx(BCTX_NOT, entity(e->entityName.c_str())));  // permits nothing
        }
        }
    }

    std::mt19937 gen_;
    std::vector<std::string> atoms_;
    std::vector<std::string> entities_;
};

}  // namespace mctest

#endif
