/*
 * Reads puzzle state from the live engine by field name and appends one text line to a shared list
 * for each broken rule. InvariantChecker is the entry point: after a scene load it subscribes the
 * event probe, runs the state checks and compares listener and object counts with those stored at
 * the first load of the same scene key. Its periodic call repeats the state checks but compares
 * listener counts with the latest load instead. Those baselines, and the problems the probe
 * gathers between checks, are the state kept across calls, so afterSceneLoad has to run before
 * periodic has counts to compare with.
 */
#include "tests/monkey/invariants.h"

#include <cmath>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "src/audio/audio_settings.h"
#include "src/input/touch_screen.h"
#include "tests/monkey/field_access.h"

namespace monkey {

namespace {

// Positions are compared to a thousandth of a world unit (a tile is about half a unit):
// float rounding of repeated world-position writes stays far below it.
constexpr float kPositionTolerance = 1e-3f;
// Angles to a hundredth of a degree.
constexpr float kAngleTolerance = 1e-2f;

// A single NaN or infinite component makes the whole vector fail.
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The stream keeps its default of six significant digits, so 123.4567 prints as 123.457 and two
// values that differ by a little can look equal in a message.
std::string vecText(glm::vec3 v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

// Degrees in [0, 360).
float wrapDegrees(float d) {
    // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -90
    // stays -90 and becomes 270, while 450 becomes 90 directly.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// The shorter way round the circle, 0 to 180, so angles on both sides of zero count as close: for
// 359.995 and 0 the difference is 359.995, and the smaller of that and 0.005 is returned, which
// lies within kAngleTolerance.
float angleBetween(float a, float b) {
    const float d = wrapDegrees(a - b);
    return std::min(d, 360.0f - d);
}

// Accepts null, because messages also name optional components such as the dragged piece when
// nothing is dragged.
std::string nameOf(const engine::Component* c) {
    return c ? c->object().path() : std::string("(none)");
}

}  // namespace

// ------------------------------------------------------------------------ event probe

void FiniteEventProbe::OnPinch(float delta, float scale) {
    // Both numbers are tested together, so a pinch with two bad values still gives one line and
    // counts as one event.
    ++events_;
    if (!std::isfinite(delta) || !std::isfinite(scale)) {
        std::ostringstream s;
        s << "OnPinchEvent raised a value that is not finite: delta " << delta << ", scale "
          << scale;
        note(s.str());
    }
}

void FiniteEventProbe::OnSwipe(glm::vec3 delta, SwipeDirection dir) {
    checkVec("OnSwipeEvent", delta);
    // The enum is compared as an int because a cast or a stray write can give it a value outside
    // its enumerators; 0 to 3 are accepted.
    const int d = static_cast<int>(dir);
    if (d < 0 || d > 3) note("OnSwipeEvent raised the direction " + std::to_string(d));
}

// The event name is only used for the message; the vector handlers in the header pass through
// here, and a drag passes twice, once for its delta and once for its position.
void FiniteEventProbe::checkVec(const char* event, glm::vec3 v) {
    ++events_;
    if (!finite(v))
        note(std::string(event) + " raised a position that is not finite: " + vecText(v));
}

void FiniteEventProbe::note(std::string problem) {
    // At most eight problems are kept between two calls of takeProblems, and later ones are
    // dropped. A value that goes bad in every frame therefore can't flood the report, and the
    // earliest lines survive.
    if (problems_.size() < 8) problems_.push_back(std::move(problem));
}

// Subscribes this probe to six events of the hub. The hub is given the probe's own address, so the
// probe must stay in place while the hub can still raise events.
void FiniteEventProbe::attach(TouchScreen& hub) {
    // References that have become null are dropped first. Going from the back keeps the indexes
    // still to be visited valid after an erase.
    for (size_t i = attached_.size(); i-- > 0;)
        if (attached_[i] == nullptr) attached_.erase(attached_.begin() + static_cast<long>(i));
    // A hub already in the list is left as it is. A second subscription would deliver each event
    // twice and raise the very listener counts that InvariantChecker compares.
    for (const auto& h : attached_)
        if (h.get() == &hub) return;
    hub.OnTouchDownEvent.Add(this, &FiniteEventProbe::OnTouchDown);
    hub.OnTouchUpEvent.Add(this, &FiniteEventProbe::OnTouchUp);
    hub.OnTapEvent.Add(this, &FiniteEventProbe::OnTap);
    hub.OnDragEvent.Add(this, &FiniteEventProbe::OnDrag);
    hub.OnPinchEvent.Add(this, &FiniteEventProbe::OnPinch);
    hub.OnSwipeEvent.Add(this, &FiniteEventProbe::OnSwipe);
    attached_.emplace_back(&hub);
}

std::vector<std::string> FiniteEventProbe::takeProblems() {
    std::vector<std::string> out;
    // The swap leaves the member list empty, which also makes room again under the limit in note.
    // Each problem is thus handed out once.
    out.swap(problems_);
    return out;
}

// ------------------------------------------------------------------------ puzzles

void checkRotatePuzzle(engine::Engine& engine, std::vector<std::string>& out) {
    for (engine::Component* game : findComponents(engine, "GameRotateTiles")) {
        const std::vector<engine::Component*> tiles = readComponents(*game, "tiles");
        const std::int64_t total = readInt(*game, "totalTiles", -1);
        // A negative total skips this comparison, so only a total of zero or more is held against
        // the list.
        if (total >= 0 && static_cast<std::int64_t>(tiles.size()) != total)
            out.push_back("GameRotateTiles holds " + std::to_string(tiles.size()) +
                          " tiles, totalTiles says " + std::to_string(total));
        const bool rotating = readBool(*game, "isRotating");
        // Tiles off their facing are collected first and judged after the loop, since one of them
        // may be the tile that is turning. A missing tile or a bad facing is reported at once and
        // doesn't use up that allowance.
        std::vector<std::string> turned;
        for (size_t i = 0; i < tiles.size(); ++i) {
            engine::Component* tile = tiles[i];
            if (!tile) {
                out.push_back("GameRotateTiles: tile " + std::to_string(i) + " is gone");
                continue;
            }
            const std::int64_t facing = readInt(*tile, "facing", -1);
            if (facing < 0 || facing > 3) {
                out.push_back("tile " + std::to_string(i) + " has the facing " +
                              std::to_string(facing));
                continue;
            }
            const glm::vec3 euler = engine::Transform::toEuler(tile->transform().rotation());
            // Each facing step is a quarter turn in negative z: facing 1 gives -90, wrapped to
            // 270, and facing 3 gives -270, wrapped to 90. The x and y angles must stay at zero.
            const float expected = wrapDegrees(-90.0f * static_cast<float>(facing));
            // Comparing through angleBetween makes the range of the Euler angles irrelevant: a z
            // of -90 and a z of 270 both match facing 1.
            const float off = angleBetween(euler.z, expected);
            if (off > kAngleTolerance || angleBetween(euler.x, 0) > kAngleTolerance ||
                angleBetween(euler.y, 0) > kAngleTolerance) {
                std::ostringstream s;
                s << "tile " << i << " (" << tile->object().path() << ") faces " << facing
                  << " but is turned to " << vecText(euler) << " degrees, expected z " << expected;
                turned.push_back(s.str());
            }
        }
        // The one tile a running turn moves is the only one allowed off its facing.
        const size_t allowed = rotating ? 1 : 0;
        // With a turn running, one tile off its facing passes and two are reported; at rest, one
        // is already too many. The count in the message includes the turning tile, and only the
        // first description is printed to keep it to one line.
        if (turned.size() > allowed) {
            out.push_back("GameRotateTiles: " + std::to_string(turned.size()) +
                          " resting tiles do not show their facing (isRotating " +
                          (rotating ? "true" : "false") + "); first: " + turned.front());
        }
    }
}

namespace {

// Returns the list's size when the component isn't found, so callers must compare with that before
// they use the index. Of duplicates, the first position is returned.
size_t indexOf(const std::vector<engine::Component*>& list, const engine::Component* c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) return i;
    return list.size();
}

// The game's own record of which piece lies in which bucket ("curPlacement", one
// [bucket, piece] pair per bucket): every bucket once, every piece once, and every piece but
// the dragged one resting at the slot of the bucket the record gives it.
void checkSwapPlacements(const engine::Component& game,
                         const std::vector<engine::Component*>& buckets,
                         const std::vector<engine::Component*>& pieces,
                         const engine::Component* dragged, glm::vec3 offset,
                         std::vector<std::string>& out) {
    if (!hasField(game, "curPlacement")) {
        out.push_back(
            "GameSwapTiles describes no field \"curPlacement\": its placements "
            "cannot be checked");
        return;
    }
    const engine::Value v = readField(game, "curPlacement");
    const engine::ValueArray* placements = v.as<engine::ValueArray>();
    if (!placements) return;
    if (placements->size() != buckets.size())
        out.push_back("GameSwapTiles records " + std::to_string(placements->size()) +
                      " placements for " + std::to_string(buckets.size()) + " buckets");
    // Counters instead of flags, so the loops at the end can tell an entry that is missing (0)
    // from one that is named twice (2).
    std::vector<int> bucketSeen(buckets.size(), 0), pieceSeen(pieces.size(), 0);
    for (size_t k = 0; k < placements->size(); ++k) {
        const engine::ValueArray* pair = (*placements)[k].as<engine::ValueArray>();
        // The size test comes before the indexing, so an entry that isn't an array of exactly two
        // elements gives null for both sides and no element out of range is read.
        const auto* b =
            pair && pair->size() == 2 ? (*pair)[0].as<engine::Ref<engine::Component>>() : nullptr;
        const auto* p =
            pair && pair->size() == 2 ? (*pair)[1].as<engine::Ref<engine::Component>>() : nullptr;
        const engine::Component* bucket = b ? b->get() : nullptr;
        const engine::Component* piece = p ? p->get() : nullptr;
        const size_t j = indexOf(buckets, bucket);
        const size_t i = indexOf(pieces, piece);
        if (j == buckets.size() || i == pieces.size()) {
            out.push_back("placement " + std::to_string(k) + " pairs " + nameOf(bucket) + " with " +
                          nameOf(piece) + ", not a bucket and a piece of the game");
            // A rejected pair isn't counted, so the bucket or piece it should have named can also
            // show up below as named 0 times.
            continue;
        }
        ++bucketSeen[j];
        ++pieceSeen[i];
        // This test comes after the counting on purpose: the dragged piece must still have its one
        // place in the record, and only its position is free.
        if (piece == dragged) continue;
        // The slot follows the bucket's current world position. With an offset of (0, 0, -1), a
        // bucket at (2, 1, 0) has its slot at (2, 1, -1).
        const glm::vec3 slot = bucket->transform().position() + offset;
        const glm::vec3 at = piece->transform().position();
        const glm::vec3 d = glm::abs(at - slot);
        if (d.x > kPositionTolerance || d.y > kPositionTolerance || d.z > kPositionTolerance)
            out.push_back("piece " + std::to_string(i) + " (" + nameOf(piece) + ") is placed in " +
                          nameOf(bucket) + " but rests at " + vecText(at) + ", not at its slot " +
                          vecText(slot));
    }
    // A record that names bucket 0 twice and bucket 1 not at all gives two lines here, one for
    // each bucket, even though its number of entries is right.
    for (size_t j = 0; j < buckets.size(); ++j)
        if (bucketSeen[j] != 1)
            out.push_back("the placements name bucket " + std::to_string(j) + " (" +
                          nameOf(buckets[j]) + ") " + std::to_string(bucketSeen[j]) + " times");
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieceSeen[i] != 1)
            out.push_back("the placements name piece " + std::to_string(i) + " (" +
                          nameOf(pieces[i]) + ") " + std::to_string(pieceSeen[i]) + " times");
}

}  // namespace

// Checks the board in two independent ways: by where the pieces really lie, counted per bucket,
// and by the game's own placement record through checkSwapPlacements. A piece that moved without
// its record, or the reverse, breaks at least one of them.
void checkSwapPuzzle(engine::Engine& engine, std::vector<std::string>& out) {
    for (engine::Component* game : findComponents(engine, "GameSwapTiles")) {
        // The list may already hold lines from other checks or an earlier game, so its size is
        // remembered to tell whether this game adds any.
        const size_t before = out.size();
        // A missing field is reported by name, since a renamed field could otherwise look like an
        // empty board that keeps every rule.
        for (const char* field : {"buckets", "sprites", "draggedSprite", "selectedSprite"})
            if (!hasField(*game, field))
                out.push_back(std::string("GameSwapTiles describes no field \"") + field +
                              "\": the swap puzzle cannot be checked");
        const std::vector<engine::Component*> buckets = readComponents(*game, "buckets");
        const std::vector<engine::Component*> pieces = readComponents(*game, "sprites");
        if (buckets.size() != pieces.size())
            out.push_back("GameSwapTiles holds " + std::to_string(buckets.size()) +
                          " buckets and " + std::to_string(pieces.size()) + " pieces");
        const engine::Component* dragged = readComponent(*game, "draggedSprite");
        const engine::Component* selected = readComponent(*game, "selectedSprite");
        const glm::vec3 offset = hasField(*game, "bucketSlotOffset")
                                     ? readVec3(*game, "bucketSlotOffset")
                                     : glm::vec3(0, 0, -1);

        std::vector<glm::vec3> slots(buckets.size());
        for (size_t j = 0; j < buckets.size(); ++j) {
            // A lost bucket keeps its index, so the slots stay parallel to the buckets; the search
            // below skips it and its unset slot is never matched.
            if (!buckets[j]) {
                out.push_back("GameSwapTiles: bucket " + std::to_string(j) + " is gone");
                continue;
            }
            slots[j] = buckets[j]->transform().position() + offset;
        }
        // Resting pieces per bucket, counted from positions alone.
        std::vector<int> held(buckets.size(), 0);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const engine::Component* piece = pieces[i];
            if (!piece) {
                out.push_back("GameSwapTiles: piece " + std::to_string(i) + " is gone");
                continue;
            }
            const engine::Value tint = readField(*piece, "color");
            // A value that holds no color gives null and skips the tint test. The test comes
            // before the dragged piece is passed over, so a dragged piece that isn't selected must
            // be white too.
            if (const engine::Color* color = tint.as<engine::Color>();
                color && piece != selected && !(*color == engine::Color::white())) {
                out.push_back("piece " + std::to_string(i) + " (" + nameOf(piece) +
                              ") is tinted but not selected");
            }
            if (piece == dragged) continue;
            const glm::vec3 p = piece->transform().position();
            int at = -1;
            for (size_t j = 0; j < buckets.size(); ++j) {
                if (!buckets[j]) continue;
                // Each axis is compared on its own, so the tolerance is a small box around the
                // slot. A NaN coordinate fails these comparisons, and the piece is reported as
                // resting at no slot.
                const glm::vec3 d = glm::abs(p - slots[j]);
                if (d.x <= kPositionTolerance && d.y <= kPositionTolerance &&
                    d.z <= kPositionTolerance) {
                    // The search ends at the first slot that fits, so a piece is counted for one
                    // bucket at most.
                    at = static_cast<int>(j);
                    break;
                }
            }
            if (at < 0)
                out.push_back("piece " + std::to_string(i) + " (" + nameOf(piece) + ") rests at " +
                              vecText(p) + ", at no bucket's slot (dragged: " + nameOf(dragged) +
                              ")");
            else
                ++held[static_cast<size_t>(at)];
        }
        checkSwapPlacements(*game, buckets, pieces, dragged, offset, out);
        int empty = 0;
        for (size_t j = 0; j < buckets.size(); ++j) {
            // Two pieces on one slot usually show twice: this bucket holds 2, and another one is
            // left empty and counts below.
            if (held[j] > 1)
                out.push_back("bucket " + std::to_string(j) + " (" + nameOf(buckets[j]) +
                              ") holds " + std::to_string(held[j]) + " pieces");
            if (held[j] == 0) ++empty;
        }
        // Only the dragged piece's own bucket may be without a resting piece.
        const int emptyAllowed = dragged ? 1 : 0;
        // With 12 buckets and one piece dragged, 11 resting pieces leave one bucket empty and
        // pass; with no piece dragged, the same board is reported. A lost bucket holds 0 and
        // counts as empty too.
        if (empty > emptyAllowed)
            out.push_back(std::to_string(empty) +
                          " buckets hold no piece (dragged: " + nameOf(dragged) + ")");
        // Added once per game, after its broken rules, to show which phase the game was in: a
        // running animation or an unfinished drag often explains the lines above it.
        if (out.size() > before)
            out.push_back(
                std::string("(the swap puzzle: isRoundWon ") +
                (readBool(*game, "isRoundWon") ? "true" : "false") + ", isAnimationInProgress " +
                (readBool(*game, "isAnimationInProgress") ? "true" : "false") + ", hasDragged " +
                (readBool(*game, "hasDragged") ? "true" : "false") + ", selected " +
                nameOf(selected) + ", " + std::to_string(engine.routineCount()) + " routines)");
    }
}

