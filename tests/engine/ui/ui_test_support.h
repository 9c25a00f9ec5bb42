#pragma once
// Shared by the UI tests: a render device that records what it is asked to draw (no
// pixels), a font whose glyphs are all half the pixel size wide, and a scene fixture with
// Input, the UISystem and one canvas at its reference resolution.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

class FakeTexture : public engine::DeviceTexture {
public:
    FakeTexture(int w, int h, std::string label = {}) : w_(w), h_(h), label_(std::move(label)) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    const std::string& label() const { return label_; }

private:
    int w_, h_;
    std::string label_;
};

class FakeFont : public engine::DeviceFont {
public:
    explicit FakeFont(int px) : px_(px) {}
    int pixelSize() const override { return px_; }
    int lineHeight() const override { return px_; }
    glm::ivec2 measure(std::string_view utf8) const override {
        return {static_cast<int>(utf8.size()) * px_ / 2, px_};
    }

private:
    int px_;
};

struct DrawCall {
    const engine::DeviceTexture* texture;
    std::vector<engine::Vertex2D> vertices;
    // Bounds of the vertices, device pixels y down.
    float left() const { return vertices[0].position.x; }
    float top() const { return vertices[0].position.y; }
    float right() const { return vertices[2].position.x; }
    float bottom() const { return vertices[2].position.y; }
    engine::Color color() const { return vertices[0].color; }
    std::string label() const {
        auto* t = dynamic_cast<const FakeTexture*>(texture);
        return t ? t->label() : std::string();
    }
};

class FakeRenderDevice : public engine::RenderDevice {
public:
    explicit FakeRenderDevice(glm::ivec2 size) : size_(size) {}
    glm::ivec2 outputSize() const override { return size_; }
    void setOutputSize(glm::ivec2 s) { size_ = s; }

    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::ImageData& image) override {
        ++texturesCreated;
        return std::make_unique<FakeTexture>(image.width, image.height, "image");
    }
    bool decodeImage(std::span<const std::uint8_t>, engine::ImageData&,
                     std::string& error) override {
        error = "fake device decodes nothing";
        return false;
    }
    std::unique_ptr<engine::DeviceFont> openFont(std::span<const std::uint8_t>, int pixelSize,
                                                 std::string& error) override {
        ++fontsOpened;
        if (refuseFonts) {
            error = "refused";
            return nullptr;
        }
        return std::make_unique<FakeFont>(pixelSize);
    }
    std::unique_ptr<engine::DeviceTexture> renderText(engine::DeviceFont& font,
                                                      std::string_view utf8) override {
        renderedTexts.emplace_back(utf8);
        renderedSizes.push_back(font.pixelSize());
        const glm::ivec2 m = font.measure(utf8);
        return std::make_unique<FakeTexture>(m.x, m.y, std::string(utf8));
    }
    void clear(engine::Color) override {}
    void drawTriangles(const engine::DeviceTexture* texture, std::span<const engine::Vertex2D> v,
                       std::span<const int>) override {
        draws.push_back({texture, {v.begin(), v.end()}});
    }
    void fillRect(const engine::PixelRect&, engine::Color) override {}
    void setClip(const engine::PixelRect*) override {}
    void present() override {}
    bool readPixels(engine::ImageData&) override { return false; }
    bool beginOffscreen(glm::ivec2) override { return false; }
    bool endOffscreen(engine::ImageData&) override { return false; }

    std::vector<DrawCall> draws;
    std::vector<std::string> renderedTexts;
    std::vector<int> renderedSizes;
    int fontsOpened = 0;
    int texturesCreated = 0;
    bool refuseFonts = false;

private:
    glm::ivec2 size_;
};

// Four bytes that pass the font signature check; the fake device opens anything.
inline std::shared_ptr<engine::Font> fakeFontAsset() {
    return std::make_shared<engine::Font>(
        std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// A scene with Input, the UISystem (screen 1080 x 1920) and a canvas "Canvas" whose
// reference resolution equals the screen, so canvas units are pixels.
class UIScene {
public:
    UIScene() {
        engine.setFixedStep(1.0 / 60);
        input = &engine.addSubsystem(std::make_unique<engine::Input>());
        ui = &engine.addSubsystem(std::make_unique<engine::UISystem>());
        ui->setScreenSize({1080, 1920});
        canvasObject = &engine.createObject("Canvas");
        canvas = &canvasObject->addComponent<engine::Canvas>();
    }

    // A UI object under `parent` (the canvas when null) at a fixed rect: bottom-left corner
    // `min` and `size` in canvas units, measured from the parent's bottom-left.
    engine::Object& box(const std::string& name, glm::vec2 min, glm::vec2 size,
                        engine::Object* parent = nullptr) {
        engine::Object& o = engine.createObject(name, parent ? parent : canvasObject);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return o;
    }

    engine::Engine engine;
    engine::Input* input = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
