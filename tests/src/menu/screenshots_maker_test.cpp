// The screenshot maker in a headless runtime: the file name and its stamp, the capture size,
// the log line, the shutter sound, and one maker across scene loads.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/sdl/sdl_runtime.h"
#include "src/menu/screenshots_maker.h"
#include "tests/src/menu/menu_test_support.h"
#include "tests/support/headless_runtime.h"

namespace {

// Covers the naming of screenshot files and the whole path from the P key to a saved PNG, its log
// line and the shutter sound. The naming tests pass a fixed time and need no engine. The others
// use a fixture that points the process-wide data folder at a temporary one and starts a headless
// runtime; they inject P and find the files through the log or the expected name. One maker has to
// survive scene loads, so that a press gives one file.
TEST(ScreenshotFileName, WidthHeightAndTheLocalTimeStamp) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so month 2 prints as 03. Single digits are
    // padded, which gives 20210302090503.
    t.tm_year = 2021 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 2;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(ScreenshotsMaker::ScreenshotFileName("/data", {1080, 1920}, t),
              "/data/1080_1920_20210302090503.png");
    // Minute and second carry over from above, hence the 0503 at the end of the next stamp.
    t.tm_hour = 23;
    t.tm_mday = 31;
    t.tm_mon = 11;
    EXPECT_EQ(ScreenshotsMaker::ScreenshotFileName("/d", {540, 960}, t),
              "/d/540_960_20211231230503.png")
        << "24-hour clock";
    EXPECT_EQ(ScreenshotsMaker::ScreenshotFileName("/d", {540, 960}, t, 2),
              "/d/540_960_20211231230503_2.png");
}

// A name already taken gets the first free copy number: "_2", then "_3", ...
TEST(ScreenshotFileName, TakenNamesGetTheNextCopyNumber) {
    menutest::TempFolder folder;
    std::tm t{};
    t.tm_year = 2021 - 1900;
    t.tm_mday = 1;
    // Builds the name without looking at the disk; FreeScreenshotFileName is the one that avoids
    // existing files.
    const std::string first = ScreenshotsMaker::ScreenshotFileName(folder.root(), {4, 3}, t);
    EXPECT_EQ(ScreenshotsMaker::FreeScreenshotFileName(folder.root(), {4, 3}, t), first);
    for (int copy = 2; copy <= 3; ++copy) {
        // The temporary stream closes at the end of the statement, so the file exists before the
        // next check. The first round takes the plain name, which makes "_2" the next free one;
        // the second takes "_2", which leaves "_3".
        std::ofstream(ScreenshotsMaker::FreeScreenshotFileName(folder.root(), {4, 3}, t)) << "png";
        EXPECT_EQ(ScreenshotsMaker::FreeScreenshotFileName(folder.root(), {4, 3}, t),
                  ScreenshotsMaker::ScreenshotFileName(folder.root(), {4, 3}, t, copy));
    }
    EXPECT_EQ(ScreenshotsMaker::FreeScreenshotFileName(folder.root(), {5, 3}, t),
              ScreenshotsMaker::ScreenshotFileName(folder.root(), {5, 3}, t))
        << "another screen size is another name";
}

// Width and height from a PNG file's header; (0, 0) when it is not one.
glm::ivec2 pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // A PNG has 8 signature bytes, then a 4-byte length and the 4-byte chunk name IHDR, so the
    // width starts at byte 16 and the height at byte 20. Fewer than 24 bytes can't hold both.
    if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
    auto be = [&](size_t i) {
        // PNG stores numbers with the highest byte first: 00 00 04 38 is 4 * 256 + 56 = 1080.
        return (b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3];
    };
    return {be(16), be(20)};
}

// Builds every scene as one object carrying a ScreenshotsMaker.
class MakerScenes : public engine::SceneSource {
public:
    // Accepts any scene name, so each load brings in a fresh maker that competes with the
    // surviving one.
    std::unique_ptr<engine::Scene> build(engine::Engine& e, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, &e, false);
        scene->createObject("Screenshots").addComponent<ScreenshotsMaker>().superSize = 2;
        return scene;
    }
};