// ------------------------------------------------------------------------ victory

namespace {

// Whether the swap puzzle's record puts every piece in its own bucket: bucket i and piece i
// make tile i (both lists are in tile order), so a solved record pairs equal indexes.
bool swapBoardSolved(const engine::Component& game) {
    const std::vector<engine::Component*> buckets = readComponents(game, "buckets");
    const std::vector<engine::Component*> pieces = readComponents(game, "sprites");
    const engine::Value v = readField(game, "curPlacement");
    const engine::ValueArray* placements = v.as<engine::ValueArray>();
    // Without a complete record the board counts as unsolved, as it does when the two lists differ
    // in length and their indexes no longer pair up.
    if (!placements || placements->size() != buckets.size() || buckets.size() != pieces.size())
        return false;
    for (const engine::Value& entry : *placements) {
        const engine::ValueArray* pair = entry.as<engine::ValueArray>();
        const auto* b =
            pair && pair->size() == 2 ? (*pair)[0].as<engine::Ref<engine::Component>>() : nullptr;
        const auto* p =
            pair && pair->size() == 2 ? (*pair)[1].as<engine::Ref<engine::Component>>() : nullptr;
        // The order of the entries doesn't matter, only the indexes within each: bucket 2 with
        // piece 2 is accepted, while bucket 2 with piece 5 ends the search as unsolved.
        if (!b || !p || !b->get() || indexOf(buckets, b->get()) != indexOf(pieces, p->get()))
            return false;
    }
    return true;
}

// Solved means that each tile faces 0. A lost tile makes the board unsolved, and the first tile
// that doesn't fit ends the loop.
bool rotateBoardSolved(const engine::Component& game) {
    for (const engine::Component* tile : readComponents(game, "tiles"))
        if (!tile || readInt(*tile, "facing", -1) != 0) return false;
    return true;
}

// Reports a disagreement in either direction and nothing when both values agree. It reads
// isRoundWon at the moment of the call, so the caller must first make sure the board isn't moving.
void compareVictory(const engine::Component& game, const char* cls, bool solved,
                    std::vector<std::string>& out) {
    const bool won = readBool(game, "isRoundWon");
    if (solved && !won)
        out.push_back(std::string(cls) +
                      ": the board is solved and has settled, but isRoundWon is false (a "
                      "missed victory)");
    if (!solved && won)
        out.push_back(std::string(cls) +
                      ": isRoundWon is true, but the board is not solved (a false victory)");
}

}  // namespace

