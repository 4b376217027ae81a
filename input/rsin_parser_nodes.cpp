/*
 * Builds the tree nodes for formulas and context expressions. The leaf builders go through the
 * general ones with null children and then add the name, so operator and children are set in one
 * place per node type.
 */
#include "input/rsin_parser_nodes.h"

BoolContexts* contextEntity(std::string* name)
{
    BoolContexts* node = contextNode(BCTX_ENTITY, nullptr);
    node->entityName = *name;
    delete name;
    return node;
}

BoolContexts* contextNode(uint8_t oper, BoolContexts* a, BoolContexts* b)
{
    BoolContexts* node = new BoolContexts();
    node->oper = oper;
    node->arg[0] = a;
    node->arg[1] = b;
    return node;
}

FormRSCTL* formulaAtom(std::string* name)
{
    FormRSCTL* node = formulaNode(RSCTL_ATOM, nullptr);
    node->atomName = *name;
    delete name;
    return node;
}

FormRSCTL* formulaNode(uint8_t oper, FormRSCTL* f, FormRSCTL* g)
{
    FormRSCTL* node = new FormRSCTL();
    node->oper = oper;
    node->arg[0] = f;
    node->arg[1] = g;
    return node;
}

FormRSCTL* listedNode(uint8_t oper, ContextList* contexts, FormRSCTL* f, FormRSCTL* g)
{
    FormRSCTL* node = formulaNode(oper, f, g);
    // The node keeps the pointer, not a copy, so the list must live as long as the node does.
    node->actionSets = contexts;
    return node;
}

FormRSCTL* expressionNode(uint8_t oper, BoolContexts* expression, FormRSCTL* f, FormRSCTL* g)
{
    FormRSCTL* node = formulaNode(oper, f, g);
    node->boolContexts = expression;
    return node;
}
