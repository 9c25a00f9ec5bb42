#pragma once
// The SDL_image functions the engine calls, found in the library when first asked for
// instead of by the system's loader before main(): SDL_image brings some twenty libraries
// of its own (TIFF, WebP, JPEG XL and AVIF decoders and what they need), several
// milliseconds of every start-up. The game's first frame needs none of it (the menu's
// pictures come decoded from EarlyPictureDecoder's helper, which loads its own): it loads
// with the first picture decoded, the window's icon at the latest. A browser page links it
// in and gets the same table at once.
//
//     std::string error;
//     const ImageLibrary* img = ImageLibrary::get(error);  // nullptr: none, why in error
//     if (img) surface = img->Load_RW(rw, 1);
#include <SDL.h>

#include <string>

namespace engine {

struct ImageLibrary {
    int(SDLCALL* isPNG)(SDL_RWops* src);
    int(SDLCALL* isJPG)(SDL_RWops* src);
    SDL_Surface*(SDLCALL* Load_RW)(SDL_RWops* src, int freesrc);
    int(SDLCALL* SavePNG)(SDL_Surface* surface, const char* file);

    // The table, loaded (and the PNG and JPEG decoders initialised) on the first call, from
    // any thread (later calls wait for the first), and kept for the rest of the process.
    // nullptr when SDL_image or one of its functions cannot be found, with `error` saying
    // which; every call then says so again.
    static const ImageLibrary* get(std::string& error);
};

}  // namespace engine
