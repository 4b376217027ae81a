/*
 * Writes error and diagnostic lines to standard error; a process-wide hook can replace the exit
 * after a fatal one.
 */
#include "frontend/messages.h"

#include <cstdlib>
#include <iostream>

#include "frontend/options.h"

namespace {
FatalErrorExit fatalErrorExit = nullptr;
}

void setFatalErrorExit(FatalErrorExit hook) { fatalErrorExit = hook; }

void fatalError(const char* unit, const char* function, int line, const std::string& message)
{
    std::cerr << "EE: " << unit << " (function " << function << "), line " << line << ": " << message << std::endl;
    if (fatalErrorExit != nullptr)
        fatalErrorExit();
    // Exit does not unwind the stack: destructors of the callers' locals do not run.
    std::exit(1);
}

void diagnostic(const Options* opts, unsigned level, const char* unit, const char* function, int line,
                const std::string& message)
{
    // The caller has already built message, even when nothing is printed.
    if (!verboseAt(opts, level))
        return;
    std::cerr << "ii VERBOSE(" << level << "): " << unit << " (" << function << ":" << line << "): " << message
              << std::endl;
}
