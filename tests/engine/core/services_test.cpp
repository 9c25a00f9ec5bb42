// Process-wide services: log sinks and captures, the shared random generator, the per-user
// folders, the file helpers and the application services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class TempFolder : public test_support::TempFolder {
public:
    TempFolder() : test_support::TempFolder("pt-services") {}
};

// Writes without engine::files, so that the code under test is not checked by itself. The stream
// closes on return, which puts the text in the file before the caller goes on.
void writeRaw(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so tests that
// care about the difference also check that the file exists.
std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no specified order; sorting lets the tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// ---- log -----------------------------------------------------------------------------------

TEST(LogCapture, NestedCapturesEachSeeEveryLineWhileAlive) {
    engine::LogCapture outer;
    engine::log::info("before");
    {
        engine::LogCapture inner;
        engine::log::error("during");
        // The inner capture must not hold "before", which was logged before it existed.
        ASSERT_EQ(inner.lines().size(), 1u);
        EXPECT_EQ(inner.lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(inner.lines()[0].text, "during");
    }
    // The inner capture is gone by now, and its removal must leave the outer one registered.
    engine::log::info("after");
    ASSERT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.lines()[0].text, "before");
    EXPECT_EQ(outer.lines()[1].text, "during");
    EXPECT_EQ(outer.lines()[2].text, "after");
    // Filtering by level keeps the order in which the lines were logged.
    EXPECT_EQ(outer.texts(engine::LogLevel::Info), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(outer.texts(engine::LogLevel::Error), std::vector<std::string>{"during"});
}

TEST(LogCapture, CapturesMayDieInAnyOrder) {
    // Held by pointer because local objects die in reverse order of creation, and this test needs
    // the older capture to go first.
    auto first = std::make_unique<engine::LogCapture>();
    auto second = std::make_unique<engine::LogCapture>();
    first.reset();  // not the last one registered
    engine::log::info("still delivered");
    EXPECT_EQ(second->count("still delivered"), 1);
}

TEST(LogCapture, CountsLinesContainingTheNeedle) {
    engine::LogCapture capture;
    engine::log::info("cannot open a.png");
    engine::log::error("cannot open b.png");
    engine::log::info("loaded c.png");
    EXPECT_EQ(capture.count("cannot open"), 2);
    EXPECT_TRUE(capture.contains("c.png"));
    EXPECT_FALSE(capture.contains("d.png"));
    capture.clear();
    // Every string contains the empty needle, so this counts all lines, and 0 shows that clear()
    // dropped them.
    EXPECT_EQ(capture.count(""), 0);
}

TEST(LogSinks, StderrLinesCarryTheLevelAndCanBeSwitchedOff) {
    // GoogleTest redirects the process's stderr until GetCapturedStderr() is called, so each
    // capture has to be paired with that call.
    testing::internal::CaptureStderr();
    engine::log::info("hello");
    engine::log::error("trouble");
    engine::log::setStderr(false);
    engine::log::info("silent");
    // The switch is shared by the whole process; left off, it would silence stderr for the tests
    // that follow.
    engine::log::setStderr(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] hello\n[error] trouble\n");
}

TEST(LogSinks, OneFailedStderrWriteDoesNotSilenceLaterLines) {
    testing::internal::CaptureStderr();
    // While badbit is set, insertions into std::cerr write nothing. The line can appear only if
    // the logger resets the state or writes by another route.
    std::cerr.setstate(std::ios::badbit);  // as after a write to a full disk
    engine::log::info("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] after\n");
}

TEST(LogSinks, FileSinkAppendsEveryLineAtOnceUntilClosed) {
    TempFolder folder;
    const fs::path file = folder.path() / "run.log";
    // Text already in the file shows that opening the sink appends and does not truncate.
    writeRaw(file, "earlier run\n");
    ASSERT_TRUE(engine::log::openFile(file.string()));
    engine::log::info("one");
    engine::log::error("two");
    // Readable before closing: each line is flushed as it is written.
    EXPECT_EQ(readRaw(file), "earlier run\n[info] one\n[error] two\n");
    // The file sink is process-wide, so it is closed before the folder goes away. The line logged
    // next must not reach the file.
    engine::log::closeFile();
    engine::log::info("three");
    EXPECT_EQ(readRaw(file), "earlier run\n[info] one\n[error] two\n");
}

TEST(LogSinks, UnopenableFileIsReportedAndTheCurrentFileGoesOn) {
    TempFolder folder;
    const fs::path good = folder.path() / "good.log";
    // A regular file standing where a folder is needed makes the open fail whatever the user's
    // permissions are, so the test also holds for root.
    const fs::path blocker = folder.path() / "plain-file";
    writeRaw(blocker, "");
    ASSERT_TRUE(engine::log::openFile(good.string()));

    // Created after the good file was opened, so it holds just what the failed open and the later
    // lines log.
    engine::LogCapture capture;
    const fs::path bad = blocker / "bad.log";
    EXPECT_FALSE(engine::log::openFile(bad.string()));
    // The message has to name the path that failed, and the failure is logged once.
    EXPECT_EQ(capture.count(bad.string()), 1);
    engine::log::info("kept");
    engine::log::closeFile();
    // Searches for the line and does not compare the whole file, because the report of the failed
    // open may have gone to this file as well.
    EXPECT_NE(readRaw(good).find("[info] kept\n"), std::string::npos);
}

// ---- random --------------------------------------------------------------------------------

namespace {
// Takes its values from the shared generator and so moves it on; the order of calls between two
// seed() calls matters. With a million possible values per draw, sixteen equal draws from
// different sequences are practically impossible.
std::vector<int> drawInts(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(engine::random::rangeInt(0, 1000000));
    return v;
}
}  // namespace

TEST(Random, SameSeedSameDrawsAndEverySeedBitCounts) {
    engine::random::seed(42);
    const std::vector<int> first = drawInts(16);
    // Drawn after the integers, so the replay below has to make its draws in the same order. This
    // also covers a sequence that mixes both kinds of draw.
    const float firstFloat = engine::random::rangeFloat(-5.0f, 5.0f);
    engine::random::seed(42);
    EXPECT_EQ(drawInts(16), first);
    EXPECT_EQ(engine::random::rangeFloat(-5.0f, 5.0f), firstFloat);

    engine::random::seed(43);
    EXPECT_NE(drawInts(16), first);
    engine::random::seed(1);
    const std::vector<int> low = drawInts(16);
    // The low 32 bits equal those of seed 1, and just bit 32 differs. A seed cut down to 32 bits
    // would repeat the draws in low.
    engine::random::seed(1 + (std::uint64_t{1} << 32));
    EXPECT_NE(drawInts(16), low);
}

TEST(Random, SeedFromOSLeavesTheFixedSequence) {
    engine::random::seed(42);
    const std::vector<int> fixed = drawInts(16);
    engine::random::seedFromOS();
    // The system's seed differs from run to run, so the test can ask for a different sequence but
    // not for particular values.
    EXPECT_NE(drawInts(16), fixed);
}

// The draws are the engine's own arithmetic over the raw words of std::mt19937, so these
// figures hold with every standard library (a build whose library maps the words
// differently, as the standard distributions do, deals other games from the same seed).
TEST(Random, DrawsOfASeedAreTheSameWithEveryStandardLibrary) {
    // The expected figures form one sequence: the two floats continue from where the twelve
    // integers left the generator. Adding, removing or reordering a draw changes everything after
    // it.
    engine::random::seed(1);
    std::vector<int> facings;
    for (int i = 0; i < 12; ++i) facings.push_back(engine::random::rangeInt(0, 4));
    // The upper end is excluded, so rangeInt(0, 4) gives 0 to 3.
    EXPECT_EQ(facings, (std::vector<int>{2, 1, 3, 0, 2, 2, 0, 3, 3, 3, 1, 2}));
    EXPECT_FLOAT_EQ(engine::random::rangeFloat(-5.0f, 5.0f), 1.2383163f);
    EXPECT_FLOAT_EQ(engine::random::rangeFloat(-5.0f, 5.0f), -4.24649096f);
}

// A width that does not divide 2^32: the words above its largest multiple are drawn again,
// so the low values are not favoured (with plain word % n, [0, 2^30) would come up twice
// as often as the rest).
TEST(Random, RangeIntIsEvenWhenTheWidthDoesNotDivideTheWordRange) {
    engine::random::seed(5);
    const int a = INT_MIN;
    // The width is 2^30 - (-2^31) = 3 * 2^30, which is more than an int can hold, so rangeInt has
    // to work out widths in a larger or unsigned type.
    const int b = 1 << 30;  // width 3 * 2^30
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        // Widened before subtracting: the offset can be as large as 3 * 2^30 - 1, and an int
        // subtraction would overflow.
        const long long v = static_cast<long long>(engine::random::rangeInt(a, b)) - a;
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3LL << 30);
        if (v < (1LL << 30)) ++low;
    }
    // The expected count is 10000 with a tolerance of 1000. An even draw strays by about 80 (one
    // standard deviation), while the biased mapping would give about 15000, so the test separates
    // the two clearly.
    EXPECT_NEAR(low, n / 3, n / 30);  // a third, not a half
}

