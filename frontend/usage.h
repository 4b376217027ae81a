#ifndef KORVANE_FRONTEND_USAGE_H
#define KORVANE_FRONTEND_USAGE_H

#include <ostream>

// The usage text, with the program name as invoked.
void printUsage(std::ostream& out, const char* programName);

#endif
