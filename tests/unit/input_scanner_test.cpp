// The scanner on its own: token sequences with their values and ranges, the
// lexical diagnostics, flex's trace, and how it reads its input stream.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "frontend/options.h"
#include "input/rsin_driver.h"
#include "input/rsin_scanner.h"
#include "model/rs.h"

namespace {

using token = yy::rsin_parser::token;

// Token numbers are the scanner's interface: the parser translates them.
static_assert(token::END == 0);
// scan() subtracts this value from a token number to index kTokenNames, so the array has to start
// with this token.
static_assert(token::REACTIONS == 258);
// Together with the next two checks this pins the end of the name table: EMPTY is entry 292 - 258
// = 34, IDENTIFIER 35 and NUMBER 36, the last one. A token inserted before them in the grammar
// stops the build here instead of shifting the names silently.
static_assert(token::EMPTY == 292);
static_assert(token::IDENTIFIER == 293);
static_assert(token::NUMBER == 294);

// Names by token number minus 258, in token-number order.
const char* const kTokenNames[] = {"REACTIONS",
                                   "INITIALCONTEXTS",
                                   "CONTEXTENTITIES",
                                   "RSCTLFORM",
                                   "LCB",
                                   "RCB",
                                   "LRB",
                                   "RRB",
                                   "LSB",
                                   "RSB",
                                   "LAB",
                                   "RAB",
                                   "SEMICOL",
                                   "COMMA",
                                   "RARR",
                                   "AND",
                                   "OR",
                                   "XOR",
                                   "IMPLIES",
                                   "NOT",
                                   "EX",
                                   "EU",
                                   "EF",
                                   "EG",
                                   "AX",
                                   "AU",
                                   "AF",
                                   "AG",
                                   "E",
                                   "A",
                                   "X",
                                   "U",
                                   "F",
                                   "G",
                                   "EMPTY",
                                   "IDENTIFIER",
                                   "NUMBER"};

std::string printed(const yy::location& loc)
{
    // Goes through the location's stream operator, so the ranges in the expected strings have the
    // form that diagnostics use: the end column is the last one covered, and a single column
    // prints without a dash.
    std::ostringstream out;
    out << loc;
    return out.str();
}

// The result of one scan() as two flat strings, so that a table row can state a whole token
// sequence and its messages as literals.
struct Scan {
    std::string tokens;       // "NAME(value)@range" per token, blank-separated, END last
    std::string diagnostics;  // everything written on standard error
};

// Scans the text to the end with the given trace switch, as the driver sets
// the scanner up for a parse.
Scan scan(const std::string& text, int trace = 0)
{
    FILE* in = std::tmpfile();
    // Writes by size and not up to a terminator, so that NUL bytes inside the text reach the
    // scanner.
    std::fwrite(text.data(), 1, text.size(), in);
    // The stream was just written; it must be repositioned before it can be read, and the scanner
    // has to start at the first byte.
    std::rewind(in);

    RctSys rs;
    rsin_driver driver(&rs);
    // Lives outside the loop because yylex advances it from call to call: each range starts from
    // where the previous one left off.
    yy::location loc;  // no file name: ranges print as LINE.COL
    yy::rsin_parser::semantic_type value;
    // yyin and yy_flex_debug are globals of the flex scanner, so they have to be set before the
    // first yylex call, and scans cannot overlap.
    yyin = in;
    yy_flex_debug = trace;

    Scan result;
    // Diagnostics and flex's trace both go to standard error and end up in the same string, in the
    // order they were written.
    testing::internal::CaptureStderr();
    for (;;) {
        const int t = yylex(&value, &loc, driver);
        if (!result.tokens.empty())
            result.tokens += ' ';
        // Must come before the name lookup: END is 0 and would give the index -258. Its range is
        // recorded too, since it shows where the scanner stood when the input ran out.
        if (t == 0) {
            result.tokens += "END@" + printed(loc);
            break;
        }
        result.tokens += kTokenNames[t - 258];
        // Only identifiers and numbers carry a value; for other tokens the semantic value is not
        // read.
        if (t == token::IDENTIFIER) {
            result.tokens += "(" + *value.sval + ")";
            // The scanner hands over a heap string with each identifier, and whoever takes the
            // token has to delete it. The text was copied into the result just above.
            delete value.sval;
        } else if (t == token::NUMBER) {
            result.tokens += "(" + std::to_string(value.ival) + ")";
        }
        // Read after yylex has returned, when loc covers the token just delivered. For "a -> b"
        // this gives 1.1, 1.3-4 and 1.6.
        result.tokens += "@" + printed(loc);
    }
    result.diagnostics = testing::internal::GetCapturedStderr();
    std::fclose(in);
    // Releases flex's buffer and resets its global state, so that the next scan starts fresh and
    // not from this finished input.
    yylex_destroy();
    return result;
}

// The input is a std::string and not a C string because some rows contain NUL bytes, which are
// built with an explicit length. The expected texts need no such care.
struct TokenRow {
    const char* what;
    std::string input;
    const char* tokens;
    const char* diagnostics;
};

TEST(Scanner, TokensValuesRangesAndDiagnostics)
{
    // A diagnostic does not end a scan: the bad byte yields no token and scanning goes on, so rows
    // with messages still list the tokens that follow. For "x$y" the message names 1.2, and y is
    // then reported as 1.2-3. An out-of-range number still yields a token: 4294967297 is 2^32 + 1
    // and gives 1. The 20-digit row expects -1, which is the low half of the largest signed 64-bit
    // value, not of the number written.
    const TokenRow rows[] = {
        {"empty input", "", "END@1.1", ""},
        {"every keyword and punctuation",
         "reactions initial-contexts context-entities rsctl-property{}()[]<>;,->"
         " AND OR XOR IMPLIES ~ EX EU EF EG AX AU AF AG E A X U F G empty",
         "REACTIONS@1.1-9 INITIALCONTEXTS@1.11-26 CONTEXTENTITIES@1.28-43 RSCTLFORM@1.45-58 "
         "LCB@1.59 RCB@1.60 LRB@1.61 RRB@1.62 LSB@1.63 RSB@1.64 LAB@1.65 RAB@1.66 SEMICOL@1.67 "
         "COMMA@1.68 RARR@1.69-70 AND@1.72-74 OR@1.76-77 XOR@1.79-81 IMPLIES@1.83-89 NOT@1.91 "
         "EX@1.93-94 EU@1.96-97 EF@1.99-100 EG@1.102-103 AX@1.105-106 AU@1.108-109 "
         "AF@1.111-112 AG@1.114-115 E@1.117 A@1.119 X@1.121 U@1.123 F@1.125 G@1.127 "
         "EMPTY@1.129-133 END@1.134",
         ""},
        {"keywords are whole and case-sensitive",
         "and Reactions Empty true Ea EGG reactions2 rsctl-property-x initial-context initial-contexts2",
         "IDENTIFIER(and)@1.1-3 IDENTIFIER(Reactions)@1.5-13 IDENTIFIER(Empty)@1.15-19 "
         "IDENTIFIER(true)@1.21-24 IDENTIFIER(Ea)@1.26-27 IDENTIFIER(EGG)@1.29-31 "
         "IDENTIFIER(reactions2)@1.33-42 IDENTIFIER(rsctl-property-x)@1.44-59 "
         "IDENTIFIER(initial-context)@1.61-75 IDENTIFIER(initial-contexts2)@1.77-93 END@1.94",
         ""},
        {"a hyphen is an identifier byte", "a->b", "IDENTIFIER(a-)@1.1-2 RAB@1.3 IDENTIFIER(b)@1.4 END@1.5", ""},
        {"arrow between blanks and between braces", "a -> b {a}->{b}",
         "IDENTIFIER(a)@1.1 RARR@1.3-4 IDENTIFIER(b)@1.6 LCB@1.8 IDENTIFIER(a)@1.9 RCB@1.10 "
         "RARR@1.11-12 LCB@1.13 IDENTIFIER(b)@1.14 RCB@1.15 END@1.16",
         ""},
        {"a lone hyphen", "- ", "END@1.3", "1.1: invalid character\n"},
        // Invalid bytes are not stepped over: the next token's range begins there.
        {"hyphen, hyphen, arrow", "-->", "RARR@1.1-3 END@1.4", "1.1: invalid character\n"},
        {"hyphen before a number", "-5", "NUMBER(5)@1.1-2 END@1.3", "1.1: invalid character\n"},
        {"underscore before a name", "_x", "IDENTIFIER(x)@1.1-2 END@1.3", "1.1: invalid character\n"},
        {"digits, then a name", "9a", "NUMBER(9)@1.1 IDENTIFIER(a)@1.2 END@1.3", ""},
        {"identifier bytes", "a1-2:_3", "IDENTIFIER(a1-2:_3)@1.1-7 END@1.8", ""},
        {"invalid byte inside a line", "x$y", "IDENTIFIER(x)@1.1 IDENTIFIER(y)@1.2-3 END@1.4",
         "1.2: invalid character\n"},
        {"two invalid bytes in a row", "$$ a", "IDENTIFIER(a)@1.4 END@1.5",
         "1.1: invalid character\n1.1-2: invalid character\n"},
        {"a two-byte character is two invalid bytes", "\xc3\xa9", "END@1.1-2",
         "1.1: invalid character\n1.1-2: invalid character\n"},
        {"a TAB is one column", "\tx", "IDENTIFIER(x)@1.2 END@1.3", ""},
        {"line feeds", "a\n\n  b\n", "IDENTIFIER(a)@1.1 IDENTIFIER(b)@3.3 END@4.1", ""},
        {"carriage returns outside comments are invalid", "a\r\nb # c\r\n",
         "IDENTIFIER(a)@1.1 IDENTIFIER(b)@2.1 END@3.1", "1.2: invalid character\n"},
        {"a comment starts in the middle of a line", "a#b\nc", "IDENTIFIER(a)@1.1 IDENTIFIER(c)@2.1 END@2.2", ""},
        {"a comment at the end without a line feed", "a # end", "IDENTIFIER(a)@1.1 END@1.3-7", ""},
        {"the largest number", "2147483647", "NUMBER(2147483647)@1.1-10 END@1.11", ""},
        {"the low 32 bits beyond it", "2147483648 4294967297", "NUMBER(-2147483648)@1.1-10 NUMBER(1)@1.12-21 END@1.22",
         "1.1-10: integer is out of range\n1.12-21: integer is out of range\n"},
        {"beyond the 64-bit range", "99999999999999999999", "NUMBER(-1)@1.1-20 END@1.21",
         "1.1-20: integer is out of range\n"},
        {"a NUL byte at the start of a token", std::string("\0a", 2), "IDENTIFIER(a)@1.1-2 END@1.3",
         "1.1: invalid character\n"},
        {"a NUL byte ends an identifier and a number",
         std::string("a\0"
                     "1\0",
                     4),
         "IDENTIFIER(a)@1.1 NUMBER(1)@1.2-3 END@1.4", "1.2: invalid character\n1.4: invalid character\n"},
        {"a NUL byte inside a comment", std::string("# \0 x\ny", 7), "IDENTIFIER(y)@2.1 END@2.2", ""},
    };
    for (const TokenRow& row : rows) {
        // Adds the row's label to a failure of either comparison, since the expected strings alone
        // do not say which case they belong to.
        SCOPED_TRACE(row.what);
        const Scan result = scan(row.input);
        EXPECT_EQ(result.tokens, row.tokens);
        EXPECT_EQ(result.diagnostics, row.diagnostics);
    }
}

TEST(Scanner, LongIdentifierIsOneToken)
{
    // Far beyond the 16384-byte buffer: the buffer grows until the token fits.
    const std::string name = "a" + std::string(99999, 'b');
    // The leading blank puts the name in column 2, so its 100000 bytes end in column 100001; the
    // next blank takes 100002 and c stands at 100003.
    const Scan result = scan(" " + name + " c");
    EXPECT_EQ(result.tokens, "IDENTIFIER(" + name + ")@1.2-100001 IDENTIFIER(c)@1.100003 END@1.100004");
}

TEST(Scanner, FlexTraceOfOneLine)
{
    const Scan result = scan("abc\n", 1);
    EXPECT_EQ(result.tokens, "IDENTIFIER(abc)@1.1-3 END@2.1");
    // The two numbers are lines of the scanner's rules, 87 for identifiers and 36 for line feeds.
    // Adding or removing a line above them in the scanner's source changes this text and the list
    // in the next test.
    EXPECT_EQ(result.diagnostics, "--(end of buffer or a NUL)\n"
                                  "--accepting rule at line 87 (\"abc\")\n"
                                  "--(end of buffer or a NUL)\n"
                                  "--accepting rule at line 36 (\"\n\")\n"
                                  "--(end of buffer or a NUL)\n"
                                  "--EOF (start condition 0)\n");
}

TEST(Scanner, FlexTraceLineOfEveryRule)
{
    // One match per rule, in rule order; the trace names each rule by its line.
    const Scan result = scan(" \nreactions\ninitial-contexts\ncontext-entities\nrsctl-property\n"
                             "{\n}\n(\n)\n[\n]\n<\n>\n;\n,\n->\nAND\nOR\nXOR\nIMPLIES\n~\n"
                             "EX\nEU\nEF\nEG\nAX\nAU\nAF\nAG\nE\nA\nX\nU\nF\nG\nempty\n#c\n7\nid\n$",
                             1);
    // The trace also holds end-of-buffer notes and the message for the invalid byte; only the
    // lines with the prefix count. A matched line feed is printed raw, which splits its trace
    // entry in two, but the number is on the first half and the rest is skipped.
    std::istringstream trace(result.diagnostics);
    std::string line, lines;
    while (std::getline(trace, line)) {
        const std::string prefix = "--accepting rule at line ";
        if (line.rfind(prefix, 0) == 0)
            lines += line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()) + " ";
    }
    std::string expected = "35 36 ";
    // These 36 consecutive lines cover the 35 keywords and punctuation marks and the comment rule.
    // The input has to keep the order of the rules, because the numbers are compared as a
    // sequence.
    for (int n = 41; n <= 76; ++n)
        expected += std::to_string(n) + " 36 ";
    // The number, the identifier and the invalid byte. No line feed follows the final $, so the
    // list ends without another 36.
    expected += "78 36 87 36 92 ";
    EXPECT_EQ(lines, expected);
}

