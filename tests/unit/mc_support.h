// Test support for the model checker: small reaction systems built through
// the RctSys builders and encoded as the run encodes them, a model checker
// built from the encoding's handles, and an explicit-state view of the same
// system (states and contexts as bit masks over atom identifiers) to compare
// symbolic results with brute force.
#ifndef KORVANE_TESTS_UNIT_MC_SUPPORT_H
#define KORVANE_TESTS_UNIT_MC_SUPPORT_H

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker/mc.h"
#include "dd/cudd.h"
#include "formula/formrsctl.h"
#include "frontend/options.h"
#include "model/rs.h"
#include "symbolic/symrs.h"

namespace mctest {

using Mask = uint32_t;  // bit i: atom i present
using MaskSet = std::set<Mask>;

// A system written compactly: reactions as "reactants/inhibitors/products"
// with comma-separated names (any part may be empty), the context entities,
// and the initial contexts.
struct SystemText {
    std::vector<std::string> reactions;
    std::vector<std::string> entities;
    std::vector<std::vector<std::string>> initial;
};

inline std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

// One encoded system with its model checker, built the way main builds them.
struct Model {
    Options opts;
    RctSys rs;
    SymRS srs;
    ModelChecker mc;

    explicit Model(const SystemText& text, bool partitioned = false)
    {
        rs.opts = &opts;
        opts.partTrans = partitioned;
        for (const std::string& r : text.reactions) {
            std::vector<std::string> parts;
            std::stringstream in(r);
            std::string part;
            while (std::getline(in, part, '/'))
                parts.push_back(part);
            parts.resize(3);
            for (const std::string& n : splitNames(parts[0]))
                rs.pushReactant(n);
            for (const std::string& n : splitNames(parts[1]))
                rs.pushInhibitor(n);
            for (const std::string& n : splitNames(parts[2]))
                rs.pushProduct(n);
            rs.commitReaction();
        }
        for (const std::string& e : text.entities)
            rs.addActionAtom(e);
        for (const std::vector<std::string>& init : text.initial) {
            for (const std::string& n : init)
                rs.pushStateAtom(n);
            rs.commitInitState();
        }
        srs.setUp(&rs, &opts);
        srs.encode();
        mc.borrow(&srs);
    }

    uint32_t atoms() const { return srs.totalAtoms; }
    Mask all() const { return (Mask{1} << atoms()) - 1; }
    Mask atom(const std::string& name) const { return Mask{1} << rs.getAtomID(name); }

    Mask contextMask() const
    {
        Mask m = 0;
        for (AtomID a : rs.actionAtoms)
            m |= Mask{1} << a;
        return m;
    }

    // res(W): the products of every reaction enabled in W.
    Mask result(Mask w) const
    {
        Mask out = 0;
        for (const RctSys::Reaction& r : rs.reactions) {
            bool enabled = true;
            for (AtomID a : r.rctt)
                enabled = enabled && (w >> a & 1) != 0;
            for (AtomID a : r.inhib)
                enabled = enabled && (w >> a & 1) == 0;
            if (enabled)
                for (AtomID a : r.prod)
                    out |= Mask{1} << a;
        }
        return out;
    }

    // Every context: every subset of the context entities, as an atom mask.
    std::vector<Mask> contexts() const
    {
        std::vector<Mask> all;
        const Mask ctx = contextMask();
        for (Mask c = ctx;; c = (c - 1) & ctx) {
            all.push_back(c);
            if (c == 0)
                break;
        }
        return all;
    }

    Mask successor(Mask w, Mask c) const { return result(w | c); }

    MaskSet initial() const
    {
        MaskSet init;
        for (const AtomSet& w0 : rs.initStates) {
            Mask w = 0;
            for (AtomID a : w0)
                w |= Mask{1} << a;
            init.insert(result(w));
        }
        return init;
    }

    MaskSet reachable() const
    {
        MaskSet seen = initial();
        std::vector<Mask> todo(seen.begin(), seen.end());
        while (!todo.empty()) {
            Mask w = todo.back();
            todo.pop_back();
            for (Mask c : contexts())
                if (seen.insert(successor(w, c)).second)
                    todo.push_back(successor(w, c));
        }
        return seen;
    }

    MaskSet allStates() const
    {
        MaskSet s;
        for (Mask w = 0; w <= all(); ++w)
            s.insert(w);
        return s;
    }

