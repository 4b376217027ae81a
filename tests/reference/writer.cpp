// Writes an input file as tokens joined by separators. The layout varies with
// the style value so that the generated files also exercise the scanner and
// the parser: blanks, tabs, line breaks and comments between tokens,
// parentheses where the precedence rules make them optional, leading commas
// and empty inhibitor entries.

#include "tests/reference/refmodel.h"
#include "tests/reference/rng.h"

namespace ref {

namespace {

// Turns a structured input file into text in two passes: writeInput walks the sections and queues
// tokens in a Writer, then text() joins them with separators. Optional tokens are decided while
// queueing and spacing while joining, but both draw from one generator, so adding, removing or
// moving a draw changes the text of nonzero styles from there on. Style 0 draws nothing. The
// mutually recursive expression and formula functions call their operand helpers, which decide on
// parentheses before descending.
bool identifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-';
}

class Writer {
public:
    explicit Writer(uint64_t style) : rng_(style), plain_(style == 0) {}

    // Must not be empty, since text() looks at its first character. The token "\n" is reserved as
    // the line-break marker.
    void token(const std::string& t) { tokens_.push_back(t); }
    void lineBreak() { tokens_.push_back("\n"); }
    // In the plain style this is false without a draw, so callers must phrase their tests so that
    // false gives the plain form.
    bool vary(unsigned percent) { return !plain_ && rng_.chance(percent); }

    // Call it once per Writer: outside the plain style a second call continues the random sequence
    // and may lay the same tokens out differently.
    std::string text()
    {
        std::string out;
        bool lineStart = true;
        for (size_t i = 0; i < tokens_.size(); ++i) {
            const std::string& t = tokens_[i];
            if (t == "\n") {
                // In varied styles about 80% are bare line ends, 10% end in a comment and 10% add
                // an empty line and a tab.
                out += plain_ || !rng_.chance(20) ? "\n" : (rng_.chance(50) ? "  # note: { AND }\n" : "\n\n\t");
                lineStart = true;
                continue;
            }
            // Two neighbouring identifier bytes would fuse into one word: "x" before "AND" needs a
            // blank, "{" before "x" does not. After a line break nothing is needed.
            if (!lineStart)
                out += separator(identifierByte(out.back()) && identifierByte(t.front()));
            out += t;
            lineStart = false;
        }
        // a last line without its line end, now and then inside a comment
        if (!plain_ && rng_.chance(10))
            out += "# the end";
        else if (!plain_ && !out.empty() && rng_.chance(10))
            out.pop_back();
        return out;
    }

private:
    std::string separator(bool needed)
    {
        if (plain_)
            return " ";
        // Five of the twenty values (0, 1, 6, 7, 8) join the tokens directly when no separator is
        // needed. The comment in case 5 must keep its line end, or it would swallow the next
        // token.
        switch (rng_.range(0, 19)) {
        case 0:
        case 1: return needed ? "\t" : "";
        case 2:
        case 3: return "\n";
        case 4: return "  ";
        case 5: return " # comment ~ E[ {x} ] -> ;\n";
        case 6:
        case 7:
        case 8: return needed ? " \t " : "";
        default: return " ";
        }
    }

    Rng rng_;
    bool plain_;
    std::vector<std::string> tokens_;
};

// Names separated by commas inside braces. Initial contexts and the contexts
// of a restriction may begin with a comma when they are not empty; reactant
// and product lists may not.
void nameList(Writer& w, const Names& names, bool leadingComma)
{
    w.token("{");
    if (leadingComma && !names.empty() && w.vary(15))
        w.token(",");
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            w.token(",");
        w.token(names[i]);
    }
    w.token("}");
}

// Inhibitor lists may hold empty entries anywhere: {}, {,q}, {q,,r}, {q,}.
void inhibitorList(Writer& w, const Names& names)
{
    w.token("{");
    bool first = true;
    // The first call only clears the flag; later ones write a comma. An extra call before a name
    // thus leaves an empty entry: {,q} for the first name, {q,,r} for a later one.
    auto comma = [&] {
        if (!first)
            w.token(",");
        first = false;
    };
    for (const std::string& n : names) {
        if (w.vary(15))
            comma();
        comma();
        w.token(n);
    }
    // After a name both calls write, giving {q,,}; in an empty list only the second does, giving
    // {,}.
    if (w.vary(10)) {
        comma();
        comma();
    }
    w.token("}");
}

void expression(Writer& w, const BoolExpr& e);

// An operand that is an infix expression needs parentheses unless it stands
// to the left of another infix operator (they associate to the left).
void exprOperand(Writer& w, const BoolExpr& e, bool leftOfInfix)
{
    bool infix = e.kind != BoolExpr::Entity && e.kind != BoolExpr::Not;
    // The plain style parenthesises every infix operand, because vary is then false. A varied
    // style may write (a AND b) OR c without them, but keeps those in a AND (b OR c), which would
    // otherwise read as (a AND b) OR c.
    bool parens = infix ? !leftOfInfix || !w.vary(50) : w.vary(15);
    if (parens)
        w.token("(");
    expression(w, e);
    if (parens)
        w.token(")");
}

