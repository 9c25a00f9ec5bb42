/*
 * Polls the menu's selection and redraws the badges only when a hash of it changes. update()
 * compares SelectionSignature() with shownFor; on a difference Refresh() builds a record key for
 * each thumbnail, looks it up in the store opened by OnAwake() and shows or hides the badge.
 * FitFonts() runs on every update with a badge shown, because sizes can change while the selection
 * stays the same.
 */
#include "src/menu/record_badges.h"

#include <algorithm>
#include <functional>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/play_clock.h"
#include "src/game/progress_key.h"

ENGINE_DEFINE_COMPONENT(RecordBadges)
void RecordBadges::describe(engine::ClassBuilder<RecordBadges>& c) {
    c.field("menu", &RecordBadges::menu);
    c.field("thumbnails", &RecordBadges::thumbnails);
    c.field("maxFontSize", &RecordBadges::maxFontSize);
    c.field("shownCount", &RecordBadges::shownCount).isPrivate();
}

std::string RecordBadges::BadgeText(const Games::PuzzleRecord& record) {
    return "\u2713 " + Games::PlayClock::Format(record.bestSeconds);
}

void RecordBadges::OnAwake() {
    records = std::make_unique<Games::RecordsStore>(Games::RecordsStore::DefaultFile());
}

std::uint64_t RecordBadges::SelectionSignature() const {
    std::uint64_t h = 1469598103934665603ull;
    // The multiplication after each xor makes the order of the mixed values count, and unsigned
    // overflow simply wraps.
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint64_t>(PuzzleSelection::difficulty));
    mix(static_cast<std::uint64_t>(PuzzleSelection::SelectedPuzzleTypeID()));
    mix(std::hash<std::string>{}(PuzzleSelection::selectedTheme.name));
    // Child addresses stand for the thumbnails themselves, so replacing the buttons changes the
    // hash even under the same theme name.
    if (thumbnails != nullptr)
        for (size_t i = 0; i < thumbnails->childCount(); ++i)
            mix(reinterpret_cast<std::uintptr_t>(thumbnails->child(i)));
    return h;
}

void RecordBadges::update() {
    const std::uint64_t now = SelectionSignature();
    if (now != shownFor) Refresh();
    // Comes after Refresh(), which sets shownCount, so a badge that was just shown gets its font
    // size in the same frame.
    if (shownCount > 0) FitFonts();
}

void RecordBadges::FitFonts() {
    // The thumbnails' size follows the screen (the grid fits its cells to the view).
    for (size_t i = 0; thumbnails != nullptr && i < thumbnails->childCount(); ++i) {
        engine::Object* badge = thumbnails->child(i)->find(BADGE_NAME);
        auto* text = badge && badge->activeSelf() ? badge->getComponent<engine::Text>() : nullptr;
        if (!text) continue;
        // Seven characters ("✓ 01:23") at about 0.6 em each, with a little room to spare.
        const float width = engine::canvasRectOf(*badge).size.x;
        // With maxFontSize 40, a width of 100 gives 100 / 4.62, cut to 21; a width of 200 gives
        // 43, held at 40; a width of 30 gives 6, raised to 8. maxFontSize must be at least 8, as
        // std::clamp needs ordered bounds.
        text->fontSize = std::clamp(static_cast<int>(width / (7 * 0.66f)), 8, maxFontSize);
    }
}

void RecordBadges::Refresh() {
    // Stored before the early return, so with a reference unset the next attempt waits for a
    // selection change instead of coming every frame.
    shownFor = SelectionSignature();
    shownCount = 0;
    if (thumbnails == nullptr || menu == nullptr || !records) return;
    glm::ivec2 grid;
    const bool selected = PuzzleSelection::SelectedTableSize(grid);
    const std::string puzzle = menu->SelectedPuzzleSceneName();
    for (size_t i = 0; i < thumbnails->childCount(); ++i) {
        engine::Object* button = thumbnails->child(i);
        engine::Object* badge = button ? button->find(BADGE_NAME) : nullptr;
        if (!badge) continue;
        const auto* image = button->getComponent<engine::Image>();
        const Games::PuzzleRecord* record = nullptr;
        // Without a selection the grid was never filled in, so no key is built and the badge is
        // hidden.
        if (selected && image && image->sprite) {
            const Games::ProgressKey key{
                puzzle,
                Games::ProgressKey::PicturePath(PuzzleSelection::selectedTheme.name,
                                                image->sprite->name()),
                grid.x, grid.y};
            record = records->Find(key.Text());
        }
        badge->setActive(record != nullptr);
        if (engine::Object* backing = button->find(BADGE_BACKING_NAME))
            backing->setActive(record != nullptr);
        if (!record) continue;
        ++shownCount;
        if (auto* text = badge->getComponent<engine::Text>()) text->text = BadgeText(*record);
    }
}
