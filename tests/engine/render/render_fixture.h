#pragma once
// Shared set-up of the render tests: an engine drawing headless through the SDL software
// renderer into a small ARGB8888 surface, a camera looking along +z, and helpers to make
// pictures and probe pixels (with a tolerance, never whole images).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_render_device.h"

namespace render_test {

struct Rgba {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Pixel (x, y) with y down from the top-left, as in screenshots.
inline Rgba pixelAt(const engine::ImageData& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {-1, -1, -1, -1};
    const auto p = img.rgbaAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << got << ", expected " << want;
}

inline const Rgba kRed{255, 0, 0, 255};
inline const Rgba kGreen{0, 255, 0, 255};
inline const Rgba kBlue{0, 0, 255, 255};
inline const Rgba kWhite{255, 255, 255, 255};
inline const Rgba kBlack{0, 0, 0, 255};

// A picture of w x h pixels whose left half is `left` and right half `right`.
inline std::shared_ptr<engine::Texture> splitTexture(int w, int h, Rgba left, Rgba right) {
    engine::ImageData img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& c = x < w / 2 ? left : right;
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    return std::make_shared<engine::Texture>(std::move(img));
}

inline std::shared_ptr<engine::Texture> solidTexture(int w, int h, Rgba c) {
    return splitTexture(w, h, c, c);
}

// 200 x 200 pixels showing world x and y in -1..1 (100 pixels per world unit): world (0, 0)
// is pixel (100, 100), world +y is up. The background is black.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        std::string error;
        device = engine::SdlRenderDevice::headless({kSize, kSize}, error);
        ASSERT_TRUE(device) << error;
        engine.setFixedStep(1.0 / 60);
        renderSystem =
            &engine.addSubsystem(std::make_unique<engine::RenderSystem>(engine, *device));
        engine::Object& camObject = engine.createObject("Main Camera");
        camObject.transform().setLocalPosition({0, 0, -10});
        camera = &camObject.addComponent<engine::Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = engine::Color::black();
    }

    // A 1 x 1 world-unit sprite (100 x 100 pixels at 100 pixels per unit).
    engine::SpriteRenderer& addSprite(const std::string& name,
                                      std::shared_ptr<engine::Texture> texture,
                                      engine::Object* parent = nullptr) {
        engine::Object& o = engine.createObject(name, parent);
        auto& r = o.addComponent<engine::SpriteRenderer>();
        r.sprite = engine::Sprite::whole(std::move(texture));
        return r;
    }

    // One frame, then the pixels of the output.
    engine::ImageData frame() {
        engine.step();
        engine::ImageData img;
        EXPECT_TRUE(device->readPixels(img));
        return img;
    }

    // The pixel under world point (x, y).
    static Rgba at(const engine::ImageData& img, float wx, float wy) {
        return pixelAt(img, static_cast<int>(100 + wx * 100), static_cast<int>(100 - wy * 100));
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
    engine::Engine engine;
    engine::RenderSystem* renderSystem = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace render_test