// One call of rangeInt and the values it may return. The arguments are half-open while the
// expected bounds are closed, so for a normal range highest is b - 1.
struct IntRangeCase {
    int a, b;
    int lowest, highest;  // the closed range of values expected
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then show the call in place of raw bytes.
void PrintTo(const IntRangeCase& c, std::ostream* out) {
    *out << "rangeInt(" << c.a << ", " << c.b << ")";
}

class RandomRangeInt : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomRangeInt, StaysInRangeAndReachesBothEnds) {
    const IntRangeCase c = GetParam();
    // A fixed seed makes each run draw the same values, so a pass or a failure can be repeated.
    engine::random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::random::rangeInt(c.a, c.b);
        ASSERT_GE(v, c.lowest);
        ASSERT_LE(v, c.highest);
        seen.insert(v);
    }
    // Full coverage is asked for on small ranges alone, as 2000 draws cannot visit all of a large
    // one. The cast matters for the widest case: INT_MAX - 1 - INT_MIN does not fit in an int.
    // Inside the branch the difference is below 100, so plain int is enough there.
    if (c.highest - static_cast<long long>(c.lowest) < 100) {
        // For rangeInt(-3, 3) this is 2 - (-3) + 1 = 6 distinct values. Missing one of six in 2000
        // draws is practically impossible.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1));
    }
}

