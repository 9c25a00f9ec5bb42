// The bare-SDL idle baseline for bench_idle.sh: a window the size of the game's that
// presents one frame with the software renderer and then only waits for events
// (SDL_WaitEvent) until it is closed: the floor any SDL program pays to sit on screen.
#include "bench/support/bare_sdl_window.h"

int main(int, char**) {
    BareSdlWindow bare;
    if (!bare.open("bench_idle_baseline")) return 1;
    bare.drawFrame();
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) bare.drawFrame();
    }
    return 0;
}
