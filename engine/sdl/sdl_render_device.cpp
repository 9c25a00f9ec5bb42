#include "engine/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/sdl/sdl_cpu_features.h"
#include "engine/sdl/sdl_font_library.h"
#include "engine/sdl/sdl_image_library.h"
#include "engine/sdl/sdl_render_quad.h"
#include "engine/sdl/sdl_ttf_library.h"

namespace engine {

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlDeviceTexture : public DeviceTexture {
public:
    // `locked`: the texture is locked (filled on another thread) until first drawn.
    SdlDeviceTexture(SDL_Texture* texture, int w, int h, std::shared_ptr<bool> rendererAlive,
                     bool opaque = false, bool locked = false)
        : texture_(texture),
          width_(w),
          height_(h),
          opaque_(opaque),
          locked_(locked),
          rendererAlive_(std::move(rendererAlive)) {}
    ~SdlDeviceTexture() override {
        if (!*rendererAlive_) return;  // SDL freed them with the renderer
        for (const Copy& c : copies_) SDL_DestroyTexture(c.texture);
        SDL_DestroyTexture(texture_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    // On the main thread (drawing): unlocks the texture on first use.
    SDL_Texture* get() const {
        if (!*rendererAlive_) return nullptr;
        if (locked_) {
            SDL_UnlockTexture(texture_);
            locked_ = false;
        }
        return texture_;
    }
    // Every texel has full alpha: blending it unmodulated gives the texel itself.
    bool opaque() const { return opaque_; }

    // The texels `src` scaled to w x h by `renderer` as its blits scale them, made on first
    // use and kept with the texture (the few last sizes of small pictures only); nullptr for
    // a large picture or size, or when the renderer cannot make it.
    SDL_Texture* prescaled(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h) const {
        if (width_ * height_ > kMaxPrescaledPixels || w * h > kMaxPrescaledPixels) return nullptr;
        for (const Copy& c : copies_)
            if (c.w == w && c.h == h && SDL_RectEquals(&c.src, &src)) return c.texture;
        SDL_Texture* copy = scaledCopy(renderer, src, w, h);
        if (!copy) return nullptr;
        if (copies_.size() >= kMaxCopies) {
            SDL_DestroyTexture(copies_.front().texture);
            copies_.erase(copies_.begin());
        }
        copies_.push_back({src, w, h, copy});
        return copy;
    }

private:
    static constexpr int kMaxPrescaledPixels = 256 * 256;
    static constexpr size_t kMaxCopies = 8;
    struct Copy {
        SDL_Rect src;
        int w, h;
        SDL_Texture* texture;
    };

    // Scales with the renderer itself, unblended into a cleared target, so that the texels
    // are those the renderer's own scaled blit blends; its drawing state is put back.
    SDL_Texture* scaledCopy(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h) const {
        SDL_Texture* copy =
            SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy) return nullptr;
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        bool made = SDL_SetRenderTarget(renderer, copy) == 0;
        if (made) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            made = SDL_RenderCopy(renderer, texture_, &src, nullptr) == 0;
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(renderer, target);
        }
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        if (!made) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        return copy;
    }

    SDL_Texture* texture_;
    int width_, height_;
    bool opaque_;
    mutable bool locked_;
    std::shared_ptr<bool> rendererAlive_;
    mutable std::vector<Copy> copies_;  // oldest first; made while drawing
};

// The prescaled copies of one texture for one draw, on the device's renderer.
class CopiesOf final : public SdlPrescaledCopies {
public:
    CopiesOf(const SdlDeviceTexture& texture, SDL_Renderer* renderer, std::uint64_t& used)
        : texture_(texture), renderer_(renderer), used_(used) {}
    SDL_Texture* prescaled(const SDL_Rect& src, int w, int h) override {
        SDL_Texture* copy = texture_.prescaled(renderer_, src, w, h);
        used_ += copy != nullptr;
        return copy;
    }

private:
    const SdlDeviceTexture& texture_;
    SDL_Renderer* renderer_;
    std::uint64_t& used_;
};

class SdlDeviceFont : public DeviceFont {
public:
    SdlDeviceFont(std::shared_ptr<SdlTtfLibrary> library, TTF_Font* font, int pixelSize)
        : library_(std::move(library)), font_(font), pixelSize_(pixelSize) {}
    ~SdlDeviceFont() override { ttf().CloseFont(font_); }
    int pixelSize() const override { return pixelSize_; }
    int lineHeight() const override { return ttf().FontLineSkip(font_); }
    glm::ivec2 measure(std::string_view utf8) const override {
        int w = 0, h = 0;
        if (ttf().SizeUTF8(font_, std::string(utf8).c_str(), &w, &h) != 0) return {0, 0};
        return {w, h};
    }
    TTF_Font* get() const { return font_; }
    const FontLibrary& ttf() const { return library_->functions(); }

private:
    std::shared_ptr<SdlTtfLibrary> library_;  // declared first: released after the font closes
    TTF_Font* font_;
    int pixelSize_;
};

Uint8 channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color sdlColor(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The renderer's output must accept target textures for screenshots larger than the window.
// Repacks RGBA bytes into ARGB8888 texels (one 32-bit value each, alpha in the high byte),
// what SDL_ConvertPixels does for this pair, without its generic per-pixel blitter. Returns
// whether every texel is opaque. Little-endian only: RGBA bytes read as one value are ABGR.
bool packArgb(const ImageData& image, void* pixels, int pitch) {
    std::uint32_t alphaAnd = 0xff000000u;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.rgba.data() + rowBytes * static_cast<size_t>(y);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                     static_cast<size_t>(pitch) * y);
        int x = 0;
        for (; x + 2 <= image.width; x += 2) {  // two texels at a time
            std::uint64_t abgr;
            std::memcpy(&abgr, in + static_cast<size_t>(x) * 4, 8);
            const std::uint64_t argb = (abgr & 0xff00ff00ff00ff00u) |
                                       (abgr & 0x000000ff000000ffu) << 16 |
                                       (abgr >> 16 & 0x000000ff000000ffu);
            std::memcpy(out + x, &argb, 8);
            alphaAnd &= static_cast<std::uint32_t>(abgr) & static_cast<std::uint32_t>(abgr >> 32);
        }
        for (; x < image.width; ++x) {
            std::uint32_t abgr;
            std::memcpy(&abgr, in + static_cast<size_t>(x) * 4, 4);
            out[x] = (abgr & 0xff00ff00u) | (abgr & 0xffu) << 16 | (abgr >> 16 & 0xffu);
            alphaAnd &= abgr;
        }
    }
    return (alphaAnd & 0xff000000u) == 0xff000000u;
}

