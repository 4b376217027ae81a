// Placeholder until the symbolic encoding lands.
#include "symbolic/symrs.h"

#include <cstdlib>
#include <iostream>

void SymRS::encode()
{
    std::cerr << "korvane: the symbolic encoding is not built yet" << std::endl;
    std::exit(1);
}
