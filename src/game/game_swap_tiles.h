#pragma once
// Games::SwapTiles::GameSwapTiles: the swap-tiles puzzle. Every tile gives a piece (its
// clipped sprite, the part of the picture that belongs there) and a bucket (its background,
// a place that holds one piece). Every new game deals the pieces at random into the
// buckets, one per bucket; the player swaps pieces by tapping one and then another, or by
// dragging a piece onto another piece or bucket; the picture is whole when every piece lies
// in its own tile's bucket.
//
// A piece rests at its bucket's slot: the bucket's world position plus (0, 0, -1), one world
// unit nearer the camera (which looks along +z). It stays a child of its own tile wherever
// it lies, so whatever moves a tile moves that tile's piece too.
//
// Touch and drag, from the hub's events (screen pixels, y up), converted to world points by
// the camera on this object:
//   - touch-down on a piece picks it up; the first drag step lifts it 0.5 towards the
//     camera; it then follows the finger one to one while the finger is over any collider;
//   - touch-up drops it: onto the first piece in tile order under its centre, else the first
//     it touches, else the first bucket under its centre, else the first it touches; the
//     piece swaps with that piece or the bucket's occupant, or returns to its slot silently
//     when clear of everything;
//   - a canceled touch puts the picked-up piece back, logging "OnCanceledTap".
// The victory is tested after every tap on a scene object and every lifted or canceled
// touch. While the game is won or the tiles slide together, touches change nothing.
//
// Pieces never stay off their slots: a piece that one finger holds goes back when another
// touch begins or the game is won, and a dragged piece whose touch ends where the hub raises
// no touch-up (over a UI element) goes back at once.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/color.h"
#include "engine/render/sprite_renderer.h"
#include "src/game/game_with_tiles.h"

namespace Games::SwapTiles {

class GameSwapTiles : public GameWithTiles {
    ENGINE_COMPONENT(GameSwapTiles, GameWithTiles)
public:
    // A piece and the bucket it lies in. Placements are shared: whoever finds a piece's
    // placement changes that same object.
    class PlacementInBucket {
    public:
        engine::Ref<engine::SpriteRenderer> bucket;
        engine::Ref<engine::SpriteRenderer> sprite;
    };

    static constexpr int MAX_DEAL_ATTEMPTS = 100;
    static constexpr float DRAG_LIFT = -0.5f;  // world z added at the first drag step

    std::shared_ptr<engine::AudioClip> audioSwapTile;  // played for every swap
    engine::Color markedTileColor{1, 0, 0, 1};         // tint of the selected piece

    // A tap on `obj` (the object whose 2D collider lies under it): a tap on a piece selects
    // it, or swaps it with the selected one; then the victory test.
    void OnObjectTapped(engine::Object& obj) override;

    const std::vector<engine::Ref<engine::SpriteRenderer>>& Buckets() const { return buckets; }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& Sprites() const { return sprites; }
    const std::vector<std::unique_ptr<PlacementInBucket>>& CurPlacement() const {
        return curPlacement;
    }
    engine::SpriteRenderer* SelectedSprite() const { return selectedSprite.get(); }
    engine::SpriteRenderer* DraggedSprite() const { return draggedSprite.get(); }
    bool HasDragged() const { return hasDragged; }

    // The placement operations, open to callers that drive the puzzle directly.
    void AttemptToPutSpriteIntoBucket(engine::SpriteRenderer& sprite,
                                      engine::SpriteRenderer& bucket);
    void SwapSprites(engine::SpriteRenderer& s1, engine::SpriteRenderer& s2);
    engine::SpriteRenderer* GetSpriteInBucket(const engine::SpriteRenderer& bucket) const;
    PlacementInBucket* GetPlacementOfSprite(const engine::SpriteRenderer& sprite) const;
    // The world position (x, y, z) of the piece's object.
    glm::vec3 GetClippedSpritePosition(const engine::SpriteRenderer& sprite) const;
    void SetClippedSpritePosition(engine::SpriteRenderer& sprite, glm::vec3 pos);
    bool IsSpriteInSolution(const engine::SpriteRenderer& sprite) const;
    bool AreAllSpritesPlaced() const;
    bool IsEachSpriteInCorrectBucket() const;
    // Whether some current placement names the same piece and the same bucket.
    bool IsPlacemenetPresent(const PlacementInBucket& placement) const;
    void MarkSprite(engine::SpriteRenderer& sprite);
    void UnmarkSprite(engine::SpriteRenderer& sprite);

