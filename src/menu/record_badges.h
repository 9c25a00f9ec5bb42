#pragma once
// RecordBadges: the menu's marks of solved pictures. Each thumbnail whose picture has a
// record for the selected puzzle type and grid shows its badge (the thumbnail button's
// children "Badge", a label, and "BadgeBg", its backing) with a mark and the best time
// ("✓ 01:23"), its font fitted to the thumbnail's width; the others hide theirs. The badges follow
// the selection in the same frame: cycling the type, the difficulty or the theme (which rebuilds
// the thumbnails) updates them at once.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "src/framework/checked_component.h"
#include "src/game/records_store.h"
#include "src/menu/gui_menu.h"

class RecordBadges : public CheckedComponent {
    ENGINE_COMPONENT(RecordBadges, CheckedComponent)
public:
    engine::Ref<GUIMenu> menu;
    engine::Ref<engine::Object> thumbnails;  // the thumbnail buttons' parent

    static constexpr const char* BADGE_NAME = "Badge";
    static constexpr const char* BADGE_BACKING_NAME = "BadgeBg";
    int maxFontSize = 40;  // canvas units; smaller where the thumbnail is narrow
    // "✓ 01:23".
    static std::string BadgeText(const Games::PuzzleRecord& record);

    // Shows and hides every badge for the current selection.
    void Refresh();

protected:
    void OnAwake() override;
    void update() override;

private:
    // The labels' font to the badges' width.
    void FitFonts();
    // Changes whenever what the badges show could change.
    std::uint64_t SelectionSignature() const;

    std::unique_ptr<Games::RecordsStore> records;
    std::uint64_t shownFor = 0;
    int shownCount = 0;  // badges shown at the last refresh
};
