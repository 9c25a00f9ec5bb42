#pragma once
// DisjointSet::Node: one element of a disjoint-set forest (union-find) with union by rank
// and path compression. Nodes link to each other by address, so a node stays where it was
// made (it can be neither copied nor moved) and must outlive every node of its set.
namespace DisjointSet {

class Node {
public:
    // A set of its own: its parent is itself, its rank 0.
    Node() : parent(this) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The root of this node's set. Every node on the way ends up pointing straight at it.
    Node* GetRootOfSetRecursively();

    // Merges the sets of the two nodes; nothing changes when they share one already. The
    // root of lower rank goes under the other; on equal ranks this node's root stays root
    // and its rank grows by one.
    void JoinSetsWith(Node& otherNode);

    Node* parent;  // this node itself when it is the root of its set
    int rank = 0;  // an upper bound of the height of the tree below a root
};

}  // namespace DisjointSet
