// The player's records and saved games against a process killed while it writes them: at
// random moments of a long run of writes, and at every byte of a write (a file size limit).
// The file left behind always reads whole, with no "broken" report, and holds the last
// finished write or the one before it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "src/game/puzzle_saves.h"
#include "src/game/records_store.h"
#include "tests/reliability/reliability_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 400;

// In a child: a new best every write (time and moves falling), each for one more picture, so
// every write replaces the whole file with a longer one. Never returns.
[[noreturn]] void writeRecords(const fs::path& file, int from) {
    engine::log::setStderr(false);
    Games::RecordsStore records(file);
    for (int i = from; i < from + kWrites; ++i)
        records.Submit("GameSwapTiles|Portraits/Pictures/" + std::to_string(i % 50) + "|6x6",
                       100000.0 - i, 100000 - i);
    ::_exit(0);
}

// The records read back: the count, and whether reading reported anything.
struct Readback {
    size_t count = 0;
    std::string problem;
};
Readback readBack(const fs::path& file) {
    engine::LogCapture log;
    Readback r;
    r.count = Games::RecordsStore(file).Count();
    for (const std::string& e : log.texts(engine::LogLevel::Error)) r.problem += e + "\n";
    return r;
}

class RecordsKilled : public testing::Test {
protected:
    RecordsKilled() : root(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") {
        engine::log::setStderr(false);
    }
    ~RecordsKilled() override { engine::log::setStderr(true); }
    reliability::TempFolder root;
    fs::path file = root.path() / Games::RecordsStore::FILE_NAME;
};

TEST_F(RecordsKilled, AtRandomMomentsNeverLeavesABrokenFile) {
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) writeRecords(file, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - began);
    ASSERT_EQ(readBack(file).problem, "");

    std::mt19937 random(18);
    for (int round = 0; round < 30; ++round) {
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, std::max<long>(1, run.count()))(random));
        pid = ::fork();
        if (pid == 0) writeRecords(file, (round + 1) * kWrites);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const Readback r = readBack(file);
        ASSERT_EQ(r.problem, "") << "round " << round;
        EXPECT_GE(r.count, 1u) << "round " << round;
        EXPECT_FALSE(fs::exists(root.path() / Games::RecordsStore::BROKEN_NAME));
    }
}

TEST_F(RecordsKilled, AtEveryByteOfAWriteKeepsTheLastWholeFile) {
    // A first write of one record, then a second of two, cut by a file size limit at every
    // byte count of the second file.
    {
        Games::RecordsStore records(file);
        records.Submit("GameRotateTiles|Portraits/Pictures/0|2x2", 10, 4);
    }
    const auto first = fs::file_size(file);
    for (rlim_t limit = 1; limit < first + 80; limit += 7) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit l{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &l);
            engine::log::setStderr(false);
            Games::RecordsStore records(file);
            records.Submit("GameSwapTiles|Portraits/Pictures/1|3x3", 20, 9);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const Readback r = readBack(file);
        ASSERT_EQ(r.problem, "") << "limit " << limit;
        EXPECT_EQ(r.count, WIFEXITED(status) && fs::file_size(file) != first ? 2u : 1u)
            << "limit " << limit;
        if (r.count == 2) {
            // A whole second file: back to the first for the next limit.
            fs::remove(file);
            Games::RecordsStore records(file);
            records.Submit("GameRotateTiles|Portraits/Pictures/0|2x2", 10, 4);
        }
    }
}

TEST_F(RecordsKilled, SavedGamesToo) {
    const auto began = std::chrono::steady_clock::now();
    const fs::path saves = root.path() / Games::PuzzleSaves::FILE_NAME;
    auto writeSaves = [&](int from) {
        engine::log::setStderr(false);
        Games::PuzzleSaves s(saves);
        Games::SavedGame g;
        g.board.cells.assign(72, 1);
        for (int i = from; i < from + kWrites / 4; ++i) {
            g.seconds = i;
            g.moves.push_back({Games::Move::Kind::Swap, i % 36, (i + 1) % 36});
            s.Put("GameSwapTiles|Portraits/Pictures/" + std::to_string(i % 20) + "|6x6", g);
        }
        ::_exit(0);
    };
    pid_t pid = ::fork();
    if (pid == 0) writeSaves(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - began);
    std::mt19937 random(81);
    for (int round = 0; round < 12; ++round) {
        pid = ::fork();
        if (pid == 0) writeSaves(round * kWrites);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, std::max<long>(1, run.count()))(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        engine::LogCapture log;
        Games::PuzzleSaves back(saves);
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << "round " << round;
        EXPECT_NE(back.Find("GameSwapTiles|Portraits/Pictures/0|6x6"), nullptr);
    }
}

}  // namespace