    // Symbolic <-> explicit.
    BDD state(Mask w) const
    {
        BDD b = srs.cuddMgr->bddOne();
        for (uint32_t i = 0; i < atoms(); ++i)
            b *= (w >> i & 1) != 0 ? (*srs.pv)[i] : !(*srs.pv)[i];
        return b;
    }
    BDD states(const MaskSet& set) const
    {
        BDD b = srs.cuddMgr->bddZero();
        for (Mask w : set)
            b += state(w);
        return b;
    }
    // A diagram that is not exactly a set of states (it still depends on a
    // successor or context variable) decodes with kNotAStateSet added, which
    // no expected set holds.
    static constexpr Mask kNotAStateSet = ~Mask{0};
    MaskSet decode(const BDD& b) const
    {
        MaskSet set;
        for (Mask w = 0; w <= all(); ++w)
            if (!(state(w) * b).IsZero())
                set.insert(w);
        if (!(states(set) == b))
            set.insert(kNotAStateSet);
        return set;
    }
    // A full context: the context variables of the entities in c true, the others false.
    BDD context(Mask c) const
    {
        BDD b = srs.cuddMgr->bddOne();
        for (uint32_t i = 0; i < atoms(); ++i)
            if (srs.stateToAct[i] >= 0) {
                const BDD& y = (*srs.pv_act)[static_cast<size_t>(srs.stateToAct[i])];
                b *= (c >> i & 1) != 0 ? y : !y;
            }
        return b;
    }
    BDD contextSet(const MaskSet& cs) const
    {
        BDD b = srs.cuddMgr->bddZero();
        for (Mask c : cs)
            b += context(c);
        return b;
    }
    MaskSet decodeContexts(const BDD& k) const
    {
        MaskSet set;
        for (Mask c : contexts())
            if (!(context(c) * k).IsZero())
                set.insert(c);
        if (!(contextSet(set) == k))
            set.insert(kNotAStateSet);
        return set;
    }

    // Brute force of the image and the restricted preimage.
    MaskSet image(const MaskSet& s) const
    {
        MaskSet out;
        for (Mask w : s)
            for (Mask c : contexts())
                out.insert(successor(w, c));
        return out;
    }
    MaskSet preimage(const MaskSet& s, const MaskSet& permitted) const
    {
        MaskSet out;
        for (Mask v : allStates())
            for (Mask c : permitted)
                if (s.count(successor(v, c)) != 0)
                    out.insert(v);
        return out;
    }

    std::string text(Mask w) const
    {
        std::string t = "{ ";
        for (uint32_t i = 0; i < atoms(); ++i)
            if ((w >> i & 1) != 0)
                t += rs.atomNames[i] + " ";
        return t + "}";
    }
};

// Explicit evaluation of a formula on a set R of states, by graph search over
// the explicit successor function: the meaning that the symbolic evaluation
// must reproduce. Names must be known to the model.
class Explicit {
public:
    Explicit(const Model& m, const MaskSet& r) : m_(m), r_(r) {}

    MaskSet eval(const FormRSCTL* f) const
    {
        const std::vector<Mask> every = m_.contexts();
        const MaskSet all(every.begin(), every.end());
        switch (f->oper) {
        case RSCTL_ATOM: return where([&](Mask w) { return (w & m_.atom(f->atomName)) != 0; });
        case RSCTL_AND: return both(eval(f->arg[0]), eval(f->arg[1]), [](bool a, bool b) { return a && b; });
        case RSCTL_OR: return both(eval(f->arg[0]), eval(f->arg[1]), [](bool a, bool b) { return a || b; });
        case RSCTL_XOR: return both(eval(f->arg[0]), eval(f->arg[1]), [](bool a, bool b) { return a != b; });
        case RSCTL_IMPLIES: return both(eval(f->arg[0]), eval(f->arg[1]), [](bool a, bool b) { return !a || b; });
        case RSCTL_NOT: return complement(eval(f->arg[0]));
        case RSCTL_EX: return ex(all, eval(f->arg[0]));
        case RSCTL_EF: return eu(all, r_, eval(f->arg[0]));
        case RSCTL_EU: return eu(all, eval(f->arg[0]), eval(f->arg[1]));
        case RSCTL_EG: return eg(all, eval(f->arg[0]));
        case RSCTL_AX: return complement(ex(all, complement(eval(f->arg[0]))));
        case RSCTL_AF: return complement(eg(all, complement(eval(f->arg[0]))));
        case RSCTL_AG: return complement(eu(all, r_, complement(eval(f->arg[0]))));
        case RSCTL_AU: return au(all, f);
        case RSCTL_EX_ACT: return ex(permitted(f), eval(f->arg[0]));
        case RSCTL_EF_ACT: return eu(permitted(f), r_, eval(f->arg[0]));
        case RSCTL_EU_ACT: return eu(permitted(f), eval(f->arg[0]), eval(f->arg[1]));
        case RSCTL_EG_ACT: return eg(permitted(f), eval(f->arg[0]));
        case RSCTL_AX_ACT: return complement(ex(permitted(f), complement(eval(f->arg[0]))));
        case RSCTL_AF_ACT: return complement(eg(permitted(f), complement(eval(f->arg[0]))));
        case RSCTL_AG_ACT: return complement(eu(permitted(f), r_, complement(eval(f->arg[0]))));
        case RSCTL_AU_ACT: return au(permitted(f), f);
        default: return {};
        }
    }

