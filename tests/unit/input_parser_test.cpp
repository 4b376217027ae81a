// The parser through the driver: the trees it builds, what it hands to the
// driver, how deep input behaves, the rule lines its trace prints, and the
// automaton as bison reports it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "formula/formrsctl.h"
#include "frontend/options.h"
#include "input/rsin_driver.h"
#include "model/rs.h"
#include "rsin_parser_report.h"

namespace {

struct Parsed {
    int result = -1;
    std::string messages;  // standard error, with the file's path shown as model.txt
    FormRSCTL* formula = nullptr;
};

// Parses the text from a file, with the parser's trace on if asked.
Parsed parseText(const std::string& text, bool trace = false)
{
    char path[] = "/tmp/korvane-parser-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);

    Options opts;
    RctSys rs;
    rs.opts = &opts;
    rsin_driver driver(&rs);
    driver.trace_parsing = trace;
    Parsed parsed;
    testing::internal::CaptureStderr();
    parsed.result = driver.parse(path);
    parsed.messages = testing::internal::GetCapturedStderr();
    parsed.formula = driver.formula;
    unlink(path);

    for (size_t at; (at = parsed.messages.find(path)) != std::string::npos;)
        parsed.messages.replace(at, sizeof path - 1, "model.txt");
    return parsed;
}

std::string formulaText(const std::string& property)
{
    const Parsed parsed = parseText("rsctl-property { " + property + " }");
    EXPECT_EQ(parsed.result, 0) << parsed.messages;
    return parsed.formula == nullptr ? "(no formula)" : parsed.formula->toStr();
}

TEST(Parser, TreeShapes)
{
    const struct {
        const char* property;
        const char* text;
    } rows[] = {
        // the infix operators share one level and associate to the left
        {"p OR q AND r", "((p OR q) AND r)"},
        {"p AND q OR r", "((p AND q) OR r)"},
        {"p IMPLIES q IMPLIES r", "((p IMPLIES q) IMPLIES r)"},
        {"p XOR q IMPLIES r AND s", "(((p XOR q) IMPLIES r) AND s)"},
        {"p AND (q OR r)", "(p AND (q OR r))"},
        // prefix forms bind tighter than any infix operator
        {"EX p AND q", "(EX(p) AND q)"},
        {"~p OR q", "(~p OR q)"},
        {"~EX p", "~EX(p)"},
        {"~~p", "~~p"},
        {"~(p AND q)", "~(p AND q)"},
        {"AG EF p XOR AF q", "(AG(EF(p)) XOR AF(q))"},
        {"EG p IMPLIES AX q", "(EG(p) IMPLIES AX(q))"},
        {"EU(p, q OR r) AND AU(p,q)", "(EU(p,(q OR r)) AND AU(p,q))"},
        {"E[{x}]X p AND q", "(E[ {x} ]X(p) AND q)"},
        {"E<x>F p OR q", "(E< x >F(p) OR q)"},
        // every restricted form, by list and by expression
        {"E[{x}]U(p, q) AND E[{x}]F p AND E[{x}]G p", "((E[ {x} ]U(p,q) AND E[ {x} ]F(p)) AND E[ {x} ]G(p))"},
        {"A[{x}]X p AND A[{x}]U(p, q) AND A[{x}]F p AND A[{x}]G p",
         "(((A[ {x} ]X(p) AND A[ {x} ]U(p,q)) AND A[ {x} ]F(p)) AND A[ {x} ]G(p))"},
        {"E<x>X p AND E<x>U(p, q) AND E<x>G p", "((E< x >X(p) AND E< x >U(p,q)) AND E< x >G(p))"},
        {"A<x>X p AND A<x>U(p, q) AND A<x>F p AND A<x>G p",
         "(((A< x >X(p) AND A< x >U(p,q)) AND A< x >F(p)) AND A< x >G(p))"},
        // context expressions: AND, OR, XOR on one level, ~ tighter
        {"E<x AND ~y OR z>X p", "E< ((x AND ~y) OR z) >X(p)"},
        {"A<~(x XOR y)>G p", "A< ~(x XOR y) >G(p)"},
        // context lists: input order, duplicates kept; names once, in byte order
        {"E[{b,a},{a},{a,a},{}]U(p, q)", "E[ {a,b},{a},{a},{} ]U(p,q)"},
        {"E[{}]X p", "E[ {} ]X(p)"},
        {"(E< e AND ~c >X d) AND (A[{e},{e,c}]G ~a)", "(E< (e AND ~c) >X(d) AND A[ {e},{c,e} ]G(~a))"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(formulaText(row.property), row.text) << row.property;
}

TEST(Parser, WhatTheDriverReceives)
{
    const struct {
        const char* input;
        int result;
        const char* messages;
        const char* formula;  // nullptr: no formula
    } rows[] = {
        {"", 0, "", nullptr},
        {"# only a comment", 0, "", nullptr},
        {"reactions { {{p},{} -> {q}}; }", 0, "", nullptr},
        // the sections reduce from the last one back: the first tree stays
        {"rsctl-property { p } rsctl-property { q }", 0, "", "p"},
        {"rsctl-property { p } reactions { } rsctl-property { q AND r }", 0, "", "p"},
        // a lexical error does not stop the parse
        {"rsctl-property { p $ AND q }", 0, "model.txt:1.20: invalid character\n", "(p AND q)"},
        // the property is stored only when the sections reduce, at the end
        {"rsctl-property { p } reactions { foo }", 1,
         "model.txt:1.34-36: syntax error, unexpected identifier, expecting SEMICOL\n", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const Parsed parsed = parseText(row.input);
        EXPECT_EQ(parsed.result, row.result);
        EXPECT_EQ(parsed.messages, row.messages);
        if (row.formula == nullptr)
            EXPECT_EQ(parsed.formula, nullptr);
        else if (parsed.formula != nullptr)
            EXPECT_EQ(parsed.formula->toStr(), row.formula);
        else
            ADD_FAILURE() << "no formula";
    }
}

TEST(Parser, MissingFormulaIsFatalWhenAsked)
{
    RctSys rs;
    rsin_driver driver(&rs);
    EXPECT_EXIT(driver.getFormRSCTL(), testing::ExitedWithCode(1),
                "^EE: rsin_driver \\(function getFormRSCTL\\), line 41: RSCTL formula was not supplied!\n$");
}

TEST(Parser, DeepNestingNeedsNoRecursion)
{
    // The parser's stack grows on the heap; these inputs leave 100000
    // entries on it at their deepest.
    const int depth = 100000;
    Parsed parsed = parseText("rsctl-property { " + std::string(depth, '~') + "p }");
    ASSERT_EQ(parsed.result, 0);
    int negations = 0;
    const FormRSCTL* f = parsed.formula;
    for (; f != nullptr && f->oper == RSCTL_NOT; f = f->arg[0])
        ++negations;
    EXPECT_EQ(negations, depth);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->atomName, "p");

    parsed = parseText("rsctl-property { E<" + std::string(depth, '(') + "x" + std::string(depth, ')') + ">X p }");
    ASSERT_EQ(parsed.result, 0);
    EXPECT_EQ(parsed.formula->toStr(), "E< x >X(p)");

    // Unbalanced: the error is found at the end, with the whole stack to pop.
    parsed = parseText("rsctl-property { " + std::string(depth, '(') + "p }");
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.messages, "model.txt:1.100020: syntax error, unexpected RCB\n");
}

// Every rule with the grammar line that the trace prints for it.
const std::map<int, int> kRuleLines = {
    {1, 76},   {2, 77},   {3, 78},   {4, 79},   {5, 80},   {6, 85},   {7, 86},   {8, 89},   {9, 90},   {10, 95},
    {11, 96},  {12, 100}, {13, 101}, {14, 104}, {15, 111}, {16, 112}, {17, 115}, {18, 116}, {19, 123}, {20, 124},
    {21, 127}, {22, 134}, {23, 137}, {24, 142}, {25, 143}, {26, 144}, {27, 147}, {28, 153}, {29, 154}, {30, 155},
    {31, 158}, {32, 166}, {33, 170}, {34, 173}, {35, 176}, {36, 179}, {37, 182}, {38, 188}, {39, 193}, {40, 201},
    {41, 204}, {42, 209}, {43, 216}, {44, 222}, {45, 226}, {46, 229}, {47, 232}, {48, 235}, {49, 238}, {50, 241},
    {51, 244}, {52, 247}, {53, 250}, {54, 253}, {55, 256}, {56, 259}, {57, 262}, {58, 265}, {59, 268}, {60, 271},
    {61, 274}, {62, 277}, {63, 280}, {64, 283}, {65, 286}, {66, 289}, {67, 293}, {68, 296}, {69, 299}, {70, 302},
    {71, 305}, {72, 308}, {73, 311}, {74, 314},
};

TEST(Parser, TraceNamesEveryRuleByItsGrammarLine)
{
    // This input reduces by every rule of the grammar.
    const Parsed parsed =
        parseText("reactions { ; {{a},{b} -> {c}}; {{a,b},{,c} -> {d,e}}; { -> {f}}; }\n"
                  "initial-contexts { {}, {a}, {a,b} }\n"
                  "context-entities { } context-entities { x, y }\n"
                  "rsctl-property { ~a AND (b) OR c XOR d IMPLIES EX e AND EU(a,b) AND EF a AND EG a\n"
                  "  AND AX a AND AU(a,b) AND AF a AND AG a\n"
                  "  AND E[{x},{}]X a AND E[{x,y}]U(a,b) AND E[{x}]F a AND E[{x}]G a\n"
                  "  AND A[{x}]X a AND A[{x}]U(a,b) AND A[{x}]F a AND A[{x}]G a\n"
                  "  AND E<x>X a AND E<~x AND (y) OR x XOR y>U(a,b) AND E<x>F a AND E<x>G a\n"
                  "  AND A<x>X a AND A<x>U(a,b) AND A<x>F a AND A<x>G a }\n",
                  true);
    ASSERT_EQ(parsed.result, 0);
    std::map<int, int> seen;
    const std::regex reduction("Reducing stack by rule ([0-9]+) \\(line ([0-9]+)\\):");
    for (std::sregex_iterator it(parsed.messages.begin(), parsed.messages.end(), reduction), end; it != end; ++it)
        seen[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    EXPECT_EQ(seen, kRuleLines);
}

// Bison's report of the automaton, state by state, with runs of blanks
// collapsed to one.
std::map<int, std::string> reportedStates()
{
    std::ifstream in(RSIN_PARSER_REPORT);
    EXPECT_TRUE(in) << "cannot read " << RSIN_PARSER_REPORT;
    std::map<int, std::string> states;
    std::string line;
    int current = -1;
    const std::regex heading("State ([0-9]+)");
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_match(line, match, heading)) {
            current = std::stoi(match[1]);
            continue;
        }
        if (current < 0)
            continue;
        std::string squeezed;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            squeezed += (squeezed.empty() ? "" : " ") + word;
        if (!squeezed.empty())
            states[current] += squeezed + "\n";
    }
    return states;
}

TEST(Parser, AutomatonAsTheTraceNumbersIt)
{
    const std::map<int, std::string> states = reportedStates();
    ASSERT_EQ(states.size(), 189u);
    EXPECT_EQ(states.rbegin()->first, 188);
    EXPECT_EQ(states.at(10), "0 $accept: system \"end of file\" •\n$default accept\n");

    // The transitions that the traces of the empty input, of foo and of
    // context-entities { e } go through.
    const struct {
        int state;
        const char* line;
    } rows[] = {
        {0, "CONTEXTENTITIES shift, and go to state 3"},
        {0, "$default reduce using rule 1 (system)"},
        {0, "system go to state 5"},
        {3, "LCB shift, and go to state 8"},
        {5, "\"end of file\" shift, and go to state 10"},
        {8, "\"identifier\" shift, and go to state 14"},
        {8, "actionatoms go to state 15"},
        {8, "actatom go to state 16"},
        {14, "$default reduce using rule 31 (actatom)"},
        {15, "RCB shift, and go to state 39"},
        {16, "$default reduce using rule 29 (actionatoms)"},
        {39, "system go to state 68"},
        {68, "$default reduce using rule 4 (system)"},
    };
    for (const auto& row : rows)
        EXPECT_NE(states.at(row.state).find(std::string(row.line) + "\n"), std::string::npos)
            << "state " << row.state << " lacks: " << row.line;

    // Precedence resolves every conflict, and always by reducing.
    int resolved = 0;
    for (const auto& [number, text] : states) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("Conflict between") == std::string::npos)
                continue;
            ++resolved;
            EXPECT_NE(line.find("resolved as reduce"), std::string::npos) << "state " << number << ": " << line;
        }
        EXPECT_EQ(text.find("conflict"), std::string::npos) << "state " << number;
    }
    EXPECT_GT(resolved, 0);
}

}  // namespace
