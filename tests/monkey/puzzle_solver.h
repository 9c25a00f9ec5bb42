#pragma once
// PuzzleDriver: plays the real game the way a player does, through the engine's input
// injection only: taps on the menu's buttons choose the puzzle type, the grid and a
// picture; taps on tiles solve a game; a tap after the victory starts the next one; the
// back button returns to the menu. It reads the game (where the tiles are, how they face,
// which piece lies in which bucket) through the described fields, as the state dump does.
//
// Every operation runs frames until what it waits for has happened, within a bound of
// frames; false, with `error` saying what did not happen, otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Component;
class Engine;
class Object;
}  // namespace engine

namespace monkey {

class GameHarness;

enum class Puzzle { Rotate, Swap };
// "Rotate tiles" / "Swap tiles": the menu's label of the puzzle type.
const char* puzzleLabel(Puzzle p);
// "GameRotateTiles" / "GameSwapTiles": its scene and its game component's class.
const char* puzzleScene(Puzzle p);

class PuzzleDriver {
public:
    explicit PuzzleDriver(GameHarness& harness) : harness_(harness) {}

    // From the menu: the puzzle type and the grid picked with the cycle buttons, then the
    // thumbnail `thumbnail` (modulo their number) tapped, until the puzzle's scene runs its
    // first game.
    bool enterPuzzle(Puzzle puzzle, glm::ivec2 grid, int thumbnail, std::string& error);
    // The back button, until the menu is loaded.
    bool backToMenu(std::string& error);
    // In the menu: the grid of thumbnails that enterPuzzle taps, or nullptr.
    engine::Object* thumbnails();
    // Plays the current game to its victory and (unless told not to) waits for the tiles to
    // close up.
    bool solve(Puzzle puzzle, std::string& error, bool waitForTheSlide = true);
    // After a victory: a tap on the board, until a new game runs.
    bool startNextGame(std::string& error);
    // Runs frames until no particle effect of a victory is left in the scene.
    bool waitForEffectsToEnd(std::string& error);

    // A tap of finger 0 at a screen point (pixels, y up): down in one frame, up in the next.
    void tap(glm::vec2 screen);
    // Runs frames until `done` holds (checked after each), at most `maxFrames`.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    void frames(int n);

    engine::Component* game(Puzzle puzzle);
    std::uint64_t taps() const { return taps_; }

private:
    engine::Engine& engine();
    bool tapButton(const std::string& path, std::string& error);
    std::string buttonLabel(const std::string& path);
    bool screenOf(const engine::Component& c, glm::vec2& out);
    bool solveRotate(engine::Component& game, std::string& error);
    bool solveSwap(engine::Component& game, std::string& error);

    GameHarness& harness_;
    std::uint64_t taps_ = 0;
};

}  // namespace monkey
