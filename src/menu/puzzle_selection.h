#pragma once
// The puzzle selection: what the main menu tells a puzzle scene to build (theme of
// pictures, grid size, picture). Process-wide static state of GUIMenu, kept across scene
// loads and never saved; only the menu writes it, the tiled board reads it.
//
// GUIMenu derives from PuzzleSelection, so the state reads as GUIMenu::difficulty,
// GUIMenu::selectedTheme and so on.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class PuzzleSelection {
public:
    struct Theme {
        std::string name;                    // also the top folder of its pictures
        std::vector<glm::ivec2> tableSizes;  // per difficulty: x = columns, y = rows
    };
    struct PuzzleType {
        std::string name;       // label of the menu's puzzle-type button
        std::string sceneName;  // the scene that plays it
    };

    static int difficulty;                   // index into selectedTheme.tableSizes
    static Theme selectedTheme;              // empty name = no selection yet
    static std::string selectedPictureName;  // the thumbnail tapped last

    // The themes of pictures the game has, in the order the menu cycles them.
    static std::vector<Theme> Themes();
    // A selection for a puzzle scene started without the menu: the first theme, played at
    // `grid` (columns, rows) so the board keeps the size it has; the menu replaces it with
    // the theme's own sizes when it opens.
    static void SelectFirstThemeAt(glm::ivec2 grid);
    // The grid the selection asks for; false when there is no selection.
    static bool SelectedTableSize(glm::ivec2& out);
    // The resource path of the selected picture ("Portraits/Pictures/3"); empty when no
    // theme or picture is selected.
    static std::string SelectedPicturePath();
    static int SelectedThemeID() { return selectedThemeID; }
    static int SelectedPuzzleTypeID() { return selectedPuzzleTypeID; }
    // Back to the values of a fresh run (tests only).
    static void ResetForTests();

protected:
    static const std::vector<glm::ivec2> TABLE_SIZES_2X1;
    static const std::vector<glm::ivec2> TABLE_SIZES_1X1;
    static int selectedThemeID;
    static int selectedPuzzleTypeID;
};
