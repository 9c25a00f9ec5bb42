// One frame of a 6 x 6 puzzle scene at 1080 x 1920 with SDL's software renderer on an
// ARGB8888 surface: 72 textured quads (36 tile backgrounds tinted grey, 36 pieces cut from
// one 1020 x 1020 picture, turned by multiples of 90 degrees) and 10 translucent UI
// rectangles.
//
//   BareSdl/RenderCopyEx    the frame drawn with bare SDL: SDL_RenderCopyEx per sprite,
//                           SDL_RenderFillRect per rectangle (the baseline)
//   BareSdl/Geometry        the same sprites through SDL_RenderGeometry, two triangles each
//                           (for timing only: SDL 2.26 blits the quarter-turned ones
//                           transposed, which is why the engine's device blits them itself)
//   Engine/RedrawFrame      a whole engine frame (Engine::step) of the same scene built from
//                           SpriteRenderers and an overlay, forced to redraw every time
//   Engine/IdleFrame        the same engine frame when nothing changed: the render system
//                           hashes the frame and skips drawing and presenting
//
// The engine runs also count C++ heap allocations per frame (operator new; SDL's own
// mallocs are not counted): steady frames should make none.
//
// After the runs it prints the frame-cost ratio Engine/RedrawFrame over BareSdl/RenderCopyEx
// and the process's peak RSS (run one benchmark alone with --benchmark_filter to see the
// peak RSS of that one).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/heap_counter.h"
#include "bench/support/ratio_reporter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/overlay.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_render_device.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kColumns = 6;
constexpr int kPiecePixels = 170;  // picture pixels per tile = screen pixels per tile
constexpr int kBgPixels = 64;
constexpr int kBgScreen = 180;  // a background is a little larger than its piece
constexpr int kPictureSize = kColumns * kPiecePixels;
constexpr int kFieldTop = 400;  // screen pixels from the top to the first row
constexpr int kRects = 10;

engine::ImageData makePicture() {
    engine::ImageData img;
    img.width = img.height = kPictureSize;
    img.rgba.resize(static_cast<size_t>(kPictureSize) * kPictureSize * 4);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kPictureSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / kPictureSize);
            p[1] = static_cast<std::uint8_t>(y * 255 / kPictureSize);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = 255;
        }
    return img;
}

engine::ImageData makeTileBackground() {
    engine::ImageData img;
    img.width = img.height = kBgPixels;
    img.rgba.resize(static_cast<size_t>(kBgPixels) * kBgPixels * 4);
    for (int y = 0; y < kBgPixels; ++y)
        for (int x = 0; x < kBgPixels; ++x) {
            const bool border = x < 3 || y < 3 || x >= kBgPixels - 3 || y >= kBgPixels - 3;
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kBgPixels + x) * 4];
            p[0] = p[1] = p[2] = border ? 40 : 255;
            p[3] = border ? 255 : 200;
        }
    return img;
}

int turnOf(int tile) {
    return (tile * 7 % 4) * 90;
}  // a fixed mix of turns
SDL_Rect uiRect(int i) {
    return {40 + (i % 2) * 520, 1500 + (i / 2) * 80, 480, 64};
}
SDL_Rect tileCentre(int tile, int size) {
    const int col = tile % kColumns, row = tile / kColumns;
    const int cx = col * kPiecePixels + kPiecePixels / 2;
    const int cy = kFieldTop + row * kPiecePixels + kPiecePixels / 2;
    return {cx - size / 2, cy - size / 2, size, size};
}

struct SdlTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SdlTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Texture* texture(const engine::ImageData& img) const {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
};

void drawRects(SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < kRects; ++i) {
        SDL_SetRenderDrawColor(r, 30, 90, 200, 180);
        const SDL_Rect rect = uiRect(i);
        SDL_RenderFillRect(r, &rect);
    }
}

