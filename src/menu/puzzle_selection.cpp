/*
 * Keeps the menu's choice in static fields and turns it into what a puzzle scene needs, a grid
 * size and a picture path. Both getters take an empty theme name as no selection, so a theme must
 * be set before they give a result.
 */
#include "src/menu/puzzle_selection.h"

int PuzzleSelection::difficulty = 0;
PuzzleSelection::Theme PuzzleSelection::selectedTheme;
std::string PuzzleSelection::selectedPictureName;
const std::vector<glm::ivec2> PuzzleSelection::TABLE_SIZES_2X1 = {{4, 2}, {6, 3}, {8, 4}};
const std::vector<glm::ivec2> PuzzleSelection::TABLE_SIZES_1X1 = {
    {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
int PuzzleSelection::selectedThemeID = 0;
int PuzzleSelection::selectedPuzzleTypeID = 0;

std::vector<PuzzleSelection::Theme> PuzzleSelection::Themes() {
    return {Theme{"Portraits", TABLE_SIZES_1X1}};
}

void PuzzleSelection::SelectFirstThemeAt(glm::ivec2 grid) {
    selectedTheme = Themes().front();
    selectedTheme.tableSizes = {grid};
    selectedThemeID = 0;
    difficulty = 0;
}

bool PuzzleSelection::SelectedTableSize(glm::ivec2& out) {
    if (selectedTheme.name.empty() || selectedTheme.tableSizes.empty()) return false;
    const int last = static_cast<int>(selectedTheme.tableSizes.size()) - 1;
    // The table can be shorter than the difficulty suggests: after SelectFirstThemeAt it has one
    // entry, so last is 0 and a difficulty of 3 still reads index 0.
    const int d = difficulty < 0 ? 0 : difficulty > last ? last : difficulty;
    out = selectedTheme.tableSizes[static_cast<size_t>(d)];
    return true;
}

std::string PuzzleSelection::SelectedPicturePath() {
    if (selectedTheme.name.empty() || selectedPictureName.empty()) return {};
    return selectedTheme.name + "/Pictures/" + selectedPictureName;
}

void PuzzleSelection::ResetForTests() {
    difficulty = 0;
    selectedTheme = Theme{};
    selectedPictureName.clear();
    selectedThemeID = 0;
    selectedPuzzleTypeID = 0;
}
