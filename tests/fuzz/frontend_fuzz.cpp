// Fuzz target for the front end: one input is the text of an input file. It
// runs the stages that a run with -r -P runs, and the formula text that the
// check prints, on the program's own code:
//   - the scanner, the parser and the model's builders, through the driver;
//   - with the parse accepted: the reactions and the parsed system (on a
//     stream that drops what it is given), the formula text, the fragment
//     test and the operator search;
//   - the formula text parsed again as a property must give the same text
//     and the same fragment test (anything else aborts: a finding);
//   - for inputs of up to kTracedBytes bytes, the parse once more with both
//     debug traces on and the model's diagnostics at verbosity 3.
// The driver reads every input as standard input (file name "-"): the C
// stream stdin is pointed at the input's bytes in memory while it parses.
//
// A run ends at its first fatal error with exit(). Here the exit hook of
// fatalError (the only way the stages above end a run, besides the
// scanner's own fatal errors, which an input in memory cannot reach) throws
// instead, and the harness closes the scanner's input, so that the next
// input starts fresh.
//
// The program keeps its formula trees until the process ends. In one
// process that runs millions of inputs that memory would pile up, so the
// harness replaces the global operator new and delete: what an input
// allocates and does not release is released when the input ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>

#include "formula/formrsctl.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "input/rsin_driver.h"
#include "input/rsin_scanner.h"
#include "model/rs.h"

namespace {

const size_t kTracedBytes = 4096;

// --- allocations of one input ---------------------------------------------

// Every block carries a header; the blocks allocated while an input runs
// are linked into one list until they are released.
struct alignas(std::max_align_t) Block {
    Block* prev;
    Block* next;
    bool tracked;
};
Block tracked{&tracked, &tracked, false};  // list head, never released
bool tracking = false;

void* allocate(size_t size)
{
    Block* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (b == nullptr)
        throw std::bad_alloc();
    b->tracked = tracking;
    if (b->tracked) {
        b->next = tracked.next;
        b->prev = &tracked;
        tracked.next->prev = b;
        tracked.next = b;
    }
    return b + 1;
}

void release(void* p)
{
    if (p == nullptr)
        return;
    Block* b = static_cast<Block*>(p) - 1;
    if (b->tracked) {
        b->prev->next = b->next;
        b->next->prev = b->prev;
    }
    std::free(b);
}

// Releases what the input left allocated: its trees, lists and names.
void releaseInputBlocks()
{
    while (tracked.next != &tracked)
        release(tracked.next + 1);
}

// --- the run's surroundings -------------------------------------------------

// Thrown in place of the exit that ends a run after a fatal error.
struct RunEnded {};

// Takes everything written to it and keeps nothing.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == EOF ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

FILE* nullFile = nullptr;  // for flex's trace, which writes on the C stream stderr

// The input's bytes as a C stream (an empty input as the empty file).
FILE* openInput(const std::string& text)
{
    FILE* f = text.empty() ? std::fopen("/dev/null", "r") : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (f == nullptr) {
        std::perror("frontend_fuzz: the input stream");
        std::abort();
    }
    return f;
}

[[noreturn]] void finding(const std::string& what)
{
    std::fprintf(stderr, "frontend_fuzz: %s\n", what.c_str());
    std::abort();
}

// The result of one parse: whether it was accepted, and the first
// property's text and fragment test when there was one.
struct Parsed {
    bool accepted = false;
    bool hasFormula = false;
    std::string text;
    bool inFragment = false;
};

Parsed parseInput(const std::string& text, bool traces, bool print)
{
    Options opts;
    opts.verbose = traces ? 3 : 0;
    RctSys rs;
    rs.opts = &opts;
    rsin_driver driver(&rs);
    driver.trace_parsing = traces;
    driver.trace_scanning = traces;
    Parsed parsed;
    FILE* const in = stdin;
    FILE* const err = stderr;
    stdin = openInput(text);  // the driver closes it
    if (traces)
        stderr = nullFile;
    try {
        parsed.accepted = driver.parse("-") == 0;
        if (parsed.accepted && print) {
            rs.showReactions();
            rs.printSystem();
        }
        if (driver.formula != nullptr) {
            parsed.hasFormula = true;
            parsed.text = driver.formula->toStr();
            parsed.inFragment = driver.formula->isERSCTL();
            if (!driver.formula->hasOper(RSCTL_ATOM))
                finding("a formula without an atom node: " + parsed.text);
            driver.formula->hasOper(RSCTL_AU_ACT);
        }
    } catch (const RunEnded&) {
        // The parse did not reach the driver's scan_end.
        if (yyin != nullptr)
            std::fclose(yyin);
        yylex_destroy();
    }
    stdin = in;
    stderr = err;
    return parsed;
}

void runInput(const std::string& text)
{
    const Parsed parsed = parseInput(text, false, true);
    if (parsed.hasFormula) {
        const Parsed again = parseInput("rsctl-property { " + parsed.text + " }", false, false);
        if (!again.accepted || again.text != parsed.text)
            finding("the formula text does not read back as itself: " + parsed.text + " -> " + again.text);
        if (again.inFragment != parsed.inFragment)
            finding("the fragment test differs on the formula read back: " + parsed.text);
    }
    if (text.size() <= kTracedBytes) {
        const Parsed traced = parseInput(text, true, false);
        if (traced.accepted != parsed.accepted || traced.text != parsed.text)
            finding("the parse takes another course with the traces on");
    }
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The stages print on std::cout and std::cerr, and flex's trace on the
    // C stream stderr; none of it is looked at. The fuzzer's own reports
    // and the sanitizers' write on file descriptor 2 as before.
    // The buffer is never destroyed: the standard streams flush into it
    // until the very end of the process.
    setFatalErrorExit([] { throw RunEnded(); });
    NullBuffer* nullBuffer = new NullBuffer();
    std::cout.rdbuf(nullBuffer);
    std::cerr.rdbuf(nullBuffer);
    nullFile = std::fopen("/dev/null", "w");
    if (nullFile == nullptr) {
        std::perror("/dev/null");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tracking = true;
    runInput(std::string(reinterpret_cast<const char*>(data), size));
    // Everything runInput made and kept is unreferenced now.
    releaseInputBlocks();
    tracking = false;
    return 0;
}
