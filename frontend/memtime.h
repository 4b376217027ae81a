#ifndef KORVANE_FRONTEND_MEMTIME_H
#define KORVANE_FRONTEND_MEMTIME_H

#include <cstdint>

// Total size of this process in pages (first field of /proc/<pid>/statm),
// or 0 when that file cannot be opened.
int32_t memReadStat();

// Current process size in MB.
double processSizeMB();

// User CPU time of this process in seconds (system time not counted).
double userCpuSeconds();

#endif
