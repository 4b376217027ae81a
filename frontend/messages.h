#ifndef KORVANE_FRONTEND_MESSAGES_H
#define KORVANE_FRONTEND_MESSAGES_H

#include <string>

#include "frontend/options.h"

// The two line formats every unit prints on standard error. Units pass their
// own name and a fixed line number: the numbers are part of the output that
// scripts match, so they must not follow the source layout.

// "EE: UNIT (function FUNC), line N: MESSAGE", then the run ends: through
// the hook of setFatalErrorExit if one is set (it must not return), else
// with exit status 1.
[[noreturn]] void fatalError(const char* unit, const char* function, int line, const std::string& message);

// A harness that runs many inputs in one process sets a hook that throws
// instead of ending the process; null restores the exit.
using FatalErrorExit = void (*)();
void setFatalErrorExit(FatalErrorExit hook);

inline bool verboseAt(const Options* opts, unsigned level) { return opts->verbose >= level; }

// "ii VERBOSE(L): UNIT (FUNC:N): MESSAGE", printed only when verboseAt(opts, level).
void diagnostic(const Options* opts, unsigned level, const char* unit, const char* function, int line,
                const std::string& message);

#endif
