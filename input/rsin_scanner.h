#ifndef KORVANE_INPUT_RSIN_SCANNER_H
#define KORVANE_INPUT_RSIN_SCANNER_H

// The flex scanner of the input language. Its state is process-wide: one
// input stream, one buffer, one trace switch, so one scan runs at a time.

#include <cstdio>

#include "rsin_parser.hh"

class rsin_driver;

// One token per call: writes the value of IDENTIFIER and NUMBER, advances
// the location over the token, and returns the token number (0 at the end).
#define YY_DECL int yylex(yy::rsin_parser::semantic_type* yylval, yy::location* yylloc, rsin_driver& driver)
YY_DECL;

extern FILE* yyin;         // set before the first call
extern int yy_flex_debug;  // non-zero: flex's debug trace on standard error
int yylex_destroy();       // releases the buffer; the next call starts afresh

#endif
