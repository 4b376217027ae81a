/*
 * Prints the banner and option list from a fixed table, one entry per output line, and fills in
 * the one line that depends on how the program was started.
 */
#include "frontend/usage.h"

void printUsage(std::ostream& out, const char* programName)
{
    // The array length comes from the initializer, so a line can be added or removed without
    // adjusting a count.
    const char* const lines[] = {
        "",
        " **********************************",
        " **Korvane**",
        " **********************************",
        "",
        "   Version:   1.0alpha",
        "   Contact:   the Korvane developers <korvane-dev@example.org>",
        "",
        nullptr,  // the usage line, built below
        "",
        " -b   -- disable bounded model checking (BMC) heuristic",
        " -c   -- perform RSCTL model checking",
        " -p   -- show progress (where possible)",
        " -P   -- print parsed system",
        " -r   -- print reactions",
        " -s   -- print the set of all the reachable states",
        " -t   -- print the set of all the reachable states with their successors",
        " -x   -- use partitioned transition relation (may use less memory)",
        " -z   -- use reordering of the BDD variables",
        " -v   -- verbose (can be used more than once to increase verbosity)",
        "",
        " Benchmarking options:",
        " -m   -- measure and display time and memory usage",
        " -B   -- display an easy to parse summary (enables -m)",
        "",
    };
    for (const char* line : lines) {
        // The null entry is a placeholder, not an end mark, and is caught here because streaming a
        // null character pointer is undefined.
        if (line == nullptr)
            out << " Usage: " << programName << " [options] <inputfile>" << std::endl;
        else
            out << line << std::endl;
    }
}