// Appends at most one line per game. The rotate game has to clear two flags before it is judged,
// the swap game one; a game still in motion is passed over and gets its turn at a later check.
void checkVictory(engine::Engine& engine, std::vector<std::string>& out) {
    // Only once the board has settled: no turn running and no slide of the tiles together
    // (a game restarted during the slide keeps sliding), so that the game has had its
    // chance to test the board.
    for (engine::Component* game : findComponents(engine, "GameRotateTiles"))
        if (!readBool(*game, "isRotating") && !readBool(*game, "isAnimationInProgress"))
            compareVictory(*game, "GameRotateTiles", rotateBoardSolved(*game), out);
    for (engine::Component* game : findComponents(engine, "GameSwapTiles"))
        if (!readBool(*game, "isAnimationInProgress"))
            compareVictory(*game, "GameSwapTiles", swapBoardSolved(*game), out);
}

// ------------------------------------------------------------------------ the rest

void checkSingletons(engine::Engine& engine, std::vector<std::string>& out) {
    for (const char* cls : {"RandomAudiotrackPlayer", "AdMobAds", "ScreenshotsMaker"}) {
        // Zero is reported as well as two or more, so both a lost singleton and a surviving copy
        // show up.
        const size_t n = findComponents(engine, cls).size();
        if (n != 1) out.push_back(std::to_string(n) + " live " + cls + " components, not one");
    }
}

