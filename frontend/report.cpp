/*
 * Prints the time and memory figures held in Options as labelled lines and, when asked, repeats
 * them on one line separated by semicolons.
 */
#include "frontend/report.h"

#include "frontend/options.h"

void printStatistics(std::ostream& out, const Options& opts, bool statLine)
{
    const double total = opts.encTime + opts.verifTime;
    out << std::endl;
    // General notation with 4 significant digits; the precision stays set for the rest of the run.
    out.precision(4);
    out << "Encoding time: " << opts.encTime << " sec" << std::endl;
    out << "Verification time: " << opts.verifTime << " sec" << std::endl;
    out << "Encoding memory: " << opts.encMem << " MB" << std::endl;
    out << "Memory (total): " << opts.totalMem << " MB" << std::endl;
    // With four significant digits a total of 12345.6 seconds appears as 1.235e+04, and one of
    // 12.3456 as 12.35.
    out << "TOTAL time: " << total << " sec" << std::endl;
    if (statLine)
        out << "STAT; " << opts.encTime << " ; " << opts.verifTime << " ; " << opts.encMem << " ; " << opts.totalMem
            << " ; " << total << std::endl;
}
