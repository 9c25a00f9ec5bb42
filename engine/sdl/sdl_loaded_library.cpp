/*
 * Tries the names in order and stops at the first that loads, so the reasons gathered on the way
 * reach `error` only when every name fails.
 */
#include "engine/sdl/sdl_loaded_library.h"

namespace engine::loaded {

void* open(const char* what, std::initializer_list<const char*> names, std::string& error) {
    std::string tried;
    for (const char* name : names) {
        if (void* library = SDL_LoadObject(name)) return library;
        tried += std::string(tried.empty() ? "" : "; ") + SDL_GetError();
    }
    error = std::string("cannot load ") + what + ": " + tried;
    return nullptr;
}

}  // namespace engine::loaded
