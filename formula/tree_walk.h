#ifndef KORVANE_FORMULA_TREE_WALK_H
#define KORVANE_FORMULA_TREE_WALK_H

// Walks over formula and context-expression trees with an explicit stack
// instead of recursion, so that the nesting depth of a property is bounded
// by memory alone, never by the call stack.

#include <vector>

// The nodes of a tree, each before its operands, the whole subtree of the
// first operand before that of the second. Only the operands that the
// node's code takes (Node::operands) are visited.
//
// Read backwards, the sequence lists each node after all of its operands,
// the subtree of the second operand before that of the first: the order of
// a bottom-up evaluation that evaluates the second operand first.
template <typename Node> std::vector<Node*> preorder(Node* root)
{
    std::vector<Node*> order;
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        for (int i = node->operands() - 1; i >= 0; --i)
            pending.push_back(node->arg[i]);
    }
    return order;
}

#endif
