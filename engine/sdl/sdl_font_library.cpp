/*
 * Supplies the table of SDL_ttf functions. In an Emscripten build the table is a constant filled
 * by position, so its entries must keep the order of FontLibrary's fields. Elsewhere load opens
 * the shared library and looks up each function by name, and get hands load to loaded::once.
 */
#include "engine/sdl/sdl_font_library.h"

#include "engine/sdl/sdl_loaded_library.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

// Linked in: the table points at SDL_ttf's own functions.
const FontLibrary kLinked{
    [] { return TTF_Init(); },
    [] { TTF_Quit(); },
    [](SDL_RWops* src, int freesrc, int ptsize) { return TTF_OpenFontRW(src, freesrc, ptsize); },
    [](TTF_Font* font) { TTF_CloseFont(font); },
    [](const TTF_Font* font) { return TTF_FontLineSkip(font); },
    [](TTF_Font* font, const char* text, int* w, int* h) { return TTF_SizeUTF8(font, text, w, h); },
    [](TTF_Font* font, const char* text, SDL_Color fg) {
        return TTF_RenderUTF8_Blended(font, text, fg);
    },
};

#else

bool load(FontLibrary& ttf, std::string& error) {
    // Its Linux soname, then the plain name an Android package carries.
    void* library = loaded::open("SDL_ttf", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}, error);
    if (!library) return false;
    error.clear();
    const char* what = "SDL_ttf";
    // Combining with &= and not && lets each lookup run even after an earlier one has failed.
    bool all = loaded::find(library, what, "TTF_Init", ttf.Init, error);
    all &= loaded::find(library, what, "TTF_Quit", ttf.Quit, error);
    all &= loaded::find(library, what, "TTF_OpenFontRW", ttf.OpenFontRW, error);
    all &= loaded::find(library, what, "TTF_CloseFont", ttf.CloseFont, error);
    all &= loaded::find(library, what, "TTF_FontLineSkip", ttf.FontLineSkip, error);
    all &= loaded::find(library, what, "TTF_SizeUTF8", ttf.SizeUTF8, error);
    all &= loaded::find(library, what, "TTF_RenderUTF8_Blended", ttf.RenderUTF8_Blended, error);
    // One missing function rejects the whole library. Pointers already found lead into it, so the
    // table must not be used after a false return.
    if (!all) SDL_UnloadObject(library);
    return all;
}

#endif

}  // namespace

const FontLibrary* FontLibrary::get(std::string& error) {
#ifdef __EMSCRIPTEN__
    error.clear();
    return &kLinked;
#else
    return loaded::once<FontLibrary, load>(error);
#endif
}

}  // namespace engine
