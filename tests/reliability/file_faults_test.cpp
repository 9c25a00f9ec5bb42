// File faults against the preference store and the XML save files: a full disk (a small
// tmpfs filled to the brim), a read-only filesystem (unwritable even for root) and a process
// killed at random moments while it writes. Never a truncated or corrupt file, the last good
// content always readable, one clear error per failed write, and the values kept in memory.
// The mounts live in a private mount namespace of a forked child, so the test process and the
// machine see nothing of them; where the system allows no such mounts, those tests skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cereal/types/string.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/active_scene.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/preferences.h"
#include "src/audio/audio_settings.h"
#include "src/util/io_utils.h"
#include "src/util/xml_serialization.h"
#include "tests/reliability/reliability_support.h"

namespace {

namespace fs = std::filesystem;
using reliability::entries;
using reliability::inChild;
using reliability::readFile;

struct SaveGame {
    std::string name;
    int score = 0;
    template <class Archive>
    void serialize(Archive& a) {
        a(CEREAL_NVP(name), CEREAL_NVP(score));
    }
    bool operator==(const SaveGame&) const = default;
};

// Collects the broken expectations of a child, one line each.
struct Problems {
    std::ostringstream text;
    void expect(bool ok, const std::string& what) {
        if (!ok) text << what << '\n';
    }
    std::string str() const { return text.str(); }
};

std::string errorsText(const engine::LogCapture& log) {
    std::string out;
    for (const std::string& e : log.texts(engine::LogLevel::Error)) out += "\n    " + e;
    return out;
}

// Writes a first good state of the three kinds of file into `data`, then breaks writing with
// `breakWrites` and checks that each later write fails loudly and keeps the old file.
std::string failingWritesKeepTheLastGoodFiles(const fs::path& data,
                                              const std::function<void()>& breakWrites,
                                              const std::string& reason) {
    Problems p;
    engine::log::setStderr(false);
    engine::paths::setDataDir(data);
    engine::setActiveSceneName("Menu");
    const fs::path prefsFile = data / "preferences.json";
    engine::Preferences& prefs = engine::Preferences::shared();
    prefs.open(prefsFile);
    Audio::Settings::ResetForTests();
    Audio::Settings::SetIsSoundOn(false);  // written at once: {"sound": 0}
    const SaveGame good{"good", 7};
    XMLSerialization::SaveObjectToPersistentFile(good, "save.xml");
    IOUtils::SaveToFile("level 1", "");
    const std::string prefsBefore = readFile(prefsFile);
    const std::vector<std::string> filesBefore = entries(data);

    breakWrites();

    {
        engine::LogCapture log;
        Audio::Settings::SetIsMusicOn(false);
        p.expect(!Audio::Settings::IsMusicOn(), "the music switch did not stay off in memory");
        p.expect(prefs.getInt("music", 1) == 0, "the store lost the new value");
        const auto errors = log.texts(engine::LogLevel::Error);
        p.expect(errors.size() == 1, "a failed preference write gave " +
                                         std::to_string(errors.size()) +
                                         " error lines, not one:" + errorsText(log));
        p.expect(errors.size() == 1 && errors[0].find(prefsFile.string()) != std::string::npos &&
                     errors[0].find(reason) != std::string::npos,
                 "the error does not name the file and the reason \"" + reason +
                     "\":" + errorsText(log));
    }
    p.expect(readFile(prefsFile) == prefsBefore,
             "the preference file changed: " + readFile(prefsFile));

    try {
        XMLSerialization::SaveObjectToPersistentFile(SaveGame{"new", 8}, "save.xml");
        p.expect(false, "saving the XML file reported success");
    } catch (const PersistenceError& e) {
        const std::string what = e.what();
        p.expect(
            what.find("save.xml") != std::string::npos && what.find(reason) != std::string::npos,
            "the XML save error does not name the file and the reason: " + what);
    }
    const std::optional<SaveGame> loaded =
        XMLSerialization::LoadObjectFromPersistentFile<SaveGame>("save.xml");
    p.expect(loaded && *loaded == good, "the last good XML save is not readable as it was");

    try {
        IOUtils::SaveToFile("level 2", "");
        p.expect(false, "saving the scene's save file reported success");
    } catch (const PersistenceError& e) {
        p.expect(std::string(e.what()).find("save_Menu.xml") != std::string::npos,
                 std::string("the save file error does not name the file: ") + e.what());
    }
    p.expect(IOUtils::LoadXMLDataFromFile("") == "level 1", "the last good save file changed");
    std::vector<std::string> after = entries(data);
    std::erase(after, "filler");
    p.expect(after == filesBefore, "files were left behind or lost in the data folder");
    return p.str();
}

TEST(FileFaults, AFullDiskKeepsTheLastGoodFilesAndTheSettingsInMemory) {
    std::string why;
    if (!reliability::privateMountsWork(why)) GTEST_SKIP() << "no private tmpfs here: " << why;
    reliability::TempFolder root;
    const fs::path data = root.path() / "data";
    fs::create_directories(data);
    const std::string problems = inChild([&] {
        std::string w;
        if (!reliability::mountPrivateTmpfs(data, 64, false, w)) return w;
        return failingWritesKeepTheLastGoodFiles(
            data, [&] { reliability::fillFilesystem(data); },
            std::generic_category().message(ENOSPC));
    });
    EXPECT_EQ(problems, "");
}

TEST(FileFaults, AReadOnlyFolderStopsEvenRootAndKeepsTheLastGoodFiles) {
    std::string why;
    if (!reliability::privateMountsWork(why)) GTEST_SKIP() << "no private tmpfs here: " << why;
    reliability::TempFolder root;
    const fs::path data = root.path() / "data";
    fs::create_directories(data);
    const std::string problems = inChild([&] {
        std::string w;
        if (!reliability::mountPrivateTmpfs(data, 256, false, w)) return w;
        return failingWritesKeepTheLastGoodFiles(
            data, [&] { ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr); },
            std::generic_category().message(EROFS));
    });
    EXPECT_EQ(problems, "");
}