void checkTransformsFinite(engine::Engine& engine, std::vector<std::string>& out) {
    // After three reports the remaining objects return at once, so that one bad parent or a
    // widespread fault doesn't fill the output. The walk itself still visits them.
    size_t reported = 0;
    engine.forEachObject([&](engine::Object& o) {
        if (reported >= 3) return;
        const engine::Transform& t = o.transform();
        const glm::quat r = t.localRotation();
        const bool ok = finite(t.localPosition()) && finite(t.localScale()) && std::isfinite(r.x) &&
                        std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
        if (!ok) {
            ++reported;
            out.push_back("the transform of " + o.path() + " is not finite: position " +
                          vecText(t.localPosition()) + ", scale " + vecText(t.localScale()));
        }
    });
}

// Objects on their way out are left out, so the number doesn't depend on how far their removal has
// come when the count is taken.
size_t InvariantChecker::liveObjects(engine::Engine& engine) {
    size_t n = 0;
    engine.forEachObject([&](engine::Object& o) {
        if (!goingAway(o)) ++n;
    });
    return n;
}

// With a board in the scene the grid is part of the key: a scene S with 3 columns and 4 rows gives
// "S 3x4". Grids of different sizes hold different numbers of objects, so they need separate
// baselines.
std::string InvariantChecker::sceneKey(engine::Engine& engine) {
    std::string key = engine.sceneName();
    if (engine::Component* board = findComponent(engine, "GameWithTiles"))
        key += " " + std::to_string(readInt(*board, "tilesColumns")) + "x" +
               std::to_string(readInt(*board, "tilesRows"));
    return key;
}

