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

std::string SymRS::stateText(const std::vector<bool>& present) const
{
    std::string text = "{ ";
    for (uint32_t i = 0; i < totalAtoms; ++i)
        if (present[i])
            text.append(rs->atomNames[i]).append(" ");
    return text.append("}");
}

// One line per state, streamed as the walk over the diagram finds them.
void SymRS::printDecodedStates(const BDD& states) const
{
    states.ForEachMinterm(*pv, [&](const std::vector<bool>& present) {
        std::cout << stateText(present) << std::endl;
        if (verboseAt(opts, 10)) {
            cuddMgr->bddComputeCube(*pv, present).PrintMinterm();
            std::cout << std::endl;
        }
    });
}
