#pragma once
// Games::Game: the base component of every puzzle scene. It sits on the scene object that
// also carries the camera, the touch hub and an audio source; it turns a tap into a call
// naming the tapped scene object, owns the won flag, plays the victory (sound, a random
// particle effect, the puzzle's own hook) and leaves for the menu on the back key.
//
// Sequence: creation subscribes to the hub's tap and touch-down events (for the scene's
// life, or until this component is destroyed on its own); the first frame starts a new game. A tap
// after a victory starts a new game; during play it goes through the UI test, the camera's
// screen-to-world conversion and the 2D point query to OnObjectTapped. The back key loads "Menu" in
// every state.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "src/framework/checked_component.h"
#include "src/input/touch_screen.h"

namespace Games {

class Game : public CheckedComponent {
    ENGINE_COMPONENT(Game, CheckedComponent)
public:
    // True while the round is not won.
    virtual bool IsInteractable();
    // Receives the scene object whose 2D collider lies under a tap.
    virtual void OnObjectTapped(engine::Object& obj) = 0;
    // Loads the scene "Menu" at the end of the frame.
    void ExitToMenu();

    bool IsRoundWon() const { return isRoundWon; }

    // Raised once the first frame or a restart has dealt a new game's task.
    MulticastEvent<> OnNewGameEvent;
    // Raised at the end of WinGame, after the puzzle's own victory hook.
    MulticastEvent<> OnGameWonEvent;

protected:
    void OnAwake() override;
    // Hit test of a tap (screen pixels, y up, depth 0) against the UI and the scene.
    virtual void HandleOnTapEvent(glm::vec3 tapPos);
    virtual void HandleOnTouchDownEvent(glm::vec3 tapPos);
    virtual void StartNewGame() = 0;
    virtual bool AreVictoryConditionsMet() = 0;
    // The puzzle's part of the victory, run last by WinGame.
    virtual void OnGameWon() {}
    // The back key.
    void update() override;
    // First frame: a new game.
    void start() final;
    // Leaves the hub's lists, should this component go before the hub does.
    void onDestroy() override;

    // True when any UI element of any canvas lies under the point (screen pixels, y up).
    bool IsPointOverUI(glm::vec3 screenPosition);
    // WinGame when the puzzle's victory conditions hold.
    void CheckVictory();
    // The victory: won flag, sound, particle effect, OnGameWon.
    void WinGame();
    // Waits `seconds` of scaled game time, then in steps of 1 s until the game is
    // interactable again.
    engine::Routine LingerAndPauseIfNonInteractable(float seconds);

    engine::Ref<TouchScreen> touchScreen;          // linked: the hub on this object
    engine::Ref<engine::AudioSource> audioSource;  // linked: plays the game's sounds
    bool isRoundWon = false;

private:
    void HandleOnTapEventIfGameInteractable(glm::vec3 tapPos);
    void HandleOnTouchDownEventIfGameInteractable(glm::vec3 tapPos);
    void Restart();
    void PlayGameWonParticleEffect();

    std::shared_ptr<engine::AudioClip> audioVictory;
    std::vector<engine::Ref<engine::Object>> templatesGameWonParticleEffects;
};

}  // namespace Games
