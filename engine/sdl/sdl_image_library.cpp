#include "engine/sdl/sdl_image_library.h"

#include <SDL_image.h>

#include "engine/sdl/sdl_loaded_library.h"

namespace engine {

namespace {

// IMG_Init only says which optional decoders load; PNG and JPEG are built in on the
// platforms we build for, and a missing one shows up as a clear decode error.
constexpr int kDecoders = IMG_INIT_PNG | IMG_INIT_JPG;

#ifdef __EMSCRIPTEN__

// Linked in: the table points at SDL_image's own functions.
const ImageLibrary kLinked{
    [](SDL_RWops* src) { return IMG_isPNG(src); },
    [](SDL_RWops* src) { return IMG_isJPG(src); },
    [](SDL_RWops* src, int freesrc) { return IMG_Load_RW(src, freesrc); },
    [](SDL_Surface* surface, const char* file) { return IMG_SavePNG(surface, file); },
};

#else

bool load(ImageLibrary& img, std::string& error) {
    // Its Linux soname, then the plain name an Android package carries.
    void* library =
        loaded::open("SDL_image", {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, error);
    if (!library) return false;
    error.clear();
    const char* what = "SDL_image";
    int(SDLCALL * init)(int) = nullptr;
    bool all = loaded::find(library, what, "IMG_Init", init, error);
    all &= loaded::find(library, what, "IMG_isPNG", img.isPNG, error);
    all &= loaded::find(library, what, "IMG_isJPG", img.isJPG, error);
    all &= loaded::find(library, what, "IMG_Load_RW", img.Load_RW, error);
    all &= loaded::find(library, what, "IMG_SavePNG", img.SavePNG, error);
    if (!all) {
        SDL_UnloadObject(library);
        return false;
    }
    init(kDecoders);
    return true;
}

#endif

}  // namespace

const ImageLibrary* ImageLibrary::get(std::string& error) {
#ifdef __EMSCRIPTEN__
    static const bool initialised = IMG_Init(kDecoders) >= 0;
    (void)initialised;
    error.clear();
    return &kLinked;
#else
    return loaded::once<ImageLibrary, load>(error);
#endif
}

}  // namespace engine