// Besides normal ranges this covers empty and reversed ones, which give a. The last row is the
// widest range the arguments can express; INT_MAX itself stays out because the upper end is
// excluded.
INSTANTIATE_TEST_SUITE_P(Cases, RandomRangeInt,
                         testing::Values(IntRangeCase{0, 1, 0, 0},    // one value
                                         IntRangeCase{-3, 3, -3, 2},  // upper end excluded
                                         IntRangeCase{5, 5, 5, 5},    // empty: a
                                         IntRangeCase{7, 3, 7, 7},    // reversed: a
                                         IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1}));

TEST(Random, RangeFloatReachesBothEndsOfANarrowRange) {
    engine::random::seed(7);
    const float a = 1.0f;
    // The next float after 1, so a and b are the only two floats in the range. Each draw has to be
    // one of them, and seeing both shows that rangeFloat includes its upper end, unlike rangeInt.
    const float b = std::nextafter(a, 2.0f);
    // The second pass swaps the ends, which must give the same set of values.
    for (const auto& [lo, hi] : {std::pair{a, b}, std::pair{b, a}}) {
        std::set<float> seen;
        for (int i = 0; i < 200; ++i) seen.insert(engine::random::rangeFloat(lo, hi));
        EXPECT_EQ(seen, (std::set<float>{a, b}));
    }
}

