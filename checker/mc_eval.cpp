// Bottom-up evaluation of an encoded RSCTL formula to the states of a set W
// that satisfy it: the reachable set for getStatesRSCTL. Every result lies
// inside W: atoms and complements are cut down to it explicitly, the
// next-step forms after their preimage, and the fixpoints stay inside it for
// operands inside it.
//
// A node with two operands evaluates its second operand first; the order
// shows in the preimages' diagnostic lines. Nothing is cached.
//
// The tree is walked with an explicit stack of values rather than by
// recursion, so a formula nested to any depth the parser accepts is
// evaluated without running out of call stack; the walk and the fixpoint of
// the node in progress are data, so the evaluation can stop after any
// preimage and go on later.
#include <utility>
#include <vector>

#include "checker/mc.h"
#include "formula/formrsctl.h"
#include "formula/tree_walk.h"

BDD ModelChecker::getStatesRSCTL(const FormRSCTL* root)
{
    Evaluation evaluation(*this, root, *reach);
    while (!evaluation.step()) {
    }
    return evaluation.result();
}

// Each node after its operands, the second operand's subtree first; so when
// a node comes, its first operand's value is on top of the stack and the
// second operand's value right below it.
//
// A propositional subtree (atoms and Boolean connectives only) has the same
// states as its formula over all states met with W; it is evaluated over all
// states and met with W once, at its top. The diagrams met on the way are
// small and the same at every W, so repeated evaluations find them made.
ModelChecker::Evaluation::Evaluation(ModelChecker& mc, const FormRSCTL* root, const BDD& within)
    : mc_(mc), within_(within), next_(0)
{
    const std::vector<const FormRSCTL*> order = preorder(root);
    nodes_.assign(order.rbegin(), order.rend());
    propositional_.assign(nodes_.size(), false);
    meetWithin_.assign(nodes_.size(), false);
    std::vector<size_t> pending;  // indices of the values on the stack
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const FormRSCTL* f = nodes_[i];
        const size_t operands = static_cast<size_t>(f->operands());
        bool propositional = f->oper <= RSCTL_IMPLIES;
        for (size_t j = pending.size() - operands; j < pending.size(); ++j)
            propositional = propositional && propositional_[pending[j]];
        for (size_t j = pending.size() - operands; j < pending.size(); ++j)
            meetWithin_[pending[j]] = propositional_[pending[j]] && !propositional;
        pending.resize(pending.size() - operands);
        pending.push_back(i);
        propositional_[i] = propositional;
    }
    meetWithin_.back() = propositional_.back();
}

void ModelChecker::Evaluation::restart(const BDD& within)
{
    within_ = within;
    next_ = 0;
    values_.clear();
    stage_ = 0;
    fix_ = Fixpoint{};
    kept_ = BDD();
}

bool ModelChecker::Evaluation::step()
{
    preimageDone_ = false;
    while (next_ < nodes_.size() && !preimageDone_)
        advance(nodes_[next_]);
    return next_ == nodes_.size();
}

void ModelChecker::Evaluation::finish(const FormRSCTL* f, BDD value)
{
    values_.resize(values_.size() - static_cast<size_t>(f->operands()));
    values_.push_back(std::move(value));
    stage_ = 0;
    fix_ = Fixpoint{};
    kept_ = BDD();
    ++next_;
}