void expression(Writer& w, const BoolExpr& e)
{
    switch (e.kind) {
    case BoolExpr::Entity: w.token(e.name); return;
    case BoolExpr::Not:
        w.token("~");
        exprOperand(w, *e.a, false);
        return;
    default:
        exprOperand(w, *e.a, true);
        w.token(e.kind == BoolExpr::And ? "AND" : e.kind == BoolExpr::Or ? "OR" : "XOR");
        exprOperand(w, *e.b, false);
    }
}

void formula(Writer& w, const Formula& f);

void formulaOperand(Writer& w, const Formula& f, bool leftOfInfix)
{
    bool parens = isBinaryConnective(f.code) ? !leftOfInfix || !w.vary(50) : w.vary(15);
    if (parens)
        w.token("(");
    formula(w, f);
    if (parens)
        w.token(")");
}

// The expression is dereferenced unless explicitList is set, so one of the two forms must be
// filled in.
void restriction(Writer& w, const Formula& f)
{
    if (f.explicitList) {
        w.token("[");
        for (size_t i = 0; i < f.contexts.size(); ++i) {
            if (i > 0)
                w.token(",");
            nameList(w, f.contexts[i], true);
        }
        w.token("]");
    } else {
        w.token("<");
        expression(w, *f.expr);
        w.token(">");
    }
}

void formula(Writer& w, const Formula& f)
{
    // Indexed by the last digit of the code; the tens digit selects E or A. Code 42 gives A, a
    // restriction, then U.
    static const char* const letters[] = {"", "G", "U", "X", "F"};
    switch (f.code) {
    case Atom: w.token(f.atom); return;
    case Not:
        w.token("~");
        formulaOperand(w, *f.a, false);
        return;
    case And:
    case Or:
    case Xor:
    case Implies:
        formulaOperand(w, *f.a, true);
        w.token(f.code == And ? "AND" : f.code == Or ? "OR" : f.code == Xor ? "XOR" : "IMPLIES");
        formulaOperand(w, *f.b, false);
        return;
    default: break;
    }
    bool existential = f.code / 10 == 1 || f.code / 10 == 3;
    if (isRestricted(f.code)) {
        w.token(existential ? "E" : "A");
        restriction(w, f);
        w.token(letters[f.code % 10]);
    } else {
        // One token, so that no separator can split the operator.
        w.token(std::string(existential ? "E" : "A") + letters[f.code % 10]);
    }
    if (arity(f.code) == 2) {
        w.token("(");
        // The surrounding parentheses and the comma already delimit both operands, so an infix one
        // may go bare on either side, hence true for both.
        formulaOperand(w, *f.a, true);
        w.token(",");
        formulaOperand(w, *f.b, true);
        w.token(")");
    } else {
        // An infix operand must keep its parentheses: EX (p AND q) without them is the text of (EX
        // p) AND q.
        formulaOperand(w, *f.a, false);
    }
}

// Without reactants only the arrow and the products are written, as in { -> {p} }, and any
// inhibitors held in the reaction are left out.
void reaction(Writer& w, const Reaction& r)
{
    w.token("{");
    if (!r.reactants.empty()) {
        nameList(w, r.reactants, false);
        w.token(",");
        inhibitorList(w, r.inhibitors);
    }
    w.token("->");
    nameList(w, r.products, false);
    w.token("}");
}

}  // namespace

std::string writeInput(const InputFile& file, uint64_t style)
{
    Writer w(style);
    for (const Section& s : file.sections) {
        switch (s.kind) {
        case Section::Reactions:
            w.token("reactions");
            w.token("{");
            w.lineBreak();
            for (const std::optional<Reaction>& r : s.reactions) {
                if (r)
                    reaction(w, *r);
                // Ends every entry, including the last and the empty ones, rather than separating
                // them.
                w.token(";");
                w.lineBreak();
            }
            break;
        case Section::ContextEntities:
            w.token("context-entities");
            w.token("{");
            if (!s.entities.empty() && w.vary(20))
                w.token(",");
            for (size_t i = 0; i < s.entities.size(); ++i) {
                if (i > 0)
                    w.token(",");
                w.token(s.entities[i]);
            }
            break;
        case Section::InitialContexts:
            w.token("initial-contexts");
            w.token("{");
            for (size_t i = 0; i < s.initContexts.size(); ++i) {
                if (i > 0)
                    w.token(",");
                nameList(w, s.initContexts[i], true);
            }
            break;
        case Section::Property:
            w.token("rsctl-property");
            w.token("{");
            w.lineBreak();
            // A property section must hold a formula; the pointer is dereferenced unchecked.
            formula(w, *s.formula);
            w.lineBreak();
            break;
        }
        w.token("}");
        w.lineBreak();
    }
    return w.text();
}

}  // namespace ref