// Pixels decoded in the texture's own format, row by row into its pitch. Returns whether
// every texel is opaque: known from the decoder's format, else looked at as they go.
bool copyArgb(const ImageData& image, void* pixels, int pitch) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::uint32_t alphaAnd = 0xff000000u;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.rgba.data() + rowBytes * static_cast<size_t>(y);
        auto* out = static_cast<std::uint8_t*>(pixels) + static_cast<size_t>(pitch) * y;
        std::memcpy(out, in, rowBytes);
        if (image.opaque) continue;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, in + static_cast<size_t>(x) * 4, 4);
            alphaAnd &= argb;
        }
    }
    return image.opaque || (alphaAnd & 0xff000000u) == 0xff000000u;
}

// Whether every texel of ARGB8888 pixels (rows `pitch` bytes apart) has full alpha.
bool allOpaque(const void* pixels, int w, int h, int pitch) {
    std::uint32_t alphaAnd = 0xff000000u;
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(pixels) + static_cast<size_t>(pitch) * y;
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, row + static_cast<size_t>(x) * 4, 4);
            alphaAnd &= argb;
        }
    }
    return (alphaAnd & 0xff000000u) == 0xff000000u;
}

// Pictures up to this many pixels get a texture made while they decode.
constexpr long long kMaxStagedPixels = 8192LL * 8192;

