// Pictures decoded in a helper process while the window opens: the resource store gets the
// very textures its own loader would have made, for the files its loader would have read,
// whether they were collected on a thread of their own or by deliver itself, and what cannot
// be decoded is left for the store's load to report.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/assets/resource_store.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_loaders.h"
#include "engine/render/texture.h"
#include "engine/sdl/early_picture_decoder.h"
#include "engine/sdl/sdl_render_device.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;
namespace fs = std::filesystem;

// Holds two stores over the same files with the same loaders. The decoder delivers into one, and
// the other gives the ordinary result to compare with.
class EarlyPictureDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty root would turn the paths below into relative ones and write into the working
        // directory. A fatal failure here also keeps the test body from running.
        ASSERT_FALSE(temp.root().empty());
        // The folders must exist before the tests write into them, since opening an output stream
        // does not create directories.
        fs::create_directories(temp.root() / "resources/Thumbs/Deeper");
        std::string error;
        device = engine::SdlRenderDevice::headless({16, 16}, error);
        ASSERT_TRUE(device) << error;
        engine::registerRenderLoaders(store, *device);
        engine::registerRenderLoaders(reference, *device);
    }
    // A w x h picture, `left` on its left half and `right` on the other.
    void writePng(const std::string& relative, int w, Rgba left, Rgba right) {
        std::string error;
        // The height is always 4 pixels. A failed assertion leaves only this helper, so the
        // calling test goes on after it. The path starts at the temporary root, so callers name
        // resources/ themselves.
        ASSERT_TRUE(device->savePng(splitTexture(w, 4, left, right)->image(),
                                    (temp.root() / relative).string(), error))
            << error;
    }
    void writeText(const std::string& relative, const std::string& text) {
        // Binary mode keeps the line-end bytes of a PNG signature as they are. The temporary
        // stream closes at the end of the statement, so the file is complete before a decoder
        // starts.
        std::ofstream(temp.root() / relative, std::ios::binary) << text;
    }

    // The order of these members matters: files needs the folder's path when it is built, and the
    // stores need files. They are destroyed in reverse, so the stores go before the device and the
    // folder.
    test_support::TempFolder temp{"pt-early-pictures"};
    std::unique_ptr<engine::SdlRenderDevice> device;
    engine::DiskFileReader files{temp.root()};
    engine::ResourceStore store{files};
    engine::ResourceStore reference{files};  // loads the same files the ordinary way
};

class EarlyPictureDecoderCollecting : public EarlyPictureDecoderTest,
                                      public ::testing::WithParamInterface<bool> {};

