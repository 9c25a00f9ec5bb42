// The plain parts of a player's progress: the play clock, the records and the saved games
// with their files (a missing file, a round trip, broken files moved aside once).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "src/game/play_clock.h"
#include "src/game/puzzle_saves.h"
#include "src/game/records_store.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Games::PlayClock;

// Binary mode keeps line endings as stored, so texts compare byte for byte; a file that cannot be
// opened gives an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(PlayClock, FormatsWholeMinutesAndSeconds) {
    // Seconds are cut, not rounded (59.999 stays 00:59), and minutes run past 59 without hours:
    // 6000 / 60 = 100. Negative, NaN and infinite times show as zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},  {0.99, "00:00"},         {59.999, "00:59"},
        {65, "01:05"}, {3599, "59:59"},         {6000, "100:00"},
        {-3, "00:00"}, {std::nan(""), "00:00"}, {std::numeric_limits<double>::infinity(), "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(PlayClock::Format(c.seconds), c.text) << c.seconds;
}

TEST(PlayClock, RunsUnlessPausedOrFrozenAndStartsAgainAtEveryGame) {
    PlayClock clock;
    // Of these three calls only the first counts: the flag holds back the 2.0 and a negative step
    // is ignored, leaving 0.5.
    clock.Advance(0.5, false);
    clock.Advance(2.0, true);  // hidden window, hint shown
    clock.Advance(-1.0, false);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 0.5);
    // Freezing keeps the time reached but stops later steps from adding to it, until Reset clears
    // both.
    clock.Freeze();
    clock.Advance(1.0, false);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 0.5);
    clock.Reset();
    EXPECT_EQ(clock.Seconds(), 0);
    EXPECT_FALSE(clock.IsFrozen());
    clock.Restore(12.25);
    clock.Advance(0.25, false);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 12.5);
    // A NaN taken over as it is would turn every later sum into NaN, so it becomes 0.
    clock.Restore(std::nan(""));
    EXPECT_EQ(clock.Seconds(), 0);
}

// The folder is declared first because both paths are built from it. Stderr output is a
// process-wide switch, so the destructor turns it back on for the tests that follow.
class Stores : public testing::Test {
protected:
    test_support::TempFolder folder{"pt-progress"};
    fs::path records = folder.path() / Games::RecordsStore::FILE_NAME;
    fs::path saves = folder.path() / Games::PuzzleSaves::FILE_NAME;
    engine::LogCapture log;
    Stores() { engine::log::setStderr(false); }
    ~Stores() override { engine::log::setStderr(true); }
};

