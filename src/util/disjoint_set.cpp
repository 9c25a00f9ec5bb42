#include "src/util/disjoint_set.h"

namespace DisjointSet {

// Recursion depth is the path length, which union by rank keeps below log2 of the set size.
Node* Node::GetRootOfSetRecursively() {
    if (parent == this) return this;
    parent = parent->GetRootOfSetRecursively();
    return parent;
}

void Node::JoinSetsWith(Node& otherNode) {
    Node* a = GetRootOfSetRecursively();
    Node* b = otherNode.GetRootOfSetRecursively();
    if (a == b) return;
    if (a->rank < b->rank) {
        a->parent = b;
    } else {
        b->parent = a;
        if (a->rank == b->rank) ++a->rank;
    }
}

}  // namespace DisjointSet
