#ifndef KORVANE_FRONTEND_OPTIONS_H
#define KORVANE_FRONTEND_OPTIONS_H

#include <cstdint>

// Settings of one run and the statistics the stages write back. One record per
// run, owned by main; every other stage holds a non-owning pointer to it.
struct Options {
    uint32_t verbose = 0;       // one per -v; diagnostics of level n print when verbose >= n
    bool showProgress = false;  // -p
    bool measure = false;       // -m, -B
    bool partTrans = false;     // -x: partitioned transition relation
    bool reorderReach = false;  // -z: reorder in the full check's reachability loop
    bool reorderTrans = false;  // -z: reorder after each atom of the relation
    double encTime = 0;         // seconds of user CPU spent encoding
    double encMem = 0;          // MB the process grew while encoding
    double verifTime = 0;       // seconds of user CPU of the last measuring task
    double totalMem = 0;        // process size in MB at the end of that task
};

#endif
