/*
 * Plays the tile puzzles through the running game: it injects touches at screen points, steps
 * frames and reads the outcome from scene names, button labels and component fields. The path
 * through a round is enterPuzzle from the menu, solve, then startNextGame or backToMenu. The game
 * moves on only as the harness is stepped, so whatever must follow a tap is waited for in frames.
 * These waits are bounded, and a step that fails returns false with the reason in error.
 */
#include "tests/monkey/puzzle_solver.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/monkey/field_access.h"
#include "tests/monkey/game_harness.h"

namespace monkey {

namespace {
// Bounds on the frames one step of play may take at 60 frames a second.
constexpr int kSceneLoadFrames = 600;
// 0.15 s is 9 frames at 60 a second, so 120 leaves ample room. The same bound serves the waits for
// isRoundWon to be set and to be cleared.
constexpr int kTurnFrames = 120;   // one quarter turn takes 0.15 s
constexpr int kSlideFrames = 600;  // the victory slide takes about half a second
// 1800 frames at 60 a second are the 30 s that the message in waitForEffectsToEnd names, so the
// two must change together.
constexpr int kEffectFrames = 1800;
}  // namespace

const char* puzzleLabel(Puzzle p) {
    return p == Puzzle::Rotate ? "Rotate tiles" : "Swap tiles";
}
const char* puzzleScene(Puzzle p) {
    return p == Puzzle::Rotate ? "GameRotateTiles" : "GameSwapTiles";
}

engine::Engine& PuzzleDriver::engine() {
    return harness_.engine();
}

void PuzzleDriver::frames(int n) {
    for (int i = 0; i < n; ++i) harness_.step();
}

// The condition is tested before each step and once more after the last. One that already holds
// costs no frame, and one that the final step brings about still counts.
bool PuzzleDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        harness_.step();
    }
    return done();
}

// Press and release go into separate frames, so each is handled by a step of its own. On return
// the frame with the release has already run, and callers may read its effects at once.
void PuzzleDriver::tap(glm::vec2 screen) {
    engine::Input& input = harness_.runtime().input();
    input.injectTouch(0, engine::TouchPhase::Began, screen);
    harness_.step();
    input.injectTouch(0, engine::TouchPhase::Ended, screen);
    harness_.step();
    ++taps_;
}

// The point is that of the component's transform position. Without a main camera the result is
// false and out keeps its old value.
bool PuzzleDriver::screenOf(const engine::Component& c, glm::vec2& out) {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return false;
    const glm::vec3 s = camera->worldToScreenPoint(c.transform().position());
    out = {s.x, s.y};
    return true;
}

// A missing button and one without text both give an empty string, which matches none of the
// labels that enterPuzzle looks for.
std::string PuzzleDriver::buttonLabel(const std::string& path) {
    engine::Object* button = engine().find(path);
    if (!button) return {};
    auto* text = button->getComponentInChildren<engine::Text>();
    return text ? text->text : std::string();
}

bool PuzzleDriver::tapButton(const std::string& path, std::string& error) {
    engine::Object* button = engine().find(path);
    auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        error = "no button " + path + " in the scene " + engine().sceneName();
        return false;
    }
    tap(rect->screenRect().center());
    return true;
}

// The name from puzzleScene is used for the component as well as for the scene. The result is null
// while no such component exists.
engine::Component* PuzzleDriver::game(Puzzle puzzle) {
    return findComponent(engine(), puzzleScene(puzzle));
}

engine::Object* PuzzleDriver::thumbnails() {
    return engine().find("Canvas/Safe/ThumbnailsView/Thumbnails");
}

