/*
 * Supplies the table of SDL_mixer functions that callers get from MixerLibrary::get(). In an
 * Emscripten build the table is a constant over linked-in functions, so get() cannot fail.
 * Elsewhere get() goes through loaded::once(), which runs load() a single time and keeps either
 * the filled table or the error text. load() opens the library and looks up each function by name;
 * one missing name fails the whole table, so a table handed out has no null entry.
 */
#include "engine/sdl/sdl_mixer_library.h"

#include "engine/sdl/sdl_loaded_library.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

// Linked in: the table points at SDL_mixer's own functions (through lambdas, so that a
// function the library's header makes a macro works the same).
const MixerLibrary kLinked{
    [](int f, Uint16 format, int c, int size) { return Mix_OpenAudio(f, format, c, size); },
    [] { Mix_CloseAudio(); },
    [](int* f, Uint16* format, int* c) { return Mix_QuerySpec(f, format, c); },
    [](int count) { return Mix_AllocateChannels(count); },
    [](SDL_RWops* src, int freesrc) { return Mix_LoadWAV_RW(src, freesrc); },
    [](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); },
    [](SDL_RWops* src, int freesrc) { return Mix_LoadMUS_RW(src, freesrc); },
    [](Mix_Music* music) { Mix_FreeMusic(music); },
    [](int channel, Mix_Chunk* chunk, int loops) { return Mix_PlayChannel(channel, chunk, loops); },
    [](Mix_Music* music, int loops) { return Mix_PlayMusic(music, loops); },
    [](int channel, int volume) { return Mix_Volume(channel, volume); },
    [](int volume) { return Mix_VolumeMusic(volume); },
    [](int channel) { return Mix_HaltChannel(channel); },
    [] { return Mix_HaltMusic(); },
    [](int channel) { return Mix_Playing(channel); },
    [] { return Mix_PlayingMusic(); },
};

#else

// Loads the library and every function of the table; the library stays loaded for good.
bool load(MixerLibrary& mix, std::string& error) {
    // Its Linux soname, then the plain name an Android package carries.
    void* library =
        loaded::open("SDL_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, error);
    if (!library) return false;
    // find() writes its message only into an empty `error`, and a successful open() leaves the
    // string as it was: leftover text would hide the name of a missing function.
    error.clear();
    const char* what = "SDL_mixer";
    bool all = true;
    // `&=` does not short-circuit, so the lookups go on after a miss. With Mix_Volume and
    // Mix_Playing both absent, `error` stays "SDL_mixer has no Mix_Volume".
    all &= loaded::find(library, what, "Mix_OpenAudio", mix.OpenAudio, error);
    all &= loaded::find(library, what, "Mix_CloseAudio", mix.CloseAudio, error);
    all &= loaded::find(library, what, "Mix_QuerySpec", mix.QuerySpec, error);
    all &= loaded::find(library, what, "Mix_AllocateChannels", mix.AllocateChannels, error);
    all &= loaded::find(library, what, "Mix_LoadWAV_RW", mix.LoadWAV_RW, error);
    all &= loaded::find(library, what, "Mix_FreeChunk", mix.FreeChunk, error);
    all &= loaded::find(library, what, "Mix_LoadMUS_RW", mix.LoadMUS_RW, error);
    all &= loaded::find(library, what, "Mix_FreeMusic", mix.FreeMusic, error);
    all &= loaded::find(library, what, "Mix_PlayChannel", mix.PlayChannel, error);
    all &= loaded::find(library, what, "Mix_PlayMusic", mix.PlayMusic, error);
    all &= loaded::find(library, what, "Mix_Volume", mix.Volume, error);
    all &= loaded::find(library, what, "Mix_VolumeMusic", mix.VolumeMusic, error);
    all &= loaded::find(library, what, "Mix_HaltChannel", mix.HaltChannel, error);
    all &= loaded::find(library, what, "Mix_HaltMusic", mix.HaltMusic, error);
    all &= loaded::find(library, what, "Mix_Playing", mix.Playing, error);
    all &= loaded::find(library, what, "Mix_PlayingMusic", mix.PlayingMusic, error);
    // The pointers already found dangle from here on; returning false makes once() give out
    // nullptr instead of the table.
    if (!all) SDL_UnloadObject(library);
    return all;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
#ifdef __EMSCRIPTEN__
    error.clear();
    return &kLinked;
#else
    // A failure is kept as well: later calls do not try the library again.
    return loaded::once<MixerLibrary, load>(error);
#endif
}

}  // namespace engine
