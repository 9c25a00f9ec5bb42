#pragma once
// GUIMenu: the main menu. Three buttons cycle the picture theme, the puzzle type and the
// difficulty (their labels show the choice: "Pieces: 4 x 4"); a grid shows one thumbnail
// button per picture of the theme, cloned from a hidden model button, in natural name order; a tap
// on a thumbnail writes the puzzle selection and loads the selected puzzle type's scene,
// with the loading panel up ("Loading…") for the frames until the menu is replaced. The
// back key (Escape) quits the application.
//
// GUIMenu takes the engine's creation call itself: no linking, validation or OnAwake run
// for it (CheckedComponent initialises it only when another component's initialisation
// reaches it). The selection it writes is the static state of PuzzleSelection.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/text.h"
#include "src/framework/checked_component.h"
#include "src/menu/puzzle_selection.h"

class GUIMenu : public CheckedComponent, public PuzzleSelection {
    ENGINE_COMPONENT(GUIMenu, CheckedComponent)
public:
    GUIMenu();

    // Rebuilds the thumbnails of the selected theme and keeps the difficulty inside it.
    void UpdateForSelectedTheme();
    // Shows the loading panel, sets normal game speed and loads the selected puzzle type's
    // scene at the end of this frame.
    void LoadGameScene();

    // The scene of the selected puzzle type ("GameRotateTiles"), which is also its game
    // component's class; empty without puzzle types.
    std::string SelectedPuzzleSceneName() const;

    // The resource folder of the thumbnails the menu shows when it opens: those of the
    // selected theme ("Portraits/Thumbnails/"), the first theme before any selection.
    static std::string OpeningThumbnailsFolder();

    // The text the loading panel shows.
    static constexpr const char* kLoadingText = "Loading\u2026";

protected:
    void awake() override;
    void update() override;

private:
    void BuildThemesList();
    static std::string ThumbnailsFolder(const Theme& theme) { return theme.name + "/Thumbnails/"; }
    void SelectTheme(int themeID);
    void CycleTheme();
    void CycleDifficulty();
    void UpdateBtnDifficulty();
    void CyclePuzzleType();
    void UpdateBtnPuzzleType();
    void PopulateThumbnailList();
    void ClearThumbnailsList();
    void UpdateThumbnailButtonAspectRatio();
    void AddThumbnailButton(const std::shared_ptr<engine::Sprite>& thumbnail);
    void StartGameWithPicture(const std::string& picture);
    // Still here after the scene load that LoadGameScene asked for: it failed (the engine
    // logged why), so the panel goes down again and the menu stays usable.
    engine::Routine HideLoadingPanelIfStillHere();

    engine::Ref<engine::Button> btnDifficulty;
    engine::Ref<engine::Button> btnTheme;
    engine::Ref<engine::Button> btnPuzzleType;
    engine::Ref<engine::GridLayout> thumbnailsGridLayout;
    engine::Ref<engine::Button> btnThumbnailStub;
    engine::Ref<engine::Object> panelLoading;
    engine::Ref<engine::Text> txtLoadingProgress;
    std::vector<engine::Ref<engine::Button>> thumbnailButtons;
    std::vector<Theme> themes;
    std::vector<PuzzleType> puzzleTypes;
};