void BareSdlRenderCopyEx(benchmark::State& state) {
    SdlTarget target;
    if (!target.renderer) return state.SkipWithError("no software renderer");
    SDL_Texture* picture = target.texture(makePicture());
    SDL_Texture* bg = target.texture(makeTileBackground());
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 20, 20, 30, 255);
        SDL_RenderClear(target.renderer);
        SDL_SetTextureColorMod(bg, 200, 200, 200);
        for (int t = 0; t < kColumns * kColumns; ++t) {
            const SDL_Rect dst = tileCentre(t, kBgScreen);
            SDL_RenderCopy(target.renderer, bg, nullptr, &dst);
        }
        for (int t = 0; t < kColumns * kColumns; ++t) {
            const SDL_Rect src{(t % kColumns) * kPiecePixels, (t / kColumns) * kPiecePixels,
                               kPiecePixels, kPiecePixels};
            const SDL_Rect dst = tileCentre(t, kPiecePixels);
            SDL_RenderCopyEx(target.renderer, picture, &src, &dst, turnOf(t), nullptr,
                             SDL_FLIP_NONE);
        }
        drawRects(target.renderer);
        SDL_RenderPresent(target.renderer);
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(bg);
}
BENCHMARK(BareSdlRenderCopyEx)->Name("BareSdl/RenderCopyEx")->Unit(benchmark::kMillisecond);