TEST(FileFaults, AFolderWithoutWritePermissionKeepsTheLastGoodFiles) {
    // Root writes into any folder: run as root, the child becomes an unprivileged user first.
    reliability::TempFolder root;
    const fs::path data = root.path() / "data";
    const std::string problems = inChild([&] {
        std::string why;
        if (!reliability::dropRootKeeping(root.path(), why))
            return "the check cannot run unprivileged: " + why;
        return failingWritesKeepTheLastGoodFiles(
            data, [&] { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
            std::generic_category().message(EACCES));
    });
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, ec);
    EXPECT_EQ(problems, "");
}

TEST(FileFaults, AFileSizeLimitFailsEveryWriteLoudlyAndKeepsTheLastGoodFiles) {
    // Writes that fail after a few bytes (EFBIG), on any system and for any user.
    reliability::TempFolder root;
    const fs::path data = root.path() / "data";
    const std::string problems = inChild([&] {
        return failingWritesKeepTheLastGoodFiles(
            data,
            [] {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit cap = {4, 4};  // below the size of every file written
                ::setrlimit(RLIMIT_FSIZE, &cap);
            },
            std::generic_category().message(EFBIG));
    });
    EXPECT_EQ(problems, "");
}

// ------------------------------------------------------------------ killed while writing

constexpr int kWrites = 1000;

// The child: `kWrites` writes of the preference store and of an XML save, each holding the
// number of the write, starting from `first`. Before each write it sends one page on
// `progressFd`; the parent gives that pipe room for one page only, so the child can never
// run more than one write ahead of what the parent has read. With -1 it writes freely.
[[noreturn]] void writeUntilKilled(const fs::path& data, int first, int progressFd) {
    engine::log::setStderr(false);
    engine::paths::setDataDir(data);
    engine::Preferences prefs;
    prefs.open(data / "preferences.json");
    static const std::string page(4096, 'p');
    for (int i = first; i < first + kWrites; ++i) {
        if (progressFd >= 0 &&
            ::write(progressFd, page.data(), page.size()) != static_cast<ssize_t>(page.size()))
            ::_exit(3);
        if (!prefs.setInt("counter", i) || !prefs.setInt("copy", i)) ::_exit(4);
        XMLSerialization::SaveObjectToPersistentFile(SaveGame{"write " + std::to_string(i), i},
                                                     "save.xml");
    }
    ::_exit(0);
}

struct Readback {
    std::string problem;  // empty when both files read back whole
    int counter = -1;
    int score = -1;
};

Readback readBack(const fs::path& data) {
    Readback r;
    engine::LogCapture log;
    engine::Preferences prefs;
    prefs.open(data / "preferences.json");
    if (!log.texts(engine::LogLevel::Error).empty()) {
        r.problem = "the preference file does not read back:" + errorsText(log) + "\n" +
                    readFile(data / "preferences.json");
        return r;
    }
    r.counter = prefs.getInt("counter", -1);
    // Both keys are written by one file replacement each: the copy is the counter or one
    // behind it, never anything else.
    const int copy = prefs.getInt("copy", -1);
    if (r.counter >= 0 && copy != r.counter && copy != r.counter - 1)
        r.problem = "the preference file mixes two writes: counter " + std::to_string(r.counter) +
                    ", copy " + std::to_string(copy);
    try {
        const auto save = XMLSerialization::LoadObjectFromPersistentFile<SaveGame>("save.xml");
        if (!save) {
            r.problem = "the XML save holds another type";
        } else {
            r.score = save->score;
            if (save->name != "write " + std::to_string(save->score))
                r.problem = "the XML save mixes two writes: " + save->name + " / " +
                            std::to_string(save->score);
        }
    } catch (const PersistenceError& e) {
        r.problem = std::string("the XML save does not read back: ") + e.what();
    }
    return r;
}

