// The render layer's loaders in the resource store: real PNG and JPEG pictures decoded by
// the SDL device, the placeholder checker for missing or corrupt ones, sprites at picture
// paths, animation clips from JSON, and render components read from a scene file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_renderer.h"
#include "engine/render/render_loaders.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_render_device.h"
#include "render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;
namespace fs = std::filesystem;

// Each test gets a temporary folder, a small headless device that does the decoding, and a
// resource store reading from that folder with the render loaders registered on it. Most tests
// write files below resources/ and load them by a path without that folder or the extension, then
// check pixels, shared pointers and logged errors. One test goes past the store and calls the
// device's decoders directly. The last one builds a scene through the store and runs the same
// checks on the objects read and on their clones. The store is built on the reader and the device,
// so it is made last and dropped first.
class RenderLoadersTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use device and
    // store without checking them for null.
    void SetUp() override {
        ASSERT_FALSE(temp.root().empty());
        root = temp.root();
        fs::create_directories(root / "resources/Pictures");
        std::string error;
        device = engine::SdlRenderDevice::headless({16, 16}, error);
        ASSERT_TRUE(device) << error;
        files = std::make_unique<engine::DiskFileReader>(root);
        store = std::make_unique<engine::ResourceStore>(*files);
        engine::registerRenderLoaders(*store, *device);
    }
    // Runs before the members are destroyed, so the store lets go of its resources while the
    // device and the file reader still exist.
    void TearDown() override { store.reset(); }

    void writeText(const std::string& relative, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load can ask for it. Binary mode keeps line endings as given, which the
        // PNG signature in a later test depends on.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // A 6 x 4 picture, red on the left half and blue on the right, as PNG or JPEG.
    void writePicture(const std::string& relative, bool jpeg) {
        auto tex = splitTexture(6, 4, kRed, kBlue);
        const engine::ImageData& img = tex->image();
        const std::string file = (root / relative).string();
        if (!jpeg) {
            std::string error;
            ASSERT_TRUE(device->savePng(img, file, error)) << error;
            return;
        }
        // The surface borrows the pixels of img instead of copying them, so tex must stay alive
        // until the surface is freed. A row is 6 * 4 = 24 bytes. The const_cast is there because
        // SDL takes a non-const pointer.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(img.rgba.data()), img.width, img.height, 32, img.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        // An ASSERT in a helper returns from the helper only; the calling test goes on and fails
        // later, at its load.
        ASSERT_NE(s, nullptr);
        // EXPECT rather than ASSERT, so that a failed save still reaches SDL_FreeSurface.
        EXPECT_EQ(IMG_SaveJPG(s, file.c_str(), 100), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // Members are destroyed in reverse order, so the folder object outlives the reader, the device
    // and the store declared after it.
    test_support::TempFolder temp{"pt-render-assets"};
    fs::path root;
    std::unique_ptr<engine::SdlRenderDevice> device;
    std::unique_ptr<engine::DiskFileReader> files;
    std::unique_ptr<engine::ResourceStore> store;
};

TEST_F(RenderLoadersTest, PngAndJpegPicturesDecodeToTheirPixels) {
    writePicture("resources/Pictures/1.png", false);
    writePicture("resources/Pictures/2.jpg", true);
    // The paths carry no extension, so the same form of path has to find a .png and a .jpg file.
    for (const char* path : {"Pictures/1", "Pictures/2"}) {
        auto tex = store->load<engine::Texture>(path);
        ASSERT_TRUE(tex) << path;
        EXPECT_FALSE(tex->isPlaceholder()) << path;
        EXPECT_EQ(tex->width(), 6) << path;
        EXPECT_EQ(tex->height(), 4) << path;
        // JPEG is lossy even at quality 100, hence the allowance of 12. The two probes are
        // opposite corners, away from the seam between columns 2 and 3 where the colours can
        // bleed.
        EXPECT_TRUE(near(pixelAt(tex->image(), 0, 0), kRed, 12)) << path;
        EXPECT_TRUE(near(pixelAt(tex->image(), 5, 3), kBlue, 12)) << path;
    }
}

// A picture decoding on a worker thread while the main thread waits for it goes straight
// into the texture the device made meanwhile; drawn over a grey ground it gives the very
// pixels of the picture decoded and uploaded the usual way, translucent texels included.
TEST_F(RenderLoadersTest, PictureDecodedWhileTheMainThreadWaitsFillsTheTextureMadeMeanwhile) {
    // Draws the texture at one texel per pixel on the 16 x 16 target and returns the whole frame.
    // The picture is 12 rows high, so the comparison also takes in the four rows of bare grey
    // below it.
    const auto drawn = [&](engine::Texture& texture) {
        device->clear(engine::Color(0.5f, 0.5f, 0.5f, 1));
        const engine::Vertex2D quad[4] = {{{0, 0}, engine::Color(), {0, 0}},
                                          {{16, 0}, engine::Color(), {1, 0}},
                                          {{16, 12}, engine::Color(), {1, 1}},
                                          {{0, 12}, engine::Color(), {0, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        device->drawTriangles(texture.deviceTexture(*device), quad, idx);
        engine::ImageData out;
        // ASSERT needs a function returning void, and this lambda returns the pixels, so EXPECT is
        // used.
        EXPECT_TRUE(device->readPixels(out));
        return out.rgba;
    };
    for (const bool translucent : {false, true}) {
        engine::ImageData img;
        img.width = 16;
        img.height = 12;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // Only columns 9 to 15 of the translucent run vary in alpha: row 0 gives 0, row 6
                // gives 240, and row 7 gives 280 % 256 = 24. Everything else is 255, so opaque and
                // translucent texels lie side by side.
                const auto alpha = translucent && x > 8 ? 40 * y % 256 : 255;
                // The colour channels stay below 256 without wrapping: at most 15 * 16 = 240, 11 *
                // 20 = 220 and 15 * 11 = 165.
                for (int v : {x * 16, y * 20, (x * y) % 256, alpha})
                    img.rgba.push_back(static_cast<std::uint8_t>(v));
            }
        const std::string file = (root / "picture.png").string();
        std::string error;
        ASSERT_TRUE(device->savePng(img, file, error)) << error;
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});

        // The reference: decoded to pixels in memory first, and uploaded when drawn() asks the
        // texture for its device texture.
        engine::ImageData usual;
        ASSERT_TRUE(device->decodeTexture(bytes, usual, error)) << error;
        engine::Texture usualTexture(std::move(usual));

        engine::ImageData size;
        std::unique_ptr<engine::DeviceTexture> made;
        bool decoded = false;
        device->whileDecoding(bytes, [&] {
            // The worker decodes while this thread is blocked in join(), inside the callback. The
            // join also makes it safe to read decoded, size, made and error afterwards, since the
            // worker writes them without a lock.
            std::thread worker(
                [&] { decoded = device->decodeIntoTexture(bytes, size, made, error); });
            worker.join();
        });
        ASSERT_TRUE(decoded) << error;
        ASSERT_NE(made, nullptr) << "translucent " << translucent;
        // On this path the out image carries only the dimensions and the opaque flag. With no
        // pixels in it, the frame compared below has to come from the texture in made.
        EXPECT_TRUE(size.rgba.empty()) << "no pixels of its own";
        EXPECT_EQ(glm::ivec2(size.width, size.height), glm::ivec2(16, 12));
        EXPECT_EQ(size.opaque, !translucent);
        // The serial is read from the same device that filled the texture and that drawn() uses.
        engine::Texture madeTexture(std::move(size), std::move(made), device->serial());
        EXPECT_EQ(drawn(madeTexture), drawn(usualTexture)) << "translucent " << translucent;

        // Without the main thread waiting, the pixels are the picture's own.
        engine::ImageData own;
        // The same call outside whileDecoding() takes the other path: made is null and the pixels
        // come back in own. Callers therefore have to handle both results.
        ASSERT_TRUE(device->decodeIntoTexture(bytes, own, made, error)) << error;
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(own.rgba, usualTexture.image().rgba);
    }
}

TEST_F(RenderLoadersTest, SpriteAtAPicturePathCoversTheWholeSharedTexture) {
    writePicture("resources/Pictures/1.png", false);
    auto sprite = store->load<engine::Sprite>("Pictures/1");
    ASSERT_TRUE(sprite);
    // Pointer equality: loading the picture by itself must give the very texture the sprite holds,
    // not a second copy.
    EXPECT_EQ(sprite->texture(), store->load<engine::Texture>("Pictures/1"));
    EXPECT_FLOAT_EQ(sprite->rect().width, 6);
    // 6 pixels / 100 pixels per unit = 0.06 units.
    EXPECT_FLOAT_EQ(sprite->size().x, 0.06f) << "100 pixels per unit";
}

TEST_F(RenderLoadersTest, MissingOrCorruptPictureIsOneErrorAndTheChecker) {
    writeText("resources/Pictures/bad.png", "this is not a picture");
    // The hex escape ends at the P, which is no hex digit, so the file holds just the eight-byte
    // PNG signature. It passes for a PNG by its start and fails only when decoded.
    writeText("resources/Pictures/cut.png", "\x89PNG\r\n\x1a\n");  // a PNG that stops short
    for (const char* path : {"Pictures/bad", "Pictures/cut", "Pictures/none"}) {
        // A fresh capture for each path, so the count of one below belongs to that load alone.
        engine::LogCapture log;
        auto tex = store->load<engine::Texture>(path);
        ASSERT_TRUE(tex) << path;
        // A failed picture still gives a usable texture, not null, so code that draws it needs no
        // special case.
        EXPECT_TRUE(tex->isPlaceholder()) << path;
        EXPECT_GT(tex->width(), 0) << path;
        const auto errors = log.texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
    // A sprite load also loads its texture; the two together must report one error, not one each.
    engine::LogCapture log;
    auto sprite = store->load<engine::Sprite>("Pictures/bad");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->texture()->isPlaceholder()) << "the sprite shows the checker";
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(RenderLoadersTest, AnimationClipsLoadFromJsonAndBadOnesNameTheFile) {
    fs::create_directories(root / "resources/Animations");
    writeText("resources/Animations/Bounce.json",
              R"({ "tracks": [ { "property": "localScale",
                   "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.5, "value": [2, 2, 1] } ] } ] })");
    // The property name is not one a track accepts. The error has to give the place inside the
    // JSON, tracks[0].property, as well as the file.
    writeText("resources/Animations/Broken.json", R"({ "tracks": [ { "property": "hue" } ] })");
    auto clip = store->load<engine::AnimationClip>("Animations/Bounce");
    ASSERT_TRUE(clip);
    // The JSON holds neither a name nor a length: the name is the last part of the path, and the
    // length is the time of the last key, 0.5.
    EXPECT_EQ(clip->clipName(), "Bounce");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);

    engine::LogCapture log;
    EXPECT_EQ(store->load<engine::AnimationClip>("Animations/Broken"), nullptr);
    const auto errors = log.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Animations/Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("tracks[0].property"), std::string::npos) << errors[0];
}

TEST_F(RenderLoadersTest, SceneFilesSetEveryRenderComponentFieldAndClonesKeepThem) {
    writePicture("resources/Pictures/1.png", false);
    fs::create_directories(root / "resources/Animations");
    writeText(
        "resources/Animations/Pop.json",
        R"({ "tracks": [ { "property": "localScale", "keys": [ { "time": 0, "value": [1, 1, 1] } ] } ] })");
    // buildSceneFile() is handed no registry, so the component types go into the shared one before
    // the scene is read.
    auto& types = engine::TypeRegistry::shared();
    types.add<engine::Camera>();
    types.add<engine::SpriteRenderer>();
    types.add<engine::QuadRenderer>();
    types.add<engine::ParticleSystem>();
    types.add<engine::Animation>();
    const std::string text = R"({ "objects": [
      { "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 2.4,
          "backgroundColor": [0.1, 0.2, 0.3, 1], "fitWidth": 2.2 } ] },
      { "name": "Pic", "components": [
          { "type": "SpriteRenderer", "sprite": { "asset": "Pictures/1" }, "color": [1, 0.5, 0.5, 1],
            "sortingOrder": 3, "materialColor": [0.5, 0.5, 0.5, 1] },
          { "type": "Animation", "clips": [ { "asset": "Animations/Pop" } ], "playAutomatically": false } ] },
      { "name": "Quad", "components": [
          { "type": "QuadRenderer", "mainTexture": { "asset": "Pictures/1" }, "materialColor": [0, 1, 0, 0.5] } ] },
      { "name": "Fx", "components": [
          { "type": "ParticleSystem", "emissionCount": 40, "lifetime": 1.5, "speed": 3, "speedSpread": 0.2,
            "gravity": 4, "startSize": 0.3, "endSize": 0.1, "startColor": [1, 1, 0, 1],
            "endColor": [1, 0, 0, 0], "texture": { "asset": "Pictures/1" }, "duration": 2, "loop": true } ] } ] })";
    engine::Engine engine;
    engine::Scene scene("Test", &engine, false);
    std::string error;
    // Assets named in the scene are loaded during the build, so the capture has to start before it
    // to see their errors.
    engine::LogCapture log;
    ASSERT_TRUE(
        engine::buildSceneFile(std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               "scenes/Test.json", scene, store.get(), error))
        << error;
    // The message is evaluated only when the check fails, so [0] is not reached on an empty list.
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty())
        << log.texts(engine::LogLevel::Error)[0];

    // The ASSERTs leave this lambda, not the test, so a null component ends one round of checks
    // before it is dereferenced. The label which tells a reading error from a cloning error.
    const auto check = [&](engine::Object& pic, engine::Object& quad, engine::Object& fx,
                           engine::Object& cam, const char* which) {
        auto* c = cam.getComponent<engine::Camera>();
        ASSERT_TRUE(c) << which;
        EXPECT_FLOAT_EQ(c->orthographicSize, 2.4f) << which;
        EXPECT_EQ(c->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1)) << which;
        EXPECT_FLOAT_EQ(c->fitWidth, 2.2f) << which;
        auto* s = pic.getComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(s && s->sprite) << which;
        EXPECT_EQ(s->sprite->texture()->width(), 6) << which;
        EXPECT_EQ(s->color, engine::Color(1, 0.5f, 0.5f, 1)) << which;
        EXPECT_EQ(s->sortingOrder, 3) << which;
        EXPECT_EQ(s->material().color, engine::Color(0.5f, 0.5f, 0.5f, 1)) << which;
        auto* a = pic.getComponent<engine::Animation>();
        ASSERT_TRUE(a) << which;
        ASSERT_EQ(a->clips.size(), 1u) << which;
        EXPECT_NE(a->findClip("Pop"), nullptr) << which;
        EXPECT_FALSE(a->playAutomatically) << which;
        auto* q = quad.getComponent<engine::QuadRenderer>();
        ASSERT_TRUE(q) << which;
        // The quad names the picture directly and the sprite goes through its own asset, yet both
        // must end at one shared texture, in the clones too.
        EXPECT_EQ(q->material().mainTexture, s->sprite->texture()) << which;
        EXPECT_EQ(q->material().color, engine::Color(0, 1, 0, 0.5f)) << which;
        auto* p = fx.getComponent<engine::ParticleSystem>();
        ASSERT_TRUE(p) << which;
        EXPECT_EQ(p->emissionCount, 40) << which;
        EXPECT_FLOAT_EQ(p->lifetime, 1.5f) << which;
        EXPECT_FLOAT_EQ(p->speed, 3) << which;
        EXPECT_FLOAT_EQ(p->speedSpread, 0.2f) << which;
        EXPECT_FLOAT_EQ(p->gravity, 4) << which;
        EXPECT_FLOAT_EQ(p->startSize, 0.3f) << which;
        EXPECT_FLOAT_EQ(p->endSize, 0.1f) << which;
        EXPECT_EQ(p->endColor, engine::Color(1, 0, 0, 0)) << which;
        EXPECT_TRUE(p->texture) << which;
        EXPECT_FLOAT_EQ(p->duration, 2) << which;
        EXPECT_TRUE(p->loop) << which;
    };
    // Looked up before anything is cloned, so these are certain to be the objects read from the
    // file.
    engine::Object* pic = scene.find("Pic");
    engine::Object* quad = scene.find("Quad");
    engine::Object* fx = scene.find("Fx");
    engine::Object* cam = scene.find("Cam");
    ASSERT_TRUE(pic && quad && fx && cam);
    check(*pic, *quad, *fx, *cam, "as read");
    check(engine.instantiate(*pic), engine.instantiate(*quad), engine.instantiate(*fx),
          engine.instantiate(*cam), "cloned");
}

}  // namespace
