#pragma once
// A running "GameSwapTiles" scene in a headless runtime, with helpers to touch, click and
// drag pieces by real injected input and to read the placement back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "src/game/game_swap_tiles.h"
#include "tests/src/game/puzzle_scene.h"

namespace game_test {

using engine::SpriteRenderer;
using Games::SwapTiles::GameSwapTiles;

constexpr const char* kSwapSound = "audio: one-shot Sounds/swap on Main Camera";
constexpr const char* kSwapVictorySound = "audio: one-shot Sounds/victory on Main Camera";

// Within `tolerance` world units.
inline testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) {
    if (glm::length(a - b) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Opens the puzzle's protected steps to the tests, through pointers to members taken in a
// class that may name them.
struct SwapTilesSteps : GameSwapTiles {
    using GameSwapTiles::PutSpriteIntoEmptyBucket;
    using GameSwapTiles::RemoveAllSpritesFromBuckets;
    using GameSwapTiles::StartNewGame;
};

class SwapTilesScene : public PuzzleSceneTest {
protected:
    // Loads the scene (after the selection, if any, has been set) and runs its first frame.
    void Start(std::uint64_t seed = 1, glm::ivec2 size = {540, 960}) {
        LoadScene("GameSwapTiles", seed, size);
        game = cameraObject->getComponent<GameSwapTiles>();
        hub = cameraObject->getComponent<TouchScreen>();
        ASSERT_TRUE(game && hub);
        // Sounds of known names, whatever the assets folder holds.
        game->audioSwapTile = Clip("Sounds/swap");
        SetClipField(*game, "audioVictory", Clip("Sounds/victory", 1.0));
        Step();
    }

    // --- the board
    SpriteRenderer* Piece(size_t i) const { return game->Sprites().at(i).get(); }
    SpriteRenderer* Bucket(size_t i) const { return game->Buckets().at(i).get(); }
    size_t Count() const { return game->Sprites().size(); }
    // For each piece in tile order, the index of the bucket it lies in (-1: none).
    std::vector<int> Layout() const {
        std::vector<int> out;
        for (size_t i = 0; i < Count(); ++i) {
            int at = -1;
            for (size_t b = 0; b < Count(); ++b)
                if (game->GetSpriteInBucket(*Bucket(b)) == Piece(i)) at = static_cast<int>(b);
            out.push_back(at);
        }
        return out;
    }
    static glm::vec3 Slot(const SpriteRenderer& bucket) {
        return bucket.transform().position() + glm::vec3(0, 0, -1);
    }
    glm::vec3 Slot(size_t bucket) const { return Slot(*Bucket(bucket)); }
    glm::vec3 PosOf(const SpriteRenderer* s) const { return s->transform().position(); }
    // Piece p into bucket layout[p], for every piece, through the puzzle's own puts (which
    // play the swap sound: call before capturing the log).
    void Arrange(const std::vector<int>& layout) {
        for (size_t p = 0; p < layout.size(); ++p)
            game->AttemptToPutSpriteIntoBucket(*Piece(p), *Bucket(static_cast<size_t>(layout[p])));
        ASSERT_EQ(Layout(), layout);
    }
    // Solved but for pieces a and b, which lie in each other's buckets.
    void ArrangeSolvedBut(size_t a, size_t b) {
        std::vector<int> layout;
        for (size_t i = 0; i < Count(); ++i) layout.push_back(static_cast<int>(i));
        std::swap(layout[a], layout[b]);
        Arrange(layout);
    }
    void NewGame() { (game->*(&SwapTilesSteps::StartNewGame))(); }

    // Every bucket holds exactly one piece, every piece rests at its bucket's slot, none is
    // tinted and none is selected or picked up.
    void ExpectFreshDeal() const {
        ASSERT_EQ(game->CurPlacement().size(), Count());
        std::set<const SpriteRenderer*> buckets, pieces;
        for (const auto& p : game->CurPlacement()) {
            buckets.insert(p->bucket.get());
            pieces.insert(p->sprite.get());
            EXPECT_TRUE(Near(PosOf(p->sprite.get()), Slot(*p->bucket)));
        }
        EXPECT_EQ(buckets.size(), Count());
        EXPECT_EQ(pieces.size(), Count());
        for (size_t i = 0; i < Count(); ++i) EXPECT_EQ(Piece(i)->color, engine::Color::white());
        EXPECT_EQ(game->SelectedSprite(), nullptr);
        EXPECT_EQ(game->DraggedSprite(), nullptr);
    }

    // --- input (screen pixels, y up)
    using PuzzleSceneTest::ScreenOf;
    glm::vec2 ScreenOf(const SpriteRenderer* s) const { return ScreenOf(PosOf(s)); }
    // Pixels per world unit on screen.
    float PixelsPerUnit() const {
        return ScreenOf(glm::vec3(1, 0, 0)).x - ScreenOf(glm::vec3(0, 0, 0)).x;
    }
    void Touch(engine::TouchPhase phase, glm::vec2 pixels, int finger = 1) {
        input().injectTouch(finger, phase, pixels);
        Step();
    }
    void TapScreen(glm::vec2 pixels, int finger = 1) {
        Touch(engine::TouchPhase::Began, pixels, finger);
        Touch(engine::TouchPhase::Ended, pixels, finger);
    }
    void TapPiece(const SpriteRenderer* s) { TapScreen(ScreenOf(s)); }
    // Finger down at `from`, `steps` moves in a straight line to `to`, then up at `to`.
    void DragTouch(glm::vec2 from, glm::vec2 to, int steps = 12, int finger = 1) {
        Touch(engine::TouchPhase::Began, from, finger);
        for (int i = 1; i <= steps; ++i)
            Touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)),
                  finger);
        Touch(engine::TouchPhase::Ended, to, finger);
    }
    void DragMouse(glm::vec2 from, glm::vec2 to, int steps = 12) {
        input().injectMouseButton(0, true, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            input().injectMouseMove(from + (to - from) * (float(i) / float(steps)));
            Step();
        }
        input().injectMouseButton(0, false, to);
        Step();
    }

    GameSwapTiles* game = nullptr;
    TouchScreen* hub = nullptr;
};

}  // namespace game_test