TEST(Random, RangeFloatSpreadsOverTheRange) {
    engine::random::seed(7);
    // Each starts at the opposite end of the range, so that real draws replace them.
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        const float v = engine::random::value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // A twentieth of the range lies below 0.05; the chance that 1000 even draws all miss it is
    // 0.95^1000, about 5e-23. The same holds for the top end.
    EXPECT_LT(smallest, 0.05f);
    EXPECT_GT(largest, 0.95f);
}

// One call of rangeFloat and the closed range its result must lie in. Equal lowest and highest
// values ask for one exact result.
struct FloatRangeCase {
    float a, b;
    float lowest, highest;
};

void PrintTo(const FloatRangeCase& c, std::ostream* out) {
    *out << "rangeFloat(" << c.a << ", " << c.b << ")";
}

class RandomRangeFloat : public testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomRangeFloat, StaysInRange) {
    const FloatRangeCase c = GetParam();
    engine::random::seed(7);
    for (int i = 0; i < 500; ++i) {
        const float v = engine::random::rangeFloat(c.a, c.b);
        // In the case from -FLT_MAX to FLT_MAX, b - a overflows to infinity in float arithmetic,
        // so a plain a + t * (b - a) would give infinity or NaN here.
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_GE(v, c.lowest);
        ASSERT_LE(v, c.highest);
    }
}

constexpr float kInf = INFINITY;
// The last three rows fix what happens with bounds that are not finite: one such bound gives the
// other bound on each draw, and two of them give 0.
INSTANTIATE_TEST_SUITE_P(Cases, RandomRangeFloat,
                         testing::Values(FloatRangeCase{2.0f, 2.0f, 2.0f, 2.0f},
                                         FloatRangeCase{3.0f, -1.0f, -1.0f, 3.0f},  // swapped ends
                                         FloatRangeCase{-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX},
                                         FloatRangeCase{NAN, 4.0f, 4.0f,
                                                        4.0f},  // not finite: the other bound
                                         FloatRangeCase{-1.0f, kInf, -1.0f, -1.0f},
                                         FloatRangeCase{NAN, -kInf, 0.0f, 0.0f}));

// ---- paths ---------------------------------------------------------------------------------

namespace {

// What differs between the per-user folders, so that every PathsTest runs unchanged for each kind.
// The set and get pointers lead to the process-wide override and to the lookup that returns the
// folder.
struct FolderKind {
    const char* name;
    const char* xdgVar;
    const char* homeSuffix;
    void (*set)(const fs::path&);
    fs::path (*get)();
};

// GoogleTest uses this to print the test parameter, so a failure shows the kind's name and not its
// bytes.
std::ostream& operator<<(std::ostream& out, const FolderKind& kind) {
    return out << kind.name;
}

// Keeps the environment and the overrides of the process as they were.
class PathsTest : public testing::TestWithParam<FolderKind> {
protected:
    // Starts each test with none of the three variables set and no override, so that the settings
    // of the machine running the tests cannot decide a result.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and not as an empty string, because the two
            // differ for the code under test and must be restored differently. The text is copied
            // since the pointer from getenv may not survive later changes to the environment.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        // An empty path removes the override, so the next lookup goes back to the environment.
        GetParam().set({});
    }
    // Runs after a failed assertion too, so one failing test cannot pass its environment on to the
    // next.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        // TearDown comes before folder_ is destroyed, so the override no longer points into the
        // folder when that is removed.
        GetParam().set({});
    }

    TempFolder folder_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_P(PathsTest, OverrideWinsAndIsCreated) {
    const FolderKind kind = GetParam();
    ::setenv(kind.xdgVar, (folder_.path() / "xdg").c_str(), 1);
    // Two missing levels, so the lookup has to create parents as well. The XDG variable is also
    // set, which gives the override something to win against. The chosen path is returned as
    // given, with no application folder added.
    const fs::path chosen = folder_.path() / "given" / "nested";
    kind.set(chosen);
    EXPECT_EQ(kind.get(), chosen);
    EXPECT_TRUE(fs::is_directory(chosen));
}

