#include "engine/sdl/sdl_ttf_library.h"

#include <SDL_ttf.h>

namespace engine {

std::shared_ptr<SdlTtfLibrary> SdlTtfLibrary::acquire(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    return std::shared_ptr<SdlTtfLibrary>(new SdlTtfLibrary());
}

SdlTtfLibrary::~SdlTtfLibrary() {
    TTF_Quit();
}

}  // namespace engine