// Seven counts per hub are put in one flat list in the order the hubs are found. The comparison
// goes by position, so a hub more or less changes the length and also counts as a difference.
InvariantChecker::Counts InvariantChecker::listenerCounts(engine::Engine& engine) const {
    Counts c;
    for (engine::Component* comp : findComponents(engine, "TouchScreen")) {
        auto* hub = engine::Object::as<TouchScreen>(*comp);
        if (!hub) continue;
        c.hub.insert(c.hub.end(), {hub->OnTouchDownEvent.Count(), hub->OnTouchUpEvent.Count(),
                                   hub->OnCanceledTapEvent.Count(), hub->OnTapEvent.Count(),
                                   hub->OnDragEvent.Count(), hub->OnPinchEvent.Count(),
                                   hub->OnSwipeEvent.Count()});
    }
    c.musicListeners = Audio::Settings::onMusicSettingChanged.Count();
    c.soundListeners = Audio::Settings::onSoundSettingChanged.Count();
    return c;
}

namespace {
// Takes the counts one by one because Counts is a private type of InvariantChecker, which a free
// function can't name. The hub part reads like "hub [1 1 0 1]", with seven numbers for each hub.
std::string countsText(const std::vector<size_t>& hub, size_t music, size_t sound) {
    std::ostringstream s;
    s << "hub [";
    for (size_t i = 0; i < hub.size(); ++i) s << (i ? " " : "") << hub[i];
    s << "], music listeners " << music << ", sound listeners " << sound;
    return s.str();
}
}  // namespace

