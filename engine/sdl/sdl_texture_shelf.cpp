/*
 * Pushes let-go textures at the back of one vector, evicts from its front and searches it from the
 * back, so position alone records age.
 */
#include "engine/sdl/sdl_texture_shelf.h"

#include <SDL.h>

namespace engine {

void SdlTextureShelf::put(SDL_Texture* texture, int w, int h) {
    if (!texture || !alive_) return;
    if (!keeps(w, h)) {
        SDL_DestroyTexture(texture);
        return;
    }
    if (kept_.size() >= kMaxKept) {
        SDL_DestroyTexture(kept_.front().texture);
        kept_.erase(kept_.begin());
    }
    kept_.push_back({texture, w, h});
}

SDL_Texture* SdlTextureShelf::take(int w, int h) {
    for (auto it = kept_.end(); it != kept_.begin();) {  // the newest first
        --it;
        if (it->w != w || it->h != h) continue;
        SDL_Texture* texture = it->texture;
        kept_.erase(it);
        return texture;
    }
    return nullptr;
}

void SdlTextureShelf::clear() {
    if (alive_)
        for (const Kept& k : kept_) SDL_DestroyTexture(k.texture);
    kept_.clear();
}

void SdlTextureShelf::rendererGone() {
    // Must come before alive_ turns false: clear() destroys textures only while it is true, and
    // otherwise would just forget the pointers.
    clear();
    alive_ = false;
}

}  // namespace engine
