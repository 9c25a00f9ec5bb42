#pragma once
// The SDL_mixer functions the audio device calls, found when the sound card is first opened
// instead of when the program starts. SDL_mixer brings some twenty libraries of its own (its
// MIDI synthesizer, module, MP3, FLAC and Opus decoders and what they need); had the game
// linked it, the system's loader would map and relocate all of them before main(), several
// milliseconds of every start-up (more on a busy machine) for a device that opens on a
// thread of its own after the window anyway. A browser page links SDL_mixer in and gets the
// same table at once.
//
//     std::string error;
//     const MixerLibrary* mix = MixerLibrary::get(error);  // nullptr: no SDL_mixer, why in error
//     if (mix) mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    int(SDLCALL* OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    void(SDLCALL* CloseAudio)();
    int(SDLCALL* QuerySpec)(int* frequency, Uint16* format, int* channels);
    int(SDLCALL* AllocateChannels)(int count);
    Mix_Chunk*(SDLCALL* LoadWAV_RW)(SDL_RWops* src, int freesrc);
    void(SDLCALL* FreeChunk)(Mix_Chunk* chunk);
    Mix_Music*(SDLCALL* LoadMUS_RW)(SDL_RWops* src, int freesrc);
    void(SDLCALL* FreeMusic)(Mix_Music* music);
    int(SDLCALL* PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    int(SDLCALL* PlayMusic)(Mix_Music* music, int loops);
    int(SDLCALL* Volume)(int channel, int volume);
    int(SDLCALL* VolumeMusic)(int volume);
    int(SDLCALL* HaltChannel)(int channel);
    int(SDLCALL* HaltMusic)();
    int(SDLCALL* Playing)(int channel);
    int(SDLCALL* PlayingMusic)();

    // The table, loaded on the first call (from any thread; later calls wait for the first)
    // and kept for the rest of the process. nullptr when SDL_mixer or one of its functions
    // cannot be found, with `error` saying which; every call then says so again.
    static const MixerLibrary* get(std::string& error);
};

}  // namespace engine
