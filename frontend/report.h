#ifndef KORVANE_FRONTEND_REPORT_H
#define KORVANE_FRONTEND_REPORT_H

#include <ostream>

struct Options;

// The statistics report of -m; with statLine also the one-line "STAT; " summary of -B.
void printStatistics(std::ostream& out, const Options& opts, bool statLine);

#endif