TEST_P(PathsTest, XdgVariableComesBeforeHome) {
    const FolderKind kind = GetParam();
    ::setenv(kind.xdgVar, (folder_.path() / "xdg").c_str(), 1);
    ::setenv("HOME", (folder_.path() / "home").c_str(), 1);
    // Paths taken from the environment get the application's own folder added, which an override
    // does not.
    const fs::path expected = folder_.path() / "xdg" / "picture-tiles";
    EXPECT_EQ(kind.get(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_P(PathsTest, RelativeOrEmptyXdgVariableFallsBackToHome) {
    const FolderKind kind = GetParam();
    ::setenv("HOME", (folder_.path() / "home").c_str(), 1);
    const fs::path expected = folder_.path() / "home" / kind.homeSuffix / "picture-tiles";
    // Neither value is an absolute path, so both must be passed over as if the variable were
    // unset. The loop changes the variable between lookups, so a result cannot depend on the first
    // value alone.
    for (const char* value : {"relative/dir", ""}) {
        ::setenv(kind.xdgVar, value, 1);
        EXPECT_EQ(kind.get(), expected) << "with " << kind.xdgVar << "=" << value;
    }
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_P(PathsTest, NoUsableFolderIsReportedOnce) {
    const FolderKind kind = GetParam();
    ::setenv("HOME", "", 1);
    engine::LogCapture capture;
    // SetUp has unset the XDG variable and HOME is empty, so no candidate is left. The second call
    // must return the same empty path without logging again.
    EXPECT_EQ(kind.get(), fs::path());
    EXPECT_EQ(kind.get(), fs::path());
    // The message must name the variable, which tells the user what to set.
    EXPECT_EQ(capture.count(kind.xdgVar), 1);
    EXPECT_EQ(capture.texts(engine::LogLevel::Error).size(), 1u);
}

TEST_P(PathsTest, FolderThatCannotBeMadeIsReportedOnce) {
    const FolderKind kind = GetParam();
    const fs::path blocker = folder_.path() / "plain-file";
    writeRaw(blocker, "");
    // A folder cannot be created beneath a regular file, so making the override fails for every
    // user.
    kind.set(blocker / "inside");
    engine::LogCapture capture;
    EXPECT_EQ(kind.get(), fs::path());
    EXPECT_EQ(kind.get(), fs::path());
    EXPECT_EQ(capture.count((blocker / "inside").string()), 1);
}

// The last argument turns each kind's name into the test's suffix, "data" or "cache". GoogleTest
// wants such suffixes unique and free of characters like dashes or spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PathsTest,
    testing::Values(FolderKind{"data", "XDG_DATA_HOME", ".local/share", engine::paths::setDataDir,
                               engine::paths::dataDir},
                    FolderKind{"cache", "XDG_CACHE_HOME", ".cache", engine::paths::setCacheDir,
                               engine::paths::cacheDir}),
    [](const testing::TestParamInfo<FolderKind>& info) { return std::string(info.param.name); });

// ---- files ---------------------------------------------------------------------------------

TEST(Files, AtomicWriteCreatesReplacesAndLeavesNoTempFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "saves" / "slot.xml";  // parent made on demand
    // The length is given because a plain literal would end at the zero byte. The 13 bytes are six
    // for the first word, whose accented letter takes two, then the zero, "world" and the newline.
    const std::string binaryish("h\xc3\xa9llo\0world\n", 13);
    ASSERT_TRUE(engine::files::writeTextAtomic(file, binaryish));
    EXPECT_EQ(engine::files::readText(file), binaryish);
    // Shorter than the first text, so a write that failed to truncate would leave part of the old
    // text behind.
    ASSERT_TRUE(engine::files::writeTextAtomic(file, "second"));
    EXPECT_EQ(engine::files::readText(file), "second");
    ASSERT_TRUE(engine::files::writeTextAtomic(file, ""));
    // An empty file reads as an empty string, which must stay distinct from the nullopt of a
    // failed read.
    EXPECT_EQ(engine::files::readText(file), "");
    // Any temporary file left beside the target by one of the three writes would appear in this
    // list.
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"slot.xml"});
}

TEST(Files, FailedWriteIsReportedAndLeavesWhatWasThere) {
    TempFolder folder;
    // The target is a folder: the temp file is written, the rename fails.
    const fs::path target = folder.path() / "taken";
    fs::create_directory(target);
    // The file inside shows that a failed write does not clear the folder out of the way to make
    // room for its target.
    writeRaw(target / "keep.txt", "kept");
    // The parent is a regular file: not even the temp file can be made (also as root).
    const fs::path blocker = folder.path() / "plain-file";
    writeRaw(blocker, "untouched");

    engine::LogCapture capture;
    EXPECT_FALSE(engine::files::writeTextAtomic(target, "new"));
    EXPECT_FALSE(engine::files::writeTextAtomic(blocker / "x.txt", "new"));
    EXPECT_EQ(capture.count(target.string()), 1);
    EXPECT_EQ(capture.count((blocker / "x.txt").string()), 1);
    EXPECT_EQ(readRaw(target / "keep.txt"), "kept");
    EXPECT_EQ(readRaw(blocker), "untouched");
    // The exact listing proves that the temporary file of the failed rename was removed too.
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"plain-file", "taken"}));
}

