/*
 * Pairs each successful Init with one Quit: acquire() builds a holder only after Init returned 0,
 * so a failed start leaves no Quit behind.
 */
#include "engine/sdl/sdl_ttf_library.h"

#include "engine/sdl/sdl_font_library.h"

namespace engine {

std::shared_ptr<SdlTtfLibrary> SdlTtfLibrary::acquire(std::string& error) {
    const FontLibrary* ttf = FontLibrary::get(error);
    if (!ttf) return nullptr;
    if (ttf->Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    return std::shared_ptr<SdlTtfLibrary>(new SdlTtfLibrary(*ttf));
}

SdlTtfLibrary::~SdlTtfLibrary() {
    ttf_.Quit();
}

}  // namespace engine