// Shared by both public checks. The probe's problems come last and are emptied out here, so each
// report carries those raised since the check before it.
void InvariantChecker::checkState(engine::Engine& engine, std::vector<std::string>& out) {
    checkRotatePuzzle(engine, out);
    checkSwapPuzzle(engine, out);
    checkVictory(engine, out);
    checkSingletons(engine, out);
    checkTransformsFinite(engine, out);
    for (std::string& p : probe_.takeProblems()) out.push_back(std::move(p));
}

std::vector<std::string> InvariantChecker::afterSceneLoad(engine::Engine& engine) {
    std::vector<std::string> out;
    ++loads_;
    // The probe has to subscribe before the listeners are counted. Its own handlers are then part
    // of the counts at each load, the first included, and don't look like growth.
    for (engine::Component* comp : findComponents(engine, "TouchScreen"))
        if (auto* hub = engine::Object::as<TouchScreen>(*comp)) probe_.attach(*hub);
    checkState(engine, out);

    const std::string key = sceneKey(engine);
    const Counts counts = listenerCounts(engine);
    // emplace stores the counts only if the key is new, so the first load stays the baseline for
    // the whole run. A later load that has grown is reported each time and never becomes the new
    // measure.
    const auto [first, fresh] = firstCounts_.emplace(key, counts);
    if (!fresh && !(first->second == counts))
        out.push_back("after loading " + key + " the handler lists hold " +
                      countsText(counts.hub, counts.musicListeners, counts.soundListeners) +
                      "; the first load had " +
                      countsText(first->second.hub, first->second.musicListeners,
                                 first->second.soundListeners));
    // Set even when the counts differ from the first load: periodic then reports only changes
    // within this scene's life and doesn't repeat the growth found here.
    loadCounts_ = counts;

    const size_t objects = liveObjects(engine);
    // The same scheme as for the listeners: the first load of a key fixes the number, and fewer
    // objects are reported just as more are.
    const auto [firstObjects, freshObjects] = firstObjects_.emplace(key, objects);
    if (!freshObjects && firstObjects->second != objects)
        out.push_back("after loading " + key + " " + std::to_string(objects) +
                      " objects live; the first load had " + std::to_string(firstObjects->second));
    return out;
}

// Object counts aren't compared here, as play may create and remove objects; only the listener
// counts must match those of the latest load.
std::vector<std::string> InvariantChecker::periodic(engine::Engine& engine) {
    std::vector<std::string> out;
    checkState(engine, out);
    const Counts counts = listenerCounts(engine);
    if (!(counts == loadCounts_))
        out.push_back(
            "in " + sceneKey(engine) + " the handler lists hold " +
            countsText(counts.hub, counts.musicListeners, counts.soundListeners) +
            "; at its load they had " +
            countsText(loadCounts_.hub, loadCounts_.musicListeners, loadCounts_.soundListeners));
    return out;
}

}  // namespace monkey
