// The image and the two existential preimages, over either form of the
// transition relation T(x, y, x'). Both forms build the same product: every
// conjunct meets the state set before it joins the running product, and no
// variable is abstracted before the whole product is built.
#include "checker/mc.h"
#include "frontend/messages.h"
#include "frontend/options.h"

namespace {
const char* const kUnit = "mc";
}

BDD ModelChecker::getSucc(const BDD& states)
{
    BDD product = cuddMgr->bddOne();
    diagnostic(opts, 2, kUnit, "getSucc", 7, "Computing successors");
    if (opts->partTrans) {
        for (uint32_t i = 0; i < trpSize; ++i)
            product *= states * (*trp)[i];
    } else {
        product *= states * *trm;
    }
    product = product.ExistAbstract(*pv_E);
    // The present-state variables are gone, so the swap only moves the
    // successor state onto them.
    product = product.SwapVariables(*pv_succ, *pv);
    return product.ExistAbstract(*pv_act_E);
}

BDD ModelChecker::getPreE(const BDD& states)
{
    BDD product = cuddMgr->bddOne();
    diagnostic(opts, 2, kUnit, "getPreE", 28, "Computing preE");
    // The relation meets the target set on the successor variables.
    BDD target = states.SwapVariables(*pv, *pv_succ);
    if (opts->partTrans) {
        for (uint32_t i = 0; i < trpSize; ++i)
            product *= target * (*trp)[i];
    } else {
        product *= target * *trm;
    }
    product = product.ExistAbstract(*pv_succ_E);
    return product.ExistAbstract(*pv_act_E);
}

BDD ModelChecker::getPreEctx(const BDD& states, const BDD* contexts)
{
    BDD product = cuddMgr->bddOne();
    diagnostic(opts, 2, kUnit, "getPreEctx", 47, "Computing (context-restricted) preE");
    BDD target = states.SwapVariables(*pv, *pv_succ);
    if (opts->partTrans) {
        for (uint32_t i = 0; i < trpSize; ++i)
            product *= (target * (*trp)[i]) * *contexts;
    } else {
        product *= (target * *trm) * *contexts;
    }
    product = product.ExistAbstract(*pv_succ_E);
    return product.ExistAbstract(*pv_act_E);
}