    // Moves, undo and saved boards: swap_tiles_moves.cpp.
    bool CanTakeBack() const override;
    bool TakeBack(const Move& move) override;
    BoardState ReadBoard() const override;
    bool RestoreBoard(const BoardState& state, std::string& why) override;

protected:
    void OnAwake() override;
    void StartNewGame() override;
    void DoGenerateTask() override {}
    // Taps come through OnObjectTapped; the board's tile taps are never reached.
    void OnTileTapped(Tile& tile) override { (void)tile; }
    bool AreVictoryConditionsMet() override;
    // Puts a piece still held by a finger back at its slot, then slides the tiles together.
    void OnGameWon() override;
    void onEnable() override;
    void onDisable() override;
    // The back key (Game), then ReturnPieceOfAnUnseenLift.
    void update() override;

    void EnableTouchEvents();
    void DisableTouchEvents();
    void RemoveAllSpritesFromBuckets();
    void UnmarkAllSprites();
    // The deal of a new game (PutSpritesRandomlyIntoBuckets).
    void PlaceSpritesAtRoundStart();
    // Gives `sprite` the placement in `bucket` and moves it to the bucket's slot, silently;
    // whether the bucket was free is the caller's concern.
    void PutSpriteIntoEmptyBucket(engine::SpriteRenderer& sprite, engine::SpriteRenderer& bucket);

private:
    void GenerateBucketsTaskFromTiles();
    void BuildSpritesList();
    void EnsureAllBucketsReal();
    void EnsureNoDuplicatesInSolution();
    void PutSpritesRandomlyIntoBuckets();
    glm::vec3 SlotPositionOf(const engine::SpriteRenderer& bucket) const;

    void OnTouchDown(glm::vec3 touchPos);
    void OnDrag(glm::vec3 vDistance, glm::vec3 newPos);
    void OnTouchUp(glm::vec3 touchPos);
    void OnCanceledTap();
    // A dragged piece whose touch has ended with no touch-up or canceled event for this
    // puzzle (the hub raises none when the touch ends over a UI element) goes back to its slot.
    void ReturnPieceOfAnUnseenLift();
    void SelectSprite(engine::SpriteRenderer& sprite);
    void DeselectSprite();
    engine::SpriteRenderer* GetSpriteUnderDraggedSprite() const;
    engine::SpriteRenderer* GetBucketUnderDraggedSprite() const;
    // The world point (x, y, 0) under a screen point; false without a camera.
    bool ScreenToWorld2D(glm::vec3 screenPos, glm::vec3& world) const;
    // Whether some 2D collider lies at the world point (x, y).
    bool IsColliderAt(glm::vec3 world) const;
    // The first piece among the renderers of `obj` and of its active descendants, the
    // object's own first.
    engine::SpriteRenderer* FindPieceInTree(const engine::Object& obj) const;
    // The piece's index in `sprites` (its own tile's index), or -1.
    int IndexOfPiece(const engine::SpriteRenderer& sprite) const;
    int IndexOfBucket(const engine::SpriteRenderer& bucket) const;
    // A swap that two pieces make: the move event, unless it is an undo.
    void ReportSwap(const engine::SpriteRenderer& s1, const engine::SpriteRenderer& s2);

    std::vector<engine::Ref<engine::SpriteRenderer>> buckets;      // bucket i: tile i's Bg
    std::vector<std::unique_ptr<PlacementInBucket>> solution;      // entry i: tile i's pair
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;      // pieces, solution order
    std::vector<std::unique_ptr<PlacementInBucket>> curPlacement;  // where each piece lies
    engine::Ref<engine::SpriteRenderer> selectedSprite;            // tinted by a tap
    engine::Ref<engine::SpriteRenderer> draggedSprite;  // picked up by the latest touch-down
    glm::vec3 lastDragPos{0, 0, 0};              // world point (z = 0) the piece last followed
    glm::vec3 initialDraggedSpritePos{0, 0, 0};  // the picked-up piece's slot position
    bool hasDragged = false;                     // the current touch has moved a picked-up piece
    glm::vec3 bucketSlotOffset{0, 0, -1};
    bool takingBack = false;  // an undo swaps: not a move
};

}  // namespace Games::SwapTiles
