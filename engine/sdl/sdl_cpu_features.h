#pragma once
// SDL works out the processor's features (SSE2, AVX...) the first time one is asked for, and
// not safely on several threads at once: two threads asking first can leave the answer with
// features missing for the rest of the process. Converting pixels asks, and so does opening
// the sound card, where an x86-64 SDL without SSE2 has no sample converters and refuses every
// sound ("No conversion from source format to float available"). Pictures decode on worker
// threads and the sound card opens on one of its own, so this is called on the main thread
// before any of them starts.
#include <SDL.h>

namespace engine {

inline void settleSdlCpuFeatures() {
    SDL_HasSSE2();  // works out and keeps all of them
}

}  // namespace engine