TEST_F(Stores, RecordsKeepTheBestTimeAndTheFewestMovesEachAndSurviveARestart) {
    const std::string key = "GameRotateTiles|Portraits/Pictures/3|4x4";
    {
        // The inner scope ends this store before another opens the same file, so the values
        // checked afterwards have been through the disk.
        Games::RecordsStore store(records);  // no file yet: empty, silently
        EXPECT_EQ(store.Count(), 0u);
        const Games::RecordOutcome first = store.Submit(key, 40, 20);
        EXPECT_TRUE(first.newBestTime && first.newBestMoves);
        const Games::RecordOutcome slower = store.Submit(key, 50, 25);
        EXPECT_FALSE(slower.IsNewBest());
        // The outcome carries the standing best, not the submitted result: 20 moves, although 25
        // were just handed in.
        EXPECT_EQ(slower.best.fewestMoves, 20);
        // Time and moves are judged apart: 45 s loses to 40, 18 moves beat 20. The record ends as
        // 40 s and 18 moves, taken from different games.
        const Games::RecordOutcome fewer = store.Submit(key, 45, 18);
        EXPECT_FALSE(fewer.newBestTime);
        EXPECT_TRUE(fewer.newBestMoves);
        const Games::RecordOutcome same = store.Submit(key, 40, 18);
        EXPECT_FALSE(same.IsNewBest()) << "equal is not better";
    }
    Games::RecordsStore again(records);
    ASSERT_NE(again.Find(key), nullptr);
    EXPECT_DOUBLE_EQ(again.Find(key)->bestSeconds, 40);
    EXPECT_EQ(again.Find(key)->fewestMoves, 18);
    EXPECT_EQ(again.Find("GameSwapTiles|Portraits/Pictures/3|4x4"), nullptr);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

TEST_F(Stores, ABrokenRecordsFileIsReportedOnceAndMovedAsideWithoutOverwriting) {
    // The last text is well-formed too, but 2.5 is no whole number of moves.
    const char* broken[] = {
        "{\"records\": {",                                                    // cut short
        "[1, 2]",                                                             // not an object
        "{\"records\": {\"k\": {\"bestSeconds\": 1}}}",                       // no moves
        "{\"records\": {\"k\": {\"bestSeconds\": -1, \"fewestMoves\": 2}}}",  // out of range
        "{\"records\": {\"k\": {\"bestSeconds\": 1, \"fewestMoves\": 2.5}}}",
    };
    int n = 0;
    for (const char* text : broken) {
        // Cleared in each round, so the count of 1 below belongs to this file alone.
        log.clear();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the store reads it.
        std::ofstream(records) << text;
        Games::RecordsStore store(records);
        EXPECT_EQ(store.Count(), 0u) << text;
        EXPECT_EQ(log.count(records.string() + " is broken"), 1) << text;
        EXPECT_FALSE(fs::exists(records)) << text;
        // Names run records.broken, records.broken.1 up to records.broken.4, as the files set
        // aside in earlier rounds stay in the folder.
        const fs::path aside = folder.path() / (n == 0 ? std::string("records.broken")
                                                       : "records.broken." + std::to_string(n));
        EXPECT_EQ(readFile(aside), text);
        ++n;
        // Play goes on: the next record starts a good file.
        store.Submit("k", 3, 4);
        // The first store is still alive here, so Submit itself must have written the file.
        EXPECT_EQ(Games::RecordsStore(records).Count(), 1u);
    }
}

TEST_F(Stores, SavedGamesRoundTripAndABrokenFileIsMovedAside) {
    Games::SavedGame game;
    game.board.cells = {0, 3, 1, 2};
    game.moves = {{Games::Move::Kind::Swap, 0, 1}, {Games::Move::Kind::Swap, 2, 3}};
    // So many digits would expose a time shortened when written as text; the check below compares
    // exactly.
    game.seconds = 12.345678901234;
    {
        Games::PuzzleSaves store(saves);
        EXPECT_EQ(store.Find("a"), nullptr);
        ASSERT_TRUE(store.Put("a", game));
        ASSERT_TRUE(store.Put("b", game));
        ASSERT_TRUE(store.Remove("b"));
        // Removing a key that was never saved counts as success.
        EXPECT_TRUE(store.Remove("never there"));
    }
    Games::PuzzleSaves back(saves);
    ASSERT_NE(back.Find("a"), nullptr);
    EXPECT_TRUE(back.Find("a")->board == game.board);
    EXPECT_TRUE(back.Find("a")->moves == game.moves);
    EXPECT_EQ(back.Find("a")->seconds, game.seconds) << "the time comes back exactly";
    EXPECT_EQ(back.Find("b"), nullptr);

    // This replaces the good file with text that parses as JSON, so it can only be refused for its
    // contents, such as the one-cell board or the move kind 7.
    std::ofstream(saves) << "{\"saves\": {\"a\": {\"board\": [1], \"moves\": [[7, 0, 0]], "
                            "\"seconds\": 1}}}";
    Games::PuzzleSaves broken(saves);
    EXPECT_EQ(broken.Find("a"), nullptr);
    // The log was not cleared in this test, so a count of 1 also shows that the missing file and
    // the round trip reported nothing broken.
    EXPECT_EQ(log.count("is broken"), 1);
    EXPECT_TRUE(fs::exists(folder.path() / Games::PuzzleSaves::BROKEN_NAME));
}

}  // namespace
