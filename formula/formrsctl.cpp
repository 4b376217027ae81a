#include "formula/formrsctl.h"

#include "frontend/messages.h"

namespace {

const char* const kUnit = "formrsctl";

// Whether the tree is built from atoms and the Boolean connectives alone,
// with no temporal operator (plain or restricted, E or A) and no unknown code.
bool isPropositional(const FormRSCTL* f)
{
    if (f == nullptr)
        return true;
    return f->oper <= RSCTL_IMPLIES && isPropositional(f->arg[0]) && isPropositional(f->arg[1]);
}

std::string binary(const std::string& left, const char* op, const std::string& right)
{
    return "(" + left + " " + op + " " + right + ")";
}

}  // namespace

std::string BoolContexts::toStr() const
{
    switch (oper) {
    case BCTX_ENTITY:
        return entityName;
    case BCTX_AND:
        return binary(arg[0]->toStr(), "AND", arg[1]->toStr());
    case BCTX_OR:
        return binary(arg[0]->toStr(), "OR", arg[1]->toStr());
    case BCTX_XOR:
        return binary(arg[0]->toStr(), "XOR", arg[1]->toStr());
    case BCTX_NOT:
        return "~" + arg[0]->toStr();
    default:
        return "??";
    }
}

std::string FormRSCTL::getActionsStr() const
{
    if (actionSets != nullptr) {
        std::string text = "[ ";
        bool firstContext = true;
        for (const ContextSet& context : *actionSets) {
            if (!firstContext)
                text += ",";
            firstContext = false;
            text += "{";
            bool firstName = true;
            for (const std::string& name : context) {
                if (!firstName)
                    text += ",";
                firstName = false;
                text += name;
            }
            text += "}";
        }
        return text + " ]";
    }
    if (boolContexts != nullptr)
        return "< " + boolContexts->toStr() + " >";
    fatalError(kUnit, "getActionsStr", 280, "Context not specified. This should not happen.");
}

std::string FormRSCTL::toStr() const
{
    auto L = [this] { return arg[0]->toStr(); };
    auto R = [this] { return arg[1]->toStr(); };
    switch (oper) {
    case RSCTL_ATOM: return atomName;
    case RSCTL_AND: return binary(L(), "AND", R());
    case RSCTL_OR: return binary(L(), "OR", R());
    case RSCTL_XOR: return binary(L(), "XOR", R());
    case RSCTL_NOT: return "~" + L();
    case RSCTL_IMPLIES: return binary(L(), "IMPLIES", R());
    case RSCTL_EG: return "EG(" + L() + ")";
    case RSCTL_EU: return "EU(" + L() + "," + R() + ")";
    case RSCTL_EX: return "EX(" + L() + ")";
    case RSCTL_EF: return "EF(" + L() + ")";
    case RSCTL_AG: return "AG(" + L() + ")";
    case RSCTL_AU: return "AU(" + L() + "," + R() + ")";
    case RSCTL_AX: return "AX(" + L() + ")";
    case RSCTL_AF: return "AF(" + L() + ")";
    case RSCTL_EG_ACT: return "E" + getActionsStr() + "G(" + L() + ")";
    case RSCTL_EU_ACT: return "E" + getActionsStr() + "U(" + L() + "," + R() + ")";
    case RSCTL_EX_ACT: return "E" + getActionsStr() + "X(" + L() + ")";
    case RSCTL_EF_ACT: return "E" + getActionsStr() + "F(" + L() + ")";
    case RSCTL_AG_ACT: return "A" + getActionsStr() + "G(" + L() + ")";
    case RSCTL_AU_ACT: return "A" + getActionsStr() + "U(" + L() + "," + R() + ")";
    case RSCTL_AX_ACT: return "A" + getActionsStr() + "X(" + L() + ")";
    case RSCTL_AF_ACT: return "A" + getActionsStr() + "F(" + L() + ")";
    default: return "??";
    }
}

// The fragment on which the bounded check is sound: evaluated on a growing
// part of the reachable states, a formula of the fragment can only gain
// states. That holds for atoms, negated atoms, AND, OR and the existential
// operators. A complement over a temporal operator breaks it, so IMPLIES
// qualifies only with a propositional first operand, and XOR only when both
// operands are propositional.
bool FormRSCTL::isERSCTL() const
{
    switch (oper) {
    case RSCTL_ATOM:
        return true;
    case RSCTL_NOT:
        return arg[0]->oper == RSCTL_ATOM;
    case RSCTL_EG:
    case RSCTL_EX:
    case RSCTL_EF:
    case RSCTL_EG_ACT:
    case RSCTL_EX_ACT:
    case RSCTL_EF_ACT:
        return arg[0]->isERSCTL();
    case RSCTL_AND:
    case RSCTL_OR:
    case RSCTL_EU:
    case RSCTL_EU_ACT:
        return arg[0]->isERSCTL() && arg[1]->isERSCTL();
    case RSCTL_IMPLIES:
        return isPropositional(arg[0]) && arg[1]->isERSCTL();
    case RSCTL_XOR:
        return isPropositional(arg[0]) && isPropositional(arg[1]);
    default:
        return false;
    }
}

bool FormRSCTL::hasOper(uint8_t op) const
{
    if (oper == op)
        return true;
    for (const FormRSCTL* operand : arg)
        if (operand != nullptr && operand->hasOper(op))
            return true;
    return false;
}
