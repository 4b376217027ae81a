// Entry point: reads the command line, refuses a run that cannot start,
// parses the input and runs the chosen tasks in their fixed order.

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "checker/mc.h"
#include "formula/formrsctl.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "frontend/report.h"
#include "frontend/task_stack.h"
#include "frontend/usage.h"
#include "input/rsin_driver.h"
#include "model/rs.h"
#include "symbolic/symrs.h"

namespace {

const char* const kUnit = "main";

// Both long options make getopt_long return 0 with the index of the entry.
// glibc calls an abbreviation such as --trace ambiguous only when the entries
// it matches differ in argument, flag or value, so the second entry returns
// its 0 through a flag pointer (whose value nothing reads); with two equal
// entries --trace would silently mean --trace-parsing.
int traceScanningFlag = 0;
const struct option long_options[] = {
    {"trace-parsing", no_argument, nullptr, 0},
    {"trace-scanning", no_argument, &traceScanningFlag, 1},
    {nullptr, no_argument, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv)
{
    RctSys rs;
    rsin_driver driver(&rs);
    Options* opts = new Options();

    bool bmc = true;
    bool statLine = false;
    bool badOption = false;
    bool taskCheck = false, taskPrintSystem = false, taskReactions = false, taskReach = false, taskSucc = false;

    int c;
    int optionIndex = 0;
    while ((c = getopt_long(argc, argv, "cbBmpPrsStTvxz", long_options, &optionIndex)) != -1) {
        switch (c) {
        case 0: {
            const char* name = long_options[optionIndex].name;
            std::cout << "option " << name;
            if (optarg != nullptr)
                std::cout << " with arg " << optarg;
            std::cout << std::endl;
            if (std::strcmp(name, "trace-parsing") == 0)
                driver.trace_parsing = true;
            else if (std::strcmp(name, "trace-scanning") == 0)
                driver.trace_scanning = true;
            break;
        }
        case 'b': bmc = false; break;
        case 'B':
            opts->measure = true;
            statLine = true;
            break;
        case 'c': taskCheck = true; break;
        case 'm': opts->measure = true; break;
        case 'p': opts->showProgress = true; break;
        case 'P': taskPrintSystem = true; break;
        case 'r': taskReactions = true; break;
        case 's': taskReach = true; break;
        case 't': taskSucc = true; break;
        case 'v': opts->verbose++; break;
        case 'x': opts->partTrans = true; break;
        case 'z':
            opts->reorderReach = true;
            opts->reorderTrans = true;
            break;
        default: badOption = true; break;  // also S and T, which have no meaning
        }
    }
    rs.opts = opts;

    if (optind >= argc) {
        std::cout << "Missing input file" << std::endl;
        printUsage(std::cout, argv[0]);
        return 100;
    }
    std::string inputFile = argv[optind];
    if (badOption) {
        printUsage(std::cout, argv[0]);
        return 100;
    }
    if (!(taskCheck || taskPrintSystem || taskReactions || taskReach || taskSucc))
        fatalError(kUnit, kUnit, 152, "No task specified: -c, -f, -P, -r, or -s needs to be used");

    if (verboseAt(opts, 1)) {
        std::cout << "Verbose level: " << opts->verbose << std::endl;
        diagnostic(opts, 1, kUnit, kUnit, 160, "Parsing " + inputFile);
    }
    if (driver.parse(inputFile) != 0)
        fatalError(kUnit, kUnit, 164, "Parse error");

    if (taskReactions)
        rs.showReactions();
    if (taskPrintSystem)
        rs.printSystem();

    if (taskReach || taskSucc || taskCheck) {
        auto runTasks = [&] {
            SymRS srs;
            srs.setUp(&rs, opts);
            srs.encode();

            ModelChecker mc;
            mc.borrow(&srs);
            if (taskReach)
                mc.printReach();
            if (taskSucc)
                mc.printReachWithSucc();
            if (taskCheck) {
                FormRSCTL* formula = driver.getFormRSCTL();
                if (bmc)
                    mc.checkRSCTL(formula);
                else
                    mc.checkRSCTLfull(formula);
            }
        };  // the encoding's atom-to-context map goes with the SymRS here
        // Present-state and successor variables of every atom, one variable
        // per context entity.
        size_t variables = 2 * rs.atomNames.size() + rs.actionAtoms.size();
        size_t stackBytes = taskStackBytes(variables);
        if (int error = runOnStack(stackBytes, runTasks); error != 0)
            fatalError(kUnit, kUnit, 170,
                       "Cannot set up a stack of " + std::to_string(stackBytes / 1024) + " KB for " +
                           std::to_string(variables) + " BDD variables: " + std::strerror(error));
    }

    if (opts->measure)
        printStatistics(std::cout, *opts, statLine);

    delete opts;
    // Output that could not be written (a full disk, a closed pipe) means the
    // run did not complete, whatever it printed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::cerr << "korvane: cannot write standard output" << std::endl;
        return 1;
    }
    return 0;
}
