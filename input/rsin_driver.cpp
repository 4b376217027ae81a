/*
 * Takes one input from opening to release. parse() records the name, has scan_begin() set the
 * scanner's global stream and trace flag, lets the parser run with this driver passed along, and
 * ends with scan_end(). The trace switches are read on the way in, so they have to be set before
 * parse() is called.
 */
#include "input/rsin_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "frontend/messages.h"
#include "input/location.h"
#include "input/rsin_scanner.h"

rsin_driver::rsin_driver(RctSys* rctsys) : rs(rctsys), formula(nullptr), trace_scanning(false), trace_parsing(false) {}

rsin_driver::~rsin_driver() = default;

int rsin_driver::parse(const std::string& f)
{
    file = f;
    scan_begin();
    yy::rsin_parser parser(*this);
    parser.set_debug_level(trace_parsing ? 1 : 0);
    // The result is held back so that scan_end() also runs after a failed parse; zero means
    // success.
    const int result = parser.parse();
    scan_end();
    return result;
}

void rsin_driver::scan_begin()
{
    yy_flex_debug = trace_scanning ? 1 : 0;
    if (file.empty() || file == "-") {
        yyin = stdin;
        return;
    }
    yyin = std::fopen(file.c_str(), "r");
    if (yyin == nullptr) {
        error("cannot open " + file + ": " + std::strerror(errno));
        std::exit(1);
    }
}

void rsin_driver::scan_end()
{
    std::fclose(yyin);  // standard input too
    // Release the scanner's buffer, so that nothing of this input is left
    // behind and a later parse starts from a fresh buffer.
    yylex_destroy();
}

void rsin_driver::error(const yy::location& l, const std::string& m) { std::cerr << l << ": " << m << std::endl; }

void rsin_driver::error(const std::string& m) { std::cerr << m << std::endl; }

FormRSCTL* rsin_driver::getFormRSCTL()
{
    // The constructor leaves formula null, so null here means that no property has been stored
    // since.
    if (formula == nullptr)
        fatalError("rsin_driver", "getFormRSCTL", 41, "RSCTL formula was not supplied!");
    return formula;
}
