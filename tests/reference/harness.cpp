/*
 * Works out from the reference what one run must print, compares a real run with that, and cuts a
 * failing case down to a smaller one. The expected parts keep one fixed order, which the
 * comparison and the printed form share: listing, states, successor blocks, then verdict.
 * Shrinking repeats expectation, run and comparison on smaller candidates through the Runner
 * callback and keeps those that still differ. The case writer recomputes the expectation for the
 * final input and quotes the actual output only in comment lines. No state is kept between calls.
 */
#include "tests/reference/harness.h"

#include <algorithm>
#include <sstream>

namespace ref {

namespace {

bool hasFlag(const Flags& flags, const char* flag)
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Compared with standard error character by character, including the line end, so a change to the
// program's message must be made here too.
const char* const kNoFormula = "EE: rsin_driver (function getFormRSCTL), line 41: RSCTL formula was not supplied!\n";

std::vector<std::string> splitLines(const std::string& text)
{
    // getline drops the line ends, so a last line with and without one look the same here. That is
    // why mismatch tests the final character itself.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool isStateLine(const std::string& line)
{
    // The shortest state line is "{ }", the empty state, with three characters. The length test
    // also keeps the opening and closing parts from overlapping.
    return line.size() >= 3 && line.compare(0, 2, "{ ") == 0 && line.back() == '}';
}

const std::string kHeader = "Successors of ";

bool isHeader(const std::string& line)
{
    // Asks for at least one character between the prefix and the colon, so the state cut out by
    // mismatch is not empty.
    return line.size() > kHeader.size() + 1 && line.compare(0, kHeader.size(), kHeader) == 0 && line.back() == ':';
}

// "missing { a }, { b }; unexpected { c }", at most a few of each.
std::string setDifference(const std::set<std::string>& expected, const std::set<std::string>& actual)
{
    // The counter moves only for strings absent from the other set, because && stops before the
    // increment. Up to four differences are therefore named, however many common strings come
    // first.
    auto list = [](const std::set<std::string>& from, const std::set<std::string>& without) {
        std::string text;
        int shown = 0;
        for (const std::string& s : from)
            if (!without.count(s) && shown++ < 4)
                text += (text.empty() ? "" : ", ") + s;
        return text;
    };
    std::string missing = list(expected, actual), extra = list(actual, expected);
    std::string text;
    if (!missing.empty())
        text += "missing " + missing;
    if (!extra.empty())
        text += (text.empty() ? "" : "; ") + std::string("unexpected ") + extra;
    return text;
}

std::string firstLine(const std::string& text)
{
    for (const std::string& line : splitLines(text))
        if (!line.empty())
            return line;
    return "(nothing)";
}

}  // namespace

Expectation expect(const System& sys, const Flags& flags)
{
    Expectation e;
    if (hasFlag(flags, "-r"))
        e.listing += reactionsListing(sys);
    if (hasFlag(flags, "-P"))
        e.listing += systemListing(sys);
    e.states = hasFlag(flags, "-s");
    e.successors = hasFlag(flags, "-t");
    e.check = hasFlag(flags, "-c");
    // Exploring visits every reachable state under every context, so a run with only -r or -P
    // returns before paying for it.
    if (!(e.states || e.successors || e.check))
        return e;
    StateSpace space = explore(sys);
    if (e.states)
        e.reachable = reachableTexts(sys, space);
    if (e.successors)
        e.succ = successorTexts(sys, space);
    if (e.check) {
        if (sys.formula) {
            e.verdict = verdictLine(sys, space);
        } else {
            // The verdict stays empty here, but states and successors filled in above remain
            // expected on standard output.
            e.err = kNoFormula;
            e.exitStatus = 1;
        }
    }
    return e;
}

// Returns the first difference in a fixed order of checks. The exit status comes first, so a
// killed run is reported as such, with the first line of its standard error, and not as a missing
// line of output.
std::string mismatch(const Expectation& expected, const Outcome& actual)
{
    if (actual.exitStatus != expected.exitStatus)
        return "exit status " + std::to_string(actual.exitStatus) + " instead of " +
               std::to_string(expected.exitStatus) + "; standard error: " + firstLine(actual.err);
    if (actual.err != expected.err)
        return "standard error " + firstLine(actual.err) + " instead of " + firstLine(expected.err);
    // Output shorter than the listing also compares as different, which keeps the substr below in
    // range. An empty listing matches any output.
    if (actual.out.compare(0, expected.listing.size(), expected.listing) != 0)
        return "the -r/-P listing differs";
    std::string rest = actual.out.substr(expected.listing.size());
    if (!rest.empty() && rest.back() != '\n')
        return "the output does not end with a line end";
    std::vector<std::string> lines = splitLines(rest);
    // One cursor runs through all the parts below. Each part consumes the lines that belong to it
    // and leaves the rest to the next.
    size_t i = 0;

    if (expected.states) {
        std::set<std::string> listed;
        // Stops at the first line that is not a state. A line out of place is thus left to a later
        // part or to the check for unexpected lines at the end. Duplicates must be caught here, as
        // the set would hide them.
        for (; i < lines.size() && isStateLine(lines[i]); ++i)
            if (!listed.insert(lines[i]).second)
                return "-s lists " + lines[i] + " twice";
        if (listed != expected.reachable)
            return "-s: " + setDifference(expected.reachable, listed);
    }
    if (expected.successors) {
        std::map<std::string, std::set<std::string>> blocks;
        while (i < lines.size() && isHeader(lines[i])) {
            // Cuts off the prefix and the colon. For "Successors of { a }:" that is 20 - 14 - 1 =
            // 5 characters, "{ a }".
            std::string state = lines[i].substr(kHeader.size(), lines[i].size() - kHeader.size() - 1);
            if (blocks.count(state))
                return "-t lists the successors of " + state + " twice";
            std::set<std::string>& succ = blocks[state];
            for (++i; i < lines.size() && isStateLine(lines[i]); ++i)
                if (!succ.insert(lines[i]).second)
                    return "-t lists " + lines[i] + " twice among the successors of " + state;
        }
        std::set<std::string> expectedStates, listedStates;
        for (const auto& block : expected.succ)
            expectedStates.insert(block.first);
        for (const auto& block : blocks)
            listedStates.insert(block.first);
        // Comparing the states first guarantees that the lookups in the next loop find their
        // blocks. Otherwise operator[] would add empty ones and a missing block would be reported
        // as missing successors.
        if (expectedStates != listedStates)
            return "-t states: " + setDifference(expectedStates, listedStates);
        for (const auto& block : expected.succ)
            if (blocks[block.first] != block.second)
                return "-t successors of " + block.first + ": " + setDifference(block.second, blocks[block.first]);
    }
    // Without a property the verdict is empty and no line is consumed, so a verdict printed anyway
    // is reported as unexpected below.
    if (expected.check && !expected.verdict.empty()) {
        if (i >= lines.size())
            return "no verdict line";
        if (lines[i] != expected.verdict)
            return "verdict \"" + lines[i] + "\" instead of \"" + expected.verdict + "\"";
        ++i;
    }
    if (i < lines.size())
        return "unexpected line \"" + lines[i] + "\"";
    return "";
}

// The fixed order comes from the sorted set and map. Parts that were not asked for are empty and
// add no text.
std::string expectedOutput(const Expectation& expected)
{
    std::string out = expected.listing;
    for (const std::string& s : expected.reachable)
        out += s + "\n";
    for (const auto& block : expected.succ) {
        out += kHeader + block.first + ":\n";
        for (const std::string& s : block.second)
            out += s + "\n";
    }
    if (!expected.verdict.empty())
        out += expected.verdict + "\n";
    return out;
}

namespace {

FormulaPtr with(const Formula& f, FormulaPtr a, FormulaPtr b)
{
    // Copies the node before changing its operands, because f still belongs to the tree being
    // shrunk. The operands themselves are shared.
    auto g = std::make_shared<Formula>(f);
    g->a = std::move(a);
    g->b = std::move(b);
    return g;
}

std::vector<BoolExprPtr> simplerExprs(const BoolExprPtr& e)
{
    // Gives only the direct operands. Deeper parts are reached in later rounds, when shrink starts
    // again from an accepted candidate.
    std::vector<BoolExprPtr> out;
    if (e->a)
        out.push_back(e->a);
    if (e->b)
        out.push_back(e->b);
    return out;
}

// Formulas one step simpler than f: an operand in its place, a quantifier
// without its restriction, a restriction with less in it, or the same with
// one operand made simpler.
std::vector<FormulaPtr> simplerFormulas(const FormulaPtr& f)
{
    std::vector<FormulaPtr> out;
    if (f->a)
        out.push_back(f->a);
    if (f->b)
        out.push_back(f->b);
    if (isRestricted(f->code)) {
        auto plain = std::make_shared<Formula>(*f);
        // A plain operator has the code of its restricted form less 20, so 31 becomes 11. The
        // restriction fields are cleared with it, as a plain operator has none.
        plain->code = static_cast<uint8_t>(f->code - 20);
        plain->explicitList = false;
        plain->contexts.clear();
        plain->expr = nullptr;
        out.push_back(plain);
        if (f->explicitList) {
            for (size_t i = 0; i < f->contexts.size(); ++i) {
                // The last listed context is not removed, so an explicit list never becomes empty.
                // Its names can still go one by one, down to [{}].
                if (f->contexts.size() > 1) {
                    auto g = std::make_shared<Formula>(*f);
                    g->contexts.erase(g->contexts.begin() + i);
                    out.push_back(g);
                }
                for (size_t j = 0; j < f->contexts[i].size(); ++j) {
                    auto g = std::make_shared<Formula>(*f);
                    g->contexts[i].erase(g->contexts[i].begin() + j);
                    out.push_back(g);
                }
            }
        } else {
            for (const BoolExprPtr& e : simplerExprs(f->expr)) {
                auto g = std::make_shared<Formula>(*f);
                g->expr = e;
                out.push_back(g);
            }
        }
    }
    // Recurses into one operand and puts each simpler version under a copy of f with the other
    // operand unchanged, so each candidate differs from f in one place.
    if (f->a)
        for (const FormulaPtr& a : simplerFormulas(f->a))
            out.push_back(with(*f, a, f->b));
    if (f->b)
        for (const FormulaPtr& b : simplerFormulas(f->b))
            out.push_back(with(*f, f->a, b));
    return out;
}

template <typename T> std::vector<T> without(const std::vector<T>& items, size_t i)
{
    std::vector<T> out = items;
    out.erase(out.begin() + i);
    return out;
}

// Files one step smaller than `file`; some may be files the generator would
// not write, which the caller skips.
std::vector<InputFile> smallerFiles(const InputFile& file)
{
    std::vector<InputFile> out;
    const std::vector<Section>& sections = file.sections;
    // Adds a copy of the whole file with section i exchanged. The file itself stays as it is, so
    // each candidate starts from the same input.
    auto replace = [&](size_t i, const Section& s) {
        InputFile f = file;
        f.sections[i] = s;
        out.push_back(f);
    };
    // Whole sections come first, because shrink takes the first candidate that still fails and a
    // large cut early saves many runs.
    for (size_t i = 0; i < sections.size(); ++i)
        out.push_back(InputFile{without(sections, i)});
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        switch (s.kind) {
        case Section::Reactions:
            for (size_t j = 0; j < s.reactions.size(); ++j) {
                Section t = s;
                t.reactions = without(s.reactions, j);
                replace(i, t);
                // An empty reaction has no names to remove; the candidate without it has been
                // added already.
                if (!s.reactions[j])
                    continue;
                const Reaction& r = *s.reactions[j];
                auto edit = [&](Reaction changed) {
                    Section u = s;
                    u.reactions[j] = changed;
                    replace(i, u);
                };
                for (size_t m = 0; m < r.reactants.size(); ++m) {
                    Reaction c = r;
                    c.reactants = without(r.reactants, m);
                    // The inhibitors go together with the last reactant, so a reaction stripped of
                    // its reactants keeps only its products.
                    if (c.reactants.empty())
                        c.inhibitors.clear();
                    edit(c);
                }
                for (size_t m = 0; m < r.inhibitors.size(); ++m) {
                    Reaction c = r;
                    c.inhibitors = without(r.inhibitors, m);
                    edit(c);
                }
                // The size test keeps at least one product in the reaction.
                for (size_t m = 0; r.products.size() > 1 && m < r.products.size(); ++m) {
                    Reaction c = r;
                    c.products = without(r.products, m);
                    edit(c);
                }
            }
            break;
        case Section::ContextEntities:
            for (size_t j = 0; j < s.entities.size(); ++j) {
                Section t = s;
                t.entities = without(s.entities, j);
                replace(i, t);
            }
            break;
        case Section::InitialContexts:
            for (size_t j = 0; j < s.initContexts.size(); ++j) {
                // A section keeps at least one initial context, while the names inside it may all
                // go, leaving the empty context.
                if (s.initContexts.size() > 1) {
                    Section t = s;
                    t.initContexts = without(s.initContexts, j);
                    replace(i, t);
                }
                for (size_t m = 0; m < s.initContexts[j].size(); ++m) {
                    Section t = s;
                    t.initContexts[j] = without(s.initContexts[j], m);
                    replace(i, t);
                }
            }
            break;
        case Section::Property:
            for (const FormulaPtr& g : simplerFormulas(s.formula)) {
                Section t = s;
                t.formula = g;
                replace(i, t);
            }
            break;
        }
    }
    return out;
}

// A file the reference rejects has no expectation to compare with and does not count as failing.
// Any mismatch counts, so a shrunk case may show another difference than the one first found.
bool stillFails(const Failure& f, const Runner& run)
{
    System sys;
    if (!interpret(f.file, sys).empty())
        return false;
    return !mismatch(expect(sys, f.flags), run(f)).empty();
}

bool isTask(const std::string& flag)
{
    return flag == "-r" || flag == "-P" || flag == "-s" || flag == "-t" || flag == "-c";
}

}  // namespace

Failure shrink(const Failure& failure, const Runner& run, int budget)
{
    // Greedy search: the first smaller file that still fails replaces best, and the candidates are
    // made afresh from it. It ends when a full round finds none or the budget is spent.
    Failure best = failure;
    for (bool progress = true; progress && budget > 0;) {
        progress = false;
        for (InputFile& candidate : smallerFiles(best.file)) {
            System sys;
            // Rejected candidates are skipped before the budget is touched, since the program is
            // not run on them.
            if (!interpret(candidate, sys).empty())
                continue;
            // With 1 left, this run is made and the count drops to 0. The next candidate breaks
            // out and leaves -1, which both loop conditions take as spent.
            if (budget-- <= 0)
                break;
            Failure trial{candidate, best.style, best.flags};
            if (stillFails(trial, run)) {
                best = trial;
                progress = true;
                break;
            }
        }
    }
    // then the options the failure does not need (one task always stays)
    for (size_t i = best.flags.size(); i-- > 0 && budget > 0;) {
        // Going from the last option to the first keeps the remaining indexes valid after one has
        // been removed from best.
        Failure trial = best;
        trial.flags.erase(trial.flags.begin() + i);
        if (std::none_of(trial.flags.begin(), trial.flags.end(), isTask))
            continue;
        --budget;
        if (stillFails(trial, run))
            best = trial;
    }
    return best;
}

namespace {

std::string commented(const std::string& title, const std::string& text)
{
    // The prefix on every line keeps quoted output that starts with "---" from looking like a
    // section of the case file.
    std::string out = "# " + title + ":\n";
    for (const std::string& line : splitLines(text))
        out += "#   " + line + "\n";
    return out;
}

}  // namespace

std::string regressionCase(const Failure& failure, const std::string& origin, const Outcome& actual)
{
    System sys;
    // The file must be one that interpret accepts, as the candidates kept by shrink are; the
    // result is not examined here.
    interpret(failure.file, sys);
    Expectation expected = expect(sys, failure.flags);
    std::string args;
    for (const std::string& flag : failure.flags)
        args += flag + " ";
    args += "model.rs";

    std::string text = "# Found by the differential test (" + origin + ").\n";
    text += "# korvane " + args + ": " + mismatch(expected, actual) + "\n";
    text += commented("Its standard output", actual.out);
    text += commented("Its standard error", actual.err);
    text += "# Its exit status: " + std::to_string(actual.exitStatus) + "\n";
    text += "args: " + args + "\n";
    text += "exit: " + std::to_string(expected.exitStatus) + "\n";

    std::string model = writeInput(failure.file, failure.style);
    // A model without a final line end gets one added so that the next section starts on its own
    // line. The noeol mark records that the added one is not part of the model.
    bool noeol = !model.empty() && model.back() != '\n';
    text += std::string("--- file model.rs") + (noeol ? " noeol" : "") + "\n" + model + (noeol ? "\n" : "");
    std::string out = expectedOutput(expected);
    // Only -s and -t print lines whose order is free, so other cases are not marked as sorted.
    if (!out.empty())
        text += std::string("--- stdout") + (expected.states || expected.successors ? " sorted" : "") + "\n" + out;
    if (!expected.err.empty())
        text += "--- stderr\n" + expected.err;
    return text;
}

}  // namespace ref