// The size a PNG's header gives, when `bytes` start like a PNG and it is one to stage.
std::optional<glm::ivec2> pngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kStart, sizeof kStart) != 0) return {};
    const auto word = [&](size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 65535 || h > 65535 ||
        static_cast<long long>(w) * h > kMaxStagedPixels)
        return {};
    return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

bool checkRenderer(SDL_Renderer* renderer, std::string& error) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        error = sdlError("SDL_GetRendererInfo failed");
        return false;
    }
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
        error = std::string("the renderer \"") + info.name + "\" cannot draw into textures";
        return false;
    }
    return true;
}

}  // namespace

// --------------------------------------------------------------------------- creation

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::onRenderer(SDL_Renderer* renderer,
                                                             std::string& error) {
    if (!renderer) {
        error = "SdlRenderDevice::onRenderer(): no renderer";
        return nullptr;
    }
    if (!checkRenderer(renderer, error)) {
        error = "SdlRenderDevice::onRenderer(): " + error;
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::headless(glm::ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "SdlRenderDevice::headless(): the size " + std::to_string(size.x) + "x" +
                std::to_string(size.y) + " has no pixels";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, kTextureFormat);
    if (!surface) {
        error = "SdlRenderDevice::headless(): " + sdlError("SDL_CreateRGBSurfaceWithFormat failed");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = "SdlRenderDevice::headless(): " + sdlError("SDL_CreateSoftwareRenderer failed");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), alive_(std::make_shared<bool>(true)) {
    settleSdlCpuFeatures();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    prescales_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

SdlRenderDevice::~SdlRenderDevice() {
    if (offscreen_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(offscreen_);
    }
    *alive_ = false;  // the renderer frees every texture it made
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::wrap(SDL_Texture* texture, int w, int h,
                                                     bool opaque) const {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlDeviceTexture>(texture, w, h, alive_, opaque);
}

// --------------------------------------------------------------------------- resources

glm::ivec2 SdlRenderDevice::outputSize() const {
    if (offscreen_) return offscreenSize_;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {0, 0};
    return {w, h};
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::createTexture(const ImageData& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log::error("SdlRenderDevice::createTexture(): the picture's pixels do not match its size " +
                   std::to_string(image.width) + "x" + std::to_string(image.height));
        return nullptr;
    }
    // A streaming texture lends out its own pixels: the picture is converted straight into
    // them (with the software renderer they are the texture's surface), with no copy between.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                         image.width, image.height);
    if (!tex) {
        log::error("SdlRenderDevice::createTexture(): " + sdlError("SDL_CreateTexture failed") +
                   " for a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " picture");
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0 || pitch < image.width * 4) {
        log::error("SdlRenderDevice::createTexture(): " + sdlError("uploading the picture failed"));
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    static_assert(kTextureFormat == SDL_PIXELFORMAT_ARGB8888, "packArgb writes ARGB8888");
    bool opaque = false;
    bool converted = true;
    if (image.order == PixelOrder::Argb32)
        opaque = copyArgb(image, pixels, pitch);
    else if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        opaque = packArgb(image, pixels, pitch);
    else
        converted =
            SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                              image.width * 4, kTextureFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(tex);
    if (!converted) {
        log::error("SdlRenderDevice::createTexture(): " + sdlError("uploading the picture failed"));
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return wrap(tex, image.width, image.height, opaque);
}

void SdlRenderDevice::endDecodingThread() {
    SDL_TLSCleanup();
}

bool SdlRenderDevice::decodeImage(std::span<const std::uint8_t> bytes, ImageData& out,
                                  std::string& error) {
    return decode(bytes, out, PixelOrder::Rgba, error);
}

bool SdlRenderDevice::decodeTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                                    std::string& error) {
    return decodeTexturePixels(bytes, out, error);
}

bool SdlRenderDevice::decodeTexturePixels(std::span<const std::uint8_t> bytes, ImageData& out,
                                          std::string& error) {
    // packArgb's reading of RGBA bytes as words is little-endian only; elsewhere the
    // texture converts.
    return decode(bytes, out,
                  SDL_BYTEORDER == SDL_LIL_ENDIAN ? PixelOrder::Argb32 : PixelOrder::Rgba, error);
}

namespace {

// The decoded picture in a format SDL_ConvertPixels reads: straight from the decoder, or
// (paletted pictures and those with a transparent colour key, a PNG's tRNS chunk, which
// SDL_ConvertPixels knows neither of) through a converted surface. nullptr, with `error`
// saying why, when it cannot be decoded.
SDL_Surface* decodedSurface(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return nullptr;
    }
    const ImageLibrary* img = ImageLibrary::get(error);
    if (!img) {
        error = "cannot decode the picture: " + error;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = sdlError("SDL_RWFromConstMem failed");
        return nullptr;
    }
    if (!img->isPNG(rw) && !img->isJPG(rw)) {
        SDL_RWclose(rw);
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    SDL_Surface* loaded = img->Load_RW(rw, 1);
    if (!loaded) {
        error = std::string("cannot decode the picture: ") + IMG_GetError();
        return nullptr;
    }
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded))
        return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) error = sdlError("cannot convert the picture");
    return converted;
}

// The surface's pixels converted into `target` pixels at `pixels`, rows `pitch` bytes apart.
bool convertSurface(SDL_Surface* source, Uint32 target, void* pixels, int pitch,
                    std::string& error) {
    const bool locked = SDL_MUSTLOCK(source) ? SDL_LockSurface(source) == 0 : true;
    const bool converted =
        locked && SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels,
                                    source->pitch, target, pixels, pitch) == 0;
    if (locked && SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (!converted)
        error = sdlError(locked ? "cannot convert the picture" : "cannot read the decoded picture");
    return converted;
}

// The decoded surface's pixels in `order`, in `out`; frees the surface.
bool imageOf(SDL_Surface* source, PixelOrder order, ImageData& out, std::string& error) {
    out.width = source->w;
    out.height = source->h;
    out.order = order;
    // A format without alpha (the usual RGB photograph) is opaque without looking.
    out.opaque = !SDL_ISPIXELFORMAT_ALPHA(source->format->format);
    out.rgba.resize(static_cast<size_t>(source->w) * source->h * 4);
    const Uint32 target =
        order == PixelOrder::Argb32 ? Uint32{kTextureFormat} : Uint32{SDL_PIXELFORMAT_RGBA32};
    const bool converted = convertSurface(source, target, out.rgba.data(), source->w * 4, error);
    SDL_FreeSurface(source);
    if (!converted) out = ImageData{};
    return converted;
}

}  // namespace

bool SdlRenderDevice::decode(std::span<const std::uint8_t> bytes, ImageData& out, PixelOrder order,
                             std::string& error) {
    // Straight from the decoder's format into the picture's own pixels: no second surface.
    SDL_Surface* source = decodedSurface(bytes, error);
    return source && imageOf(source, order, out, error);
}

void SdlRenderDevice::whileDecoding(std::span<const std::uint8_t> bytes,
                                    const std::function<void()>& wait) {
    // Made here, on the main thread, while the worker decodes: the texture's memory is
    // touched (cleared) now, and the decode then converts into it instead of into pixels of
    // its own that would be copied into a texture after the wait.
    if (const std::optional<glm::ivec2> size = pngSize(bytes)) {
        SDL_Texture* tex = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                             size->x, size->y);
        void* pixels = nullptr;
        int pitch = 0;
        if (tex && (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0 || pitch < size->x * 4)) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            const std::lock_guard<std::mutex> lock(stagedMutex_);
            staged_.push_back({bytes.data(), size->x, size->y, tex, pixels, pitch});
        }
    }
    wait();
    // A texture the decode did not take (it was past that point, or it failed) goes now.
    std::vector<SDL_Texture*> unused;
    {
        const std::lock_guard<std::mutex> lock(stagedMutex_);
        std::erase_if(staged_, [&](const Staged& st) {
            if (st.bytes != bytes.data()) return false;
            unused.push_back(st.texture);
            return true;
        });
    }
    for (SDL_Texture* tex : unused) SDL_DestroyTexture(tex);
}

std::optional<SdlRenderDevice::Staged> SdlRenderDevice::takeStaged(const std::uint8_t* bytes, int w,
                                                                   int h) {
    const std::lock_guard<std::mutex> lock(stagedMutex_);
    for (auto it = staged_.begin(); it != staged_.end(); ++it)
        if (it->bytes == bytes && it->w == w && it->h == h) {
            const Staged taken = *it;
            staged_.erase(it);
            return taken;
        }
    return std::nullopt;
}

bool SdlRenderDevice::decodeIntoTexture(std::span<const std::uint8_t> bytes, ImageData& out,
                                        std::unique_ptr<DeviceTexture>& made, std::string& error) {
    made.reset();
    if (!pngSize(bytes) || SDL_BYTEORDER != SDL_LIL_ENDIAN) return decodeTexture(bytes, out, error);
    SDL_Surface* source = decodedSurface(bytes, error);
    if (!source) return false;
    const std::optional<Staged> staged = takeStaged(bytes.data(), source->w, source->h);
    // No texture made for it (yet): the pixels of its own, as decodeTexture gives them.
    if (!staged) return imageOf(source, PixelOrder::Argb32, out, error);
    const bool converted =
        convertSurface(source, kTextureFormat, staged->pixels, staged->pitch, error);
    const bool opaque =
        !SDL_ISPIXELFORMAT_ALPHA(source->format->format) ||
        (converted && allOpaque(staged->pixels, source->w, source->h, staged->pitch));
    SDL_FreeSurface(source);
    if (!converted) {
        // Given back, for whileDecoding to destroy on the main thread.
        const std::lock_guard<std::mutex> lock(stagedMutex_);
        staged_.push_back(*staged);
        return false;
    }
    out = ImageData{};
    out.width = staged->w;
    out.height = staged->h;
    out.order = PixelOrder::Argb32;
    out.opaque = opaque;
    made = std::make_unique<SdlDeviceTexture>(staged->texture, staged->w, staged->h, alive_, opaque,
                                              true);
    return true;
}

std::unique_ptr<DeviceFont> SdlRenderDevice::openFont(std::span<const std::uint8_t> bytes,
                                                      int pixelSize, std::string& error) {
    if (pixelSize <= 0) {
        error = "the font size " + std::to_string(pixelSize) + " is not positive";
        return nullptr;
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = bytes.empty() ? "the font file is empty" : "the font file is too large";
        return nullptr;
    }
    // SDL_ttf is loaded and started for the first font (see sdl_font_library.h).
    if (!ttf_ && !(ttf_ = SdlTtfLibrary::acquire(error))) {
        error = "cannot open the font: " + error;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? ttf_->functions().OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        error = std::string("cannot open the font: ") + TTF_GetError();
        return nullptr;
    }
    return std::make_unique<SdlDeviceFont>(ttf_, font, pixelSize);
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::renderText(DeviceFont& font,
                                                           std::string_view utf8) {
    auto* f = dynamic_cast<SdlDeviceFont*>(&font);
    if (!f || utf8.empty()) return nullptr;
    SDL_Surface* text = f->ttf().RenderUTF8_Blended(f->get(), std::string(utf8).c_str(),
                                                    SDL_Color{255, 255, 255, 255});
    if (!text) {
        log::error(std::string("SdlRenderDevice::renderText(): ") + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, text);
    const int w = text->w, h = text->h;
    SDL_FreeSurface(text);
    if (!tex) {
        log::error("SdlRenderDevice::renderText(): " +
                   sdlError("SDL_CreateTextureFromSurface failed"));
        return nullptr;
    }
    return wrap(tex, w, h);
}

// --------------------------------------------------------------------------- drawing

void SdlRenderDevice::clear(Color color) {
    const SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::drawTriangles(const DeviceTexture* texture,
                                    std::span<const Vertex2D> vertices,
                                    std::span<const int> indices) {
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    const auto* t = dynamic_cast<const SdlDeviceTexture*>(texture);
    if (texture) {
        tex = t ? t->get() : nullptr;
        if (!tex) return;  // made by another device, or its renderer is gone
        opaque = t->opaque();
    }
    const int nIndices = static_cast<int>(std::min<size_t>(indices.size(), INT_MAX));
    if (vertices.empty() || vertices.size() > static_cast<size_t>(INT_MAX) ||
        indices.size() > static_cast<size_t>(INT_MAX))
        return;
    vertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        vertices_[i] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, sdlColor(v.color),
                                  SDL_FPoint{v.uv.x, v.uv.y}};
    }
    // Opaque texels under white opaque vertices blend to themselves, so they are copied
    // without blending: the same pixels, and SDL then copies texels instead of blending each
    // one, both when it rasterises triangles and when it scales a blit (a blended scaled
    // blit goes through an extra surface). The blend mode is taken when the draw is queued.
    const bool unblended =
        opaque && std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) {
            return v.color.r == 255 && v.color.g == 255 && v.color.b == 255 && v.color.a == 255;
        });
    if (unblended) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    std::optional<CopiesOf> copies;
    if (t && prescales_) copies.emplace(*t, renderer_, prescaledDraws_);
    const bool drawn =
        vertices_.size() == 4 && isSdlQuadIndices(indices.data(), nIndices) &&
        drawSdlQuad(renderer_, tex, texture ? texture->width() : 0, texture ? texture->height() : 0,
                    vertices_.data(), copies ? &*copies : nullptr);
    if (!drawn)
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices.empty() ? nullptr : indices.data(), nIndices);
    if (unblended) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::fillRect(const PixelRect& rect, Color color) {
    const SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderDevice::setClip(const PixelRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the rectangle touches.
    const int x0 = static_cast<int>(std::floor(rect->x));
    const int y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->x + std::max(0.0f, rect->w)));
    const int y1 = static_cast<int>(std::ceil(rect->y + std::max(0.0f, rect->h)));
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::readPixels(ImageData& out) {
    const glm::ivec2 size = outputSize();
    if (size.x <= 0 || size.y <= 0) return false;
    out.width = size.x;
    out.height = size.y;
    out.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             size.x * 4) != 0) {
        log::error("SdlRenderDevice::readPixels(): " + sdlError("SDL_RenderReadPixels failed"));
        out = ImageData{};
        return false;
    }
    return true;
}