class ScreenshotsMakerTest : public testing::Test, protected menutest::CleanAppState {
protected:
    ScreenshotsMakerTest() {
        // The folder is set before the runtime starts. `data` is declared before `runtime`, so it
        // already exists here and is deleted last.
        engine::paths::setDataDir(data.root());
        std::string error;
        runtime = test_support::StartHeadless({540, 960}, error, PT_ASSETS_DIR);
        // A constructor can't stop the test with ASSERT, which is why each test begins with
        // ASSERT_TRUE(runtime).
        EXPECT_NE(runtime, nullptr) << error;
        if (runtime) runtime->engine().setSceneSource(std::make_unique<MakerScenes>());
    }
    ~ScreenshotsMakerTest() override {
        runtime.reset();
        // The data folder setting is process-wide and would otherwise go on naming a deleted
        // folder.
        engine::paths::setDataDir({});
    }
    engine::Engine& e() { return runtime->engine(); }
    void pressP() {
        runtime->input().injectKey(engine::Key::P, true);
        e().step();
        runtime->input().injectKey(engine::Key::P, false);
        e().step();
    }
    static std::string stampNow() {
        const std::time_t now =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm t{};
        localtime_r(&now, &t);
        // Takes the stamp from the real name builder so that the format is the same. The five
        // characters skipped are "/0_0_", and the next 14 are the digits from year to second.
        return ScreenshotsMaker::ScreenshotFileName("", {0, 0}, t).substr(5, 14);
    }
    size_t makers() {
        size_t n = 0;
        e().forEachObject(
            [&](engine::Object& o) { n += o.getComponents<ScreenshotsMaker>().size(); });
        return n;
    }

    menutest::TempFolder data;
    std::unique_ptr<engine::SdlRuntime> runtime;
};

TEST_F(ScreenshotsMakerTest, PSavesTheScreenAtSuperSizeLogsAndPlaysTheShutter) {
    ASSERT_TRUE(runtime);
    // The expected log line names this object: the maker itself has no audio source, and the sound
    // is played on the camera's.
    engine::Object& cam = e().createObject("Main Camera");
    cam.addComponent<engine::AudioSource>();
    auto shutter = std::make_shared<engine::AudioClip>(0.2);
    shutter->setPath("Sounds/shutter");
    engine::Object& o = e().createObject("Screenshots");
    auto& maker = o.addComponent<ScreenshotsMaker>();
    maker.superSize = 2;
    maker.audioMakeScreenshot = shutter;
    // Gives the new components a frame before the key arrives.
    e().step();

    engine::LogCapture log;
    // The clock may move on to the next second during the press, so the stamp is taken on both
    // sides and the file may carry either one.
    const std::string before = stampNow();
    pressP();
    const std::string after = stampNow();
    const std::string prefix = data.root().string() + "/540_960_";
    std::string file = prefix + before + ".png";
    if (!std::filesystem::exists(file)) file = prefix + after + ".png";
    ASSERT_TRUE(std::filesystem::exists(file)) << "stamps " << before << " / " << after;
    // The picture is 2 * 540 by 2 * 960, while the file name keeps the plain screen size of
    // 540_960.
    EXPECT_EQ(pngSize(file), glm::ivec2(1080, 1920)) << "superSize times the screen";
    EXPECT_EQ(log.count("Screenshot saved to " + file), 1);
    EXPECT_EQ(log.count("audio: one-shot Sounds/shutter on Main Camera"), 1);
}

// Presses in quick succession (within one second, most of the time) each keep their own
// file: none replaces another.
TEST_F(ScreenshotsMakerTest, QuickPressesEachKeepTheirOwnFile) {
    ASSERT_TRUE(runtime);
    e().createObject("Screenshots").addComponent<ScreenshotsMaker>();
    e().step();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) pressP();
    // A set drops duplicates, so three entries prove three different names. Presses within the
    // same second share a stamp and differ only by copy number.
    std::set<std::string> saved;
    for (const std::string& line : log.texts(engine::LogLevel::Info))
        if (line.starts_with("Screenshot saved to ")) saved.insert(line.substr(20));
    ASSERT_EQ(saved.size(), 3u);
    for (const std::string& file : saved) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(ScreenshotsMakerTest, OneMakerAcrossSceneLoadsAndOneScreenshotPerPress) {
    ASSERT_TRUE(runtime);
    ASSERT_TRUE(e().loadSceneNow("First"));
    ScreenshotsMaker* first = ScreenshotsMaker::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(e().loadSceneNow("Second"));
    // Lets the newcomer's removal take effect before the makers are counted.
    e().step();
    EXPECT_EQ(makers(), 1u) << "the newcomer destroyed its own object";
    EXPECT_EQ(ScreenshotsMaker::Instance(), first);

    engine::LogCapture log;
    pressP();
    // A second maker left alive would answer the same key press and log a line of its own.
    EXPECT_EQ(log.count("Screenshot saved to "), 1);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 0u)
        << "no audio source: no sound, no fuss";
}

TEST_F(ScreenshotsMakerTest, NoDataFolderIsAnErrorAndNothingIsAnnounced) {
    ASSERT_TRUE(runtime);
    // Folders can't be created under /proc, even by root, so saving has to fail whoever runs the
    // test.
    engine::paths::setDataDir("/proc/no-such-place/for-screenshots");
    e().createObject("Screenshots").addComponent<ScreenshotsMaker>();
    e().step();
    engine::LogCapture log;
    pressP();
    EXPECT_EQ(log.count("Screenshot saved to"), 0);
    // At least one, because the test doesn't fix how many messages a failed save produces.
    EXPECT_GE(log.texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
