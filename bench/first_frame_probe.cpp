// A preloaded probe for bench_startup.sh: notes the wall-clock time of a program's first
// presented frame, so start-up is timed to the first drawn frame without the program's
// exit. It stands in front of SDL's two ways of showing a frame (SDL_RenderPresent and
// SDL_UpdateWindowSurface); on the first call it writes the CLOCK_REALTIME nanoseconds to
// the file that FIRST_FRAME_PROBE_FILE names, then hands the call on to SDL.
//
//   LD_PRELOAD=build/bench/libfirst_frame_probe.so FIRST_FRAME_PROBE_FILE=/tmp/t PROGRAM
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> noted{false};

void noteFirstFrame() {
    if (noted.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("FIRST_FRAME_PROBE_FILE");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(f);
    }
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    noteFirstFrame();
    static const auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (real) real(renderer);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    noteFirstFrame();
    static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    return real ? real(window) : -1;
}

}  // extern "C"
