/*
 * Registers two named callbacks for the state dump, each returning a JSON object built from static
 * members of PuzzleSelection or Audio::Settings. The lambdas capture nothing and read those
 * statics anew on each call, so a dump shows the values of that moment, not those at registration.
 */
#include "app/game_statics.h"

#include <nlohmann/json.hpp>

#include "engine/automation/dump_statics.h"
#include "src/audio/audio_settings.h"
#include "src/menu/puzzle_selection.h"

void registerGameDumpStatics() {
    engine::registerDumpStatics("puzzleSelection", [] {
        // Starts as an explicit array, so a theme without sizes gives [] and not null; sizes 3 x 3
        // and 4 x 6 give [[3,3],[4,6]].
        nlohmann::json sizes = nlohmann::json::array();
        for (const glm::ivec2& s : PuzzleSelection::selectedTheme.tableSizes)
            sizes.push_back({s.x, s.y});
        return nlohmann::json{
            {"difficulty", PuzzleSelection::difficulty},
            {"selectedTheme",
             {{"name", PuzzleSelection::selectedTheme.name}, {"tableSizes", sizes}}},
            {"selectedPictureName", PuzzleSelection::selectedPictureName},
            {"selectedThemeID", PuzzleSelection::SelectedThemeID()},
            {"selectedPuzzleTypeID", PuzzleSelection::SelectedPuzzleTypeID()}};
    });
    engine::registerDumpStatics("audioSettings", [] {
        return nlohmann::json{{"isMusicOn", Audio::Settings::IsMusicOn()},
                              {"isSoundOn", Audio::Settings::IsSoundOn()},
                              {"musicListeners", Audio::Settings::onMusicSettingChanged.Count()},
                              {"soundListeners", Audio::Settings::onSoundSettingChanged.Count()}};
    });
}