// Takes at most one preimage (advance is called only while none has been
// taken in this step) and finishes the node when nothing more is needed.
void ModelChecker::Evaluation::advance(const FormRSCTL* f)
{
    const BDD& w = within_;
    const size_t n = values_.size();
    const int operands = f->operands();
    const BDD a = operands >= 1 ? values_[n - 1] : BDD();
    const BDD b = operands == 2 ? values_[n - 2] : BDD();
    const bool restricted = f->oper >= RSCTL_EG_ACT;
    const BDD* k = restricted ? f->actionsBDD : nullptr;

    // The next step of the node's fixpoint, if one is due and none has been
    // taken in this step; true once the fixpoint is done.
    auto fixpointDone = [&] {
        if (fix_.done())
            return true;
        if (preimageDone_)
            return false;
        mc_.fixpointStep(fix_);
        preimageDone_ = true;
        return fix_.done();
    };

    if (propositional_[next_]) {
        BDD value;
        switch (f->oper) {
        case RSCTL_ATOM: value = *f->atomBDD; break;
        case RSCTL_AND: value = a * b; break;
        case RSCTL_OR: value = a + b; break;
        case RSCTL_XOR: value = a ^ b; break;
        case RSCTL_NOT: value = !a; break;
        default: value = !a + b; break;  // IMPLIES
        }
        if (meetWithin_[next_])
            value *= w;
        finish(f, value);
        return;
    }
    switch (f->oper) {
    case RSCTL_ATOM: finish(f, *f->atomBDD * w); return;
    case RSCTL_AND: finish(f, a * b); return;
    case RSCTL_OR: finish(f, a + b); return;
    case RSCTL_XOR: finish(f, a ^ b); return;
    case RSCTL_NOT: finish(f, !a * w); return;
    case RSCTL_IMPLIES: finish(f, (!a * w) + b); return;
    case RSCTL_EX:
    case RSCTL_EX_ACT:
        preimageDone_ = true;
        finish(f, (restricted ? mc_.getPreEctx(a, k) : mc_.getPreE(a)) * w);
        return;
    case RSCTL_AX:
    case RSCTL_AX_ACT: {
        preimageDone_ = true;
        const BDD failing = !a * w;
        finish(f, !(restricted ? mc_.getPreEctx(failing, k) : mc_.getPreE(failing)) * w);
        return;
    }
    case RSCTL_EG:
    case RSCTL_EG_ACT:
    case RSCTL_EF:
    case RSCTL_EF_ACT:
    case RSCTL_EU:
    case RSCTL_EU_ACT:
    case RSCTL_AG:
    case RSCTL_AG_ACT:
    case RSCTL_AF:
    case RSCTL_AF_ACT: {
        const bool universal =
            f->oper == RSCTL_AG || f->oper == RSCTL_AG_ACT || f->oper == RSCTL_AF || f->oper == RSCTL_AF_ACT;
        if (stage_ == 0) {
            const BDD start = universal ? !a * w : a;
            switch (f->oper) {
            case RSCTL_EG:
            case RSCTL_EG_ACT:
            case RSCTL_AF:
            case RSCTL_AF_ACT: fix_ = mc_.greatestFixpoint(start, k); break;
            case RSCTL_EU:
            case RSCTL_EU_ACT: fix_ = mc_.leastFixpoint(b, a, w, k); break;
            default: fix_ = mc_.leastFixpoint(start, w, w, k); break;
            }
            stage_ = 1;
        }
        if (!fixpointDone())
            return;
        finish(f, universal ? !fix_.value * w : fix_.value);
        return;
    }
    case RSCTL_AU:
    case RSCTL_AU_ACT:
        // A[a U b] = not E[not b U (not a and not b)] and not EG not b; the
        // EG fixpoint is skipped when the first part is empty.
        if (stage_ == 0) {
            const BDD nb = !b * w;
            const BDD na = !a * w;
            kept_ = nb;
            fix_ = mc_.leastFixpoint(nb * na, nb, w, k);
            stage_ = 1;
        }
        if (!fixpointDone())
            return;
        if (stage_ == 1) {
            const BDD first = !fix_.value * w;
            if (first.IsZero()) {
                finish(f, first);
                return;
            }
            fix_ = mc_.greatestFixpoint(kept_, k);
            kept_ = first;
            stage_ = 2;
            if (!fixpointDone())
                return;
        }
        finish(f, (kept_ * !fix_.value) * w);
        return;
    default: finish(f, mc_.cuddMgr->bddZero()); return;
    }
}
