/*
 * Builds the tiled board once at creation and then runs it from game to game. OnAwake takes the
 * grid from the selection, loads the picture and instantiates one tile per cell; StartNewGame
 * resets the same tiles and hands over to the puzzle's DoGenerateTask. Taps are matched to a tile
 * and passed on through OnTileTapped until isTaskSolved is set. A win starts a coroutine that
 * closes the gaps, and its handle, isAnimationInProgress and spacingScale are shared with
 * StartNewGame, which may have to cut the slide short.
 */
#include "src/game/game_with_tiles.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/resource_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "src/menu/puzzle_selection.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(GameWithTiles)
void GameWithTiles::describe(engine::ClassBuilder<GameWithTiles>& c) {
    // The protected and private marks below follow each member's C++ access, so a member that
    // moves to another section needs its mark changed as well.
    c.field("tilesColumns", &GameWithTiles::tilesColumns);
    c.field("tilesRows", &GameWithTiles::tilesRows);
    c.field("totalTiles", &GameWithTiles::totalTiles).isProtected();
    c.field("relSpacingBtwTiles", &GameWithTiles::relSpacingBtwTiles).isProtected();
    c.field("templateTile", &GameWithTiles::templateTile);
    c.field("fieldSize", &GameWithTiles::fieldSize);
    c.field("fieldPivotPos", &GameWithTiles::fieldPivotPos);
    c.field("imgHint", &GameWithTiles::imgHint);
    c.field("isTaskSolved", &GameWithTiles::isTaskSolved).isProtected();
    c.field("isAnimationInProgress", &GameWithTiles::isAnimationInProgress).isProtected();
    c.field("spacingScale", &GameWithTiles::spacingScale).isProtected();
    c.field("baseSpacingScale", &GameWithTiles::baseSpacingScale).isProtected();
    c.field("tiles", &GameWithTiles::tiles).isProtected();
    c.field("picture", &GameWithTiles::picture).isPrivate();
    c.operation("ToggleHint", &GameWithTiles::ToggleHint);
}

// The order matters: LoadDifficulty can replace the grid that the tile count is taken from, and
// BuildTiles needs both that count and the picture made by LoadPicture.
void GameWithTiles::OnAwake() {
    Game::OnAwake();
    LoadDifficulty();
    LoadPicture();
    // A grid that is not positive (reported by validation) or absurdly large builds nothing.
    const long long count = static_cast<long long>(tilesColumns) * tilesRows;
    // The product is taken in long long, so two large int sides cannot overflow before the
    // comparison. A 64 x 64 grid gives exactly 4096 and is built; 65 x 64 gives 4160 and is
    // refused.
    const bool buildable = tilesColumns > 0 && tilesRows > 0 && count <= MAX_TILES;
    if (tilesColumns > 0 && tilesRows > 0 && !buildable)
        engine::log::error("GameWithTiles: a board of " + std::to_string(tilesColumns) + " x " +
                           std::to_string(tilesRows) + " tiles is too large to build (at most " +
                           std::to_string(MAX_TILES) + " tiles) in " + PrintScriptLocation());
    // Zero is the signal for "no board": BuildTiles then leaves the tile list empty and returns
    // before it divides by the columns and rows.
    totalTiles = buildable ? static_cast<int>(count) : 0;
    BuildTiles();
}

void GameWithTiles::LoadDifficulty() {
    glm::ivec2 size;
    // Without a selected size the columns and rows keep the values they already have.
    if (!PuzzleSelection::SelectedTableSize(size)) return;
    tilesColumns = size.x;
    tilesRows = size.y;
}

std::shared_ptr<engine::Texture> GameWithTiles::LoadPictureTexture(const std::string& path) {
    engine::ResourceStore* store = engine()->subsystem<engine::ResourceStore>();
    if (!store) return nullptr;
    std::string error;
    auto texture = std::dynamic_pointer_cast<engine::Texture>(
        store->loadAsset(typeid(engine::Texture), path, error));
    // Any one of three signs counts as a failure: no texture, a placeholder in its place, or an
    // error text, even when a texture came with it.
    const bool failed = !texture || texture->isPlaceholder() || !error.empty();
    if (!failed) return texture;
    const std::string why = error.empty() ? "no picture there" : error;
    // When the path that failed is the fallback itself, a second attempt would load the same
    // thing, so whatever came back is returned, possibly null.
    if (path == FALLBACK_PICTURE) {
        engine::log::error("GameWithTiles: the fallback picture \"" + path +
                           "\" could not be loaded (" + why + "); the tiles show a stand-in");
        return texture;
    }
    engine::log::error("GameWithTiles: the picture \"" + path + "\" could not be loaded (" + why +
                       "); using the fallback picture \"" + FALLBACK_PICTURE + "\"");
    return store->load<engine::Texture>(FALLBACK_PICTURE);
}

void GameWithTiles::LoadPicture() {
    engine::Engine* e = engine();
    if (!e) return;
    const std::string& theme = PuzzleSelection::selectedTheme.name;
    const std::string& name = PuzzleSelection::selectedPictureName;
    std::string path = PuzzleSelection::SelectedPicturePath();
    if (path.empty()) path = FALLBACK_PICTURE;

    std::shared_ptr<engine::Texture> texture = LoadPictureTexture(path);
    if (texture) texture->setName(theme + "_" + name);

    engine::Object& holder = e->createObject("Picture");
    // The renderer is created even when there is no texture, because BuildTiles makes no tiles at
    // all while picture is null.
    picture = &holder.addComponent<engine::SpriteRenderer>();
    if (!texture) return;
    auto sprite = engine::Sprite::whole(texture, {0.5f, 0.5f});
    picture->sprite = sprite;
    if (imgHint != nullptr) imgHint->sprite = sprite;
}

