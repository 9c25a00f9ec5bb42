#pragma once
// RenderDevice: what the engine's drawing code (world sprites, particles, UI) asks of the
// graphics backend. engine/sdl implements it on SDL_Renderer; nothing outside engine/sdl
// knows SDL. Coordinates are drawable pixels with the origin at the top-left, y down.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/render/image_data.h"

namespace engine {

// A texture living on the device.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// A font opened at one pixel size.
class DeviceFont {
public:
    virtual ~DeviceFont() = default;
    virtual int pixelSize() const = 0;
    virtual int lineHeight() const = 0;
    // Width and height in pixels of one line of UTF-8 text.
    virtual glm::ivec2 measure(std::string_view utf8) const = 0;
};

struct Vertex2D {
    glm::vec2 position;  // drawable pixels, y down
    Color color;
    glm::vec2 uv;  // 0..1 across the texture, v down
};

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;  // drawable pixels, y down
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size of what is drawn into (the window's drawable area, or the offscreen target).
    virtual glm::ivec2 outputSize() const = 0;

    virtual std::unique_ptr<DeviceTexture> createTexture(const ImageData& image) = 0;
    // Decodes PNG or JPEG bytes. False, with `error` saying why, for anything else.
    virtual bool decodeImage(std::span<const std::uint8_t> bytes, ImageData& out,
                             std::string& error) = 0;
    // Decodes a picture to be drawn: like decodeImage, but the pixels may come in the
    // device's own order (ImageData::order), so that createTexture copies instead of
    // converting them. The same threads rule applies.
    virtual bool decodeTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                               std::string& error) {
        return decodeImage(bytes, out, error);
    }
    // Like decodeTexture, on a worker thread whose decode the main thread waits for in
    // whileDecoding: when the device made a texture for these bytes there, the pixels go
    // straight into it, which comes back in `made` (to be drawn on the main thread), and
    // `out` keeps only the picture's size and whether it is opaque. Otherwise `made` stays
    // empty and `out` has the pixels, as decodeTexture gives them.
    virtual bool decodeIntoTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                                   std::unique_ptr<DeviceTexture>& made, std::string& error) {
        made.reset();
        return decodeTexture(bytes, out, error);
    }
    // On the main thread, while it waits (`wait`, called once) for a decodeIntoTexture of
    // `bytes` on a worker thread: a device may make the texture of that picture meanwhile.
    virtual void whileDecoding(std::span<const std::uint8_t> bytes,
                               const std::function<void()>& wait) {
        (void)bytes;
        wait();
    }
    // True when decodeImage may run on several threads at once (the resource store then
    // decodes a folder of pictures in parallel).
    virtual bool decodesOnAnyThread() const { return false; }
    // Called on such a thread, other than the main one, when it will decode no more.
    virtual void endDecodingThread() {}

    // Opens a TrueType font from its bytes (kept alive by the caller) at a pixel size.
    virtual std::unique_ptr<DeviceFont> openFont(std::span<const std::uint8_t> bytes, int pixelSize,
                                                 std::string& error) = 0;
    // Renders one line of text in white; tint it with the vertex colours when drawing.
    // nullptr for empty text (nothing to draw) or when the font cannot render it.
    virtual std::unique_ptr<DeviceTexture> renderText(DeviceFont& font, std::string_view utf8) = 0;

    virtual void clear(Color color) = 0;
    // Textured (or, with texture == nullptr, flat) triangles.
    virtual void drawTriangles(const DeviceTexture* texture, std::span<const Vertex2D> vertices,
                               std::span<const int> indices) = 0;
    virtual void fillRect(const PixelRect& rect, Color color) = 0;
    virtual void setClip(const PixelRect* rect) = 0;  // nullptr = no clip

    // Shows the frame (windowed) or does nothing (headless offscreen surface).
    virtual void present() = 0;
    // The pixels of what has been drawn so far.
    virtual bool readPixels(ImageData& out) = 0;

    // Redirects drawing into an offscreen target of `size` (for screenshots larger than the
    // window) until endOffscreen, which returns its pixels.
    virtual bool beginOffscreen(glm::ivec2 size) = 0;
    virtual bool endOffscreen(ImageData& out) = 0;

    // Writes the pixels as a PNG file. False, with `error` saying why, when it cannot.
    virtual bool savePng(const ImageData& image, const std::string& path, std::string& error) {
        (void)image;
        (void)path;
        error = "this render device cannot write PNG files";
        return false;
    }

    // How many drawable pixels stand for one window pixel in what is being drawn now: 1 for
    // the window, N while a screenshot is drawn N times larger (outputSize() then reports
    // the enlarged size). Overlays sized in window pixels multiply by it, and text is
    // rasterised at its size times this factor so that it stays sharp.
    float pixelScale() const { return pixelScale_; }
    void setPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1.0f; }

    // Unique among all devices of the process, never reused; textures key their device
    // copies by it, since a new device may be allocated where an old one was.
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    float pixelScale_ = 1.0f;
    std::uint64_t serial_ = nextSerial();
};

}  // namespace engine
