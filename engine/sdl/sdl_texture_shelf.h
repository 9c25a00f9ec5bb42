#pragma once
// SdlTextureShelf: the streaming textures of large pictures that were let go, kept on their
// renderer for the next picture of the same size. A puzzle's picture replaces the one of
// the puzzle before it: taking that texture off the shelf spares a new texture's allocation,
// its clearing and the first touch of every page of it, and the new picture is copied over
// the old one. Small textures (thumbnails, text) are not kept, and at most kMaxKept wait,
// the oldest going first.
//
// Shared by the render device and its textures: once the renderer is gone (rendererGone)
// nothing is kept and textures know not to destroy what SDL freed with it.
#include <cstddef>
#include <vector>

struct SDL_Texture;

namespace engine {

class SdlTextureShelf {
public:
    static constexpr int kMinPixels = 512 * 512;
    static constexpr size_t kMaxKept = 2;

    SdlTextureShelf() = default;
    SdlTextureShelf(const SdlTextureShelf&) = delete;
    SdlTextureShelf& operator=(const SdlTextureShelf&) = delete;
    ~SdlTextureShelf() { clear(); }

    bool rendererAlive() const { return alive_; }
    // Whether a w x h streaming texture goes on the shelf when let go.
    static bool keeps(int w, int h) { return static_cast<long long>(w) * h >= kMinPixels; }

    // Puts a streaming texture of w x h that nothing uses any more on the shelf, or destroys
    // it (too small, or the renderer is gone: then SDL freed it already).
    void put(SDL_Texture* texture, int w, int h);
    // A kept texture of exactly w x h, now the caller's; nullptr when there is none.
    SDL_Texture* take(int w, int h);
    size_t size() const { return kept_.size(); }
    // Destroys every kept texture.
    void clear();
    // The renderer is about to be destroyed: what is kept is destroyed now, and later puts
    // destroy nothing.
    void rendererGone();

private:
    struct Kept {
        SDL_Texture* texture;
        int w, h;
    };
    std::vector<Kept> kept_;  // oldest first
    bool alive_ = true;
};

}  // namespace engine
