// EdgeSnapper: neighbours that meet a rounding error apart share one whole-pixel edge;
// turned quads and specks keep their corners.
#include "engine/render/edge_snapper.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

using Quad = std::array<Vertex2D, 4>;

Quad Rect(float x0, float y0, float x1, float y1) {
    const auto v = [](float x, float y) { return Vertex2D{{x, y}, Color::white(), {0, 0}}; };
    return {v(x0, y0), v(x1, y0), v(x1, y1), v(x0, y1)};
}

TEST(EdgeSnapperTest, NeighboursMeetingARoundingErrorApartShareOneWholePixelEdge) {
    struct Case {
        float leftEnd, rightStart, edge;
    };
    // Either side of a half pixel, and a pair that would round apart one by one.
    for (const Case c : {Case{100.49999f, 100.50001f, 100.0f}, Case{57.3f, 57.3000031f, 57.0f},
                         Case{86.499996f, 86.500004f, 86.0f}}) {
        Quad a = Rect(10.2f, 5.0f, c.leftEnd, 40.6f);
        Quad b = Rect(c.rightStart, 5.0f, 190.7f, 40.6f);
        EdgeSnapper snapper;
        snapper.add(a.data());
        snapper.add(b.data());
        snapper.snap();
        EXPECT_EQ(a[1].position.x, b[0].position.x) << c.leftEnd;
        EXPECT_EQ(a[1].position.x, c.edge) << c.leftEnd;
        EXPECT_EQ(a[0].position.x, 10.0f);
        EXPECT_EQ(b[1].position.x, 191.0f);
        EXPECT_EQ(a[2].position.y, 41.0f);
        EXPECT_EQ(b[2].position.y, 41.0f);
    }
}

TEST(EdgeSnapperTest, TurnedQuadsAndSpecksKeepTheirCorners) {
    const auto v = [](float x, float y) { return Vertex2D{{x, y}, Color::white(), {0, 0}}; };
    Quad turned = {v(50.3f, 10.1f), v(90.7f, 50.2f), v(50.3f, 90.6f), v(10.1f, 50.2f)};
    Quad speck = Rect(3.3f, 3.3f, 4.6f, 4.6f);
    const Quad turnedBefore = turned, speckBefore = speck;
    EdgeSnapper snapper;
    snapper.add(turned.data());
    snapper.add(speck.data());
    snapper.snap();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(turned[i].position, turnedBefore[i].position);
        EXPECT_EQ(speck[i].position, speckBefore[i].position);
    }
}

TEST(EdgeSnapperTest, DistinctEdgesCloseTogetherDoNotCreepIntoOne) {
    // Corners a little more than the join distance apart, many in a row: each keeps its own
    // rounding instead of being pulled along to the first.
    EdgeSnapper snapper;
    std::vector<Quad> quads;
    quads.reserve(100);
    for (int i = 0; i < 100; ++i) {
        const float x = 10.0f + static_cast<float>(i) * 0.011f;
        quads.push_back(Rect(x, 0.0f, x + 20.0f, 20.0f));
    }
    for (Quad& q : quads) snapper.add(q.data());
    snapper.snap();
    EXPECT_EQ(quads.front()[0].position.x, 10.0f);
    EXPECT_EQ(quads.back()[0].position.x, 11.0f) << "10 + 99 x 0.011 rounds to 11";
}

}  // namespace
}  // namespace engine
