#pragma once
// The SDL_ttf functions the engine calls, found in the library when first asked for instead
// of by the system's loader before main(): SDL_ttf brings HarfBuzz, FreeType, GLib and
// Graphite, part of what every start-up would otherwise map and relocate first. The game's
// window loads it on a thread while it opens (SdlRuntime); a browser page links it in and
// gets the same table at once.
//
//     std::string error;
//     const FontLibrary* ttf = FontLibrary::get(error);  // nullptr: none, why in error
//     if (ttf) font = ttf->OpenFontRW(rw, 1, 18);
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

struct FontLibrary {
    int(SDLCALL* Init)();
    void(SDLCALL* Quit)();
    TTF_Font*(SDLCALL* OpenFontRW)(SDL_RWops* src, int freesrc, int ptsize);
    void(SDLCALL* CloseFont)(TTF_Font* font);
    int(SDLCALL* FontLineSkip)(const TTF_Font* font);
    int(SDLCALL* SizeUTF8)(TTF_Font* font, const char* text, int* w, int* h);
    SDL_Surface*(SDLCALL* RenderUTF8_Blended)(TTF_Font* font, const char* text, SDL_Color fg);

    // The table, loaded on the first call (from any thread; later calls wait for the first)
    // and kept for the rest of the process. nullptr when SDL_ttf or one of its functions
    // cannot be found, with `error` saying which; every call then says so again.
    static const FontLibrary* get(std::string& error);
};

}  // namespace engine
