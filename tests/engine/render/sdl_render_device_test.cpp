// The SDL render device itself: decoding refuses what is not a picture, text renders white
// and takes the vertex colour, flat triangles and rectangles blend, clipping holds, and
// device textures outlive their device safely; quads are shaped for SDL's fast path.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/sdl/sdl_render_device.h"
#include "engine/sdl/sdl_render_quad.h"
#include "render_fixture.h"

namespace {

using namespace render_test;
using engine::Color;

class SdlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = engine::SdlRenderDevice::headless({64, 32}, error);
        ASSERT_TRUE(device) << error;
    }
    engine::ImageData pixels() {
        engine::ImageData img;
        EXPECT_TRUE(device->readPixels(img));
        return img;
    }
    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(SdlRenderDeviceTest, HeadlessDeviceHasItsSizeAndRefusesNone) {
    EXPECT_EQ(device->outputSize(), glm::ivec2(64, 32));
    EXPECT_TRUE(device->isHeadless());
    std::string error;
    EXPECT_EQ(engine::SdlRenderDevice::headless({0, 10}, error), nullptr);
    EXPECT_NE(error.find("0x10"), std::string::npos) << error;
    EXPECT_EQ(engine::SdlRenderDevice::onRenderer(nullptr, error), nullptr);
}

