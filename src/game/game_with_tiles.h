#pragma once
// Games::GameWithTiles: the tiled picture board shared by the puzzle types. At creation it
// reads the puzzle selection, loads the picture, cuts it into square tiles and lays them
// out (all tiles, sprites and colliders are made once, here; new games only move, turn
// and show or hide them). Every new game stops a victory slide still running, shows the
// backgrounds, spreads the tiles to the base gap and lets the puzzle deal its task; the
// victory slides the tiles together.
//
// Picture: theme name + "/Pictures/" + picture name from the selection, else the fallback
// "Engineering/Pictures/0". A picture that cannot be loaded is reported once, naming its
// path, and the fallback picture is cut instead.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "src/game/game.h"
#include "src/game/game_move.h"
#include "src/game/tile.h"

namespace Games {

class GameWithTiles : public Game {
    ENGINE_COMPONENT(GameWithTiles, Game)
public:
    static constexpr const char* FALLBACK_PICTURE = "Engineering/Pictures/0";
    static constexpr int MAX_TILES = 4096;  // larger grids are refused

    int tilesColumns = 4;
    int tilesRows = 3;
    engine::Ref<Tile> templateTile;
    glm::vec2 fieldSize{2.2f, 1.6f};            // world units; shrunk to the exact grid
    glm::vec3 fieldPivotPos{0.0f, 0.5f, 0.0f};  // world position of the field's centre
    engine::Ref<engine::Image> imgHint;

    void OnObjectTapped(engine::Object& obj) override;
    // Shows or hides the whole picture.
    void ToggleHint();

    const std::vector<engine::Ref<Tile>>& Tiles() const { return tiles; }
    float CurrentSpacingScale() const { return spacingScale; }
    float BaseSpacingScale() const { return baseSpacingScale; }
    bool IsAnimationInProgress() const { return isAnimationInProgress; }
    engine::SpriteRenderer* Picture() const { return picture.get(); }

    // Moves, undo and saved boards (the puzzles fill these in; PuzzleProgress uses them).
    // Raised for every move the player makes, when the move is accepted.
    MulticastEvent<Move> OnMoveEvent;
    // Whether a move can be taken back now: playing, and nothing moving.
    virtual bool CanTakeBack() const = 0;
    // Takes `move` back (the last one made); false, changing nothing, when it cannot.
    virtual bool TakeBack(const Move& move) = 0;
    virtual BoardState ReadBoard() const = 0;
    // Puts the board as `state` says; false, with `why` and nothing changed, when the state
    // does not fit this board.
    virtual bool RestoreBoard(const BoardState& state, std::string& why) = 0;

protected:
    void OnAwake() override;
    void StartNewGame() override;
    void OnGameWon() override;
    virtual void DoGenerateTask() = 0;
    virtual void OnTileTapped(Tile& tile) = 0;
    bool IsFieldLocked() const { return isRoundWon || isAnimationInProgress; }

    int totalTiles = 0;
    float relSpacingBtwTiles = 0.04f;
    bool isTaskSolved = false;  // from the victory to the next new game: tile taps ignored
    bool isAnimationInProgress = false;
    float spacingScale = 0;                // current gap between neighbours, world units
    float baseSpacingScale = 0;            // the gap at the start of every game
    std::vector<engine::Ref<Tile>> tiles;  // row-major, row 0 at the top

private:
    void LoadDifficulty();
    void LoadPicture();
    // The texture at `path`; on failure one error naming the path, then the fallback.
    std::shared_ptr<engine::Texture> LoadPictureTexture(const std::string& path);
    void BuildTiles();
    void SetSpacingScale(float newSpacingScale);
    void HideAllTilesBgs();
    void ShowAllTilesBgs();
    engine::Routine MoveTilesTogetherAndWin();

    engine::Ref<engine::SpriteRenderer> picture;
    engine::RoutineHandle slideTogether;  // the running victory slide, if any
};

}  // namespace Games
