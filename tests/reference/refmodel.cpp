/*
 * Builds formula and expression trees, turns the sections of an input file into a System, and
 * prints both in a fixed spelling. interpret walks the sections in order and numbers atoms as
 * reactions and context entities name them; initial contexts are resolved on the spot, formulas
 * only after the last section. The listings then go from identifiers back to names, so the order
 * of first appearance decides the printed order. Errors travel as strings, with the empty string
 * meaning success.
 */
#include "tests/reference/refmodel.h"

namespace ref {

// The code keeps its default, which the other functions read as Atom.
FormulaPtr makeAtom(const std::string& name)
{
    auto f = std::make_shared<Formula>();
    f->atom = name;
    return f;
}

// The caller supplies the operands the code calls for, with b null for one-operand codes. A
// restricted code also needs its contexts or expression set afterwards, or checkFormula rejects
// it.
FormulaPtr makeFormula(uint8_t code, FormulaPtr a, FormulaPtr b)
{
    auto f = std::make_shared<Formula>();
    f->code = code;
    f->a = std::move(a);
    f->b = std::move(b);
    return f;
}

BoolExprPtr makeEntity(const std::string& name)
{
    auto e = std::make_shared<BoolExpr>();
    e->name = name;
    return e;
}

// b is null for Not, which has one operand.
BoolExprPtr makeExpr(uint8_t kind, BoolExprPtr a, BoolExprPtr b)
{
    auto e = std::make_shared<BoolExpr>();
    e->kind = kind;
    e->a = std::move(a);
    e->b = std::move(b);
    return e;
}

// The default covers Not and the temporal operators G, X and F, restricted or not; U is the one
// path operator with two operands.
int arity(uint8_t code)
{
    switch (code) {
    case Atom: return 0;
    case And:
    case Or:
    case Xor:
    case Implies:
    case EU:
    case AU:
    case EUk:
    case AUk: return 2;
    default: return 1;
    }
}

// The tens digit gives quantifier and restriction, 3 for a restricted E and 4 for a restricted A;
// the units digit gives the path operator.
bool isRestricted(uint8_t code) { return (code >= 31 && code <= 34) || (code >= 41 && code <= 44); }

bool isBinaryConnective(uint8_t code) { return code == And || code == Or || code == Xor || code == Implies; }

namespace {

// The parentheses are unconditional, so nesting is explicit and no precedence rule is needed to
// read the text.
std::string infix(const std::string& l, const char* op, const std::string& r)
{
    return "(" + l + " " + op + " " + r + ")";
}

std::string restrictionText(const Formula& f)
{
    // Without a list, expr must be set; checkFormula refuses a restricted node that has neither.
    if (!f.explicitList)
        return "< " + boolExprText(*f.expr) + " >";
    // Contexts keep their order and repetitions. An empty list leaves nothing between the
    // brackets, whereas a list of one empty context prints {}.
    std::string text = "[ ";
    for (size_t i = 0; i < f.contexts.size(); ++i) {
        if (i > 0)
            text += ",";
        // a context prints its names once each, in byte order
        std::set<std::string> names(f.contexts[i].begin(), f.contexts[i].end());
        text += "{";
        bool first = true;
        for (const std::string& n : names) {
            text += (first ? "" : ",") + n;
            first = false;
        }
        text += "}";
    }
    return text + " ]";
}

// The letters of a temporal operator: quantifier, then path operator.
const char* temporalLetters(uint8_t code)
{
    // For example, 32 and 42 both leave 2 and give U.
    switch (code % 10) {
    case 1: return "G";
    case 2: return "U";
    case 3: return "X";
    default: return "F";
    }
}

}  // namespace

std::string boolExprText(const BoolExpr& e)
{
    switch (e.kind) {
    case BoolExpr::Entity: return e.name;
    case BoolExpr::And: return infix(boolExprText(*e.a), "AND", boolExprText(*e.b));
    case BoolExpr::Or: return infix(boolExprText(*e.a), "OR", boolExprText(*e.b));
    case BoolExpr::Xor: return infix(boolExprText(*e.a), "XOR", boolExprText(*e.b));
    // Not reads a alone; any parentheses after ~ come from infix in the operand.
    default: return "~" + boolExprText(*e.a);
    }
}

std::string formulaText(const Formula& f)
{
    switch (f.code) {
    case Atom: return f.atom;
    case And: return infix(formulaText(*f.a), "AND", formulaText(*f.b));
    case Or: return infix(formulaText(*f.a), "OR", formulaText(*f.b));
    case Xor: return infix(formulaText(*f.a), "XOR", formulaText(*f.b));
    case Implies: return infix(formulaText(*f.a), "IMPLIES", formulaText(*f.b));
    case Not: return "~" + formulaText(*f.a);
    default: break;
    }
    // Only temporal operators get here. Code 33 with the list {a} over atom b: 33 / 10 is 3, so E;
    // the restriction follows; 33 % 10 is 3, so X; the result is E[ {a} ]X(b).
    std::string text = f.code / 10 == 1 || f.code / 10 == 3 ? "E" : "A";
    if (isRestricted(f.code))
        text += restrictionText(f);
    text += temporalLetters(f.code);
    text += "(" + formulaText(*f.a);
    if (arity(f.code) == 2)
        text += "," + formulaText(*f.b);
    return text + ")";
}

// In ascending identifier, the order in which context bits are assigned.
std::vector<uint32_t> System::entityAtoms() const { return {entities.begin(), entities.end()}; }

namespace {

// Atoms get their identifiers as the builders meet their names.
uint32_t introduce(System& sys, const std::string& name)
{
    auto found = sys.ids.find(name);
    if (found != sys.ids.end())
        return found->second;
    // The size before the push is the new identifier, so identifiers run from 0 without gaps and
    // atomNames[ids[name]] is name.
    uint32_t id = static_cast<uint32_t>(sys.atomNames.size());
    sys.atomNames.push_back(name);
    sys.ids[name] = id;
    return id;
}

// Returns the first error from the left, or an empty string. A known atom is not enough: it must
// also be a context entity.
std::string checkExpr(const System& sys, const BoolExpr& e)
{
    if (e.kind == BoolExpr::Entity) {
        auto found = sys.ids.find(e.name);
        return found != sys.ids.end() && sys.entities.count(found->second) ? "" : "not a context entity: " + e.name;
    }
    std::string error = checkExpr(sys, *e.a);
    if (error.empty() && e.b)
        error = checkExpr(sys, *e.b);
    return error;
}

// Needs the complete System, since it looks names up and never introduces them. An empty explicit
// list passes, as a restriction that permits nothing.
std::string checkFormula(const System& sys, const Formula& f)
{
    if (f.code == Atom)
        return sys.ids.count(f.atom) ? "" : "unknown atom: " + f.atom;
    if (isRestricted(f.code)) {
        if (f.explicitList) {
            for (const Names& context : f.contexts)
                for (const std::string& name : context) {
                    auto found = sys.ids.find(name);
                    if (found == sys.ids.end() || !sys.entities.count(found->second))
                        return "not a context entity: " + name;
                }
        } else if (!f.expr) {
            return "restriction without contexts";
        } else if (std::string error = checkExpr(sys, *f.expr); !error.empty()) {
            return error;
        }
    }
    std::string error = checkFormula(sys, *f.a);
    if (error.empty() && f.b)
        error = checkFormula(sys, *f.b);
    return error;
}

}  // namespace

// Returns the first error found, or an empty string. out is reset at the start and may be partly
// filled after an error.
std::string interpret(const InputFile& file, System& out)
{
    out = System();
    std::vector<const Formula*> properties;
    for (const Section& section : file.sections) {
        switch (section.kind) {
        case Section::Reactions:
            for (const std::optional<Reaction>& r : section.reactions) {
                if (!r)
                    continue;
                // Products are required, and inhibitors need at least one reactant. A reaction
                // with neither reactants nor inhibitors is accepted.
                if (r->products.empty() || (r->reactants.empty() && !r->inhibitors.empty()))
                    return "a reaction the input language cannot express";
                System::Rule rule;
                // Reactants, inhibitors, products: this order fixes the identifiers. {a}, {c}, {b}
                // in a first reaction gives a 0, c 1, b 2, and the listings follow it.
                for (const std::string& n : r->reactants)
                    rule.rctt.insert(introduce(out, n));
                for (const std::string& n : r->inhibitors)
                    rule.inhib.insert(introduce(out, n));
                for (const std::string& n : r->products)
                    rule.prod.insert(introduce(out, n));
                out.reactions.push_back(rule);
            }
            break;
        case Section::ContextEntities:
            for (const std::string& n : section.entities)
                out.entities.insert(introduce(out, n));
            break;
        case Section::InitialContexts:
            if (section.initContexts.empty())
                return "an initial-contexts section without contexts";
            for (const Names& context : section.initContexts) {
                AtomSet state;
                for (const std::string& n : context) {
                    // A lookup, not introduce: a context cannot bring in a new atom.
                    auto found = out.ids.find(n);
                    if (found == out.ids.end())
                        return "initial context names an atom not introduced before it: " + n;
                    state.insert(found->second);
                }
                // A set, so repeated contexts merge; an empty context is still an element and
                // counts as one.
                out.initContexts.insert(state);
            }
            break;
        case Section::Property:
            if (!section.formula)
                return "a property section without a formula";
            if (!out.formula)
                out.formula = section.formula;
            // Checking waits for the loop to end, so a property may name atoms or entities from
            // later sections. The raw pointers stay valid because file owns the formulas
            // throughout the call.
            properties.push_back(section.formula.get());
            break;
        }
    }
    // Only the first property is checked, but every one must be well formed.
    for (const Formula* f : properties)
        if (std::string error = checkFormula(out, *f); !error.empty())
            return error;
    return "";
}

namespace {

std::string atomsText(const System& sys, const AtomSet& atoms)
{
    // The leading space belongs to the format: no atoms gives { } and two give { z x }.
    std::string text = " ";
    for (uint32_t id : atoms)
        text += sys.atomNames[id] + " ";
    return text;
}

}  // namespace

std::string reactionsListing(const System& sys)
{
    std::string text = "# Reactions:\n";
    for (const System::Rule& r : sys.reactions)
        text += " * (R={" + atomsText(sys, r.rctt) + "},I={" + atomsText(sys, r.inhib) + "},P={" +
                atomsText(sys, r.prod) + "})\n";
    return text;
}

std::string systemListing(const System& sys)
{
    std::string text = "# Initial states:\n";
    // Contexts come out in the order of their identifier sequences, the empty one first as a bare
    // star.
    for (const AtomSet& state : sys.initContexts) {
        text += " *";
        for (uint32_t id : state)
            text += " " + sys.atomNames[id];
        text += "\n";
    }
    text += "# Context entities:";
    for (uint32_t id : sys.entities)
        text += " " + sys.atomNames[id];
    text += "\n";
    return text + reactionsListing(sys);
}

}  // namespace ref