TEST(Files, ReadFailuresAreReportedWithThePath) {
    TempFolder folder;
    engine::LogCapture capture;
    const fs::path missing = folder.path() / "missing.txt";
    EXPECT_EQ(engine::files::readText(missing), std::nullopt);
    // On Linux a folder can often be opened for reading, with the read itself failing, so this
    // takes a different path through readText than a missing file.
    EXPECT_EQ(engine::files::readText(folder.path()), std::nullopt);
    EXPECT_EQ(capture.count(missing.string()), 1);
    // One error for each failed read.
    EXPECT_EQ(capture.texts(engine::LogLevel::Error).size(), 2u);
}

TEST(Files, ExistsAndRemove) {
    TempFolder folder;
    const fs::path file = folder.path() / "a.txt";
    writeRaw(file, "x");
    engine::LogCapture capture;
    EXPECT_TRUE(engine::files::exists(file));
    EXPECT_TRUE(engine::files::remove(file));
    EXPECT_FALSE(engine::files::exists(file));
    // Success means that the file is not there afterwards, so a second removal also returns true
    // and logs nothing.
    EXPECT_TRUE(engine::files::remove(file));  // already gone is fine
    EXPECT_TRUE(capture.lines().empty());

    const fs::path sub = folder.path() / "sub";
    fs::create_directory(sub);
    // The folder is empty on purpose: std::filesystem::remove would delete it, so the helper has
    // to refuse folders itself.
    EXPECT_FALSE(engine::files::remove(sub));
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(capture.count(sub.string()), 1);
}

TEST(Files, MoveReplacesTheTargetAndMakesItsFolder) {
    TempFolder folder;
    const fs::path from = folder.path() / "shot.png";
    // The folder "screens" does not exist yet; the move has to create it.
    const fs::path to = folder.path() / "screens" / "shot-1.png";
    writeRaw(from, "pixels");
    ASSERT_TRUE(engine::files::move(from, to));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(readRaw(to), "pixels");

    writeRaw(from, "newer");
    // The target now exists, and its content must be replaced without an error.
    ASSERT_TRUE(engine::files::move(from, to));
    EXPECT_EQ(readRaw(to), "newer");

    // Created here so that it counts the report of the failed move alone.
    engine::LogCapture capture;
    EXPECT_FALSE(engine::files::move(from, to));  // source gone
    EXPECT_EQ(capture.count(from.string()), 1);
    // A move without a source must fail before it touches the target.
    EXPECT_EQ(readRaw(to), "newer");
}

