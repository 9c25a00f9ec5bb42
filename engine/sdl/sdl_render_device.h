#pragma once
// SdlRenderDevice: the render device on an SDL_Renderer.
//
// Two ways to make one:
//   - onRenderer: on a window's renderer, which the device then owns (destroy the device
//     before the window); present() shows the frame.
//   - headless: SDL's software renderer drawing into an ARGB8888 surface of a fixed size;
//     present() does nothing and readPixels() reads the surface. Needs no video driver.
//
// Pictures are decoded by SDL_image (PNG, JPEG), fonts opened by SDL_ttf from memory, text
// rendered white with TTF_RenderUTF8_Blended and tinted by the vertex colours, triangles
// drawn with SDL_RenderGeometry (straight alpha blending). Device textures are ARGB8888.
// Screenshots larger than the output render into a target texture of the same renderer,
// so every texture already made stays usable. On the software renderer, small pictures drawn
// scaled keep a copy at the drawn size (see drawSdlQuad).
//
// Device textures and fonts may outlive the device: they then release nothing themselves
// (SDL freed the textures with the renderer) and stay unusable.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlTtfLibrary;

class SdlRenderDevice : public RenderDevice {
public:
    // nullptr, with `error` saying why, when the renderer is null or lacks what is needed
    // (it is destroyed then too: the renderer is the device's from this call on).
    static std::unique_ptr<SdlRenderDevice> onRenderer(SDL_Renderer* renderer, std::string& error);
    static std::unique_ptr<SdlRenderDevice> headless(glm::ivec2 size, std::string& error);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isHeadless() const { return surface_ != nullptr; }
    // Scaled blits drawn from a prescaled copy, over the device's life.
    std::uint64_t prescaledDraws() const { return prescaledDraws_; }

    glm::ivec2 outputSize() const override;
    std::unique_ptr<DeviceTexture> createTexture(const ImageData& image) override;
    bool decodeImage(std::span<const std::uint8_t> bytes, ImageData& out,
                     std::string& error) override;
    // In ARGB8888, the textures' own format, on little-endian machines.
    bool decodeTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                       std::string& error) override;
    // What decodeTexture makes, without a device: for pictures decoded while the window
    // opens. Safe on any thread.
    static bool decodeTexturePixels(std::span<const std::uint8_t> bytes, ImageData& out,
                                    std::string& error);
    // A PNG whose texture whileDecoding made is converted straight into that texture.
    bool decodeIntoTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                           std::unique_ptr<DeviceTexture>& made, std::string& error) override;
    // Makes the texture of the PNG in `bytes` (its size is in the header), locked, for the
    // decode to fill; destroys it after `wait` if the decode did not take it.
    void whileDecoding(std::span<const std::uint8_t> bytes,
                       const std::function<void()>& wait) override;
    // SDL_image's decoders keep no shared state (the library loads for the first picture).
    bool decodesOnAnyThread() const override { return true; }
    // Frees SDL's per-thread error text, which SDL frees by itself only on its own threads.
    void endDecodingThread() override;
    std::unique_ptr<DeviceFont> openFont(std::span<const std::uint8_t> bytes, int pixelSize,
                                         std::string& error) override;
    std::unique_ptr<DeviceTexture> renderText(DeviceFont& font, std::string_view utf8) override;
    void clear(Color color) override;
    void drawTriangles(const DeviceTexture* texture, std::span<const Vertex2D> vertices,
                       std::span<const int> indices) override;
    void fillRect(const PixelRect& rect, Color color) override;
    void setClip(const PixelRect* rect) override;
    void present() override;
    bool readPixels(ImageData& out) override;
    bool beginOffscreen(glm::ivec2 size) override;
    bool endOffscreen(ImageData& out) override;
    bool savePng(const ImageData& image, const std::string& path, std::string& error) override;

private:
    static bool decode(std::span<const std::uint8_t> bytes, ImageData& out, PixelOrder order,
                       std::string& error);
    // A texture made for a picture decoding on a worker thread, locked for it to fill.
    struct Staged {
        const std::uint8_t* bytes;  // the file's bytes, as the decode gets them
        int w, h;
        SDL_Texture* texture;
        void* pixels;
        int pitch;
    };
    // The texture made for `bytes` if it is `w` x `h`, taken out of staged_.
    std::optional<Staged> takeStaged(const std::uint8_t* bytes, int w, int h);
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
    // Owns `texture` from now on.
    std::unique_ptr<DeviceTexture> wrap(SDL_Texture* texture, int w, int h,
                                        bool opaque = false) const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;                // headless only
    std::shared_ptr<SdlTtfLibrary> ttf_;  // from the first font opened on
    std::shared_ptr<bool> alive_;         // false once the renderer is gone; textures check it
    SDL_Texture* offscreen_ = nullptr;
    glm::ivec2 offscreenSize_{0, 0};
    std::vector<SDL_Vertex> vertices_;  // reused by drawTriangles
    // The software renderer scales a blended blit through a surface of the drawn size:
    // small pictures drawn scaled keep that surface (see drawSdlQuad).
    bool prescales_ = false;
    std::uint64_t prescaledDraws_ = 0;
    std::mutex stagedMutex_;  // worker threads take from staged_
    std::vector<Staged> staged_;
};

}  // namespace engine
