// The bare-SDL start-up baseline for bench_startup.sh: opens a window the size of the
// game's, presents one cleared frame with the software renderer and quits. Timing this
// process from outside gives the floor any SDL program pays to get its first frame up.
#include "bench/support/bare_sdl_window.h"

int main(int, char**) {
    BareSdlWindow bare;
    if (!bare.open("bench_startup_baseline")) return 1;
    bare.drawFrame();
    return 0;
}
