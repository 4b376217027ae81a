// The image and the two existential preimages, over either form of the
// transition relation T(x, y, x'). Both are relational products: the state
// set meets the relation's conjuncts one cluster (with -x: one part) at a
// time, and every abstracted variable goes with the last cluster that
// mentions it. That gives the same set as building the whole product first
// and abstracting afterwards.
#include "checker/mc.h"
#include "dd/cubes.h"
#include "dd/relprod.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

namespace {

const char* const kUnit = "mc";

// Clusters up to this size, in nodes: larger ones let more variables go
// inside one pass, smaller ones keep the passes cheap.
constexpr int kClusterLimit = 5000;

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

struct ModelChecker::Products {
    bool partitioned;
    BDD possible;                     // the states without never-present atoms (all with -x)
    RelationalProduct image;          // abstracts present-state and context variables
    RelationalProduct possibleImage;  // the same, for subsets of possible
    RelationalProduct preimage;       // abstracts successor and context variables
    VarPairing swap;                  // the successor and present-state variable of each atom
};

// Built for the form of the relation that Options::partTrans selects, and
// again when that changes. The two forms hold the same parts but apply them
// on schedules of their own, so that each checks the other: the default
// joins the parts into clusters in an order that lets variables go early,
// and for subsets of the possible states uses parts restricted to them;
// the partitioned form (-x) applies the plain parts one at a time, in atom
// order, each variable abstracted right after the last part that mentions
// it.
ModelChecker::Products& ModelChecker::products()
{
    if (!products_ || products_->partitioned != opts->partTrans) {
        const std::vector<int> x = pv_E->SupportIndices(), next = pv_succ_E->SupportIndices(),
                               y = pv_act_E->SupportIndices();
        const VarPairing swap(*pv_succ, *pv);
        if (opts->partTrans) {
            const std::vector<BDD> parts(trp->begin(), trp->begin() + trpSize);
            RelationalProduct image = RelationalProduct::inListOrder(*cuddMgr, parts, joined(x, y));
            products_ = std::make_shared<Products>(
                Products{true, cuddMgr->bddOne(), image, image,
                         RelationalProduct::inListOrder(*cuddMgr, parts, joined(next, y)), swap});
            return *products_;
        }
        const std::vector<BDD>& conjuncts = *trm;
        // The sets whose image is taken are nearly always reachable, so they
        // hold no atom that no reachable state can hold. For those sets the
        // parts may take any value outside the possible states: restricted to
        // them, the parts drop the reactions that can never fire, and the
        // intermediate products of the image get far smaller.
        const BDD possible = srs->possibleStates();
        RelationalProduct image(*cuddMgr, conjuncts, joined(x, y), x, kClusterLimit);
        RelationalProduct possibleImage = image;
        if (!possible.IsOne()) {
            // possible is a cube of negative literals, so a part restricted
            // to it is its cofactor, in which only the literals of the
            // part's own variables matter: restricting by those alone gives
            // the same diagram without walking the whole cube for each part.
            const std::vector<bool> canBePresent = srs->possibleAtoms();
            std::vector<bool> neverPresent(static_cast<size_t>(cuddMgr->ReadSize()), false);
            for (size_t i = 0; i < pv->size(); ++i)
                if (!canBePresent[i])
                    neverPresent[static_cast<size_t>((*pv)[i].SupportIndices().front())] = true;
            std::vector<BDD> restricted = conjuncts;
            for (BDD& c : restricted) {
                std::vector<Literal> absent;
                for (int v : c.SupportIndices())
                    if (neverPresent[static_cast<size_t>(v)])
                        absent.push_back({v, false});
                if (!absent.empty())
                    c = c.Restrict(cubeOf(*cuddMgr, absent));
            }
            possibleImage = RelationalProduct(*cuddMgr, restricted, joined(x, y), x, kClusterLimit);
        }
        products_ = std::make_shared<Products>(
            Products{false, possible, std::move(image), std::move(possibleImage),
                     RelationalProduct(*cuddMgr, conjuncts, joined(next, y), joined(next, y), kClusterLimit), swap});
    }
    return *products_;
}

const RelationalProduct& ModelChecker::imageProduct(const BDD& states)
{
    Products& p = products();
    return (states - p.possible).IsZero() ? p.possibleImage : p.image;
}

const RelationalProduct& ModelChecker::preimageProduct() { return products().preimage; }

BDD ModelChecker::getSucc(const BDD& states)
{
    diagnostic(opts, 2, kUnit, "getSucc", 7, "Computing successors");
    // Only successor variables are left, so the swap only moves them onto
    // the present-state variables.
    return imageProduct(states).apply(states).SwapVariables(products().swap);
}

BDD ModelChecker::getPreE(const BDD& states)
{
    diagnostic(opts, 2, kUnit, "getPreE", 28, "Computing preE");
    Products& p = products();
    // The relation meets the target set on the successor variables.
    return p.preimage.apply(states.SwapVariables(p.swap));
}

BDD ModelChecker::getPreEctx(const BDD& states, const BDD* contexts)
{
    diagnostic(opts, 2, kUnit, "getPreEctx", 47, "Computing (context-restricted) preE");
    Products& p = products();
    return p.preimage.apply(states.SwapVariables(p.swap) * *contexts);
}

BDD ModelChecker::preimageWithin(const BDD& states, const BDD& within, const BDD* contexts)
{
    if (contexts == nullptr)
        diagnostic(opts, 2, kUnit, "getPreE", 28, "Computing preE");
    else
        diagnostic(opts, 2, kUnit, "getPreEctx", 47, "Computing (context-restricted) preE");
    if (within.IsZero())
        return within;
    Products& p = products();
    BDD target = states.SwapVariables(p.swap);
    if (contexts != nullptr)
        target *= *contexts;
    return p.preimage.apply(target, within);
}
