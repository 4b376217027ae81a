// The reference side of the differential tests: an input file held as data
// (sections in file order, names as written), the reaction system it declares,
// and the texts the program prints for it with -r and -P.
//
// Nothing here uses the program's own classes: the atom numbering, the
// initial contexts and the printed listings are worked out again from the
// file's sections.
#ifndef KORVANE_TESTS_REFERENCE_REFMODEL_H
#define KORVANE_TESTS_REFERENCE_REFMODEL_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ref {

using Names = std::vector<std::string>;

// A Boolean expression over context entities; the kind codes are those of
// the program's context-expression nodes.
struct BoolExpr {
    enum Kind : uint8_t { Entity = 60, And = 61, Or = 62, Xor = 63, Not = 64 };
    uint8_t kind = Entity;
    std::string name;  // Entity only
    std::shared_ptr<const BoolExpr> a, b;
};
using BoolExprPtr = std::shared_ptr<const BoolExpr>;

// Operator codes of RSCTL formulas, the program's numbering.
enum Code : uint8_t {
    Atom = 0,
    And = 1,
    Or = 2,
    Xor = 3,
    Not = 4,
    Implies = 5,
    EG = 11,
    EU = 12,
    EX = 13,
    EF = 14,
    AG = 21,
    AU = 22,
    AX = 23,
    AF = 24,
    EGk = 31,
    EUk = 32,
    EXk = 33,
    EFk = 34,
    AGk = 41,
    AUk = 42,
    AXk = 43,
    AFk = 44,
};

// One formula node. Nodes are immutable and shared, so a shrunk formula
// reuses the untouched subtrees of the original.
struct Formula {
    uint8_t code = Atom;
    std::string atom;                     // Atom only
    std::shared_ptr<const Formula> a, b;  // operands, where the code takes them
    // Restricted quantifiers: an explicit list of contexts (as written, with
    // repeats) or a Boolean expression.
    bool explicitList = false;
    std::vector<Names> contexts;
    BoolExprPtr expr;
};
using FormulaPtr = std::shared_ptr<const Formula>;

// Node builders.
FormulaPtr makeAtom(const std::string& name);
FormulaPtr makeFormula(uint8_t code, FormulaPtr a, FormulaPtr b = nullptr);
BoolExprPtr makeEntity(const std::string& name);
BoolExprPtr makeExpr(uint8_t kind, BoolExprPtr a, BoolExprPtr b = nullptr);

int arity(uint8_t code);                // 0, 1 or 2
bool isRestricted(uint8_t code);        // codes 31-34 and 41-44
bool isBinaryConnective(uint8_t code);  // AND, OR, XOR, IMPLIES: written infix

// The text the program prints for a formula in its verdict line.
std::string formulaText(const Formula& f);
std::string boolExprText(const BoolExpr& e);

// One reaction as written. Without reactants the reaction is written in the
// form without a condition part, which has no inhibitors either.
struct Reaction {
    Names reactants;
    Names inhibitors;
    Names products;  // never empty
};

struct Section {
    enum Kind { Reactions, ContextEntities, InitialContexts, Property };
    Kind kind = Reactions;
    std::vector<std::optional<Reaction>> reactions;  // nullopt: an empty reaction, a lone ";"
    Names entities;
    std::vector<Names> initContexts;  // at least one
    FormulaPtr formula;
};

struct InputFile {
    std::vector<Section> sections;
};

// Writes the file in the input language. Style 0 is the plain form; any other
// value picks blanks, line breaks, comments, optional parentheses, leading
// commas and empty inhibitor entries pseudo-randomly (the same style value
// always gives the same text).
std::string writeInput(const InputFile& file, uint64_t style);

using AtomSet = std::set<uint32_t>;

// The reaction system the file declares, numbered as the program numbers it:
// atoms by first appearance in reactions and context-entities sections.
struct System {
    Names atomNames;
    std::map<std::string, uint32_t> ids;
    struct Rule {
        AtomSet rctt, inhib, prod;
    };
    std::vector<Rule> reactions;
    AtomSet entities;
    std::set<AtomSet> initContexts;
    FormulaPtr formula;  // the first property section's, or null

    // Context entity number j (ascending atom identifier) to its atom.
    std::vector<uint32_t> entityAtoms() const;
};

// Builds the system of a file. Returns an empty string when the file is one
// the generator may emit, otherwise what is wrong with it (an initial context
// naming an atom not introduced before it, a formula naming an unknown atom,
// a restriction naming something that is not a context entity).
std::string interpret(const InputFile& file, System& out);

// The -r and -P listings.
std::string reactionsListing(const System& sys);
std::string systemListing(const System& sys);

}  // namespace ref

#endif