    // The contexts a restricted quantifier permits.
    MaskSet permitted(const FormRSCTL* f) const
    {
        MaskSet out;
        if (f->actionSets != nullptr) {
            for (const ContextSet& c : *f->actionSets) {
                Mask mask = 0;
                for (const std::string& n : c)
                    mask |= m_.atom(n);
                out.insert(mask);
            }
        } else if (f->boolContexts != nullptr) {
            for (Mask c : m_.contexts())
                if (satisfies(f->boolContexts, c))
                    out.insert(c);
        }
        return out;
    }

    bool satisfies(const BoolContexts* e, Mask c) const
    {
        switch (e->oper) {
        case BCTX_ENTITY: return (c & m_.atom(e->entityName)) != 0;
        case BCTX_AND: return satisfies(e->arg[0], c) && satisfies(e->arg[1], c);
        case BCTX_OR: return satisfies(e->arg[0], c) || satisfies(e->arg[1], c);
        case BCTX_XOR: return satisfies(e->arg[0], c) != satisfies(e->arg[1], c);
        default: return !satisfies(e->arg[0], c);
        }
    }
    template <typename P> MaskSet where(P p) const
    {
        MaskSet out;
        for (Mask w : r_)
            if (p(w))
                out.insert(w);
        return out;
    }
    template <typename Op> MaskSet both(const MaskSet& a, const MaskSet& b, Op op) const
    {
        return where([&](Mask w) { return op(a.count(w) != 0, b.count(w) != 0); });
    }
    MaskSet complement(const MaskSet& a) const
    {
        return where([&](Mask w) { return a.count(w) == 0; });
    }
    bool stepInto(Mask w, const MaskSet& k, const MaskSet& target) const
    {
        for (Mask c : k)
            if (target.count(m_.successor(w, c)) != 0)
                return true;
        return false;
    }
    MaskSet ex(const MaskSet& k, const MaskSet& target) const
    {
        return where([&](Mask w) { return stepInto(w, k, target); });
    }
    // States of R that reach target along a k-path through stay.
    MaskSet eu(const MaskSet& k, const MaskSet& stay, const MaskSet& target) const
    {
        MaskSet found = target;
        for (bool grew = true; grew;) {
            grew = false;
            for (Mask w : r_)
                if (found.count(w) == 0 && stay.count(w) != 0 && stepInto(w, k, found)) {
                    found.insert(w);
                    grew = true;
                }
        }
        return found;
    }
    // States of stay from which some infinite k-path stays in stay.
    MaskSet eg(const MaskSet& k, const MaskSet& stay) const
    {
        MaskSet z = stay;
        for (bool shrank = true; shrank;) {
            shrank = false;
            for (auto it = z.begin(); it != z.end();) {
                if (!stepInto(*it, k, z)) {
                    it = z.erase(it);
                    shrank = true;
                } else {
                    ++it;
                }
            }
        }
        return z;
    }

private:
    MaskSet au(const MaskSet& k, const FormRSCTL* f) const
    {
        const MaskSet notA = complement(eval(f->arg[0]));
        const MaskSet notB = complement(eval(f->arg[1]));
        const MaskSet neither = both(notA, notB, [](bool a, bool b) { return a && b; });
        const MaskSet bad = both(eu(k, notB, neither), eg(k, notB), [](bool a, bool b) { return a || b; });
        return complement(bad);
    }

    const Model& m_;
    const MaskSet& r_;
};

// Formula trees, built directly; never released, as in the program.
inline FormRSCTL* node(uint8_t oper, FormRSCTL* a = nullptr, FormRSCTL* b = nullptr)
{
    FormRSCTL* f = new FormRSCTL();
    f->oper = oper;
    f->arg[0] = a;
    f->arg[1] = b;
    return f;
}
inline FormRSCTL* atom(const char* name)
{
    FormRSCTL* f = node(RSCTL_ATOM);
    f->atomName = name;
    return f;
}
inline FormRSCTL* listed(uint8_t oper, ContextList contexts, FormRSCTL* a, FormRSCTL* b = nullptr)
{
    FormRSCTL* f = node(oper, a, b);
    f->actionSets = new ContextList(contexts);
    return f;
}
inline BoolContexts* ctx(uint8_t oper, BoolContexts* a = nullptr, BoolContexts* b = nullptr)
{
    BoolContexts* c = new BoolContexts();
    c->oper = oper;
    c->arg[0] = a;
    c->arg[1] = b;
    return c;
}
inline BoolContexts* entity(const char* name)
{
    BoolContexts* c = ctx(BCTX_ENTITY);
    c->entityName = name;
    return c;
}
inline FormRSCTL* expr(uint8_t oper, BoolContexts* e, FormRSCTL* a, FormRSCTL* b = nullptr)
{
    FormRSCTL* f = node(oper, a, b);
    f->boolContexts = e;
    return f;
}

// Splits captured output into its lines (the last one may lack an end of line).
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

}  // namespace mctest

#endif