bool PuzzleDriver::enterPuzzle(Puzzle puzzle, glm::ivec2 grid, int thumbnail, std::string& error) {
    if (engine().sceneName() != "Menu") {
        error = "not in the menu but in " + engine().sceneName();
        return false;
    }
    frames(2);  // the layout places the buttons in the first frames
    // Each tap moves the menu's choice on, and the label is read before each one, so a choice that
    // is already right gets no tap. Eight taps bound the search, and the test after the loop
    // decides whether it succeeded.
    for (int i = 0; i < 8 && buttonLabel("Canvas/Safe/Cycle/BtnPuzzleType") != puzzleLabel(puzzle); ++i) {
        if (!tapButton("Canvas/Safe/Cycle/BtnPuzzleType", error)) return false;
        frames(1);
    }
    if (buttonLabel("Canvas/Safe/Cycle/BtnPuzzleType") != puzzleLabel(puzzle)) {
        error = std::string("the menu offers no puzzle type \"") + puzzleLabel(puzzle) + "\"";
        return false;
    }
    // This must equal the button's text to the letter: a grid of 3 by 4 is looked for as "Pieces:
    // 3 x 4".
    const std::string pieces = "Pieces: " + std::to_string(grid.x) + " x " + std::to_string(grid.y);
    for (int i = 0; i < 12 && buttonLabel("Canvas/Safe/Cycle/BtnDifficulty") != pieces; ++i) {
        if (!tapButton("Canvas/Safe/Cycle/BtnDifficulty", error)) return false;
        frames(1);
    }
    if (buttonLabel("Canvas/Safe/Cycle/BtnDifficulty") != pieces) {
        error = "the menu offers no \"" + pieces + "\"";
        return false;
    }
    engine::Object* thumbnails = this->thumbnails();
    if (!thumbnails || thumbnails->childCount() == 0) {
        error = "the menu shows no thumbnails";
        return false;
    }
    // Numbers past the end wrap round: with 13 thumbnails, 15 picks child 2. The check for zero
    // children above keeps this from dividing by zero.
    const size_t k = static_cast<size_t>(thumbnail) % thumbnails->childCount();
    auto* rect = thumbnails->child(k)->getComponent<engine::RectTransform>();
    if (!rect) {
        error = "thumbnail " + std::to_string(k) + " has no rectangle";
        return false;
    }
    tap(rect->screenRect().center());
    const std::string scene = puzzleScene(puzzle);
    if (!runUntil([&] { return engine().sceneName() == scene; }, kSceneLoadFrames)) {
        error = "the scene " + scene + " did not load after the thumbnail was tapped";
        return false;
    }
    frames(2);  // the first frame starts the first game
    if (!game(puzzle)) {
        error = "the scene " + scene + " has no " + scene + " component";
        return false;
    }
    return true;
}

bool PuzzleDriver::backToMenu(std::string& error) {
    if (!tapButton("Canvas/Safe/TopBar/BtnBack", error)) return false;
    if (!runUntil([&] { return engine().sceneName() == "Menu"; }, kSceneLoadFrames)) {
        error = "the back button did not bring the menu back";
        return false;
    }
    frames(2);
    return true;
}

// The component found here is used until the end, so the puzzle's scene has to stay loaded
// throughout. With waitForTheSlide false, the call returns once the round is won, while the slide
// may still be running.
bool PuzzleDriver::solve(Puzzle puzzle, std::string& error, bool waitForTheSlide) {
    engine::Component* g = game(puzzle);
    if (!g) {
        error = std::string("no ") + puzzleScene(puzzle) + " component in the scene";
        return false;
    }
    const bool played = puzzle == Puzzle::Rotate ? solveRotate(*g, error) : solveSwap(*g, error);
    if (!played) return false;
    if (!runUntil([&] { return readBool(*g, "isRoundWon"); }, kTurnFrames)) {
        error = "the solved board was not won";
        return false;
    }
    if (waitForTheSlide &&
        !runUntil([&] { return !readBool(*g, "isAnimationInProgress"); }, kSlideFrames)) {
        error = "the victory slide did not end";
        return false;
    }
    return true;
}

bool PuzzleDriver::solveRotate(engine::Component& game, std::string& error) {
    const std::vector<engine::Component*> tiles = readComponents(game, "tiles");
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]) {
            error = "tile " + std::to_string(i) + " is gone";
            return false;
        }
        // Each tap turns a quarter clockwise; facing f needs 4 - f more turns.
        for (int turn = 0; turn < 4 && readInt(*tiles[i], "facing") != 0; ++turn) {
            glm::vec2 p;
            if (!screenOf(*tiles[i], p)) {
                error = "no camera to find tile " + std::to_string(i) + " on the screen";
                return false;
            }
            tap(p);
            // The facing is read again only after the turn has ended, so that the loop does not
            // judge a tile that is still moving or tap it once too often.
            if (!runUntil([&] { return !readBool(game, "isRotating"); }, kTurnFrames)) {
                error = "the turn of tile " + std::to_string(i) + " did not end";
                return false;
            }
        }
        if (readInt(*tiles[i], "facing") != 0) {
            error = "four taps did not turn tile " + std::to_string(i) + " straight";
            return false;
        }
    }
    return true;
}

