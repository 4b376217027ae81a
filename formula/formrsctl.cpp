#include "formula/formrsctl.h"

#include <utility>
#include <vector>

#include "formula/tree_walk.h"
#include "frontend/messages.h"

namespace {

const char* const kUnit = "formrsctl";

// How a node's text is laid out around its operands: the text before the
// first operand, between the two operands and after the last one.
struct Layout {
    std::string before;
    const char* between = "";
    const char* after = "";
};

Layout binary(const char* op) { return {"(", op, ")"}; }

Layout layoutOf(const BoolContexts& c)
{
    switch (c.oper) {
    case BCTX_ENTITY: return {c.entityName};
    case BCTX_AND: return binary(" AND ");
    case BCTX_OR: return binary(" OR ");
    case BCTX_XOR: return binary(" XOR ");
    case BCTX_NOT: return {"~"};
    default: return {"??"};
    }
}

Layout layoutOf(const FormRSCTL& f)
{
    // The quantifier letter, the context text and the temporal letter.
    auto restricted = [&f](const char* quantifier, const char* temporal) {
        return std::string(quantifier) + f.getActionsStr() + temporal;
    };
    switch (f.oper) {
    case RSCTL_ATOM: return {f.atomName};
    case RSCTL_AND: return binary(" AND ");
    case RSCTL_OR: return binary(" OR ");
    case RSCTL_XOR: return binary(" XOR ");
    case RSCTL_NOT: return {"~"};
    case RSCTL_IMPLIES: return binary(" IMPLIES ");
    case RSCTL_EG: return {"EG(", "", ")"};
    case RSCTL_EU: return {"EU(", ",", ")"};
    case RSCTL_EX: return {"EX(", "", ")"};
    case RSCTL_EF: return {"EF(", "", ")"};
    case RSCTL_AG: return {"AG(", "", ")"};
    case RSCTL_AU: return {"AU(", ",", ")"};
    case RSCTL_AX: return {"AX(", "", ")"};
    case RSCTL_AF: return {"AF(", "", ")"};
    case RSCTL_EG_ACT: return {restricted("E", "G("), "", ")"};
    case RSCTL_EU_ACT: return {restricted("E", "U("), ",", ")"};
    case RSCTL_EX_ACT: return {restricted("E", "X("), "", ")"};
    case RSCTL_EF_ACT: return {restricted("E", "F("), "", ")"};
    case RSCTL_AG_ACT: return {restricted("A", "G("), "", ")"};
    case RSCTL_AU_ACT: return {restricted("A", "U("), ",", ")"};
    case RSCTL_AX_ACT: return {restricted("A", "X("), "", ")"};
    case RSCTL_AF_ACT: return {restricted("A", "F("), "", ")"};
    default: return {"??"};
    }
}

// Writes the text of a tree into one string, without recursion: a stack of
// pieces still to be written, each an operand node or a literal text. The
// text before a node's first operand is appended as soon as the node is
// reached; the rest is pushed in reverse order of writing.
template <typename Node> std::string writeText(const Node* root)
{
    struct Piece {
        const Node* node;  // null: the literal text
        const char* text;
    };
    std::string out;
    std::vector<Piece> pending{{root, nullptr}};
    while (!pending.empty()) {
        const Piece piece = pending.back();
        pending.pop_back();
        if (piece.node == nullptr) {
            out += piece.text;
            continue;
        }
        const Layout layout = layoutOf(*piece.node);
        out += layout.before;
        const int n = piece.node->operands();
        if (n == 0)
            continue;
        pending.push_back({nullptr, layout.after});
        if (n == 2) {
            pending.push_back({piece.node->arg[1], nullptr});
            pending.push_back({nullptr, layout.between});
        }
        pending.push_back({piece.node->arg[0], nullptr});
    }
    return out;
}

}  // namespace

int BoolContexts::operands() const
{
    switch (oper) {
    case BCTX_AND:
    case BCTX_OR:
    case BCTX_XOR: return 2;
    case BCTX_NOT: return 1;
    default: return 0;
    }
}

int FormRSCTL::operands() const
{
    switch (oper) {
    case RSCTL_NOT:
    case RSCTL_EG:
    case RSCTL_EX:
    case RSCTL_EF:
    case RSCTL_AG:
    case RSCTL_AX:
    case RSCTL_AF:
    case RSCTL_EG_ACT:
    case RSCTL_EX_ACT:
    case RSCTL_EF_ACT:
    case RSCTL_AG_ACT:
    case RSCTL_AX_ACT:
    case RSCTL_AF_ACT: return 1;
    case RSCTL_AND:
    case RSCTL_OR:
    case RSCTL_XOR:
    case RSCTL_IMPLIES:
    case RSCTL_EU:
    case RSCTL_AU:
    case RSCTL_EU_ACT:
    case RSCTL_AU_ACT: return 2;
    default: return 0;
    }
}

bool FormRSCTL::isRestricted() const
{
    return (oper >= RSCTL_EG_ACT && oper <= RSCTL_EF_ACT) || (oper >= RSCTL_AG_ACT && oper <= RSCTL_AF_ACT);
}

std::string BoolContexts::toStr() const { return writeText(this); }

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

std::string FormRSCTL::toStr() const { return writeText(this); }

// The fragment on which the bounded check is sound: evaluated on a growing
// part of the reachable states, a formula of the fragment can only gain
// states. That holds for atoms, atoms negated, AND, OR and the existential
// operators, and nothing else may be negated. IMPLIES and XOR complement an
// operand: IMPLIES its first, XOR in effect both. Over a temporal operator
// that complement could make the formula hold too early, so those operands
// must be free of temporal operators, besides lying in the fragment.
//
// The test has no side effects, so the subtrees still to be tested are kept
// on a stack in any order; the answer is false at the first failing node.
bool FormRSCTL::isERSCTL() const
{
    // Each entry: a subtree that must lie in the fragment, and whether it
    // must also hold no temporal operator.
    std::vector<std::pair<const FormRSCTL*, bool>> pending{{this, false}};
    while (!pending.empty()) {
        const auto [f, withoutTemporal] = pending.back();
        pending.pop_back();
        if (withoutTemporal && f->oper > RSCTL_IMPLIES)
            return false;
        switch (f->oper) {
        case RSCTL_ATOM: break;
        case RSCTL_NOT:
            if (f->arg[0]->oper != RSCTL_ATOM)
                return false;
            break;
        case RSCTL_EG:
        case RSCTL_EX:
        case RSCTL_EF:
        case RSCTL_EG_ACT:
        case RSCTL_EX_ACT:
        case RSCTL_EF_ACT: pending.push_back({f->arg[0], withoutTemporal}); break;
        case RSCTL_AND:
        case RSCTL_OR:
        case RSCTL_EU:
        case RSCTL_EU_ACT:
            pending.push_back({f->arg[1], withoutTemporal});
            pending.push_back({f->arg[0], withoutTemporal});
            break;
        case RSCTL_IMPLIES:
            pending.push_back({f->arg[1], withoutTemporal});
            pending.push_back({f->arg[0], true});
            break;
        case RSCTL_XOR:
            pending.push_back({f->arg[1], true});
            pending.push_back({f->arg[0], true});
            break;
        default: return false;
        }
    }
    return true;
}

bool FormRSCTL::hasOper(uint8_t op) const
{
    std::vector<const FormRSCTL*> pending{this};
    while (!pending.empty()) {
        const FormRSCTL* f = pending.back();
        pending.pop_back();
        if (f->oper == op)
            return true;
        for (const FormRSCTL* operand : f->arg)
            if (operand != nullptr)
                pending.push_back(operand);
    }
    return false;
}