TEST_F(SdlRenderDeviceTest, DecodeRefusesWhatIsNotAPngOrJpeg) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {{"empty", {}, "empty"},
                 {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
                 {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG or JPEG"},
                 {"cut png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "cannot decode"}};
    for (const Case& c : cases) {
        engine::ImageData img;
        std::string error;
        EXPECT_FALSE(device->decodeImage(c.bytes, img, error)) << c.what;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(SdlRenderDeviceTest, FlatTrianglesAndRectanglesBlendAndClipHolds) {
    device->clear(Color(0, 0, 0, 1));
    const engine::Vertex2D v[3] = {{{0, 0}, Color(1, 0, 0, 1), {0, 0}},
                                   {{64, 0}, Color(1, 0, 0, 1), {0, 0}},
                                   {{0, 32}, Color(1, 0, 0, 1), {0, 0}}};
    const int idx[3] = {0, 1, 2};
    device->drawTriangles(nullptr, v, idx);
    const engine::PixelRect clip{32, 0, 32, 32};
    device->setClip(&clip);
    device->fillRect({0, 0, 64, 32}, Color(0, 0, 1, 0.5f));
    device->setClip(nullptr);
    const auto img = pixels();
    EXPECT_TRUE(near(pixelAt(img, 2, 2), kRed)) << "outside the clip";
    EXPECT_TRUE(near(pixelAt(img, 34, 2), {128, 0, 128, 255}));
    EXPECT_TRUE(near(pixelAt(img, 60, 30), {0, 0, 128, 255}));
}

TEST_F(SdlRenderDeviceTest, TextIsWhiteAndTakesTheVertexColour) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    if (!in) GTEST_SKIP() << "no DejaVu font on this machine";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto font = device->openFont(bytes, 24, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->pixelSize(), 24);
    const glm::ivec2 size = font->measure("II");
    EXPECT_GT(size.x, 0);
    EXPECT_GE(font->lineHeight(), size.y / 2);
    EXPECT_EQ(device->renderText(*font, ""), nullptr) << "empty text draws nothing";

    auto text = device->renderText(*font, "\xe2\x96\x88");  // a full block
    ASSERT_TRUE(text);
    EXPECT_EQ(text->width(), font->measure("\xe2\x96\x88").x);
    device->clear(Color(0, 0, 0, 1));
    const float w = static_cast<float>(text->width()), h = static_cast<float>(text->height());
    const engine::Vertex2D quad[4] = {{{0, 0}, Color(0, 1, 0, 1), {0, 0}},
                                      {{w, 0}, Color(0, 1, 0, 1), {1, 0}},
                                      {{w, h}, Color(0, 1, 0, 1), {1, 1}},
                                      {{0, h}, Color(0, 1, 0, 1), {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device->drawTriangles(text.get(), quad, idx);
    const auto img = pixels();
    EXPECT_TRUE(near(pixelAt(img, static_cast<int>(w / 2), static_cast<int>(h / 2)), kGreen, 8));

    EXPECT_EQ(device->openFont(bytes, 0, error), nullptr);
    const std::vector<std::uint8_t> junk(100, 7);
    EXPECT_EQ(device->openFont(junk, 12, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(SdlRenderDeviceTest, TexturesAndFontsMayOutliveTheirDevice) {
    auto tex = device->createTexture(solidTexture(4, 4, kRed)->image());
    ASSERT_TRUE(tex);
    std::unique_ptr<engine::DeviceFont> font;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    if (!bytes.empty()) font = device->openFont(bytes, 12, error);
    device.reset();
    tex.reset();   // must not touch the freed renderer
    font.reset();  // closes after the device's SDL_ttf hold went
    SUCCEED();
}

TEST_F(SdlRenderDeviceTest, TextureSeenByASecondDeviceIsMadeAgainForIt) {
    auto picture = solidTexture(4, 4, kGreen);
    engine::DeviceTexture* first = picture->deviceTexture(*device);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(picture->deviceTexture(*device), first) << "made once per device";
    std::string error;
    auto other = engine::SdlRenderDevice::headless({8, 8}, error);
    ASSERT_TRUE(other);
    engine::DeviceTexture* second = picture->deviceTexture(*other);
    ASSERT_NE(second, nullptr);
    other->clear(Color(0, 0, 0, 1));
    const engine::Vertex2D quad[4] = {{{0, 0}, Color(), {0, 0}},
                                      {{8, 0}, Color(), {1, 0}},
                                      {{8, 8}, Color(), {1, 1}},
                                      {{0, 8}, Color(), {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    other->drawTriangles(second, quad, idx);
    engine::ImageData img;
    ASSERT_TRUE(other->readPixels(img));
    EXPECT_TRUE(near(pixelAt(img, 4, 4), kGreen));
}

}  // namespace

namespace {

// Every way a picture can lie on an axis-aligned rectangle (four quarter turns, each
// mirrored or not), with the corners handed over starting at each corner, exactly or with
// the rounding skews a world matrix leaves: each quadrant of the screen rectangle must
// show the texture quadrant that the affine mapping puts there.
TEST(SdlQuadTest, QuarterTurnedAndMirroredPicturesLandWhereTheirCornersSay) {
    std::string error;
    auto device = engine::SdlRenderDevice::headless({100, 100}, error);
    ASSERT_TRUE(device) << error;
    // Texture quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
    engine::ImageData img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    const Rgba quadrant[4] = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba& c = quadrant[(y >= 32) * 2 + (x >= 32)];
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b), p[3] = 255;
        }
    auto tex = device->createTexture(img);
    ASSERT_TRUE(tex);
    // Screen corners TL, TR, BR, BL and the uv corners of the same names.
    const glm::vec2 screen[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int texQuadrantOfUvCorner[4] = {0, 1, 3, 2};
    const int probe[4][2] = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (float skew : {0.0f, 2e-5f})
        for (int mirror = 0; mirror < 2; ++mirror)
            for (int turn = 0; turn < 4; ++turn)
                for (int start = 0; start < 4; ++start) {
                    const auto uvCornerAt = [&](int c) {
                        return mirror ? (4 - c + turn) % 4 : (c + turn) % 4;
                    };
                    engine::Vertex2D v[4];
                    for (int i = 0; i < 4; ++i) {
                        const int c = (start + i) % 4;
                        v[i] = {screen[c] + glm::vec2(i == 1 ? skew : 0, i == 2 ? -skew : 0),
                                Color(), uv[uvCornerAt(c)]};
                    }
                    device->clear(Color(0, 0, 0, 1));
                    device->drawTriangles(tex.get(), v, idx);
                    engine::ImageData out;
                    ASSERT_TRUE(device->readPixels(out));
                    for (int c = 0; c < 4; ++c)
                        EXPECT_TRUE(near(pixelAt(out, probe[c][0], probe[c][1]),
                                         quadrant[texQuadrantOfUvCorner[uvCornerAt(c)]]))
                            << "mirror " << mirror << ", turn " << turn << ", start " << start
                            << ", skew " << skew << ", screen corner " << c;
                }
}

TEST(SdlQuadTest, TintedTurnedPicturesAndGradientsKeepTheirColours) {
    std::string error;
    auto device = engine::SdlRenderDevice::headless({100, 100}, error);
    ASSERT_TRUE(device) << error;
    auto tex = device->createTexture(splitTexture(64, 64, kWhite, kWhite)->image());
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const Color tint(0.5f, 1, 0, 1);
    // A quarter-turned, tinted quad: one colour, drawn as a blit.
    const engine::Vertex2D turned[4] = {{{10, 10}, tint, {0, 1}},
                                        {{90, 10}, tint, {0, 0}},
                                        {{90, 90}, tint, {1, 0}},
                                        {{10, 90}, tint, {1, 1}}};
    device->clear(Color(0, 0, 0, 1));
    device->drawTriangles(tex.get(), turned, idx);
    engine::ImageData out;
    ASSERT_TRUE(device->readPixels(out));
    EXPECT_TRUE(near(pixelAt(out, 50, 50), {128, 255, 0, 255}));
    // The tint does not stay on the texture for the next draw.
    const engine::Vertex2D plain[4] = {{{10, 10}, Color(), {0, 0}},
                                       {{90, 10}, Color(), {1, 0}},
                                       {{90, 90}, Color(), {1, 1}},
                                       {{10, 90}, Color(), {0, 1}}};
    device->drawTriangles(tex.get(), plain, idx);
    ASSERT_TRUE(device->readPixels(out));
    EXPECT_TRUE(near(pixelAt(out, 50, 50), kWhite));
    // Corner colours that differ are interpolated, not replaced by one of them.
    const engine::Vertex2D gradient[4] = {{{10, 10}, Color(1, 0, 0, 1), {0, 0}},
                                          {{90, 10}, Color(0, 0, 1, 1), {1, 0}},
                                          {{90, 90}, Color(0, 0, 1, 1), {1, 1}},
                                          {{10, 90}, Color(1, 0, 0, 1), {0, 1}}};
    device->drawTriangles(tex.get(), gradient, idx);
    ASSERT_TRUE(device->readPixels(out));
    EXPECT_TRUE(near(pixelAt(out, 50, 50), {128, 0, 128, 255}, 10));
}

// An opaque picture under white vertices is drawn without blending: the frame must be the
// same, pixel for pixel, as drawing the same texels with blending. The second texture
// differs only in one translucent texel outside every drawn part, so it is blended. The
// cuts are rasterised by SDL or blitted scaled, at every quarter turn, over a background
// that blending would show through; the texel repacking keeps exact channels.
TEST(SdlQuadTest, OpaquePicturesDrawTheSameAsBlendedOnes) {
    std::string error;
    auto device = engine::SdlRenderDevice::headless({100, 100}, error);
    ASSERT_TRUE(device) << error;
    const auto picture = [](int w, int h) {
        engine::ImageData img;
        img.width = w, img.height = h;
        img.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < img.rgba.size(); ++i)
            img.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 % 251);
        return img;
    };
    // Odd sizes: the two-texel repacking has a tail. The larger pair is too large for
    // prescaled copies, so its scaled blits go to SDL unblended.
    const engine::ImageData img = picture(30, 31), large = picture(301, 241);
    std::unique_ptr<engine::DeviceTexture> opaque[2], blended[2];
    for (int way = 0; way < 2; ++way) {
        engine::ImageData translucent = way ? large : img;
        translucent.rgba[3] = 254;  // texel (0, 0), never drawn below
        opaque[way] = device->createTexture(way ? large : img);
        blended[way] = device->createTexture(translucent);
        ASSERT_TRUE(opaque[way] && blended[way]);
    }

    // Rasterised: a cut of fractions of texels at fractions of pixels. Blitted: whole
    // texels scaled onto whole pixels.
    const glm::vec4 screens[2] = {{7.5f, 9.25f, 83.5f, 91.0f}, {7, 9, 83, 91}};
    const glm::vec4 cuts[2] = {{0.13f, 0.21f, 0.77f, 0.93f}, {31 / 301.0f, 25 / 241.0f, 1, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const auto frame = [&](const engine::DeviceTexture& tex, int way, int turn) {
        device->clear(Color(0.2f, 0.4f, 0.6f, 1));
        device->fillRect({0, 0, 50, 100}, Color(1, 0.5f, 0, 0.5f));
        const glm::vec4 r = screens[way], t = cuts[way];
        const glm::vec2 screen[4] = {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.x, r.w}};
        const glm::vec2 uv[4] = {{t.x, t.y}, {t.z, t.y}, {t.z, t.w}, {t.x, t.w}};
        engine::Vertex2D v[4];
        for (int c = 0; c < 4; ++c) v[c] = {screen[c], Color(), uv[(c + turn) % 4]};
        device->drawTriangles(&tex, v, idx);
        engine::ImageData out;
        EXPECT_TRUE(device->readPixels(out));
        return out.rgba;
    };
    for (int way = 0; way < 2; ++way)
        for (int turn = 0; turn < 4; ++turn)
            EXPECT_EQ(frame(*opaque[way], way, turn), frame(*blended[way], way, turn))
                << (way ? "blitted" : "rasterised") << ", turn " << turn;
    EXPECT_EQ(device->prescaledDraws(), 0u);

    // Unscaled at the origin, the texels come back exactly.
    const engine::Vertex2D whole[4] = {{{0, 0}, Color(), {0, 0}},
                                       {{30, 0}, Color(), {1, 0}},
                                       {{30, 31}, Color(), {1, 1}},
                                       {{0, 31}, Color(), {0, 1}}};
    device->clear(Color(0, 0, 0, 1));
    device->drawTriangles(opaque[0].get(), whole, idx);
    engine::ImageData out;
    ASSERT_TRUE(device->readPixels(out));
    for (int y = 0; y < img.height; y += 5)
        for (int x = 0; x < img.width; x += 3) {
            const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            EXPECT_TRUE(near(pixelAt(out, x, y), {p[0], p[1], p[2], 255}, 0)) << x << ", " << y;
        }
}

// A small picture drawn scaled and blended comes from a copy scaled once to the drawn size;
// the frame must be the same, pixel for pixel, as SDL's own scaled blit of the texture (the
// quad drawn without copies), at every quarter turn and mirrored, tinted, with translucent
// texels over a background that shows through, and again once the copy is made.
TEST(SdlQuadTest, PrescaledPicturesDrawTheSameAsScaledBlits) {
    std::string error;
    auto device = engine::SdlRenderDevice::headless({100, 100}, error);
    ASSERT_TRUE(device) << error;
    engine::ImageData img;
    img.width = 17, img.height = 13;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 40 + i * 13 % 216 : i * 37 % 251);
    auto tex = device->createTexture(img);
    ASSERT_TRUE(tex);
    // The same texels in a texture of SDL's own, made as the device makes its textures.
    SDL_Renderer* renderer = device->sdlRenderer();
    SDL_Texture* raw = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    ASSERT_NE(raw, nullptr) << SDL_GetError();
    std::vector<std::uint8_t> argb(img.rgba.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                      img.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width * 4);
    SDL_UpdateTexture(raw, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);

    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const Color tint(237 / 255.0f, 232 / 255.0f, 219 / 255.0f, 1);
    struct Case {
        glm::vec4 rect;  // x0, y0, x1, y1
        int turn;
        bool mirror;
        Color color;
    } cases[] = {
        {{5, 7, 45, 36}, 0, false, tint},   {{5, 7, 16, 13}, 0, false, Color()},
        {{5, 7, 20, 30}, 0, false, tint},   {{5, 7, 30, 17}, 0, false, Color()},
        {{10, 10, 34, 34}, 1, false, tint}, {{10, 10, 30, 40}, 1, false, tint},
        {{3, 50, 60, 93}, 2, false, tint},  {{40, 40, 64, 64}, 3, false, Color()},
        {{20, 20, 50, 44}, 0, true, tint},  {{20, 20, 50, 50}, 1, true, tint},
    };
    for (const Case& c : cases) {
        engine::Vertex2D v[4];
        const glm::vec2 corner[4] = {{c.rect.x, c.rect.y}, {c.rect.z, c.rect.y},
                                     {c.rect.z, c.rect.w}, {c.rect.x, c.rect.w}};
        for (int k = 0; k < 4; ++k)
            v[k] = {corner[k], c.color, uv[c.mirror ? (4 - k + c.turn) % 4 : (k + c.turn) % 4]};
        const auto background = [&] {
            device->clear(Color(0.2f, 0.4f, 0.6f, 1));
            device->fillRect({0, 0, 50, 100}, Color(1, 0.5f, 0, 0.5f));
        };
        background();
        SDL_Vertex sv[4];
        for (int k = 0; k < 4; ++k) {
            const auto ch = [](float f) { return static_cast<Uint8>(std::lround(f * 255)); };
            sv[k] = {{v[k].position.x, v[k].position.y},
                     {ch(v[k].color.r), ch(v[k].color.g), ch(v[k].color.b), ch(v[k].color.a)},
                     {v[k].uv.x, v[k].uv.y}};
        }
        ASSERT_TRUE(engine::drawSdlQuad(renderer, raw, img.width, img.height, sv)) << "a blit";
        engine::ImageData want;
        ASSERT_TRUE(device->readPixels(want));
        for (int again = 0; again < 2; ++again) {
            const std::uint64_t before = device->prescaledDraws();
            background();
            device->drawTriangles(tex.get(), v, idx);
            engine::ImageData got;
            ASSERT_TRUE(device->readPixels(got));
            EXPECT_EQ(device->prescaledDraws(), before + 1) << "from the copy";
            EXPECT_TRUE(got.rgba == want.rgba)
                << "turn " << c.turn << ", mirror " << c.mirror << ", rect " << c.rect.x << ","
                << c.rect.y << " " << c.rect.z << "," << c.rect.w << ", draw " << again;
        }
    }
    SDL_DestroyTexture(raw);
}

// A cut that misses whole texels (a picture cut into thirds) is drawn as a blit of its
// nearest whole texels when that moves no edge by more than half a pixel on screen and the
// quad lies on whole pixels: the frame is the one the rounded cut draws, at every quarter
// turn. A magnified cut, or one at a fraction of a pixel, is still rasterised.
TEST(SdlQuadTest, CutsWithinHalfAPixelOfWholeTexelsAreBlittedAsThoseTexels) {
    std::string error;
    auto device = engine::SdlRenderDevice::headless({100, 100}, error);
    ASSERT_TRUE(device) << error;
    engine::ImageData img;
    img.width = img.height = 90;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 % 251);
    auto tex = device->createTexture(img);
    ASSERT_TRUE(tex);
    SDL_Renderer* renderer = device->sdlRenderer();
    SDL_Texture* raw = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    ASSERT_NE(raw, nullptr) << SDL_GetError();
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    struct Case {
        glm::vec4 rect;  // screen x0, y0, x1, y1
        glm::vec4 cut;   // texels u0, v0, u1, v1
        glm::vec4 whole; // the whole texels it is drawn as, when blitted
        bool blitted;
    } cases[] = {
        {{10, 10, 24, 24}, {30.4f, 59.6f, 59.6f, 89.6f}, {30, 60, 60, 90}, true},
        {{10, 20, 50, 35}, {0, 29.8f, 89.6f, 60.2f}, {0, 30, 90, 60}, true},
        {{10, 10, 90, 90}, {10.4f, 10, 20.4f, 20}, {}, false},
        {{10.5f, 10, 24.5f, 24}, {30.4f, 59.6f, 59.6f, 89.6f}, {}, false},
    };
    for (const Case& c : cases)
        for (int turn = 0; turn < 4; ++turn) {
            const auto quad = [&](glm::vec4 texels, engine::Vertex2D v[4]) {
                const glm::vec2 corner[4] = {{c.rect.x, c.rect.y}, {c.rect.z, c.rect.y},
                                             {c.rect.z, c.rect.w}, {c.rect.x, c.rect.w}};
                const glm::vec2 uv[4] = {{texels.x, texels.y}, {texels.z, texels.y},
                                         {texels.z, texels.w}, {texels.x, texels.w}};
                for (int k = 0; k < 4; ++k)
                    v[k] = {corner[k], Color(), uv[(k + turn) % 4] / 90.0f};
            };
            engine::Vertex2D v[4];
            quad(c.cut, v);
            SDL_Vertex sv[4];
            for (int k = 0; k < 4; ++k)
                sv[k] = {{v[k].position.x, v[k].position.y}, {255, 255, 255, 255},
                         {v[k].uv.x, v[k].uv.y}};
            EXPECT_EQ(engine::drawSdlQuad(renderer, raw, img.width, img.height, sv), c.blitted)
                << "rect " << c.rect.x << "," << c.rect.y << ", turn " << turn;
            if (!c.blitted) continue;
            const auto frame = [&](const engine::Vertex2D* quadVertices) {
                device->clear(Color(0.2f, 0.4f, 0.6f, 1));
                device->drawTriangles(tex.get(), std::span(quadVertices, 4), idx);
                engine::ImageData out;
                EXPECT_TRUE(device->readPixels(out));
                return out.rgba;
            };
            engine::Vertex2D w[4];
            quad(c.whole, w);
            EXPECT_TRUE(frame(v) == frame(w)) << "rect " << c.rect.x << "," << c.rect.y
                                              << ", turn " << turn;
        }
    SDL_DestroyTexture(raw);
}

TEST(SdlQuadTest, OnlyTheQuadIndexListIsTakenForAQuad) {
    EXPECT_TRUE(engine::isSdlQuadIndices(std::array<int, 6>{0, 1, 2, 0, 2, 3}.data(), 6));
    EXPECT_FALSE(engine::isSdlQuadIndices(std::array<int, 6>{0, 1, 2, 2, 3, 0}.data(), 6));
    EXPECT_FALSE(engine::isSdlQuadIndices(std::array<int, 6>{0, 1, 2, 0, 2, 3}.data(), 3));
}

}  // namespace
