/*
 * Runs the main menu on the static selection of PuzzleSelection, so the choices outlast the menu
 * object. A click on a cycle button moves an index on with wrap-around and refreshes its label; a
 * theme change also rebuilds the thumbnails and then fits the difficulty to the new theme. A
 * thumbnail click stores the picture name and enters LoadGameScene, which prefetches the picture,
 * requests the scene and starts a routine that clears the loading panel if the menu survives. The
 * theme table must be filled before a theme can be selected.
 */
#include "src/menu/gui_menu.h"

#include <algorithm>

#include "engine/assets/resource_store.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace {

engine::Text* labelOf(const engine::Ref<engine::Button>& button) {
    return button ? button->object().getComponentInChildren<engine::Text>(true) : nullptr;
}

void setLabel(const engine::Ref<engine::Button>& button, const std::string& text) {
    if (engine::Text* label = labelOf(button)) label->text = text;
}

// Calls `call` with the menu when `button` is clicked, as long as the menu lives.
void connect(const engine::Ref<engine::Button>& button, GUIMenu& menu, void (*call)(GUIMenu&)) {
    if (!button) return;
    // The listener is held by the button, so it keeps a Ref and tests it at each click; a raw
    // pointer would dangle if the button outlived the menu.
    button->addListener([target = engine::Ref<GUIMenu>(&menu), call] {
        if (GUIMenu* m = target.get()) call(*m);
    });
}

// Works for themes and puzzle types alike, since it needs nothing of a record but a name member.
engine::Value names(const auto& records) {
    engine::ValueArray out;
    for (const auto& r : records) out.emplace_back(r.name);
    return out;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(GUIMenu)
void GUIMenu::describe(engine::ClassBuilder<GUIMenu>& c) {
    c.field("btnDifficulty", &GUIMenu::btnDifficulty).isPrivate().storedNonPublic();
    c.field("btnTheme", &GUIMenu::btnTheme).isPrivate().storedNonPublic();
    c.field("btnPuzzleType", &GUIMenu::btnPuzzleType).isPrivate().storedNonPublic();
    c.field("thumbnailsGridLayout", &GUIMenu::thumbnailsGridLayout).isPrivate().storedNonPublic();
    c.field("btnThumbnailStub", &GUIMenu::btnThumbnailStub).isPrivate().storedNonPublic();
    c.field("panelLoading", &GUIMenu::panelLoading).isPrivate().storedNonPublic();
    c.field("txtLoadingProgress", &GUIMenu::txtLoadingProgress).isPrivate().storedNonPublic();
    c.field("thumbnailButtons", &GUIMenu::thumbnailButtons).isPrivate();
    // The two tables are built in code; the state dump shows their names.
    c.custom(
         "themes", engine::ValueKind::Array, [](const GUIMenu& m) { return names(m.themes); },
         nullptr)
        .isPrivate();
    c.custom(
         "puzzleTypes", engine::ValueKind::Array,
         [](const GUIMenu& m) { return names(m.puzzleTypes); }, nullptr)
        .isPrivate();
    c.operation("UpdateForSelectedTheme", &GUIMenu::UpdateForSelectedTheme);
    c.operation("LoadGameScene", &GUIMenu::LoadGameScene);
}

// Each entry pairs the text shown on the button with the scene that LoadGameScene loads for it.
GUIMenu::GUIMenu()
    : puzzleTypes{{"Rotate tiles", "GameRotateTiles"}, {"Swap tiles", "GameSwapTiles"}} {}

void GUIMenu::awake() {
    connect(btnDifficulty, *this, [](GUIMenu& m) { m.CycleDifficulty(); });
    connect(btnTheme, *this, [](GUIMenu& m) { m.CycleTheme(); });
    connect(btnPuzzleType, *this, [](GUIMenu& m) { m.CyclePuzzleType(); });
    // The table has to be filled before SelectTheme, which returns at once on an empty one and
    // would leave the labels and thumbnails unset.
    if (themes.empty()) BuildThemesList();
    SelectTheme(selectedThemeID);  // the selection of an earlier visit is shown again
    UpdateBtnPuzzleType();
    if (panelLoading) panelLoading->setActive(false);
}

void GUIMenu::update() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    if (input && input->keyDown(engine::Key::Escape)) engine::app::quit();
}

void GUIMenu::BuildThemesList() {
    themes = Themes();
}

