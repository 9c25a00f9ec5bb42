// The persistent preference store: round trips, corrupt files, failed writes.
#include "engine/core/preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int, std::less<>>;

// Each test gets a fresh folder under /tmp, removed afterwards.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. With an empty root, file_
        // would be a relative path and the tests would write into the working folder.
        ASSERT_FALSE(temp_.root().empty());
        folder_ = temp_.root();
        file_ = folder_ / "prefs.json";
    }

    // Goes around the store, to plant contents it did not write itself.
    static void writeRaw(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A missing file also reads as an empty string, so this cannot tell the two apart.
    static std::string readRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Shows any temp file left behind by a save. Sorted because a directory is listed in no
    // particular order.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Uses a second store, so the result is what reached the disk and not what the first store
    // holds in memory.
    Values reopened() const {
        engine::Preferences again;
        again.open(file_);
        return again.values();
    }

    test_support::TempFolder temp_{"pt-preferences"};
    fs::path folder_;
    fs::path file_;
};

// Makes writes past `bytes` fail with EFBIG for the life of the guard; unlike folder
// permissions this also stops root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // and only when it is ignored does the write return EFBIG.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Lowers only the soft limit. The hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limited.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undoes the steps in reverse, so the signal gets its old handling back only after the limit
    // is lifted.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // The limit and the signal handling belong to the whole process; a copy would restore them a
    // second time, perhaps too early.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool active_ = false;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveAReopen) {
    engine::LogCapture capture;
    {
        engine::Preferences prefs;
        prefs.open(file_);
        EXPECT_TRUE(prefs.values().empty());
        EXPECT_FALSE(fs::exists(file_)) << "nothing is written before the first change";
        EXPECT_TRUE(prefs.setInt("music", 1));
        EXPECT_TRUE(prefs.setInt("sound", 0));
        EXPECT_TRUE(prefs.setInt("camera_bg", 3));
        EXPECT_TRUE(prefs.setInt("camera_bg", -4));
        EXPECT_TRUE(prefs.setInt("max", INT_MAX));
        EXPECT_TRUE(prefs.setInt("min", INT_MIN));
        EXPECT_TRUE(prefs.setInt("qu\"ote \xc3\xa9", 7));
        EXPECT_TRUE(prefs.setInt("gone", 9));
        EXPECT_TRUE(prefs.deleteKey("gone"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(prefs.deleteKey("never there"));
    }
    // The second write to camera_bg replaces the first, the deleted key is absent, and both ends
    // of the int range and a key with a quote and a non-ASCII letter come back unchanged.
    const Values expected{{"music", 1},     {"sound", 0},     {"camera_bg", -4},
                          {"max", INT_MAX}, {"min", INT_MIN}, {"qu\"ote \xc3\xa9", 7}};
    EXPECT_EQ(reopened(), expected);

    engine::Preferences prefs;
    prefs.open(file_);
    EXPECT_TRUE(prefs.hasKey("music"));
    EXPECT_FALSE(prefs.hasKey("gone"));
    EXPECT_EQ(prefs.getInt("camera_bg", 99), -4);
    EXPECT_EQ(prefs.getInt("absent", 99), 99);
    EXPECT_TRUE(prefs.deleteAll());
    EXPECT_TRUE(reopened().empty());
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"}) << "no temp file is left";
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PreferencesTest, SeveralValuesLandInOneSaveOrNotAtAll) {
    engine::Preferences prefs;
    prefs.open(file_);
    EXPECT_TRUE(prefs.setInts({{"window_x", 10}, {"window_y", 20}, {"window_w", 540}}));
    EXPECT_EQ(reopened(), (Values{{"window_x", 10}, {"window_y", 20}, {"window_w", 540}}));

    // Unchanged values write nothing: a hand edit of the file survives.
    writeRaw(file_, R"({"window_x": 10})");
    // The comparison is with the values in memory, where window_y is still 20, so the store does
    // not notice that the file has lost it.
    EXPECT_TRUE(prefs.setInts({{"window_x", 10}, {"window_y", 20}}));
    EXPECT_EQ(reopened(), (Values{{"window_x", 10}}));

    // One key that cannot be written refuses the whole set.
    engine::LogCapture capture;
    // The first key is fine by itself and must still not be stored, not even in memory.
    EXPECT_FALSE(prefs.setInts({{"window_h", 960}, {"bad \xff", 1}}));
    EXPECT_FALSE(prefs.hasKey("window_h"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(PreferencesTest, HandWrittenFileIsRead) {
    // Both limits of int are accepted, along with spaces and line breaks the store need not write
    // itself.
    writeRaw(file_, " {\"a\": 2147483647, \"b\": -2147483648,\n \"c\": 0} \n");
    engine::LogCapture capture;
    EXPECT_EQ(reopened(), (Values{{"a", INT_MAX}, {"b", INT_MIN}, {"c", 0}}));
    EXPECT_TRUE(capture.lines().empty());
}

struct CorruptCase {
    const char* name;
    const char* text;
};

// GoogleTest uses this to print the parameter, giving the case name instead of two pointers.
std::ostream& operator<<(std::ostream& out, const CorruptCase& c) {
    return out << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PreferencesCorrupt : public PreferencesTest,
                           public testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferencesCorrupt, ReportedOnceReadAsEmptyAndReplacedAtTheNextWrite) {
    const std::string corrupt = GetParam().text;
    writeRaw(file_, corrupt);
    engine::LogCapture capture;
    engine::Preferences prefs;
    prefs.open(file_);
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_EQ(prefs.getInt("music", 5), 5);
    EXPECT_FALSE(prefs.hasKey("music"));
    // Counted after the reads above, so only opening reports and asking for values adds nothing.
    ASSERT_EQ(capture.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(capture.count(file_.string()), 1);
    EXPECT_EQ(readRaw(file_), corrupt) << "left alone until the next write";

    EXPECT_TRUE(prefs.setInt("sound", 0));
    // Only the new key is there: nothing is salvaged from the corrupt text.
    EXPECT_EQ(reopened(), (Values{{"sound", 0}}));
    EXPECT_EQ(capture.lines().size(), 1u) << "no further reports";
}

// The file must be one object whose values are all whole numbers that fit an int. 2147483648 is
// one above the largest int and -2147483649 one below the smallest, so these sit right outside the
// values the hand-written file test accepts.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesCorrupt,
    testing::Values(CorruptCase{"NotJson", "music = 1"}, CorruptCase{"Truncated", "{\"music\": "},
                    CorruptCase{"Empty", ""}, CorruptCase{"Array", "[1, 2]"},
                    CorruptCase{"BareNumber", "3"}, CorruptCase{"FloatValue", "{\"music\": 1.5}"},
                    CorruptCase{"StringValue", "{\"music\": \"1\"}"},
                    CorruptCase{"BoolValue", "{\"music\": true}"},
                    CorruptCase{"NullValue", "{\"music\": null}"},
                    CorruptCase{"NestedValue", "{\"music\": {\"on\": 1}}"},
                    CorruptCase{"AboveInt", "{\"music\": 2147483648}"},
                    CorruptCase{"BelowInt", "{\"music\": -2147483649}"},
                    CorruptCase{"BadUtf8Key", "{\"m\xff\": 1}"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, FolderInPlaceOfTheFileIsReportedAndKept) {
    fs::create_directory(file_);
    engine::LogCapture capture;
    engine::Preferences prefs;
    prefs.open(file_);
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_EQ(capture.count(file_.string()), 1);

    // The write must fail rather than remove the folder to make room; it adds a second report to
    // the one from opening.
    EXPECT_FALSE(prefs.setInt("music", 0));
    EXPECT_EQ(capture.count(file_.string()), 2);
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, WriteUnderARegularFileFailsLoudlyAndKeepsTheValueInMemory) {
    const fs::path blocker = folder_ / "plain-file";
    writeRaw(blocker, "untouched");
    // A path that runs through a regular file, so neither the file nor its parent folder can be
    // created.
    const fs::path file = blocker / "prefs.json";
    engine::LogCapture capture;
    engine::Preferences prefs;
    prefs.open(file);  // looks like a first run: nothing to say yet
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_FALSE(prefs.setInt("music", 0));
    EXPECT_EQ(prefs.getInt("music", 1), 0);
    ASSERT_EQ(capture.texts(engine::LogLevel::Error).size(), 1u);
    const std::string report = capture.texts(engine::LogLevel::Error)[0];
    EXPECT_NE(report.find(file.string()), std::string::npos) << report;
    // The full path also contains the blocker's name, but followed by a slash. Searching with ": "
    // finds only the place where the blocker itself is named with a reason.
    EXPECT_NE(report.find(blocker.string() + ": "), std::string::npos)
        << "gives the reason: " << report;
    EXPECT_EQ(readRaw(blocker), "untouched");
}

TEST_F(PreferencesTest, WriteFailingMidwayKeepsTheOldFileIntact) {
    engine::Preferences prefs;
    prefs.open(file_);
    ASSERT_TRUE(prefs.setInt("music", 1));
    const std::string before = readRaw(file_);

    engine::LogCapture capture;
    bool limited = false;
    // Starts as true, so the check below passes only if setInt really returned false.
    bool saved = true;
    engine::log::setStderr(false);  // the limit would also hit stderr redirected to a file
    {
        // Even the tightest form, {"music":1,"sound":0}, takes 21 bytes, so the write runs into
        // the limit partway.
        FileSizeLimit limit(8);  // smaller than the new contents
        limited = limit.active();
        saved = prefs.setInt("sound", 0);
    }
    engine::log::setStderr(true);
    // Checked only after the block, since an ASSERT returns from the test at once and would skip
    // turning stderr back on.
    ASSERT_TRUE(limited);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readRaw(file_), before);
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"}) << "the temp file is removed";
    ASSERT_EQ(capture.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(capture.count(file_.string()), 1);
    // This reason shows that the failure came from the size limit and not from opening or creating
    // a file.
    EXPECT_EQ(capture.count(std::generic_category().message(EFBIG)), 1) << "failed while writing";
    EXPECT_EQ(prefs.getInt("sound", 5), 0) << "kept in memory";

    // The next successful write saves everything held.
    EXPECT_TRUE(prefs.setInt("camera_bg", 2));
    EXPECT_EQ(reopened(), (Values{{"music", 1}, {"sound", 0}, {"camera_bg", 2}}));
}

TEST_F(PreferencesTest, KeyThatIsNotUtf8IsRefusedAndDoesNotBlockLaterWrites) {
    engine::LogCapture capture;
    engine::Preferences prefs;
    prefs.open(file_);
    EXPECT_FALSE(prefs.setInt("bad\xff", 1));
    // Unlike a value whose save failed, a refused key is not kept in memory; kept there, it would
    // make each later save fail too.
    EXPECT_FALSE(prefs.hasKey("bad\xff"));
    EXPECT_EQ(capture.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(prefs.setInt("music", 1));
    EXPECT_EQ(reopened(), (Values{{"music", 1}}));
}

TEST_F(PreferencesTest, UnopenedStoreKeepsValuesInMemoryUntilOpened) {
    engine::Preferences prefs;
    // With no file open, a change succeeds in memory alone.
    EXPECT_TRUE(prefs.setInt("music", 0));
    EXPECT_EQ(prefs.getInt("music", 1), 0);
    writeRaw(file_, "{\"sound\": 1}");
    prefs.open(file_);  // the file's values replace the ones held
    // The value set before opening is dropped, not merged: music is gone.
    EXPECT_EQ(prefs.values(), (Values{{"sound", 1}}));
    prefs.close();
    // Closing forgets both the values and the path, so the store is back in its unopened state and
    // accepts changes in memory again.
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_TRUE(prefs.file().empty());
    EXPECT_TRUE(prefs.setInt("music", 0));
    EXPECT_EQ(readRaw(file_), "{\"sound\": 1}") << "a closed store writes nothing";
}
