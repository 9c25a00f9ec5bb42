#include "src/game/game_swap_tiles.h"

#include <algorithm>
#include <cstddef>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "src/audio/sound.h"
#include "src/util/gfx_utils.h"

namespace Games::SwapTiles {

namespace {

using Placements = std::vector<std::unique_ptr<GameSwapTiles::PlacementInBucket>>;

// The placements as the state dump shows them: one [bucket, piece] pair each.
engine::Value PlacementsValue(const Placements& placements) {
    engine::ValueArray out;
    out.reserve(placements.size());
    for (const auto& p : placements)
        out.push_back(engine::ValueArray{engine::Ref<engine::Component>(p->bucket),
                                         engine::Ref<engine::Component>(p->sprite)});
    return out;
}

bool Contains(const std::vector<engine::Ref<engine::SpriteRenderer>>& list,
              const engine::SpriteRenderer* sprite) {
    for (const auto& s : list)
        if (s.get() == sprite) return true;
    return false;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(GameSwapTiles)
void GameSwapTiles::describe(engine::ClassBuilder<GameSwapTiles>& c) {
    c.field("buckets", &GameSwapTiles::buckets).isPrivate();
    c.custom(
         "solution", engine::ValueKind::Array,
         [](const GameSwapTiles& g) { return PlacementsValue(g.solution); }, nullptr)
        .isPrivate()
        .desc()
        .elementKind = engine::ValueKind::Array;
    c.field("sprites", &GameSwapTiles::sprites).isPrivate();
    c.custom(
         "curPlacement", engine::ValueKind::Array,
         [](const GameSwapTiles& g) { return PlacementsValue(g.curPlacement); }, nullptr)
        .isPrivate()
        .desc()
        .elementKind = engine::ValueKind::Array;
    c.field("selectedSprite", &GameSwapTiles::selectedSprite).isPrivate();
    c.field("draggedSprite", &GameSwapTiles::draggedSprite).isPrivate();
    c.field("lastDragPos", &GameSwapTiles::lastDragPos).isPrivate();
    c.field("initialDraggedSpritePos", &GameSwapTiles::initialDraggedSpritePos).isPrivate();
    c.field("hasDragged", &GameSwapTiles::hasDragged).isPrivate();
    c.field("bucketSlotOffset", &GameSwapTiles::bucketSlotOffset).isPrivate();
    c.field("audioSwapTile", &GameSwapTiles::audioSwapTile);
    c.field("markedTileColor", &GameSwapTiles::markedTileColor);
}

// ---------------------------------------------------------------- creation and new game

void GameSwapTiles::OnAwake() {
    GameWithTiles::OnAwake();
    GenerateBucketsTaskFromTiles();
    BuildSpritesList();
    EnsureAllBucketsReal();
    EnsureNoDuplicatesInSolution();
}

void GameSwapTiles::GenerateBucketsTaskFromTiles() {
    // A tile that was not built (its template left unset) gives neither bucket nor piece.
    buckets.clear();
    solution.clear();
    buckets.reserve(tiles.size());
    solution.reserve(tiles.size());
    for (const engine::Ref<Tile>& tile : tiles) {
        if (tile == nullptr || !tile->Bg() || !tile->ClippedSprite()) continue;
        buckets.emplace_back(tile->Bg());
        auto entry = std::make_unique<PlacementInBucket>();
        entry->bucket = tile->Bg();
        entry->sprite = tile->ClippedSprite();
        solution.push_back(std::move(entry));
    }
}

void GameSwapTiles::BuildSpritesList() {
    sprites.clear();
    sprites.reserve(solution.size());
    for (const auto& entry : solution) sprites.push_back(entry->sprite);
}

void GameSwapTiles::EnsureAllBucketsReal() {
    for (const auto& entry : solution) {
        if (Contains(buckets, entry->bucket.get())) continue;
        const std::string name = entry->bucket != nullptr ? entry->bucket->object().name() : "";
        engine::log::error(name + " specified in the solution was not found in the buckets array");
    }
}

void GameSwapTiles::EnsureNoDuplicatesInSolution() {
    // Every duplicate is reported from both sides.
    for (const auto& a : solution) {
        for (const auto& b : solution) {
            if (a == b) continue;
            if (a->sprite == b->sprite) {
                const std::string name = a->sprite != nullptr ? a->sprite->object().name() : "";
                engine::log::error("Duplicate sprite '" + name + "' found in solutions");
            }
            if (a->bucket == b->bucket) {
                const std::string name = a->bucket != nullptr ? a->bucket->object().name() : "";
                engine::log::error("Duplicate bucket '" + name +
                                   "' found in solutions. It's not allowed to put >1 sprites "
                                   "into the same bucket");
            }
        }
    }
}

void GameSwapTiles::StartNewGame() {
    // Moving the tiles moves their own pieces too; the deal then puts every piece at a slot.
    GameWithTiles::StartNewGame();
    RemoveAllSpritesFromBuckets();
    UnmarkAllSprites();
    PlaceSpritesAtRoundStart();
    selectedSprite = nullptr;
    draggedSprite = nullptr;
}

void GameSwapTiles::OnGameWon() {
    // A piece that another finger still holds goes back to its slot (its own bucket, since
    // the picture is whole) before the tiles slide together; the touch it belongs to
    // changes nothing any more.
    if (draggedSprite != nullptr && hasDragged)
        SetClippedSpritePosition(*draggedSprite, initialDraggedSpritePos);
    draggedSprite = nullptr;
    hasDragged = false;
    GameWithTiles::OnGameWon();
}

void GameSwapTiles::RemoveAllSpritesFromBuckets() {
    curPlacement.clear();
}

void GameSwapTiles::UnmarkAllSprites() {
    for (const engine::Ref<engine::SpriteRenderer>& sprite : sprites)
        if (sprite != nullptr) UnmarkSprite(*sprite);
}

void GameSwapTiles::PutSpritesRandomlyIntoBuckets() {
    // Each attempt is a uniformly random assignment; one that comes out solved is dealt
    // again, at most MAX_DEAL_ATTEMPTS attempts in all, and the last one stands.
    int attempts = 0;
    std::vector<engine::SpriteRenderer*> free;
    free.reserve(buckets.size());
    for (;;) {
        free.clear();
        for (const auto& bucket : buckets) free.push_back(bucket.get());
        for (const engine::Ref<engine::SpriteRenderer>& sprite : sprites) {
            if (free.empty()) continue;  // no free bucket left: the piece stays where it is
            const int k = engine::random::rangeInt(0, static_cast<int>(free.size()));
            engine::SpriteRenderer* bucket = free[static_cast<std::size_t>(k)];
            free.erase(free.begin() + k);
            if (sprite != nullptr && bucket) PutSpriteIntoEmptyBucket(*sprite, *bucket);
        }
        if (!IsEachSpriteInCorrectBucket()) return;
        if (attempts >= MAX_DEAL_ATTEMPTS - 1) return;
        ++attempts;
    }
}

void GameSwapTiles::PlaceSpritesAtRoundStart() {
    PutSpritesRandomlyIntoBuckets();
}

// ---------------------------------------------------------------- placement

glm::vec3 GameSwapTiles::SlotPositionOf(const engine::SpriteRenderer& bucket) const {
    return bucket.transform().position() + bucketSlotOffset;
}

void GameSwapTiles::PutSpriteIntoEmptyBucket(engine::SpriteRenderer& sprite,
                                             engine::SpriteRenderer& bucket) {
    PlacementInBucket* placement = GetPlacementOfSprite(sprite);
    if (!placement) {
        curPlacement.push_back(std::make_unique<PlacementInBucket>());
        placement = curPlacement.back().get();
    }
    placement->bucket = &bucket;
    placement->sprite = &sprite;
    SetClippedSpritePosition(sprite, SlotPositionOf(bucket));
}

void GameSwapTiles::AttemptToPutSpriteIntoBucket(engine::SpriteRenderer& sprite,
                                                 engine::SpriteRenderer& bucket) {
    if (engine::SpriteRenderer* occupant = GetSpriteInBucket(bucket))
        SwapSprites(*occupant, sprite);  // also when the occupant is `sprite` itself
    else
        PutSpriteIntoEmptyBucket(sprite, bucket);
}

void GameSwapTiles::SwapSprites(engine::SpriteRenderer& s1, engine::SpriteRenderer& s2) {
    // Placements and positions are both read before anything changes.
    PlacementInBucket* p1 = GetPlacementOfSprite(s1);
    PlacementInBucket* p2 = GetPlacementOfSprite(s2);
    if (p1) p1->sprite = &s2;
    if (p2) p2->sprite = &s1;
    const glm::vec3 a = GetClippedSpritePosition(s1);
    const glm::vec3 b = GetClippedSpritePosition(s2);
    SetClippedSpritePosition(s1, b);
    SetClippedSpritePosition(s2, a);
    // A piece that a touch has picked up can be swapped by a tap of another touch (one whose
    // touch-up ended over the UI goes unheard): it goes back to its new place, not to the
    // one it was picked up from, which is now the other piece's.
    if (draggedSprite.get() == &s1) initialDraggedSpritePos = b;
    if (draggedSprite.get() == &s2) initialDraggedSpritePos = a;
    Audio::Sound::Play(audioSource.get(), audioSwapTile, 1.0f);
    ReportSwap(s1, s2);
}

GameSwapTiles::PlacementInBucket* GameSwapTiles::GetPlacementOfSprite(
    const engine::SpriteRenderer& sprite) const {
    for (const auto& p : curPlacement)
        if (p->sprite.get() == &sprite) return p.get();
    return nullptr;
}

engine::SpriteRenderer* GameSwapTiles::GetSpriteInBucket(
    const engine::SpriteRenderer& bucket) const {
    for (const auto& p : curPlacement)
        if (p->bucket.get() == &bucket) return p->sprite.get();
    return nullptr;
}

bool GameSwapTiles::IsPlacemenetPresent(const PlacementInBucket& placement) const {
    for (const auto& p : curPlacement)
        if (p->sprite == placement.sprite && p->bucket == placement.bucket) return true;
    return false;
}

bool GameSwapTiles::IsEachSpriteInCorrectBucket() const {
    for (const auto& entry : solution)
        if (!IsPlacemenetPresent(*entry)) return false;
    return true;
}

bool GameSwapTiles::IsSpriteInSolution(const engine::SpriteRenderer& sprite) const {
    for (const auto& entry : solution)
        if (entry->sprite.get() == &sprite) return true;
    return false;
}

bool GameSwapTiles::AreAllSpritesPlaced() const {
    return curPlacement.size() == sprites.size();
}

bool GameSwapTiles::AreVictoryConditionsMet() {
    return IsEachSpriteInCorrectBucket();
}

glm::vec3 GameSwapTiles::GetClippedSpritePosition(const engine::SpriteRenderer& sprite) const {
    return sprite.transform().position();
}

void GameSwapTiles::SetClippedSpritePosition(engine::SpriteRenderer& sprite, glm::vec3 pos) {
    sprite.transform().setPosition(pos);
}

void GameSwapTiles::MarkSprite(engine::SpriteRenderer& sprite) {
    sprite.color = markedTileColor;
}

void GameSwapTiles::UnmarkSprite(engine::SpriteRenderer& sprite) {
    sprite.color = engine::Color::white();
}

// ---------------------------------------------------------------- taps

void GameSwapTiles::OnObjectTapped(engine::Object& obj) {
    // A tapped bucket, or any other object, changes nothing: the selection stays.
    auto* sprite = obj.getComponent<engine::SpriteRenderer>();
    if (sprite && Contains(sprites, sprite)) {
        if (selectedSprite == nullptr) {
            SelectSprite(*sprite);
        } else {
            if (selectedSprite.get() != sprite) SwapSprites(*sprite, *selectedSprite);
            DeselectSprite();
        }
    }
    if (!isRoundWon) CheckVictory();
}

void GameSwapTiles::SelectSprite(engine::SpriteRenderer& sprite) {
    if (selectedSprite != nullptr) UnmarkSprite(*selectedSprite);
    selectedSprite = &sprite;
    MarkSprite(sprite);
}

void GameSwapTiles::DeselectSprite() {
    if (selectedSprite != nullptr) UnmarkSprite(*selectedSprite);
    selectedSprite = nullptr;
}

// ---------------------------------------------------------------- touches and drags

void GameSwapTiles::onEnable() {
    EnableTouchEvents();
}

void GameSwapTiles::onDisable() {
    DisableTouchEvents();
}

void GameSwapTiles::EnableTouchEvents() {
    if (touchScreen == nullptr) return;
    touchScreen->OnDragEvent.Add(this, &GameSwapTiles::OnDrag);
    touchScreen->OnTouchDownEvent.Add(this, &GameSwapTiles::OnTouchDown);
    touchScreen->OnTouchUpEvent.Add(this, &GameSwapTiles::OnTouchUp);
    touchScreen->OnCanceledTapEvent.Add(this, &GameSwapTiles::OnCanceledTap);
}

void GameSwapTiles::DisableTouchEvents() {
    if (touchScreen == nullptr) return;
    touchScreen->OnDragEvent.Remove(this, &GameSwapTiles::OnDrag);
    touchScreen->OnTouchDownEvent.Remove(this, &GameSwapTiles::OnTouchDown);
    touchScreen->OnTouchUpEvent.Remove(this, &GameSwapTiles::OnTouchUp);
    touchScreen->OnCanceledTapEvent.Remove(this, &GameSwapTiles::OnCanceledTap);
}

bool GameSwapTiles::ScreenToWorld2D(glm::vec3 screenPos, glm::vec3& world) const {
    const auto* camera = object().getComponent<engine::Camera>();
    if (!camera) return false;
    const glm::vec3 p = camera->screenToWorldPoint(screenPos);
    world = glm::vec3(p.x, p.y, 0.0f);
    return true;
}

bool GameSwapTiles::IsColliderAt(glm::vec3 world) const {
    engine::Engine* e = engine();
    engine::Physics2D* physics = e ? e->subsystem<engine::Physics2D>() : nullptr;
    return physics && physics->OverlapPoint(glm::vec2(world.x, world.y)) != nullptr;
}

engine::SpriteRenderer* GameSwapTiles::FindPieceInTree(const engine::Object& obj) const {
    for (const auto& c : obj.components())
        if (auto* renderer = engine::Object::as<engine::SpriteRenderer>(*c))
            if (IsSpriteInSolution(*renderer)) return renderer;
    for (const auto& child : obj.children()) {
        if (!child->activeSelf()) continue;
        if (engine::SpriteRenderer* found = FindPieceInTree(*child)) return found;
    }
    return nullptr;
}

void GameSwapTiles::OnTouchDown(glm::vec3 touchPos) {
    if (IsFieldLocked()) return;
    // Every touch-down, of whichever finger, starts the drag state afresh. A piece another
    // finger still holds goes back to its slot first: left where that finger took it, it
    // would lie off its bucket, and a later swap would pass that stray spot on.
    if (draggedSprite != nullptr) SetClippedSpritePosition(*draggedSprite, initialDraggedSpritePos);
    draggedSprite = nullptr;
    glm::vec3 p;
    engine::Engine* e = engine();
    engine::Physics2D* physics = e ? e->subsystem<engine::Physics2D>() : nullptr;
    if (physics && ScreenToWorld2D(touchPos, p)) {
        if (engine::BoxCollider2D* hit = physics->OverlapPoint(glm::vec2(p.x, p.y))) {
            if (engine::SpriteRenderer* piece = FindPieceInTree(hit->object())) {
                draggedSprite = piece;
                lastDragPos = p;
                initialDraggedSpritePos = GetClippedSpritePosition(*piece);
            }
        }
    }
    hasDragged = false;
}

void GameSwapTiles::OnDrag(glm::vec3 vDistance, glm::vec3 newPos) {
    (void)vDistance;  // the piece follows the finger's position, not the step
    if (IsFieldLocked()) return;
    if (draggedSprite != nullptr) {
        // The first step of this touch lifts the piece in front of every other piece.
        if (!hasDragged) draggedSprite->transform().translate(glm::vec3(0.0f, 0.0f, DRAG_LIFT));
        hasDragged = true;
    }
    DeselectSprite();
    glm::vec3 p;
    if (!ScreenToWorld2D(newPos, p) || !IsColliderAt(p)) return;
    if (draggedSprite == nullptr) return;
    const glm::vec3 d = p - lastDragPos;
    draggedSprite->transform().translate(glm::vec3(d.x, d.y, 0.0f));
    lastDragPos = p;
}

void GameSwapTiles::OnTouchUp(glm::vec3 touchPos) {
    (void)touchPos;  // the drop is decided by where the piece lies, not the finger
    if (IsFieldLocked()) return;
    if (hasDragged && draggedSprite != nullptr) {
        engine::SpriteRenderer& dragged = *draggedSprite;
        if (engine::SpriteRenderer* target = GetSpriteUnderDraggedSprite()) {
            SetClippedSpritePosition(dragged, initialDraggedSpritePos);
            SwapSprites(*target, dragged);
        } else {
            // Searched while the piece still lies where it was dropped.
            engine::SpriteRenderer* bucket = GetBucketUnderDraggedSprite();
            SetClippedSpritePosition(dragged, initialDraggedSpritePos);
            if (bucket) AttemptToPutSpriteIntoBucket(dragged, *bucket);
        }
    }
    hasDragged = false;
    draggedSprite = nullptr;
    CheckVictory();
}

void GameSwapTiles::OnCanceledTap() {
    if (IsFieldLocked()) return;
    engine::log::info("OnCanceledTap");
    if (draggedSprite != nullptr) SetClippedSpritePosition(*draggedSprite, initialDraggedSpritePos);
    hasDragged = false;
    draggedSprite = nullptr;
    CheckVictory();
}

void GameSwapTiles::update() {
    GameWithTiles::update();
    ReturnPieceOfAnUnseenLift();
}

void GameSwapTiles::ReturnPieceOfAnUnseenLift() {
    // A drag step sets hasDragged only while the hub's drag recognizer follows a dragging
    // touch; once it follows none, that touch has ended.
    if (!hasDragged || draggedSprite == nullptr || touchScreen == nullptr ||
        touchScreen->IsDragging())
        return;
    SetClippedSpritePosition(*draggedSprite, initialDraggedSpritePos);
    hasDragged = false;
    draggedSprite = nullptr;
}

engine::SpriteRenderer* GameSwapTiles::GetSpriteUnderDraggedSprite() const {
    // A piece under the dragged piece's centre wins over pieces it merely touches; among
    // several, the first in tile order.
    const engine::SpriteRenderer* dragged = draggedSprite.get();
    if (!dragged) return nullptr;
    const glm::vec3 c = GetClippedSpritePosition(*dragged);
    for (const engine::Ref<engine::SpriteRenderer>& piece : sprites)
        if (piece != nullptr && piece.get() != dragged &&
            GFXUtils::IsPosInsideClippedSpriteBounds(c, *piece))
            return piece.get();
    for (const engine::Ref<engine::SpriteRenderer>& piece : sprites)
        if (piece != nullptr && piece.get() != dragged &&
            GFXUtils::AreClippedSpriteBoundingRectsIntersecting(*dragged, *piece))
            return piece.get();
    return nullptr;
}

engine::SpriteRenderer* GameSwapTiles::GetBucketUnderDraggedSprite() const {
    // The dragged piece's own bucket takes part.
    const engine::SpriteRenderer* dragged = draggedSprite.get();
    if (!dragged) return nullptr;
    const glm::vec3 c = GetClippedSpritePosition(*dragged);
    for (const engine::Ref<engine::SpriteRenderer>& bucket : buckets)
        if (bucket != nullptr && GFXUtils::IsPosInsideSpriteBounds(c, *bucket)) return bucket.get();
    for (const engine::Ref<engine::SpriteRenderer>& bucket : buckets)
        if (bucket != nullptr &&
            GFXUtils::AreSpriteAndClippedSpriteBoundingRectsIntersecting(*bucket, *dragged))
            return bucket.get();
    return nullptr;
}

}  // namespace Games::SwapTiles