// Being static, this works without a menu object, so it asks Themes() instead of the member table.
// An index out of range gives the first theme, the same fallback as in SelectTheme, so both arrive
// at the same folder.
std::string GUIMenu::OpeningThumbnailsFolder() {
    const std::vector<Theme> all = Themes();
    if (all.empty()) return {};
    const bool valid = selectedThemeID >= 0 && selectedThemeID < static_cast<int>(all.size());
    return ThumbnailsFolder(all[valid ? static_cast<size_t>(selectedThemeID) : 0]);
}

void GUIMenu::SelectTheme(int themeID) {
    if (themes.empty()) return;
    if (themeID < 0 || themeID >= static_cast<int>(themes.size())) themeID = 0;
    selectedThemeID = themeID;
    // The theme is stored before UpdateForSelectedTheme runs, because the thumbnails, the cell
    // shape and the difficulty range are all read from selectedTheme.
    selectedTheme = themes[static_cast<size_t>(themeID)];
    setLabel(btnTheme, selectedTheme.name);
    UpdateForSelectedTheme();
}

void GUIMenu::CycleTheme() {
    if (themes.empty()) return;
    // With three themes, index 2 goes to (2 + 1) % 3 = 0; the empty check above keeps the modulus
    // from being zero.
    SelectTheme((selectedThemeID + 1) % static_cast<int>(themes.size()));
}

void GUIMenu::UpdateForSelectedTheme() {
    PopulateThumbnailList();
    const int last = static_cast<int>(selectedTheme.tableSizes.size()) - 1;
    // Going from a theme with five sizes to one with three turns difficulty 4 into 2. Without
    // sizes, last is -1, and the inner max keeps the range at 0 to 0, since std::clamp needs a low
    // bound no greater than the high one.
    difficulty = std::clamp(difficulty, 0, std::max(last, 0));
    UpdateBtnDifficulty();
}

void GUIMenu::CycleDifficulty() {
    const int count = static_cast<int>(selectedTheme.tableSizes.size());
    if (count == 0) return;
    // A negative difficulty is lifted to 0 before the step, because % keeps the sign in C++ and
    // could yield a negative index.
    difficulty = (std::max(difficulty, 0) + 1) % count;
    UpdateBtnDifficulty();
}

void GUIMenu::UpdateBtnDifficulty() {
    const auto& sizes = selectedTheme.tableSizes;
    // An index without a size leaves the old label standing.
    if (difficulty < 0 || difficulty >= static_cast<int>(sizes.size())) return;
    const glm::ivec2 size = sizes[static_cast<size_t>(difficulty)];
    setLabel(btnDifficulty, "Pieces: " + std::to_string(size.x) + " x " + std::to_string(size.y));
}

void GUIMenu::CyclePuzzleType() {
    if (puzzleTypes.empty()) return;
    selectedPuzzleTypeID =
        (std::max(selectedPuzzleTypeID, 0) + 1) % static_cast<int>(puzzleTypes.size());
    UpdateBtnPuzzleType();
}

// Repairs the index as well as the label. The reset comes before the empty check, so the index
// ends at 0 even without puzzle types; whoever indexes the table afterwards must still know that
// it is not empty.
void GUIMenu::UpdateBtnPuzzleType() {
    if (selectedPuzzleTypeID < 0 || selectedPuzzleTypeID >= static_cast<int>(puzzleTypes.size()))
        selectedPuzzleTypeID = 0;
    if (puzzleTypes.empty()) return;
    setLabel(btnPuzzleType, puzzleTypes[static_cast<size_t>(selectedPuzzleTypeID)].name);
}

// Unlike UpdateBtnPuzzleType, this const query leaves an invalid index as it is and answers with
// an empty name.
std::string GUIMenu::SelectedPuzzleSceneName() const {
    if (selectedPuzzleTypeID < 0 || selectedPuzzleTypeID >= static_cast<int>(puzzleTypes.size()))
        return {};
    return puzzleTypes[static_cast<size_t>(selectedPuzzleTypeID)].sceneName;
}

