// Placeholder until the model checker lands.
#include "checker/mc.h"

#include <cstdlib>
#include <iostream>

namespace {
[[noreturn]] void notBuilt()
{
    std::cerr << "korvane: the model checker is not built yet" << std::endl;
    std::exit(1);
}
}  // namespace

void ModelChecker::printReach() { notBuilt(); }
void ModelChecker::printReachWithSucc() { notBuilt(); }
bool ModelChecker::checkRSCTL(FormRSCTL*) { notBuilt(); }
bool ModelChecker::checkRSCTLfull(FormRSCTL*) { notBuilt(); }
