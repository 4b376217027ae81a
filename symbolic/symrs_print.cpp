// Decoding state sets back into text.
#include <iostream>

#include "frontend/messages.h"
#include "frontend/options.h"
#include "symbolic/symrs.h"

// For a set of several states this lists every atom present in any of them.
std::string SymRS::decodedStateToStr(const BDD& state) const
{
    std::string text = "{ ";
    for (uint32_t i = 0; i < totalAtoms; ++i)
        if (!((*pv)[i] * state).IsZero())
            text += rs->atomNames[i] + " ";
    return text + "}";
}

// One line per state, in the order the layer picks them.
void SymRS::printDecodedStates(const BDD& states) const
{
    BDD rest = states;
    while (!rest.IsZero()) {
        const BDD state = rest.PickOneMinterm(*pv);
        std::cout << decodedStateToStr(state) << std::endl;
        if (verboseAt(opts, 10)) {
            state.PrintMinterm();
            std::cout << std::endl;
        }
        rest -= state;
    }
}