TEST(Files, MoveAcrossFilesystemsCopiesThenRemoves) {
    // The device numbers tell whether both folders share a filesystem. If they do, a plain rename
    // works and the copying path would not be reached, so the test is skipped.
    struct stat tmpInfo {};
    struct stat shmInfo {};
    if (::stat("/tmp", &tmpInfo) != 0 || ::stat("/dev/shm", &shmInfo) != 0 ||
        tmpInfo.st_dev == shmInfo.st_dev) {
        GTEST_SKIP() << "needs /tmp and /dev/shm on different filesystems";
    }
    TempFolder folder;
    const test_support::TempFolder shm("pt-services", "/dev/shm");
    // With an empty path, the target below would become a relative name in the working directory.
    ASSERT_FALSE(shm.path().empty());
    const fs::path from = folder.path() / "cached.bin";
    const fs::path to = shm.path() / "cached.bin";
    writeRaw(from, "bytes");
    // A rename between filesystems fails, so the move has to copy the bytes and then delete the
    // source; the checks below cover both halves.
    EXPECT_TRUE(engine::files::move(from, to));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(readRaw(to), "bytes");
}

// ---- application ---------------------------------------------------------------------------

TEST(Application, ParsePlatformTakesTheThreeNamesOnly) {
    using engine::RuntimePlatform;
    const std::pair<const char*, RuntimePlatform> known[] = {{"android", RuntimePlatform::Android},
                                                             {"iphone", RuntimePlatform::IPhone},
                                                             {"other", RuntimePlatform::Other}};
    for (const auto& [text, expected] : known) {
        // Starts with a value other than the expected one, so the check fails if parsePlatform
        // returns true without writing its result.
        RuntimePlatform out =
            expected == RuntimePlatform::Other ? RuntimePlatform::Android : RuntimePlatform::Other;
        EXPECT_TRUE(engine::app::parsePlatform(text, out)) << text;
        EXPECT_EQ(out, expected) << text;
    }
    // Near misses: matching is exact, with no change of case, no trimming of spaces and no
    // aliases.
    for (const char* text : {"", "Android", "ios", "android "}) {
        RuntimePlatform out = RuntimePlatform::IPhone;
        EXPECT_FALSE(engine::app::parsePlatform(text, out)) << text;
        EXPECT_EQ(out, RuntimePlatform::IPhone) << "left unchanged for " << text;
    }
}

TEST(Application, OpenUrlAlwaysLogsAndCallsTheOpener) {
    engine::LogCapture capture;
    // Without an opener the address is still logged, exactly as passed; the space in it is not
    // encoded.
    engine::app::setUrlOpener(nullptr);
    engine::app::openURL("https://example.org/a b");
    EXPECT_EQ(capture.texts(engine::LogLevel::Info),
              std::vector<std::string>{"open url: https://example.org/a b"});

    std::vector<std::string> opened;
    engine::app::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    engine::app::openURL("market://details?id=x");
    // The opener is process-wide and holds a reference to the local vector, so it has to be
    // removed before the test returns.
    engine::app::setUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=x"});
    EXPECT_EQ(capture.count("open url: market://details?id=x"), 1);
}

TEST(Application, QuitIsAFlagUntilCleared) {
    // The flag belongs to the process, so it is cleared first in case something earlier had set
    // it.
    engine::app::clearQuit();
    EXPECT_FALSE(engine::app::quitRequested());
    engine::app::quit();
    EXPECT_TRUE(engine::app::quitRequested());
    // Clearing it again also keeps the request from reaching later tests.
    engine::app::clearQuit();
    EXPECT_FALSE(engine::app::quitRequested());
}
