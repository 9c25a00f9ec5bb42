#pragma once
// The invariants a run of the game must keep, whatever the input, read from the live
// engine through the fields the state dump shows (field_access.h):
//   - the rotate puzzle: every tile alive, and every tile that is not turning shows exactly
//     the rotation of its facing (at most one tile turns, and only while a turn runs);
//   - the swap puzzle: every bucket holds exactly one resting piece, at the bucket's slot
//     (its world position plus the slot offset), the dragged piece excepted; the game's
//     record of placements names every bucket and every piece once and agrees with where
//     the pieces rest; no piece but the selected one is tinted;
//   - once a board has settled (no turn, no slide), the game's isRoundWon says whether the
//     board is solved: every tile of the rotate puzzle facing 0, every piece of the swap
//     puzzle in its own bucket;
//   - exactly one music player, one ads controller and one screenshot maker;
//   - no handler list grows: the touch hub's events and the audio switches' callback lists
//     keep, for as long as a scene lives and across every load of the same scene, the
//     subscriber counts of its first load;
//   - the number of live objects after a scene load equals that of the first load of the
//     same scene with the same grid;
//   - no transform and no touch event payload holds NaN or infinity.
// A check returns the broken invariants, one line each (empty when all hold).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "src/input/swipe_gesture_recognizer.h"

class TouchScreen;

namespace engine {
class Engine;
}

namespace monkey {

// Subscribed to every touch hub the runs meet: remembers the first event payload that is
// not finite.
class FiniteEventProbe {
public:
    void OnTouchDown(glm::vec3 pos) { checkVec("OnTouchDownEvent", pos); }
    void OnTouchUp(glm::vec3 pos) { checkVec("OnTouchUpEvent", pos); }
    void OnTap(glm::vec3 pos) { checkVec("OnTapEvent", pos); }
    void OnDrag(glm::vec3 delta, glm::vec3 pos) {
        checkVec("OnDragEvent", delta);
        checkVec("OnDragEvent", pos);
    }
    void OnPinch(float delta, float scale);
    void OnSwipe(glm::vec3 delta, SwipeDirection dir);

    // Subscribes to the hub's events (once per hub).
    void attach(TouchScreen& hub);
    // The problems seen since the last call.
    std::vector<std::string> takeProblems();
    std::size_t eventsSeen() const { return events_; }

private:
    void checkVec(const char* event, glm::vec3 v);
    void note(std::string problem);

    std::vector<engine::Ref<TouchScreen>> attached_;
    std::vector<std::string> problems_;
    std::size_t events_ = 0;
};

class InvariantChecker {
public:
    // Once a scene load has settled (the copies of the kept singletons are gone): every
    // invariant, and the counts of this load against the first load of the same scene.
    std::vector<std::string> afterSceneLoad(engine::Engine& engine);
    // Every few hundred frames: every invariant, and the counts against those of the load.
    std::vector<std::string> periodic(engine::Engine& engine);

    // Live objects, not counting those whose destruction is asked for.
    static std::size_t liveObjects(engine::Engine& engine);

    FiniteEventProbe& probe() { return probe_; }
    std::size_t loadsChecked() const { return loads_; }

private:
    struct Counts {
        std::vector<std::size_t> hub;    // per hub, per event
        std::size_t musicListeners = 0;  // Audio::Settings::onMusicSettingChanged
        std::size_t soundListeners = 0;  // Audio::Settings::onSoundSettingChanged
        bool operator==(const Counts&) const = default;
    };

    void checkState(engine::Engine& engine, std::vector<std::string>& out);
    Counts listenerCounts(engine::Engine& engine) const;
    // Scene name and grid: what decides how many objects a scene holds.
    static std::string sceneKey(engine::Engine& engine);

    FiniteEventProbe probe_;
    std::map<std::string, Counts> firstCounts_;
    std::map<std::string, std::size_t> firstObjects_;
    Counts loadCounts_;
    std::size_t loads_ = 0;
};

// The broken invariants of the rotate and swap puzzles of the loaded scene, if any.
void checkRotatePuzzle(engine::Engine& engine, std::vector<std::string>& out);
void checkSwapPuzzle(engine::Engine& engine, std::vector<std::string>& out);
void checkVictory(engine::Engine& engine, std::vector<std::string>& out);
void checkSingletons(engine::Engine& engine, std::vector<std::string>& out);
void checkTransformsFinite(engine::Engine& engine, std::vector<std::string>& out);

}  // namespace monkey
