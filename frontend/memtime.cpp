/*
 * Samples the process itself: its size from procfs, converted to MB, and its user CPU time from
 * getrusage.
 */
#include "frontend/memtime.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "frontend/messages.h"

int32_t memReadStat()
{
    char path[256];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(getpid()));
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    int pages = 0;
    if (std::fscanf(file, "%d", &pages) == EOF)
        fatalError("memtime", "memReadStat", 51, "EOF");
    std::fclose(file);
    return pages;
}

double processSizeMB()
{
    // Widened before multiplying: 600000 pages of 4096 bytes are 2457600000, too many for int32_t.
    int64_t bytes = static_cast<int64_t>(memReadStat()) * static_cast<int64_t>(getpagesize());
    // The factor is 1/1048576: 256 pages of 4096 bytes give 1.0.
    return static_cast<double>(bytes) * 9.5367431640625e-07;
}

double userCpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}