// Old buttons are removed first, then the cell takes the new theme's shape, then the clones are
// added. Without a store, model button or grid the list stays empty.
void GUIMenu::PopulateThumbnailList() {
    ClearThumbnailsList();
    engine::Engine* e = engine();
    engine::ResourceStore* store = e ? e->subsystem<engine::ResourceStore>() : nullptr;
    UpdateThumbnailButtonAspectRatio();
    // The thumbnails are taken before the unused assets go: those still cached (from an
    // earlier visit, or decoded while the window opened) are shown again without decoding.
    if (store && btnThumbnailStub && thumbnailsGridLayout)
        for (const auto& thumbnail :
             store->loadAll<engine::Sprite>(ThumbnailsFolder(selectedTheme)))
            AddThumbnailButton(thumbnail);
    if (store) store->releaseUnused();
    // The model is hidden after the cloning on each rebuild; AddThumbnailButton activates every
    // clone itself, so the clones show whatever state the model was in.
    if (btnThumbnailStub) btnThumbnailStub->object().setActive(false);
}

void GUIMenu::ClearThumbnailsList() {
    engine::Engine* e = engine();
    // A Ref may already be empty here, so each button is tested before its object is destroyed.
    // The list is cleared afterwards even without an engine.
    for (const auto& button : thumbnailButtons)
        if (button && e) e->destroy(button->object());
    thumbnailButtons.clear();
}

void GUIMenu::UpdateThumbnailButtonAspectRatio() {
    if (!thumbnailsGridLayout || selectedTheme.tableSizes.empty()) return;
    const glm::ivec2 first = selectedTheme.tableSizes.front();
    if (first.y == 0) return;
    const float height = thumbnailsGridLayout->cellSize.y;
    // Keeps the cell height and derives the width from the first table size: 3 x 4 pieces at
    // height 200 give 3 / 4 * 200 = 150. The casts come before the division, as integer 3 / 4
    // would be 0.
    thumbnailsGridLayout->setCellSize(
        {static_cast<float>(first.x) / static_cast<float>(first.y) * height, height});
}

// Dereferences the model button and the grid without a test; PopulateThumbnailList calls it only
// when both exist.
void GUIMenu::AddThumbnailButton(const std::shared_ptr<engine::Sprite>& thumbnail) {
    engine::Engine* e = engine();
    if (!e || !thumbnail) return;
    engine::Object& clone =
        e->instantiate(btnThumbnailStub->object(), &thumbnailsGridLayout->object());
    clone.setAsLastSibling();
    clone.setActive(true);
    if (auto* image = clone.getComponentInChildren<engine::Image>(true)) image->sprite = thumbnail;
    auto* button = clone.getComponent<engine::Button>();
    if (!button) return;
    // The listener captures the picture's name, not its index, so it does not depend on the
    // button's place in the list.
    button->addListener([target = engine::Ref<GUIMenu>(this), picture = thumbnail->name()] {
        if (GUIMenu* m = target.get()) m->StartGameWithPicture(picture);
    });
    thumbnailButtons.emplace_back(button);
}

void GUIMenu::StartGameWithPicture(const std::string& picture) {
    // The name must be stored before LoadGameScene, which asks for the path of the selected
    // picture.
    selectedPictureName = picture;
    LoadGameScene();
}

// Also registered as an operation, so it can run without a thumbnail click; an empty picture path
// then just skips the prefetch.
void GUIMenu::LoadGameScene() {
    engine::Engine* e = engine();
    if (!e || puzzleTypes.empty()) return;
    if (panelLoading) panelLoading->setActive(true);
    if (txtLoadingProgress) txtLoadingProgress->text = kLoadingText;
    e->time().timeScale = 1.0f;
    UpdateBtnPuzzleType();  // keeps the index valid
    // The picture decodes on another thread while this frame is drawn and the menu gives
    // way to the puzzle, which then waits only for what is left of it.
    const std::string picture = SelectedPicturePath();
    if (auto* store = e->subsystem<engine::ResourceStore>(); store && !picture.empty())
        store->prefetch<engine::Texture>(picture);
    e->loadScene(puzzleTypes[static_cast<size_t>(selectedPuzzleTypeID)].sceneName);
    // Started after the load request, so that the routine finds the load pending.
    startRoutine(HideLoadingPanelIfStillHere());
}

// The do-while waits one frame before the first test, then goes on while the load is pending. The
// engine is tested first in each round because engine() may be null.
engine::Routine GUIMenu::HideLoadingPanelIfStillHere() {
    // The load happens at the end of the frame that asked for it; a menu that lives on
    // after that saw it fail.
    do {
        co_await engine::NextFrame{};
    } while (engine() && engine()->sceneLoadPending());
    if (panelLoading) panelLoading->setActive(false);
}