// Runs body in a child process with the given descriptor as its standard
// input and standard error silenced; returns the child's exit status, or -1
// when it does not end within the time limit (it is then killed).
template <typename Body>
int inChild(
    int stdinFd, Body body, const std::function<void()>& whileRunning = [] {})
{
    const pid_t child = fork();
    if (child == 0) {
        // Done before body runs, so that a parse of "-" in the child reads the given descriptor.
        dup2(stdinFd, 0);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        // Leaves at once with body's result as the status. A plain return would let the child
        // carry on as a second copy of the test program, and _exit also skips the exit handlers
        // inherited from the parent.
        _exit(body());
    }
    // Runs in the parent while the child is alive, so it can feed input to a child that is already
    // waiting for it.
    whileRunning();
    int status = 0;
    // Polls up to 1000 times with pauses of 10 ms, about ten seconds in all, so that a child stuck
    // in a read fails the test and does not hang it.
    for (int waited = 0; waited < 1000; ++waited) {
        // With WNOHANG, waitpid returns 0 while the child is still running. A child ended by a
        // signal has no exit status and also gives -1.
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    // Collects the killed child; this wait may block, because SIGKILL cannot be caught or ignored.
    waitpid(child, &status, 0);
    return -1;
}

TEST(Scanner, ReadsATerminalLineByLine)
{
    // From a terminal the scanner takes each line as soon as it is complete:
    // the syntax error after "foo" ends the parse although the input has not
    // ended. A block read would still be waiting for more bytes.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after grantpt and unlockpt have been called on the master.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const int status = inChild(
        slave,
        [] {
            RctSys rs;
            rsin_driver driver(&rs);
            return driver.parse("-");
        },
        [master] { ASSERT_EQ(write(master, "foo\n", 4), 4); });
    // 1 is the parser's result for the syntax error. Had the child waited for more input, inChild
    // would have killed it and returned -1. The master stays open until after this point, so the
    // child sees no end of input.
    EXPECT_EQ(status, 1);
    close(slave);
    close(master);
}

TEST(Scanner, StandardInputIsClosedAfterTheParse)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The 14 bytes fit into the pipe's buffer, so this write completes although nobody is reading
    // yet.
    ASSERT_EQ(write(fds[1], "reactions { }\n", 14), 14);
    // Has to happen before the fork: if the child inherited an open write end, its read would
    // never reach the end of the input.
    close(fds[1]);
    const int status = inChild(fds[0], [] {
        RctSys rs;
        rsin_driver driver(&rs);
        // The exit codes tell the outcomes apart: 3 when the parse failed, 4 when descriptor 0 is
        // still open afterwards, 0 when it is closed.
        if (driver.parse("-") != 0)
            return 3;
        // F_GETFD changes nothing and fails with -1 on a descriptor that is not open, which makes
        // it a plain test for a closed one.
        return fcntl(0, F_GETFD) == -1 ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    // The child closed only its own copies of the descriptors; the parent's read end is still open
    // and is released here.
    close(fds[0]);
}

}  // namespace