bool PuzzleDriver::solveSwap(engine::Component& game, std::string& error) {
    const std::vector<engine::Component*> buckets = readComponents(game, "buckets");
    const std::vector<engine::Component*> pieces = readComponents(game, "sprites");
    // A game without the field gets a slot one unit along negative z from its bucket.
    const glm::vec3 offset = hasField(game, "bucketSlotOffset") ? readVec3(game, "bucketSlotOffset")
                                                                : glm::vec3(0, 0, -1);
    if (buckets.size() != pieces.size()) {
        error = "the swap puzzle has " + std::to_string(buckets.size()) + " buckets and " +
                std::to_string(pieces.size()) + " pieces";
        return false;
    }
    // The piece resting at bucket j's slot.
    auto occupant = [&](size_t j) -> engine::Component* {
        const glm::vec3 slot = buckets[j]->transform().position() + offset;
        for (engine::Component* p : pieces) {
            const glm::vec3 d = glm::abs(p->transform().position() - slot);
            // Positions are compared on each axis within a thousandth, since computed floats need
            // not match exactly.
            if (d.x < 1e-3f && d.y < 1e-3f && d.z < 1e-3f) return p;
        }
        return nullptr;
    };
    // Piece i belongs in bucket i: put each in place with one tap-and-tap swap.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i] || !buckets[i]) {
            error = "piece or bucket " + std::to_string(i) + " is gone";
            return false;
        }
        // Looked up afresh for each bucket, because earlier swaps move pieces. With pieces 2, 0, 1
        // in buckets 0 to 2, the first swap gives 0, 2, 1, the second gives 0, 1, 2, and bucket 2
        // needs none. A swap never disturbs a bucket already filled, as it moves only piece i and
        // the one in its place.
        engine::Component* there = occupant(i);
        if (there == pieces[i]) continue;
        if (!there) {
            error = "no piece rests at bucket " + std::to_string(i);
            return false;
        }
        glm::vec2 a, b;
        // Both points are taken before the first tap, so nothing that tap does to a piece can
        // shift the second target.
        if (!screenOf(*pieces[i], a) || !screenOf(*there, b)) {
            error = "no camera to find the pieces on the screen";
            return false;
        }
        tap(a);
        tap(b);
        // Read without a further wait: the swap must be complete by the end of the second tap's
        // two frames.
        if (occupant(i) != pieces[i]) {
            error = "tapping piece " + std::to_string(i) +
                    " and then the piece in its bucket "
                    "did not swap them";
            return false;
        }
    }
    return true;
}

// Needs no Puzzle argument, as it looks the game up under one name for both kinds. It is meant for
// a won round: if isRoundWon is already false, the wait ends at once and the tap proves nothing.
bool PuzzleDriver::startNextGame(std::string& error) {
    engine::Component* g = findComponent(engine(), "GameWithTiles");
    if (!g) {
        error = "no puzzle in the scene";
        return false;
    }
    // The centre of the field: below the top buttons, above the banner.
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) {
        error = "no camera";
        return false;
    }
    const glm::vec3 centre = camera->worldToScreenPoint(readVec3(*g, "fieldPivotPos"));
    tap({centre.x, centre.y});
    if (!runUntil([&] { return !readBool(*g, "isRoundWon"); }, kTurnFrames)) {
        error = "a tap after the victory did not start a new game";
        return false;
    }
    return true;
}

// One root object with a particle system in its hierarchy is enough to keep waiting, but roots
// already on their way out do not count.
bool PuzzleDriver::waitForEffectsToEnd(std::string& error) {
    auto effectsLeft = [&] {
        for (const auto& root : engine().scene().roots())
            if (!goingAway(*root) && root->getComponentInChildren<engine::ParticleSystem>(true))
                return true;
        return false;
    };
    if (!runUntil([&] { return !effectsLeft(); }, kEffectFrames)) {
        error = "a victory's particle effect was still there after 30 s";
        return false;
    }
    return true;
}

}  // namespace monkey