// Only the files themselves and, from kills between a temp file's creation and its rename,
// hidden temp files: never a half-written file under a real name.
void expectOnlyWholeFiles(const fs::path& data) {
    for (const std::string& name : entries(data))
        EXPECT_TRUE(name == "preferences.json" || name == "save.xml" || name.rfind('.', 0) == 0)
            << name;
}

class KilledWhileWriting : public testing::Test {
protected:
    // On tmpfs the writes are quick and a kill loses nothing to the page cache, so the
    // filesystem does not change what is being tested.
    KilledWhileWriting() : root(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") {
        data = root.path() / "data";
        engine::paths::setDataDir(data);
        engine::log::setStderr(false);
    }
    ~KilledWhileWriting() override {
        engine::paths::setDataDir({});
        engine::log::setStderr(true);
    }

    reliability::TempFolder root;
    fs::path data;
};

TEST_F(KilledWhileWriting, AtRandomMomentsOfItsThousandWritesLeavesWholeFiles) {
    // A first run to its end leaves whole files and tells how long one write takes.
    const auto began = std::chrono::steady_clock::now();
    const pid_t full = ::fork();
    if (full == 0) writeUntilKilled(data, 0, -1);
    int status = 0;
    ::waitpid(full, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - began) /
                          kWrites;
    Readback last = readBack(data);
    ASSERT_EQ(last.problem, "");
    ASSERT_EQ(last.counter, kWrites - 1);

    // Each round: the child is let through `at` writes, then killed after a random part of
    // the time one write takes, so the kill lands anywhere within a write (or just after it,
    // while the child waits to be let on). Never past the last write: the child waits.
    std::mt19937 random(12);
    constexpr int kRounds = 40;
    for (int round = 1; round <= kRounds; ++round) {
        const int first = round * kWrites;
        const int at = std::uniform_int_distribution<int>(1, kWrites - 2)(random);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, std::max<long>(1, oneWrite.count()))(random));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 4096);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            writeUntilKilled(data, first, fds[1]);
        }
        ::close(fds[1]);
        std::string page(4096, '\0');
        for (int i = 0; i < at; ++i) {
            size_t got = 0;
            while (got < page.size()) {
                const ssize_t n = ::read(fds[0], page.data() + got, page.size() - got);
                ASSERT_GT(n, 0) << "the child stopped before write " << i;
                got += static_cast<size_t>(n);
            }
        }
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": " << status;

        const Readback r = readBack(data);
        ASSERT_EQ(r.problem, "") << "after a kill at write " << at << " of round " << round;
        // Let through `at` writes, the child may have begun write `at` (and, one page
        // ahead, finished it) but none after.
        EXPECT_GE(r.counter, first + at - 2) << "round " << round << ": a finished write is lost";
        EXPECT_LE(r.counter, first + at) << "round " << round;
        EXPECT_GE(r.score, first + at - 2) << "round " << round;
        EXPECT_LE(r.score, first + at) << "round " << round;
        last = r;
    }
    expectOnlyWholeFiles(data);
}

TEST_F(KilledWhileWriting, InTheMiddleOfWritingTheTempFileKeepsTheLastGoodFiles) {
    // A file size limit kills the writer (SIGXFSZ) at an exact byte of a file it writes:
    // every byte count from one past the last good files' sizes down to the first byte.
    const pid_t full = ::fork();
    if (full == 0) writeUntilKilled(data, 0, -1);
    int status = 0;
    ::waitpid(full, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Readback good = readBack(data);
    ASSERT_EQ(good.problem, "");
    const auto biggest = static_cast<rlim_t>(
        std::max(fs::file_size(data / "preferences.json"), fs::file_size(data / "save.xml")));
    int kills = 0;
    for (rlim_t limit = 1; limit < biggest + 4; ++limit) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            const struct rlimit cap = {limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(5);
            writeUntilKilled(data, kWrites, -1);
        }
        ::waitpid(pid, &status, 0);
        // Past the sizes of both files every write fits and the child ends normally.
        if (!WIFSIGNALED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            continue;
        }
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        ++kills;
        const Readback r = readBack(data);
        ASSERT_EQ(r.problem, "") << "killed at byte " << limit;
        // The preference file may hold the first write of this run when only the XML save
        // was too big; the save keeps the last good one.
        EXPECT_TRUE(r.counter == good.counter || r.counter == kWrites) << r.counter;
        EXPECT_EQ(r.score, good.score) << "killed at byte " << limit;
    }
    EXPECT_GE(kills, static_cast<int>(biggest) - 1);
    expectOnlyWholeFiles(data);
}

}  // namespace
