#ifndef KORVANE_INPUT_RSIN_DRIVER_H
#define KORVANE_INPUT_RSIN_DRIVER_H

#include <string>

class RctSys;
struct FormRSCTL;
namespace yy {
class location;
}

// Ties the run to the input layer: opens the input for the scanner, runs the
// parser, prints every message of the input layer, and keeps the property's
// formula tree for the check.
class rsin_driver {
public:
    explicit rsin_driver(RctSys* rctsys);
    virtual ~rsin_driver();

    RctSys* rs;
    FormRSCTL* formula;
    bool trace_scanning;
    std::string file;
    bool trace_parsing;

    int parse(const std::string& f);
    void scan_begin();
    void scan_end();
    void error(const yy::location& l, const std::string& m);
    void error(const std::string& m);
    FormRSCTL* getFormRSCTL();
};

#endif