bool SdlRenderDevice::beginOffscreen(glm::ivec2 size) {
    if (offscreen_ || size.x <= 0 || size.y <= 0) return false;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!target) {
        log::error("SdlRenderDevice::beginOffscreen(): " + sdlError("SDL_CreateTexture failed"));
        return false;
    }
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        log::error("SdlRenderDevice::beginOffscreen(): " + sdlError("SDL_SetRenderTarget failed"));
        SDL_DestroyTexture(target);
        return false;
    }
    offscreen_ = target;
    offscreenSize_ = size;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

bool SdlRenderDevice::endOffscreen(ImageData& out) {
    if (!offscreen_) return false;
    const bool ok = readPixels(out);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(offscreen_);
    offscreen_ = nullptr;
    offscreenSize_ = {0, 0};
    return ok;
}

bool SdlRenderDevice::savePng(const ImageData& image, const std::string& path, std::string& error) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the picture has no pixels";
        return false;
    }
    const ImageLibrary* img = ImageLibrary::get(error);
    if (!img) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = sdlError("SDL_CreateRGBSurfaceWithFormatFrom failed");
        return false;
    }
    // Written next to the target and renamed over it, so a failed write leaves no half file.
    const std::string temp = path + ".tmp";
    const int rc = img->SavePNG(surface, temp.c_str());
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (rc != 0) {
        error = std::string("IMG_SavePNG failed: ") + IMG_GetError();
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot move the written file into place: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