void GameWithTiles::BuildTiles() {
    // The list gets its full length with empty references first. If the template or the picture is
    // missing it stays that way, which is why the loops over tiles test each one for null.
    tiles.assign(static_cast<size_t>(std::max(totalTiles, 0)), engine::Ref<Tile>());
    engine::Engine* e = engine();
    // The picture only serves as the texture source of the tiles: it is never drawn.
    if (picture != nullptr) picture->object().setActive(false);
    if (!e || totalTiles == 0 || templateTile == nullptr || picture == nullptr) return;

    // The smaller of the two quotients keeps tiles square and inside the field. With the default
    // 2.2 x 1.6 field and 4 x 3 grid, 0.55 and 0.533 give tiles of 0.533, and the field shrinks to
    // about 2.133 x 1.6.
    const float tileSize = std::min(fieldSize.x / static_cast<float>(tilesColumns),
                                    fieldSize.y / static_cast<float>(tilesRows));
    fieldSize = glm::vec2(tileSize * static_cast<float>(tilesColumns),
                          tileSize * static_cast<float>(tilesRows));
    // The gap is relative to the tile: 0.04 of a 0.533 tile is about 0.021 world units.
    // baseSpacingScale keeps this value while spacingScale falls during the victory slide.
    spacingScale = baseSpacingScale = relSpacingBtwTiles * tileSize;

    const engine::Object& tpl = templateTile->object();
    int i = 0;
    for (int row = 0; row < tilesRows; ++row) {
        for (int column = 0; column < tilesColumns; ++column, ++i) {
            // Each copy is created at the field's centre, unrotated; its cell reaches it only
            // through the column and row given to Init.
            engine::Object& tileObject = e->instantiate(tpl, fieldPivotPos, glm::quat(1, 0, 0, 0));
            Tile* tile = tileObject.getComponent<Tile>();
            // i equals row * tilesColumns + column, so in a 4-column grid row 1, column 2 is tile
            // 6.
            tiles[static_cast<size_t>(i)] = tile;
            if (tile)
                tile->Init(*picture, fieldPivotPos, fieldSize.x, fieldSize.y, tilesColumns,
                           tilesRows, column, row);
            tileObject.setParent(&object(), true);
        }
    }
}

void GameWithTiles::StartNewGame() {
    // A tap during the victory slide starts the next game at once: the slide stops here, so
    // that it does not go on closing the new game's gaps.
    if (slideTogether) stopRoutine(std::exchange(slideTogether, {}));
    // A slide stopped above never reaches its own line that clears this flag, and IsFieldLocked
    // would keep reporting a locked field.
    isAnimationInProgress = false;
    ShowAllTilesBgs();
    SetSpacingScale(baseSpacingScale);
    isTaskSolved = false;
    // Dealing comes last, so the puzzle works on a board already back at its base gap, with
    // backgrounds shown and taps accepted.
    DoGenerateTask();
}

// The first tile that owns the tapped object gets the tap and the search ends; an object belonging
// to no tile is ignored.
void GameWithTiles::OnObjectTapped(engine::Object& obj) {
    if (isTaskSolved) return;
    for (const engine::Ref<Tile>& tile : tiles)
        if (tile != nullptr && tile->IsObjectPartOfTile(obj)) {
            OnTileTapped(*tile);
            return;
        }
}

void GameWithTiles::OnGameWon() {
    // The task is solved until the next new game: taps on tiles are ignored meanwhile.
    isTaskSolved = true;
    // The handle is kept so that StartNewGame can stop the slide halfway.
    slideTogether = startRoutine(MoveTilesTogetherAndWin());
}

void GameWithTiles::ToggleHint() {
    if (imgHint == nullptr) return;
    engine::Object& hint = imgHint->object();
    hint.setActive(!hint.activeSelf());
}

// Stores the gap as well as passing it to the tiles, since the victory slide's loop tests the
// stored value to know when to end.
void GameWithTiles::SetSpacingScale(float newSpacingScale) {
    spacingScale = newSpacingScale;
    for (const engine::Ref<Tile>& tile : tiles)
        if (tile != nullptr) tile->SetSpacingScale(newSpacingScale);
}

void GameWithTiles::HideAllTilesBgs() {
    for (const engine::Ref<Tile>& tile : tiles)
        if (tile != nullptr) tile->HideBg();
}

void GameWithTiles::ShowAllTilesBgs() {
    for (const engine::Ref<Tile>& tile : tiles)
        if (tile != nullptr) tile->ShowBg();
}

engine::Routine GameWithTiles::MoveTilesTogetherAndWin() {
    isAnimationInProgress = true;
    // Fixed before the loop as a tenth of the starting gap. Taken afresh from the shrinking gap,
    // it would shrink too and the loop would drag on. Ten steps of 0.05 seconds close the gap in
    // roughly half a second.
    const float step = spacingScale * 0.1f;
    HideAllTilesBgs();
    while (spacingScale > 0) {
        co_await engine::WaitSeconds{0.05f};
        SetSpacingScale(spacingScale - step);
    }
    // PuzzleProgress waits for this flag to drop before it shows the win panel.
    isAnimationInProgress = false;
    // Repeated float subtraction can end slightly below zero, so the stored gap is set to exactly
    // zero.
    spacingScale = 0;
    // Clearing the handle tells the next StartNewGame that no slide is left to stop.
    slideTogether = {};
}

}  // namespace Games
