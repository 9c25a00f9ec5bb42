#include "src/util/disjoint_set.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using DisjointSet::Node;

TEST(DisjointSetTest, FreshNodeIsItsOwnRoot) {
    Node node;
    EXPECT_EQ(node.parent, &node);
    EXPECT_EQ(node.rank, 0);
    EXPECT_EQ(node.GetRootOfSetRecursively(), &node);
}

TEST(DisjointSetTest, RanksAndRoots) {
    Node a, b, c, d, e;
    a.JoinSetsWith(b);  // equal ranks: the receiver's root wins and grows
    EXPECT_EQ(b.GetRootOfSetRecursively(), &a);
    EXPECT_EQ(a.rank, 1);

    c.JoinSetsWith(b);  // a fresh node joining a rank-1 set goes under its root
    EXPECT_EQ(c.GetRootOfSetRecursively(), &a);
    EXPECT_EQ(a.rank, 1);
    EXPECT_EQ(c.rank, 0);

    a.JoinSetsWith(c);  // already one set: nothing changes
    EXPECT_EQ(a.rank, 1);
    EXPECT_EQ(c.parent, &a);

    d.JoinSetsWith(e);
    e.JoinSetsWith(b);  // two rank-1 roots: the receiver's root (d) wins with rank 2
    EXPECT_EQ(a.GetRootOfSetRecursively(), &d);
    EXPECT_EQ(d.rank, 2);
    EXPECT_EQ(a.rank, 1);
}

TEST(DisjointSetTest, RootSearchCompressesThePath) {
    Node chain[5];
    for (int i = 1; i < 5; ++i) chain[i].parent = &chain[i - 1];  // 4 -> 3 -> 2 -> 1 -> 0
    EXPECT_EQ(chain[4].GetRootOfSetRecursively(), &chain[0]);
    for (const Node& node : chain) EXPECT_EQ(node.parent, &chain[0]);
}

// Random joins against plain set labels: the same partition, and every root's rank
// bounded by log2 of its set's size.
TEST(DisjointSetTest, MatchesSetLabelsOverRandomJoins) {
    constexpr int N = 400;
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<int> label(N);
    for (int i = 0; i < N; ++i) {
        nodes.push_back(std::make_unique<Node>());
        label[static_cast<std::size_t>(i)] = i;
    }
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(0, N - 1);
    for (int step = 0; step < 600; ++step) {
        const auto a = static_cast<std::size_t>(pick(rng));
        const auto b = static_cast<std::size_t>(pick(rng));
        nodes[a]->JoinSetsWith(*nodes[b]);
        const int from = label[b];
        const int to = label[a];
        for (int& l : label) {
            if (l == from) l = to;
        }
        const auto x = static_cast<std::size_t>(pick(rng));
        const auto y = static_cast<std::size_t>(pick(rng));
        ASSERT_EQ(nodes[x]->GetRootOfSetRecursively() == nodes[y]->GetRootOfSetRecursively(),
                  label[x] == label[y])
            << "step " << step;
    }
    std::map<Node*, int> sizes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* root = nodes[i]->GetRootOfSetRecursively();
        ++sizes[root];
        for (std::size_t j = 0; j < i; ++j) {
            ASSERT_EQ(root == nodes[j]->GetRootOfSetRecursively(), label[i] == label[j]);
        }
    }
    for (const auto& [root, size] : sizes) EXPECT_LE(1 << root->rank, size);
}

}  // namespace
