// Placeholder until the scanner and parser land: the driver cannot read input yet.
#include "input/rsin_driver.h"

#include <cstdlib>
#include <iostream>

rsin_driver::rsin_driver(RctSys* rctsys)
    : rs(rctsys), formula(nullptr), trace_scanning(false), trace_parsing(false)
{
}

rsin_driver::~rsin_driver() = default;

int rsin_driver::parse(const std::string& f)
{
    file = f;
    std::cerr << "korvane: reading input files is not built yet" << std::endl;
    std::exit(1);
}

FormRSCTL* rsin_driver::getFormRSCTL() { return formula; }
