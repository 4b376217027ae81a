/*
 * Pins the exact text printStatistics writes for given Options fields, with and without the STAT
 * line, and checks that the memory and time probes return usable numbers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/memtime.h"
#include "frontend/options.h"
#include "frontend/report.h"

namespace {

TEST(StatisticsReport, UnsetValuesPrintAsZero)
{
    Options opts;
    std::ostringstream out;
    printStatistics(out, opts, true);
    EXPECT_EQ(out.str(), "\n"
                         "Encoding time: 0 sec\n"
                         "Verification time: 0 sec\n"
                         "Encoding memory: 0 MB\n"
                         "Memory (total): 0 MB\n"
                         "TOTAL time: 0 sec\n"
                         "STAT; 0 ; 0 ; 0 ; 0 ; 0\n");
}

TEST(StatisticsReport, FourSignificantDigits)
{
    Options opts;
    // The decimal exponent, 4, is not below the precision of 4, so the default float format turns
    // to exponent form, while 21.25 fits and prints unchanged.
    opts.encTime = 12345.6;
    opts.verifTime = 0.5;
    opts.encMem = 0.000012345;
    opts.totalMem = 21.25;
    std::ostringstream out;
    printStatistics(out, opts, false);
    EXPECT_EQ(out.str(), "\n"
                         "Encoding time: 1.235e+04 sec\n"
                         "Verification time: 0.5 sec\n"
                         "Encoding memory: 1.234e-05 MB\n"
                         "Memory (total): 21.25 MB\n"
                         "TOTAL time: 1.235e+04 sec\n");
    // The precision stays set on the stream.
    out.str("");
    out << 3.14159;
    EXPECT_EQ(out.str(), "3.142");
}

TEST(Measurements, ProcessSizeAndTimeAreReadable)
{
    // Only bounds are checked, as the values differ between runs; CPU time may still read 0.
    EXPECT_GT(memReadStat(), 0);
    EXPECT_GT(processSizeMB(), 0.0);
    EXPECT_GE(userCpuSeconds(), 0.0);
}

}  // namespace
