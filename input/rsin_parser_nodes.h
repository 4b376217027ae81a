#ifndef KORVANE_INPUT_RSIN_PARSER_NODES_H
#define KORVANE_INPUT_RSIN_PARSER_NODES_H

// The nodes that the grammar's actions build. Every node is created on the
// heap with all its fields set and is never released; the names passed in
// are the scanner's strings, which these builders release after copying.

#include <cstdint>
#include <string>

#include "formula/formrsctl.h"

BoolContexts* contextEntity(std::string* name);
BoolContexts* contextNode(uint8_t oper, BoolContexts* a, BoolContexts* b = nullptr);

FormRSCTL* formulaAtom(std::string* name);
FormRSCTL* formulaNode(uint8_t oper, FormRSCTL* f, FormRSCTL* g = nullptr);
// Restricted quantifiers: by an explicit context list, or by an expression.
FormRSCTL* listedNode(uint8_t oper, ContextList* contexts, FormRSCTL* f, FormRSCTL* g = nullptr);
FormRSCTL* expressionNode(uint8_t oper, BoolContexts* expression, FormRSCTL* f, FormRSCTL* g = nullptr);

#endif
