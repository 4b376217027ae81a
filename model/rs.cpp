/*
 * Collects a reaction system piece by piece and prints it back. Names are turned into dense
 * identifiers on entry, and the sets hold identifiers only. Atoms gather in temporary sets until a
 * commit call moves them into the stored reactions or initial states, so the push calls for one
 * item must all come before its commit.
 */
#include "model/rs.h"

#include <iostream>

#include "frontend/messages.h"

namespace {
const char* const kUnit = "rs";
}

void RctSys::addAtom(std::string name)
{
    if (atomIDs.count(name) != 0)
        return;
    // The size before the append is the index the name is about to get, which keeps atomNames and
    // atomIDs inverse to each other. Adding a, b and a again gives a=0 and b=1, and the third call
    // returns early.
    const AtomID id = static_cast<AtomID>(atomNames.size());
    diagnostic(opts, 2, kUnit, "addAtom", 25, "Adding atom: " + name + " index=" + std::to_string(id));
    atomNames.push_back(name);
    atomIDs[name] = id;
}

// The first builder that names an atom creates it, whatever its role.
void RctSys::addToSet(AtomSet& set, std::string name)
{
    if (!hasAtom(name))
        addAtom(name);
    set.insert(getAtomID(name));
}

void RctSys::pushReactant(std::string name) { addToSet(tmpReactants, name); }
void RctSys::pushInhibitor(std::string name) { addToSet(tmpInhibitors, name); }
void RctSys::pushProduct(std::string name) { addToSet(tmpProducts, name); }
void RctSys::addActionAtom(std::string name) { addToSet(actionAtoms, name); }

void RctSys::commitReaction()
{
    diagnostic(opts, 3, kUnit, "commitReaction", 73, "Saving reaction");
    // The sets are copied into the reaction and then emptied; without the clearing, the next
    // reaction would inherit these atoms.
    reactions.push_back(Reaction{tmpReactants, tmpInhibitors, tmpProducts});
    tmpReactants.clear();
    tmpInhibitors.clear();
    tmpProducts.clear();
}

// An initial context may only name atoms introduced earlier in the input.
void RctSys::pushStateAtom(std::string name)
{
    if (!hasAtom(name))
        fatalError(kUnit, "pushStateAtom", 113, "No such entity: " + name);
    tmpState.insert(getAtomID(name));
}

void RctSys::commitInitState()
{
    // initStates is a set, so committing the same state twice stores it once. With no atom pushed
    // beforehand, the empty state is stored.
    initStates.insert(tmpState);
    tmpState.clear();
}

AtomID RctSys::getAtomID(std::string name) const
{
    auto it = atomIDs.find(name);
    if (it == atomIDs.end())
        fatalError(kUnit, "getAtomID", 47, "No such atom: " + name);
    return it->second;
}

std::string RctSys::getAtomName(AtomID id) const
{
    // Identifiers are unsigned and dense, so this one comparison covers every invalid value.
    if (id >= atomNames.size())
        fatalError(kUnit, "getAtomName", 38, "No such atom ID: " + std::to_string(id));
    return atomNames[id];
}

bool RctSys::isActionAtom(AtomID id) const { return actionAtoms.count(id) != 0; }

bool RctSys::hasAtom(std::string name) const { return atomIDs.count(name) != 0; }

std::string RctSys::atomsToStr(const AtomSet& atoms) const
{
    // The leading blank and the blank after each name give " a c " for atoms a and c, and a single
    // blank for an empty set. Identifiers are used as indices unchecked, so they must come from
    // this system.
    std::string text = " ";
    for (AtomID id : atoms)
        text += atomNames[id] + " ";
    return text;
}

void RctSys::showReactions() const
{
    std::cout << "# Reactions:" << std::endl;
    for (const Reaction& r : reactions)
        std::cout << " * (R={" << atomsToStr(r.rctt) << "},I={" << atomsToStr(r.inhib) << "},P={" << atomsToStr(r.prod)
                  << "})" << std::endl;
}

void RctSys::showActionAtoms() const
{
    std::cout << "# Context entities:";
    for (AtomID id : actionAtoms)
        std::cout << " " << getAtomName(id);
    std::cout << std::endl;
}

void RctSys::showInitialStates() const
{
    std::cout << "# Initial states:" << std::endl;
    for (const AtomSet& state : initStates) {
        std::cout << " *";
        for (AtomID id : state)
            std::cout << " " << getAtomName(id);
        std::cout << std::endl;
    }
}

void RctSys::printSystem() const
{
    showInitialStates();
    showActionAtoms();
    showReactions();
}