void quadVertices(SDL_Vertex* v, const SDL_Rect& dst, SDL_FRect uv, int turn, SDL_Color c) {
    // Corners clockwise from the top-left; a turn shifts which uv corner lands where.
    const SDL_FPoint pos[4] = {{float(dst.x), float(dst.y)},
                               {float(dst.x + dst.w), float(dst.y)},
                               {float(dst.x + dst.w), float(dst.y + dst.h)},
                               {float(dst.x), float(dst.y + dst.h)}};
    const SDL_FPoint tex[4] = {
        {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    const int shift = turn / 90;
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{pos[i], c, tex[(i + 4 - shift) % 4]};
}

void BareSdlGeometry(benchmark::State& state) {
    SdlTarget target;
    if (!target.renderer) return state.SkipWithError("no software renderer");
    SDL_Texture* picture = target.texture(makePicture());
    SDL_Texture* bg = target.texture(makeTileBackground());
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 20, 20, 30, 255);
        SDL_RenderClear(target.renderer);
        for (int t = 0; t < kColumns * kColumns; ++t) {
            quadVertices(v, tileCentre(t, kBgScreen), {0, 0, 1, 1}, 0, {200, 200, 200, 255});
            SDL_RenderGeometry(target.renderer, bg, v, 4, idx, 6);
        }
        for (int t = 0; t < kColumns * kColumns; ++t) {
            const float f = 1.0f / kColumns;
            quadVertices(v, tileCentre(t, kPiecePixels),
                         {(t % kColumns) * f, (t / kColumns) * f, f, f}, turnOf(t),
                         {255, 255, 255, 255});
            SDL_RenderGeometry(target.renderer, picture, v, 4, idx, 6);
        }
        drawRects(target.renderer);
        SDL_RenderPresent(target.renderer);
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(bg);
}
BENCHMARK(BareSdlGeometry)->Name("BareSdl/Geometry")->Unit(benchmark::kMillisecond);

// The UI rectangles, drawn as an overlay the way the canvas draws its images.
class RectsOverlay : public engine::OverlayLayer {
public:
    int overlayOrder() const override { return 0; }
    void hashOverlay(engine::Engine&, std::uint64_t& hash) override { hash ^= 0x5bd1e995; }
    void drawOverlay(engine::Engine&, engine::RenderDevice& device) override {
        for (int i = 0; i < kRects; ++i) {
            const SDL_Rect r = uiRect(i);
            device.fillRect({float(r.x), float(r.y), float(r.w), float(r.h)},
                            engine::Color(30 / 255.0f, 90 / 255.0f, 200 / 255.0f, 180 / 255.0f));
        }
    }
};

// The puzzle scene: 100 pixels per world unit, the camera showing the whole 1080 x 1920.
struct EngineScene {
    std::unique_ptr<engine::SdlRenderDevice> device;
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* renderSystem = nullptr;
    RectsOverlay overlay;

    bool build() {
        std::string error;
        device = engine::SdlRenderDevice::headless({kWidth, kHeight}, error);
        if (!device) return false;
        engine = std::make_unique<engine::Engine>();
        engine->setFixedStep(1.0 / 60);
        renderSystem =
            &engine->addSubsystem(std::make_unique<engine::RenderSystem>(*engine, *device));
        renderSystem->addOverlay(overlay);
        engine::Object& cam = engine->createObject("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        auto& camera = cam.addComponent<engine::Camera>();
        camera.orthographicSize = kHeight / 200.0f;
        camera.backgroundColor = engine::Color(20 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);

        auto picture = std::make_shared<engine::Texture>(makePicture());
        auto bgTexture = std::make_shared<engine::Texture>(makeTileBackground());
        auto bgSprite = engine::Sprite::whole(bgTexture);
        const float bgScale = static_cast<float>(kBgScreen) / kBgPixels;
        for (int t = 0; t < kColumns * kColumns; ++t) {
            const SDL_Rect c = tileCentre(t, 0);
            const glm::vec3 pos((c.x - kWidth / 2.0f) / 100.0f, (kHeight / 2.0f - c.y) / 100.0f, 0);
            engine::Object& tile = engine->createObject("Tile");
            tile.transform().setLocalPosition(pos);
            engine::Object& bg = engine->createObject("Bg", &tile);
            bg.transform().setLocalPosition({0, 0, 0.5f});
            bg.transform().setLocalScale({bgScale, bgScale, 1});
            auto& bgr = bg.addComponent<engine::SpriteRenderer>();
            bgr.sprite = bgSprite;
            bgr.color = engine::Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1);
            engine::Object& piece = engine->createObject("Piece", &tile);
            piece.transform().setLocalEulerAngles({0, 0, static_cast<float>(turnOf(t))});
            auto& pr = piece.addComponent<engine::SpriteRenderer>();
            const int col = t % kColumns, row = t / kColumns;
            // Sprite rectangles count rows from the bottom of the picture.
            pr.sprite = std::make_shared<engine::Sprite>(
                picture, engine::SpriteRect{float(col * kPiecePixels),
                                            float(kPictureSize - (row + 1) * kPiecePixels),
                                            float(kPiecePixels), float(kPiecePixels)});
            pr.sortingOrder = 1;
        }
        return true;
    }
};

void EngineRedrawFrame(benchmark::State& state) {
    EngineScene scene;
    if (!scene.build()) return state.SkipWithError("no headless device");
    scene.engine->step();  // first frame: device textures are made
    const std::size_t before = HeapAllocations();
    for (auto _ : state) {
        scene.renderSystem->invalidate();
        scene.engine->step();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(EngineRedrawFrame)->Name("Engine/RedrawFrame")->Unit(benchmark::kMillisecond);

void EngineIdleFrame(benchmark::State& state) {
    EngineScene scene;
    if (!scene.build()) return state.SkipWithError("no headless device");
    scene.engine->step();
    const std::size_t before = HeapAllocations();
    for (auto _ : state) scene.engine->step();
    state.counters["allocs/frame"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(EngineIdleFrame)->Name("Engine/IdleFrame")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::log::setStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (auto r = reporter.Ratio("Engine/RedrawFrame", "BareSdl/RenderCopyEx"))
        std::printf("frame-cost ratio Engine/RedrawFrame / BareSdl/RenderCopyEx: %.3f\n", *r);
    if (auto r = reporter.Ratio("Engine/RedrawFrame", "BareSdl/Geometry"))
        std::printf("frame-cost ratio Engine/RedrawFrame / BareSdl/Geometry: %.3f\n", *r);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
