#pragma once
// Frame time. Game time is scaled by timeScale; real time is not. In fixed-step mode
// (--dt, and every scripted run) each frame advances real time by exactly that step too,
// so runs repeat exactly. After the loop of a window slept because no frame was due, the
// times jump by the slept time while deltaTime stays that of one ordinary frame: nothing
// was moving, and what moves from the next frame on moves at its usual pace.
#include <cstdint>

namespace engine {

struct Time {
    double time = 0;                       // scaled game time since start, seconds
    float deltaTime = 0;                   // scaled duration of the last frame, seconds
    double unscaledTime = 0;               // unscaled game time since start, seconds
    float unscaledDeltaTime = 0;           // unscaled duration of the last frame, seconds
    double realtimeSinceStartup = 0;       // real seconds since start
    float timeScale = 1;                   // 0 pauses game time; must not be negative
    double idleTime = 0;                   // of this frame's unscaled time, the part slept
                                           // before it (in unscaledTime, not in deltaTime)
    std::uint64_t frameCount = 0;          // frames started so far
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as this much game time
};

}  // namespace engine
