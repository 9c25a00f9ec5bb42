/*
 * Adds up frame times into seconds of play and turns them into label text.
 */
#include "src/game/play_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Games {

void PlayClock::Reset() {
    seconds = 0;
    frozen = false;
}

void PlayClock::Restore(double value) {
    // A saved time that is negative, infinite or NaN starts the clock at zero.
    seconds = std::isfinite(value) && value > 0 ? value : 0;
    frozen = false;
}

void PlayClock::Advance(double dt, bool paused) {
    // Written as !(dt > 0) so that NaN is rejected too.
    if (frozen || paused || !(dt > 0)) return;
    seconds += dt;
}

std::string PlayClock::Format(double value) {
    // Far beyond any game (and NaN) reads as the largest time shown.
    const double clamped = std::isfinite(value) ? std::clamp(value, 0.0, 5999999.0) : 0.0;
    const long long whole = static_cast<long long>(clamped);
    char text[32];
    // 65.9 seconds becomes 65 and prints "01:05"; the upper limit prints "99999:59".
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace Games