TEST_P(EarlyPictureDecoderCollecting, TheStoreGetsTheTexturesItsLoaderMakesAndReportsWhatFailed) {
    // The three good pictures differ in width (6, 8 and 4), so a texture delivered under the wrong
    // path would fail the size comparison.
    writePng("resources/Thumbs/10.png", 6, kRed, kBlue);
    writePng("resources/Thumbs/2.png", 8, kGreen, kWhite);
    writePng("resources/Thumbs/3.png", 4, kBlack, kRed);
    writeText("resources/Thumbs/3.jpg", "not read: the loader takes 3.png first");
    writeText("resources/Thumbs/cut.png", "\x89PNG\r\n\x1a\n");  // a PNG that stops short
    writeText("resources/Thumbs/notes.txt", "no picture");
    writePng("resources/Thumbs/Deeper/1.png", 6, kRed, kRed);

    engine::EarlyPictureDecoder early(temp.root().string(), {"Thumbs/"});
    if (GetParam()) early.collectInBackground();
    // Numbers in the names sort by value, so 2 and 3 come before 10, where plain text order would
    // put 10 first. The two files called 3 give one path, and the broken picture is listed because
    // its failure shows only on decoding.
    EXPECT_EQ(early.paths(),
              (std::vector<std::string>{"Thumbs/2", "Thumbs/3", "Thumbs/10", "Thumbs/cut"}))
        << "the folder's pictures only, in the order the menu shows them";
    // Four paths are listed but three arrive: the cut picture is left out of the cache, so that a
    // later load still goes through the store's own loader.
    EXPECT_EQ(early.deliver(store), 3u);
    EXPECT_EQ(store.cachedCount(), 3u);
    EXPECT_EQ(early.deliver(store), 0u) << "handed over once";

    for (const char* path : {"Thumbs/2", "Thumbs/3", "Thumbs/10"}) {
        engine::LogCapture log;
        // This name hides the decoder inside the loop. The store answers from what was delivered,
        // while the reference store decodes the file itself.
        const auto early = store.load<engine::Texture>(path);
        const auto loaded = reference.load<engine::Texture>(path);
        ASSERT_TRUE(early && loaded) << path;
        EXPECT_EQ(early->path(), path);
        EXPECT_EQ(early->name(), loaded->name()) << path;
        EXPECT_EQ(early->width(), loaded->width()) << path;
        EXPECT_EQ(early->height(), loaded->height()) << path;
        EXPECT_EQ(early->image().order, loaded->image().order) << path;
        EXPECT_EQ(early->image().opaque, loaded->image().opaque) << path;
        EXPECT_EQ(early->image().rgba, loaded->image().rgba) << path;
        EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << path;
    }
    // A texture delivered under a slightly different path would have been loaded again and raised
    // this count.
    EXPECT_EQ(store.cachedCount(), 3u) << "every load above was found in the cache";

    engine::LogCapture log;
    const auto cut = store.load<engine::Texture>("Thumbs/cut");
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->isPlaceholder()) << "the store's own load of it shows the checker";
    // The assertion must stop the test here, because the next line reads element 0. One message
    // also means that the decoder did not report the same failure a second time.
    ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(engine::LogLevel::Error)[0].find("Thumbs/cut"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OnAThreadOrInDeliver, EarlyPictureDecoderCollecting, ::testing::Bool());

TEST_F(EarlyPictureDecoderTest, FoldersOutsideTheResourcesOrMissingDecodeNothing) {
    writePng("resources/Thumbs/1.png", 6, kRed, kBlue);
    writePng("1.png", 6, kRed, kBlue);  // beside resources/, where "../" would lead
    // The first two entries would lead out of resources/ to the 1.png written above, so an
    // unchecked path would show up as a delivered picture.
    engine::EarlyPictureDecoder early(temp.root().string(), {"../", "..", "", "/", "Missing"});
    EXPECT_TRUE(early.paths().empty());
    EXPECT_EQ(early.deliver(store), 0u);
    EXPECT_EQ(store.cachedCount(), 0u);
}

TEST_F(EarlyPictureDecoderTest, AnAssetAlreadyCachedKeepsItsPlace) {
    writePng("resources/Thumbs/1.png", 6, kRed, kBlue);
    const auto first = store.load<engine::Texture>("Thumbs/1");
    ASSERT_TRUE(first && !first->isPlaceholder());
    engine::EarlyPictureDecoder early(temp.root().string(), {"Thumbs"});
    EXPECT_EQ(early.deliver(store), 0u);
    // The same pointer comes back, so code that already holds the texture and code that loads it
    // later share one object. The early copy gives way.
    EXPECT_EQ(store.load<engine::Texture>("Thumbs/1"), first);
}

TEST_F(EarlyPictureDecoderTest, ADecoderDroppedBeforeDeliveringLeavesNoHelperBehind) {
    for (int i = 0; i < 8; ++i)
        writePng("resources/Thumbs/" + std::to_string(i) + ".png", 64, kRed, kBlue);
    for (bool collecting : {false, true}) {
        {
            // The inner scope destroys the decoder without a call to deliver, so its destructor
            // alone has to end the helper, with or without background collection started.
            engine::EarlyPictureDecoder early(temp.root().string(), {"Thumbs"});
            if (collecting) early.collectInBackground();
        }
        errno = 0;
        // With WNOHANG, waitpid returns 0 for a child that still runs and its process id for one
        // that ended but was not waited for. Only -1 with ECHILD means that no child is left,
        // which is why errno is cleared first.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "collecting: " << collecting;
        EXPECT_EQ(errno, ECHILD) << "the helper was stopped and waited for";
    }
}

}  // namespace
