/*
 * Runs the rounds of a puzzle from start to victory and restart. Touch events arrive from the hub
 * at two guarded handlers, which pass them on only while the game is interactable. A tap is then
 * turned from a screen point into a world point, and the object whose collider lies there goes to
 * OnObjectTapped. The flag isRoundWon ties the parts together: WinGame sets it, a new round clears
 * it, and while it is set a tap means restart.
 */
#include "src/game/game.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "src/audio/sound.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(Game)
void Game::describe(engine::ClassBuilder<Game>& c) {
    c.requireComponents<TouchScreen, engine::AudioSource>();
    c.field("touchScreen", &Game::touchScreen).isProtected().attr(markers<AutoLink>());
    c.field("audioSource", &Game::audioSource).isProtected().attr(markers<AutoLink>());
    c.field("audioVictory", &Game::audioVictory).isPrivate().storedNonPublic();
    c.field("templatesGameWonParticleEffects", &Game::templatesGameWonParticleEffects)
        .isPrivate()
        .storedNonPublic();
    c.field("isRoundWon", &Game::isRoundWon).isProtected();
    c.operation("ExitToMenu", &Game::ExitToMenu);
}

void Game::OnAwake() {
    // The subscriptions last as long as this component; the hub lives on the same object.
    if (touchScreen == nullptr) return;
    touchScreen->OnTapEvent.Add(this, &Game::HandleOnTapEventIfGameInteractable);
    touchScreen->OnTouchDownEvent.Add(this, &Game::HandleOnTouchDownEventIfGameInteractable);
}

void Game::onDestroy() {
    if (touchScreen == nullptr) return;
    touchScreen->OnTapEvent.Remove(this, &Game::HandleOnTapEventIfGameInteractable);
    touchScreen->OnTouchDownEvent.Remove(this, &Game::HandleOnTouchDownEventIfGameInteractable);
}

void Game::start() {
    isRoundWon = false;
    StartNewGame();
    // Raised after StartNewGame has returned, so listeners meet a round that is already set up.
    OnNewGameEvent.Raise();
}

void Game::update() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    if (input && input->keyDown(engine::Key::Escape)) ExitToMenu();
}

bool Game::IsInteractable() {
    return !isRoundWon;
}

void Game::HandleOnTapEventIfGameInteractable(glm::vec3 tapPos) {
    // After a victory every tap that reaches the game starts the next one, before any test.
    if (isRoundWon) {
        Restart();
        // Restart has just cleared isRoundWon, so without this return the same tap would pass the
        // test below and also act on the new board.
        return;
    }
    if (IsInteractable()) HandleOnTapEvent(tapPos);
}

void Game::HandleOnTouchDownEventIfGameInteractable(glm::vec3 tapPos) {
    // A touch down after a victory is simply dropped; only a tap starts the next round.
    if (IsInteractable()) HandleOnTouchDownEvent(tapPos);
}

void Game::HandleOnTapEvent(glm::vec3 tapPos) {
    // The UI is tested first, so that a tap on a button does not also reach a tile beneath it.
    if (IsPointOverUI(tapPos)) return;
    const auto* camera = object().getComponent<engine::Camera>();
    engine::Engine* e = engine();
    auto* physics = e ? e->subsystem<engine::Physics2D>() : nullptr;
    if (!camera || !physics) return;
    const glm::vec3 world = camera->screenToWorldPoint(tapPos);
    engine::BoxCollider2D* hit = physics->OverlapPoint(glm::vec2(world.x, world.y));
    if (!hit) return;
    OnObjectTapped(hit->object());
}

void Game::HandleOnTouchDownEvent(glm::vec3 tapPos) {
    (void)tapPos;
}

// The point counts as over UI if a raycast on at least one live canvas hits something. Without a
// UI system the answer is false, and taps go on to the board.
bool Game::IsPointOverUI(glm::vec3 screenPosition) {
    engine::Engine* e = engine();
    engine::UISystem* ui = e ? e->subsystem<engine::UISystem>() : nullptr;
    if (!ui) return false;
    const glm::vec2 point(screenPosition.x, screenPosition.y);
    std::vector<engine::RaycastResult> hits;
    for (const engine::Ref<engine::Canvas>& canvas : ui->canvases()) {
        if (canvas == nullptr) continue;
        const std::vector<engine::RaycastResult> found = ui->raycastAll(*canvas, point);
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return !hits.empty();
}

void Game::Restart() {
    isRoundWon = false;
    StartNewGame();
    OnNewGameEvent.Raise();
}

void Game::CheckVictory() {
    if (AreVictoryConditionsMet()) WinGame();
}

void Game::WinGame() {
    // The flag is set before anything else, so OnGameWon and the listeners of OnGameWonEvent
    // already find the round won and the base test refusing input.
    isRoundWon = true;
    Audio::Sound::Play(audioSource.get(), audioVictory, 1.0f);
    PlayGameWonParticleEffect();
    OnGameWon();
    OnGameWonEvent.Raise();
}

void Game::PlayGameWonParticleEffect() {
    // An empty list (left so where the scene was authored) spawns nothing.
    engine::Engine* e = engine();
    if (!e || templatesGameWonParticleEffects.empty()) return;
    const int count = static_cast<int>(templatesGameWonParticleEffects.size());
    // The result is used directly as an index, so this relies on rangeInt leaving out its upper
    // bound: 3 effects need 0, 1 or 2.
    const int index = engine::random::rangeInt(0, count);
    const engine::Object* effect =
        templatesGameWonParticleEffects[static_cast<size_t>(index)].get();
    // An empty slot in the list may be drawn; the victory then simply has no effect.
    if (!effect) return;
    // The effect removes itself when its particles have died.
    e->instantiate(*effect, transform().position() + glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0),
                   nullptr);
}

void Game::ExitToMenu() {
    if (engine::Engine* e = engine()) e->loadScene("Menu");
}

// Waits the given time in full, then looks once a second until the game is interactable. With 2
// seconds and a game that becomes interactable at 2.3, the routine ends at about 3; if it is
// interactable at 2, it ends there.
engine::Routine Game::LingerAndPauseIfNonInteractable(float seconds) {
    co_await engine::WaitSeconds{seconds};
    while (!IsInteractable()) co_await engine::WaitSeconds{1.0f};
}

}  // namespace Games
